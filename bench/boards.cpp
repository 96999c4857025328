// The boards with four hard bots, played headless to their podium: every registered board, and
// the board of the tests, which stands for the spine they share.
#include <algorithm>
#include <string>

#include "bench/HeadlessBoard.h"
#include "core/DataManager.h"
#include "core/level/LevelRegistry.h"
#include "tests/support/TestBoard.h"

namespace {
void AllowWithoutMiniGames(const std::string& scene) {
    using Quorrel::Frolix::General::Common::DataManager;
    auto* data = DataManager::Existing();
    if (!data || !data->GetPuzzles()) return;
    auto puzzles = *data->GetPuzzles();
    for (auto& p : puzzles.puzzles)
        if (std::find(p.scenes.begin(), p.scenes.end(), scene) != p.scenes.end()) p.canPlayWithoutMiniGames = true;
    data->SetPuzzles(puzzles);
}
} // namespace

int main(int argc, char** argv) {
    using Quorrel::Frolix::Testing::AddTestBoardRecord;
    using Quorrel::Frolix::Testing::RegisterTestBoard;
    using Quorrel::Frolix::Testing::TestBoard;
    for (const auto& id : Quorrel::Frolix::Games::LevelRegistry::BoardIds()) {
        // A board whose record refuses play without minigames is measured in that mode all the
        // same, the record's flag set directly: the rounds alone are what is timed.
        const auto allow = [id] { AllowWithoutMiniGames(id); };
        bench::RegisterFourBotsBoard("BM_Board", {id, true, {}, nullptr, allow});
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
