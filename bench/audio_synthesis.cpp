// What the audio costs: making every clip of sounds.json at start-up, and a frame of bookkeeping
// with many sounds playing at once.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"

namespace {

void BM_RenderEveryClip(benchmark::State& state) {
    std::ifstream in(engine::AudioSystem::DefaultSoundsFile());
    std::stringstream text;
    text << in.rdbuf();
    std::size_t clips = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::SoundBank bank; // a fresh bank renders everything again
        bank.LoadJson(text.str());
        const auto names = bank.ClipNames();
        clips = names.size();
        state.ResumeTiming();
        for (const auto& name : names) benchmark::DoNotOptimize(bank.Make(name));
    }
    state.counters["clips"] = double(clips);
}
BENCHMARK(BM_RenderEveryClip)->Unit(benchmark::kMillisecond);

void BM_AdvanceWithOneShots(benchmark::State& state) {
    engine::AudioSystem::Init(true);
    auto clip = std::make_shared<engine::AudioClip>("bench", std::vector<float>(44100 * 60), 44100);
    std::vector<std::unique_ptr<engine::AudioVoice>> voices(std::size_t(state.range(0)));
    for (auto& v : voices) {
        v = std::make_unique<engine::AudioVoice>();
        for (int i = 0; i < 8; ++i) v->PlayOneShot(clip, 0.5f);
    }
    for (auto _ : state) engine::AudioSystem::Advance(1.0f / 60000.0f);
    voices.clear();
    engine::AudioSystem::Shutdown();
}
BENCHMARK(BM_AdvanceWithOneShots)->Arg(16)->Arg(256);

} // namespace

BENCHMARK_MAIN();
