// The arena games with four hard bots, played headless to their results.
#include "bench/HeadlessMatch.h"

int main(int argc, char** argv) {
    // Break.
    bench::RegisterFourBots("FourHardBots", {"Break"});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
