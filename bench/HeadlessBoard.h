#pragma once
// A board with four hard bots played headless to its podium, as `frolix --headless --board <Id>`
// does: simulated seconds per wall second (median over seeds) and rounds per game. The launch
// before each game is not timed. The boards' benchmark file registers it per board id.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "bench/HeadlessMatch.h"

namespace bench {

struct BoardBench {
    std::string board;
    bool withoutMiniGames = true;
    std::vector<std::string> levels;        // the minigames between rounds
    std::function<void()> beforeBoot;       // e.g. the registration of a board of the benchmarks
    std::function<void()> afterBoot;        // e.g. its catalogue record
};

inline void FourBotsBoard(benchmark::State& state, const BoardBench& b) {
    using Quorrel::Frolix::General::Common::HeadlessRun;
    const std::vector<std::uint32_t> seeds = {1, 2, 3, 4, 5};
    const auto dir =
        std::filesystem::temp_directory_path() / ("frolix-bench-board-" + b.board + "-" + std::to_string(::getpid()));
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    if (!engine::SpriteAtlas::Shared().Has("white")) engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
    std::vector<double> rates, rounds;
    std::size_t run = 0;
    for (auto _ : state) {
        const std::uint32_t seed = seeds[run++ % seeds.size()];
        FreshLaunch(dir, seed, b.beforeBoot);
        HeadlessRun::BoardRequest request;
        request.board = b.board;
        request.players = 4;
        request.difficulty = "hard";
        request.withoutMiniGames = b.withoutMiniGames;
        request.levels = b.levels;
        request.seed = seed;
        request.afterBoot = b.afterBoot;
        const double simStart = engine::Time::unscaledTimeAsDouble();
        const auto wallStart = std::chrono::steady_clock::now();
        const auto outcome = HeadlessRun::PlayBoard(request, &HeadlessTick);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.error.c_str());
            break;
        }
        state.SetIterationTime(wall);
        rates.push_back((engine::Time::unscaledTimeAsDouble() - simStart) / wall);
        rounds.push_back(nlohmann::json::parse(outcome.json)["rounds"].get<double>());
    }
    engine::World::Reset();
    std::filesystem::remove_all(dir);
    if (rates.empty()) return;
    std::sort(rates.begin(), rates.end());
    std::sort(rounds.begin(), rounds.end());
    state.counters["sim_s_per_wall_s_median"] = rates[rates.size() / 2];
    state.counters["sim_s_per_wall_s_min"] = rates.front();
    state.counters["rounds_median"] = rounds[rounds.size() / 2];
}

// Registers FourBotsBoard as "<prefix>/<board>" (and "/with-minigames" for such an entry).
inline void RegisterFourBotsBoard(const std::string& prefix, const BoardBench& b) {
    const std::string name = prefix + "/" + b.board + (b.withoutMiniGames ? "" : "/with-minigames");
    benchmark::RegisterBenchmark(name.c_str(), [b](benchmark::State& s) { FourBotsBoard(s, b); })
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace bench
