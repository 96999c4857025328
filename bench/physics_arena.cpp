// 500 dynamic bodies bouncing in a walled arena: fixed physics steps per second.
#include <random>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

// Steps a closed box of bouncing circles, once through Physics2D::Simulate and once through
// World::Tick, so the gap between the two results shows what the frame loop adds. Both benchmarks
// call this setup first; it resets the shared world, and its fixed seed gives them the same
// starting bodies.
void BuildArena(int bodies) {
    World::Reset();
    // Equal to the 0.02 that BM_PhysicsArenaFrame passes to Tick, which is why a frame there holds
    // one step.
    Time::SetFixedDeltaTime(0.02f);
    Physics2D::SetGravity({0, 0});
    auto wall = [](Vec2 at, Vec2 size) {
        GameObject* go = GameObject::Create("wall");
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<BoxCollider2D>()->SetSize(size);
    };
    // Inner faces lie at 20.5 and the walls overlap at the corners, leaving no gap. Bodies start
    // within 19 and reach 19.35 with their radius, clear of the walls.
    wall({0, 21}, {42, 1});
    wall({0, -21}, {42, 1});
    wall({-21, 0}, {1, 42});
    wall({21, 0}, {1, 42});
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> pos(-19, 19), vel(-5, 5);
    for (int i = 0; i < bodies; ++i) {
        GameObject* go = GameObject::Create("pawn");
        go->transform().SetPosition({pos(rng), pos(rng), 0});
        auto* c = go->AddComponent<CircleCollider2D>();
        c->SetRadius(0.35f);
        c->SetMaterial({0.2f, 0.8f});
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetVelocity({vel(rng), vel(rng)});
    }
    // Brings physics up to date with the new transforms before the clock starts.
    Physics2D::SyncTransforms();
}

void BM_PhysicsArenaStep(benchmark::State& state) {
    BuildArena(int(state.range(0)));
    for (auto _ : state) Physics2D::Simulate(0.02f);
    state.SetItemsProcessed(state.iterations());
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    World::Reset();
}
BENCHMARK(BM_PhysicsArenaStep)->Arg(500)->Unit(benchmark::kMicrosecond);

// The same through the frame loop, one fixed step per frame.
void BM_PhysicsArenaFrame(benchmark::State& state) {
    BuildArena(int(state.range(0)));
    for (auto _ : state) World::Tick(0.02);
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    World::Reset();
}
BENCHMARK(BM_PhysicsArenaFrame)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
