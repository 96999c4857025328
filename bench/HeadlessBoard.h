#pragma once
// A board with four hard bots played headless to its podium, as `frolix --headless --board <Id>`
// does: simulated seconds per wall second (median over seeds), rounds and simulated minutes per
// game, and the wall time from the board scene's load to its ready. The launch before each game
// is not timed. The boards' benchmark file registers it per board id.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "bench/HeadlessMatch.h"
#include "core/GameManager.h"
#include "puzzles/Map.h"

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
    std::vector<double> rates, rounds, minutes, loads;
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
        // From the first frame the board scene loads to the first frame its board is ready.
        std::optional<std::chrono::steady_clock::time_point> loadStart;
        std::optional<double> loadToReady;
        const auto outcome = HeadlessRun::PlayBoard(request, [&] {
            HeadlessTick();
            if (loadToReady) return;
            auto* manager = Quorrel::Frolix::General::Common::GameManager::Existing();
            if (!loadStart && manager && manager->IsSceneLoading() && manager->GetChallenge())
                loadStart = std::chrono::steady_clock::now();
            if (auto* map = Quorrel::Frolix::Puzzles::Map::Existing(); loadStart && map && map->IsReady())
                loadToReady = std::chrono::duration<double>(std::chrono::steady_clock::now() - *loadStart).count();
        });
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.error.c_str());
            break;
        }
        state.SetIterationTime(wall);
        rates.push_back((engine::Time::unscaledTimeAsDouble() - simStart) / wall);
        const auto out = nlohmann::json::parse(outcome.json);
        rounds.push_back(out["rounds"].get<double>());
        minutes.push_back(out["simSeconds"].get<double>() / 60);
        if (loadToReady) loads.push_back(*loadToReady * 1000);
    }
    engine::World::Reset();
    std::filesystem::remove_all(dir);
    if (rates.empty()) return;
    std::sort(rates.begin(), rates.end());
    std::sort(rounds.begin(), rounds.end());
    std::sort(minutes.begin(), minutes.end());
    std::sort(loads.begin(), loads.end());
    state.counters["sim_s_per_wall_s_median"] = rates[rates.size() / 2];
    state.counters["sim_s_per_wall_s_min"] = rates.front();
    state.counters["rounds_median"] = rounds[rounds.size() / 2];
    state.counters["sim_minutes_median"] = minutes[minutes.size() / 2];
    if (!loads.empty()) state.counters["load_to_ready_ms_median"] = loads[loads.size() / 2];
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
