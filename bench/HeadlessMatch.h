#pragma once
// A minigame with four bots played headless to its results, as `frolix --headless --level <Id>`
// does: simulated seconds of the match per wall second (median over seeds) and how long a match
// lasts. The launch before each match is not timed. The benchmarks of each family register it
// per level id.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include "core/AppScenes.h"
#include "core/GameManager.h"
#include "core/HeadlessRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/base/WorkerPool.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"

namespace bench {

inline double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline void HeadlessTick() {
    engine::World::Tick(1.0 / 60.0);
    engine::WorkerPool::WaitIdle();
}

// A fresh install launched to the main screen on the simulated clock; `beforeBoot` runs just
// before the bootstrap scene loads (registrations of the benchmarks' own scenes).
inline void FreshLaunch(const std::filesystem::path& dir, std::uint32_t seed, const std::function<void()>& beforeBoot = {}) {
    using Quorrel::Frolix::General::Common::AppScenes;
    using Quorrel::Frolix::General::Common::GameManager;
    using Quorrel::Frolix::General::Common::HeadlessRun;
    engine::World::Reset();
    engine::Preferences::Reset();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);  // as the executable makes its folder before it starts
    engine::DataFolder::Set(dir, engine::DataFolder::Lifetime::Temporary);  // removed after the run
    engine::Random::Seed(seed);
    engine::Clock::SetSimulated(true);
    if (beforeBoot) beforeBoot();
    AppScenes::LoadBootstrap();
    // As the executable's run waits: with the privacy popup answered, else the launch stalls on
    // it and ends inside the timed match.
    HeadlessRun::TickUntil(&HeadlessTick, HeadlessRun::BootSeconds, [] {
        auto* m = GameManager::Existing();
        return m && m->IsLaunched();
    });
}

// `maxSeconds`: the cap of a match, for games whose four hard bots play longer than the default;
// `variant`: the level's scene to play (unset: drawn as a quick game draws it).
inline void FourBots(benchmark::State& state, const std::string& level, const std::string& difficulty = "hard",
                     double maxSeconds = 600, std::optional<int> variant = std::nullopt) {
    using Quorrel::Frolix::General::Common::HeadlessRun;
    const std::vector<std::uint32_t> seeds = {1, 2, 3, 4, 5};
    const auto dir =
        std::filesystem::temp_directory_path() / ("frolix-bench-" + level + "-" + std::to_string(::getpid()));
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    if (!engine::SpriteAtlas::Shared().Has("white")) engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
    // The silent backend, as a headless process has: sounds are looked up and played, never rendered.
    if (!engine::AudioSystem::IsInitialised()) engine::AudioSystem::Init(true);
    std::vector<double> rates, cpuRates, matches;
    std::size_t run = 0;
    for (auto _ : state) {
        const std::uint32_t seed = seeds[run++ % seeds.size()];
        FreshLaunch(dir, seed);
        const double simStart = engine::Time::unscaledTimeAsDouble();
        HeadlessRun::LevelRequest request;
        request.level = level;
        request.players = 4;
        request.difficulty = difficulty;
        request.seed = seed;
        request.maxSeconds = maxSeconds;
        request.variant = variant;
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        const auto outcome = HeadlessRun::PlayLevel(request, &HeadlessTick);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        if (outcome.exitCode != 0) {
            state.SkipWithError(outcome.error.c_str());
            break;
        }
        const double sim = engine::Time::unscaledTimeAsDouble() - simStart;
        state.SetIterationTime(wall);
        rates.push_back(sim / wall);
        cpuRates.push_back(sim / cpu);
        matches.push_back(sim);
    }
    engine::World::Reset();
    std::filesystem::remove_all(dir);
    if (rates.empty()) return;
    std::sort(rates.begin(), rates.end());
    std::sort(matches.begin(), matches.end());
    state.counters["sim_s_per_wall_s_median"] = rates[rates.size() / 2];
    state.counters["sim_s_per_wall_s_min"] = rates.front();
    state.counters["match_sim_s_median"] = matches[matches.size() / 2];
    // CPU time of the whole process (workers too): steadier than wall time on a shared machine.
    std::sort(cpuRates.begin(), cpuRates.end());
    state.counters["sim_s_per_cpu_s_median"] = cpuRates[cpuRates.size() / 2];
}

// Registers FourBots for each id, as "<prefix>/<id>", or "<prefix>/<id>/<variant>" for one variant.
inline void RegisterFourBots(const std::string& prefix, const std::vector<std::string>& ids,
                             std::optional<int> variant = std::nullopt) {
    for (const auto& id : ids)
        benchmark::RegisterBenchmark((prefix + "/" + id + (variant ? "/" + std::to_string(*variant) : "")).c_str(),
                                     [id, variant](benchmark::State& s) { FourBots(s, id, "hard", 600, variant); })
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

} // namespace bench
