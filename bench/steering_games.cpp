// The steering games, each with four hard bots, played headless to their results.
#include "bench/HeadlessMatch.h"

int main(int argc, char** argv) {
    bench::RegisterFourBots("FourHardBots", {"Maze", "Scrabble", "Drive", "LawnMower", "Football"});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
