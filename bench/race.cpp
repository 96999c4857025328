// Race with four hard bots played headless to its results, as `frolix --headless --level Race`
// does: simulated seconds of the match per wall second, median over seeds. The launch before
// each match is not timed.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "core/AppScenes.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/base/Assets.h"
#include "games/onebutton/race/RaceScene.h"

namespace {

using Quorrel::Frolix::General::Common::AppScenes;
using Quorrel::Frolix::General::Common::GameManager;
using Quorrel::Frolix::General::Common::HeadlessRun;

// Read at run time, so the scene builder and with it the library's registration of "Race" are
// linked in (the game library is linked as a plain archive here).
void (*volatile linkRaceScene)(engine::Scene&) = &Quorrel::Frolix::Games::Race::BuildRace;

void Tick() {
    engine::World::Tick(1.0 / 60.0);
    engine::WorkerPool::WaitIdle();
}

void BM_RaceFourHardBots(benchmark::State& state) {
    benchmark::DoNotOptimize(linkRaceScene);
    const std::vector<std::uint32_t> seeds = {1, 2, 3, 4, 5};
    const auto dir = std::filesystem::temp_directory_path() / ("frolix-bench-race-" + std::to_string(::getpid()));
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    if (!engine::SpriteAtlas::Shared().Has("white")) engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
    std::vector<double> rates;
    std::size_t run = 0;
    for (auto _ : state) {
        const std::uint32_t seed = seeds[run++ % seeds.size()];
        engine::World::Reset();
        engine::Preferences::Reset();
        std::filesystem::remove_all(dir);
        engine::DataFolder::Set(dir);
        engine::Random::Seed(seed);
        engine::Clock::SetSimulated(true);
        AppScenes::LoadBootstrap();
        for (int i = 0; i < 120 * 60; ++i) {
            auto* m = GameManager::Existing();
            if (m && m->IsLaunched()) break;
            Tick();
        }
        const double simStart = engine::Time::unscaledTimeAsDouble();
        HeadlessRun::LevelRequest request;
        request.level = "Race";
        request.players = 4;
        request.difficulty = "hard";
        request.seed = seed;
        const auto wallStart = std::chrono::steady_clock::now();
        const auto outcome = HeadlessRun::PlayLevel(request, &Tick);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.error.c_str());
            break;
        }
        const double sim = engine::Time::unscaledTimeAsDouble() - simStart;
        state.SetIterationTime(wall);
        rates.push_back(sim / wall);
    }
    engine::World::Reset();
    std::filesystem::remove_all(dir);
    if (rates.empty()) return;
    std::sort(rates.begin(), rates.end());
    state.counters["sim_s_per_wall_s_median"] = rates[rates.size() / 2];
    state.counters["sim_s_per_wall_s_min"] = rates.front();
}

} // namespace

BENCHMARK(BM_RaceFourHardBots)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
