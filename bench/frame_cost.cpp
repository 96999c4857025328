// Cost of one frame of the world loop with many behaviours, per object per frame.
#include <benchmark/benchmark.h>

#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

// Times World::Tick over a crowd of objects whose one behaviour turns its transform in Update and
// nudges the same angle in FixedUpdate.
struct Spinner : engine::Behaviour {
    float angle = 0;
    void Update() override {
        angle += 90.f * engine::Time::deltaTime();
        transform().SetLocalEulerAngles({0, 0, angle});
    }
    void FixedUpdate() override { angle += 0.01f; }
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    engine::TestWorld::Begin();
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("spinner")->AddComponent<Spinner>();
    // One untimed tick first, so first-frame work stays outside the loop.
    engine::World::Tick(1.0 / 60);
    for (auto _ : state) engine::World::Tick(1.0 / 60);
    // A rate, then inverted: time over objects times frames, so a 50 us frame of 1000 objects
    // gives 50 ns.
    state.counters["ns_per_object"] = benchmark::Counter(double(count) * double(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::TestWorld::End();
}

} // namespace

BENCHMARK(BM_FrameWithBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
