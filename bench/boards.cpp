// The boards with four hard bots, played headless to their podium: every registered board, and
// the board of the tests, which stands for the spine they share.
#include "bench/HeadlessBoard.h"
#include "core/level/LevelRegistry.h"
#include "tests/support/TestBoard.h"

int main(int argc, char** argv) {
    using Quorrel::Frolix::Testing::AddTestBoardRecord;
    using Quorrel::Frolix::Testing::RegisterTestBoard;
    using Quorrel::Frolix::Testing::TestBoard;
    for (const auto& id : Quorrel::Frolix::Games::LevelRegistry::BoardIds()) {
        bench::RegisterFourBotsBoard("BM_Board", {id, true, {}, nullptr, nullptr});
        bench::RegisterFourBotsBoard("BM_Board", {id, false, {"TicTacToe"}, nullptr, nullptr});
    }
    const auto record = [] { AddTestBoardRecord(); };
    bench::RegisterFourBotsBoard("BM_Board", {TestBoard::Id, true, {}, &RegisterTestBoard, record});
    bench::RegisterFourBotsBoard("BM_Board", {TestBoard::Id, false, {"TicTacToe"}, &RegisterTestBoard, record});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
