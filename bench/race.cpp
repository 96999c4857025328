// Race with four hard bots, played headless to its results.
#include "bench/HeadlessMatch.h"

namespace {
void BM_RaceFourHardBots(benchmark::State& state) { bench::FourBots(state, "Race"); }
} // namespace

BENCHMARK(BM_RaceFourHardBots)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
