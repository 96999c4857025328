// The survival games, each with four hard bots, played headless to their results; and the parts
// of them that run on their own.
#include <cmath>
#include <vector>

#include "bench/HeadlessMatch.h"
#include "engine/base/Jobs.h"
#include "games/survival/cosmos/CosmoController.h"
#include "games/survival/cosmos/CosmosTuning.h"
#include "games/survival/zuma/ZumaChain.h"

namespace {

// Zuma: one chain of `count` touching balls on a straight path with room to roll, hit now and then.
struct ZumaBenchChain {
    engine::Spline path;
    std::vector<Quorrel::Frolix::Games::Zuma::NativeBall> start, balls, removed, inserted;
    std::vector<int> matched, colors = std::vector<int>(100);
    int lastColor = 0;

    explicit ZumaBenchChain(int count)
        : path(std::vector<engine::Vec2>{{0, 0}, {float(count) * 0.75f + 50, 0}}, false, engine::SplineKind::Linear) {
        for (int i = 0; i < 100; ++i) colors[std::size_t(i)] = (i * 5 + i / 3) % 4;
        for (int i = 0; i < count; ++i) {
            Quorrel::Frolix::Games::Zuma::NativeBall b;
            b.color = colors[std::size_t(i % 100)];
            b.distance = b.previousDistance = 0.5f + 0.75f * float(i);
            b.position = {b.distance, 0};
            b.speed = b.previousSpeed = 1;
            start.push_back(b);
        }
        balls = start;
    }
    Quorrel::Frolix::Games::Zuma::MoveLineJob Job() {
        Quorrel::Frolix::Games::Zuma::MoveLineJob j;
        j.spline = &path;
        j.pathLength = path.Length();
        j.deltaTime = 1.f / 60;
        j.forwardSpeed = 1;
        j.backwardSpeed = -2.5f;
        j.acceleration = 2.5f;
        j.insertTime = 0.5f;
        j.spacing = 0.75f;
        j.spacingThreshold = 0.05f;
        j.impulse = 0.5f;
        j.insertedBalls = inserted;
        j.balls = &balls;
        j.colors = colors;
        j.lastColor = &lastColor;
        j.removedBalls = &removed;
        j.matchedIndexes = &matched;
        return j;
    }
    // A frame of the chain; every 30th brings a hit, and the chain starts over every 600.
    void Frame(int frame) {
        if (frame % 600 == 0) balls = start;
        inserted.clear();
        if (frame % 30 == 0 && !balls.empty()) {
            const auto& h = balls[balls.size() / 2];
            inserted.push_back(Quorrel::Frolix::Games::Zuma::NativeBall::FromAdded(
                {h.color, int(balls.size() / 2), {h.position.x + 0.2f, 0.3f}, {0, -5}}));
        }
        Job().Execute();
    }
};

void ZumaMoveLineJob(benchmark::State& state) {
    ZumaBenchChain chain(int(state.range(0)));
    int frame = 0;
    for (auto _ : state) chain.Frame(frame++);
}

// A frame of four 200-ball chains: one job each on the workers, combined and completed, or inline.
void ZumaFourChains(benchmark::State& state) {
    const bool wasInline = engine::Jobs::IsInline();
    engine::Jobs::SetInline(state.range(0) == 0);
    std::vector<ZumaBenchChain> chains;
    for (int i = 0; i < 4; ++i) chains.emplace_back(200);
    std::vector<engine::JobHandle> handles(4);
    int frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < 4; ++i) {
            ZumaBenchChain* c = &chains[i];
            handles[i] = engine::Jobs::Schedule([c, frame] { c->Frame(frame); });
        }
        engine::Jobs::Combine(handles).Complete();
        ++frame;
    }
    engine::Jobs::SetInline(wasInline);
}

// Cosmos: one rebuild of the trail edges of four UFOs after a minute of play, each trail 6.25 s
// of dots on a winding path that crosses a side of the field once.
void CosmosPrepareEdges(benchmark::State& state) {
    namespace Cosmos = Quorrel::Frolix::Games::Cosmos;
    const float lifetime = Cosmos::Tuning::StartScale + 60 * Cosmos::Tuning::ScaleSpeed;
    const int dots = int(lifetime * Cosmos::Tuning::TrailRate);
    std::vector<std::vector<engine::Particle>> trails(4);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < dots; ++i) {
            engine::Particle p;
            const float x = -9 + 0.1f * float(i) + float(t), y = 2 * std::sin(0.05f * float(i)) + float(t) - 2;
            p.position = {x > 9.8f ? x - 19.6f : x, y, 0};
            p.startLifetime = lifetime;
            p.remainingLifetime = lifetime * float(i + 1) / float(dots);
            trails[std::size_t(t)].push_back(p);
        }
    for (auto _ : state)
        for (const auto& trail : trails)
            benchmark::DoNotOptimize(Cosmos::CosmoController::EdgeChains(trail, 2, 1.5f));
}

} // namespace

BENCHMARK(CosmosPrepareEdges)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ZumaMoveLineJob)->Arg(50)->Arg(200)->Arg(800)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ZumaFourChains)->ArgName("workers")->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    bench::RegisterFourBots("FourHardBots", {"Escape", "NonStop", "HighWay", "Falling", "Zuma", "Cannons", "Cosmos"});
    // Hard bots of Pantoon make no mistake before round 15: some twenty minutes a match.
    benchmark::RegisterBenchmark("FourHardBots/Pantoon", [](benchmark::State& s) { bench::FourBots(s, "Pantoon", "hard", 2400); })
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
