// The table games with four hard bots played headless to their results, as
// `frolix --headless --level <Id> --players 4 --difficulty hard` does: simulated seconds of the
// match per wall second (median over seeds), and how long a match lasts. The launch before each
// match is not timed. A game joins the table below with its id and its scene builder.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "core/AppScenes.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "games/table/collapse/CollapseScene.h"
#include "games/table/mathematics/Mathematics.h"
#include "games/table/memory/Memory.h"
#include "games/table/pipes/Pipes.h"
#include "games/table/squares/SquaresScene.h"
#include "games/table/stacks/Stacks.h"
#include "games/table/tictactoe/TicTacToe.h"

namespace {

using Quorrel::Frolix::General::Common::AppScenes;
using Quorrel::Frolix::General::Common::GameManager;
using Quorrel::Frolix::General::Common::HeadlessRun;
namespace Games = Quorrel::Frolix::Games;

// The id serves twice, as the level asked of HeadlessRun and as the tail of the benchmark's name.
// The scene pointer is not called here.
struct TableGame {
    const char* id;
    engine::SceneBuilder scene;  // named so that the library's registration of the id is linked in
};
const TableGame kGames[] = {
    {"Memory", &Games::Memory::BuildMemory},
    {"TicTacToe", &Games::TicTacToe::BuildTicTacToe},
    {"Stacks", &Games::Stacks::BuildStacks},
    {"Pipes", &Games::Pipes::BuildPipes},
    {"Mathematics", &Games::Mathematics::BuildMathematics},
    {"Collapse", &Games::Collapse::BuildCollapse},
    {"Squares", &Games::Squares::BuildSquares},
};

// One simulated frame of a sixtieth of a second, however long it takes on the wall. Waiting for
// the worker pool finishes queued jobs before the next frame and keeps their cost inside the
// measured match, since PlayLevel is handed this same function.
void Tick() {
    engine::World::Tick(1.0 / 60.0);
    engine::WorkerPool::WaitIdle();
}

void FourHardBots(benchmark::State& state, const std::string& level) {
    const std::vector<std::uint32_t> seeds = {1, 2, 3, 4, 5};
    // The process id in the name keeps two benches running at once from wiping each other's data,
    // as the folder is removed before each match.
    const auto dir =
        std::filesystem::temp_directory_path() / ("frolix-bench-" + level + "-" + std::to_string(::getpid()));
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    // This function runs once per game in one process, so the atlas is loaded only if an earlier
    // game has not done it.
    if (!engine::SpriteAtlas::Shared().Has("white")) engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
    std::vector<double> rates, matches;
    std::size_t run = 0;
    for (auto _ : state) {
        // Five iterations take seeds 1 to 5 once each; a sixth would start again at 1.
        const std::uint32_t seed = seeds[run++ % seeds.size()];
        engine::World::Reset();
        engine::Preferences::Reset();
        std::filesystem::remove_all(dir);
        engine::DataFolder::Set(dir);
        engine::Random::Seed(seed);
        engine::Clock::SetSimulated(true);
        AppScenes::LoadBootstrap();
        // The launch gets at most 7200 frames, 120 simulated seconds, and ends early once the
        // manager reports it done. The manager may not exist yet in the first frames, hence the
        // null test.
        for (int i = 0; i < 120 * 60; ++i) {
            auto* m = GameManager::Existing();
            if (m && m->IsLaunched()) break;
            Tick();
        }
        // Read after the launch, so that its simulated seconds stay out of the rate just as its
        // wall time does.
        const double simStart = engine::Time::unscaledTimeAsDouble();
        HeadlessRun::LevelRequest request;
        request.level = level;
        request.players = 4;
        request.difficulty = "hard";
        request.seed = seed;
        const auto wallStart = std::chrono::steady_clock::now();
        const auto outcome = HeadlessRun::PlayLevel(request, &Tick);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // A failed match ends this game's run and adds nothing to the vectors, so the counters
        // below rest on the matches finished before it.
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.error.c_str());
            break;
        }
        const double sim = engine::Time::unscaledTimeAsDouble() - simStart;
        // main registers with UseManualTime, so the library takes the iteration's length from this
        // call and not from its own timer.
        state.SetIterationTime(wall);
        rates.push_back(sim / wall);
        matches.push_back(sim);
    }
    engine::World::Reset();
    std::filesystem::remove_all(dir);
    // Nothing was recorded if the first match failed, and front() and the middle index below need
    // at least one element.
    if (rates.empty()) return;
    std::sort(rates.begin(), rates.end());
    std::sort(matches.begin(), matches.end());
    // Five sorted values give index 2, the true middle; an even count would give the upper of the
    // two middle ones.
    state.counters["sim_s_per_wall_s_median"] = rates[rates.size() / 2];
    state.counters["sim_s_per_wall_s_min"] = rates.front();
    state.counters["match_sim_s_median"] = matches[matches.size() / 2];
}

} // namespace

// The table becomes benchmarks at run time, with names such as FourHardBots/Memory, and this must
// be done before RunSpecifiedBenchmarks looks for them.
int main(int argc, char** argv) {
    for (const TableGame& g : kGames)
        benchmark::RegisterBenchmark((std::string("FourHardBots/") + g.id).c_str(), FourHardBots, std::string(g.id))
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
