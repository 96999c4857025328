// The board's road through the challenge flow: the round advert of a board without minigames
// and its analytics event, and the save written before each minigame of a board with them.
#include <filesystem>

#include "services/ToolsManager.h"
#include "tests/spine/SpineFixture.h"
#include "tests/support/TestBoard.h"
#include "ui/ScreenManager.h"

namespace spine {
namespace {

using Quorrel::Frolix::Testing::AddTestBoardRecord;
using Quorrel::Frolix::Testing::RegisterTestBoard;
using Quorrel::Frolix::Testing::TestBoard;
using Quorrel::MobileTools::ToolsSettings;

class BoardRoundsTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        TestBoard::Reset();
        RegisterTestBoard();
    }
    void TearDown() override {
        Games::LevelRegistry::Unregister(TestBoard::Id);
        SpineTest::TearDown();
    }
    GameManager* StartBoard(bool withOutMiniGames) {
        auto* m = Boot();
        AddTestBoardRecord();
        for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, true);
        Challenge c(Challenge::Type::Puzzle);
        c.CreatePuzzle(*General::Common::DataManager::Existing()->GetPuzzles()->GetPuzzle(TestBoard::RecordId),
                       withOutMiniGames);
        if (!withOutMiniGames) c.levels = {"TestLevel"};
        m->SetChallenge(std::move(c));
        m->StartChallenge();
        return m;
    }
};

TEST_F(BoardRoundsTest, EveryRoundAdvertOfABoardWithoutMinigamesIsReported) {
    auto& d = ToolsSettings::Instance()->remoteConfigValueDefaults;
    d.clear();
    d.push_back({"adsControlType", ToolsSettings::RemoteConfigType::Int, "", false, 1, 0});
    d.push_back({"interstitialCounterPuzzle", ToolsSettings::RemoteConfigType::Int, "", false, -1, 0});
    auto* m = StartBoard(true);
    ASSERT_TRUE(RunUntil([m] { return m->GetChallenge()->puzzle->IsFinished(); }, 600));
    EXPECT_GT(interstitialRequests, 0);
    int reported = 0;
    for (const auto& e : Events())
        if (e.find("\"show_puzzle_ads\"") != std::string::npos) {
            ++reported;
            EXPECT_NE(e.find("\"puzzle_name\":\"test-board\""), std::string::npos) << e;
            EXPECT_NE(e.find("\"puzzle_scene\":0"), std::string::npos) << e;
            EXPECT_NE(e.find("\"puzzle_round\""), std::string::npos) << e;
        }
    EXPECT_EQ(reported, interstitialRequests);
}

TEST_F(BoardRoundsTest, ABoardWithMinigamesIsSavedBeforeEachMinigameLoads) {
    auto* m = StartBoard(false);
    const auto save = General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile);
    ASSERT_TRUE(RunUntil([] { return TestBoard::createdBoards == 1 && Puzzles::Map::Existing() &&
                                      Puzzles::Map::Existing()->IsStarted(); }));
    EXPECT_FALSE(std::filesystem::exists(save));
    // Play, as the board screen's button does.
    ASSERT_TRUE(RunUntil([] {
        auto* screens = UI::Screens::ScreenManager::Existing();
        auto* s = screens ? screens->GetScreen<UI::Screens::ScreenPuzzle>() : nullptr;
        return s && s->CurrentState() == UI::Screens::ScreenPuzzle::State::NextGame;
    }));
    UI::Screens::ScreenManager::Existing()->GetScreen<UI::Screens::ScreenPuzzle>()->Play();
    EXPECT_TRUE(std::filesystem::exists(save)) << "saved as the minigame is asked for";
    ASSERT_TRUE(PlayToResults(m));
    // A board without minigames asks for none.
    m->GetChallenge()->puzzle->withOutMiniGames = true;
    const auto games = m->GetChallenge()->games.size();
    m->NextGame(false);
    EXPECT_FALSE(m->IsSceneLoading());
    EXPECT_EQ(m->GetChallenge()->games.size(), games);
}

TEST_F(BoardRoundsTest, AResumedRoundGoesOnWithTheSeatsStillHoldingTheirTurn) {
    TestBoard::scriptedRolls = {1, 1, 2, 2, 2, 2};
    auto* m = StartBoard(true);
    ASSERT_TRUE(RunUntil([] { return TestBoard::turns.size() == 2; }, 120));
    m->BackToHome();  // Blue and Green have moved, Red and Pink still hold their turn
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading() && m->CurrentScene() == m->homeScene; }));
    EXPECT_TRUE(std::filesystem::exists(General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile)));
    TestBoard::turns.clear();
    m->LoadPuzzle(false);
    ASSERT_TRUE(RunUntil([] { return TestBoard::turns.size() >= 3; }, 120));
    EXPECT_EQ(TestBoard::turns[0].player, General::Enums::Players::Red);
    EXPECT_EQ(TestBoard::turns[1].player, General::Enums::Players::Pink);
    EXPECT_EQ(TestBoard::turns[2].player, General::Enums::Players::Blue) << "then the next round";
}

TEST_F(BoardRoundsTest, AStartedBoardWithoutMinigamesIsKeptWhenTheAppCloses) {
    StartBoard(true);
    ASSERT_TRUE(RunUntil([] { return TestBoard::turns.size() >= 2; }, 120));
    const auto save = General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile);
    EXPECT_FALSE(std::filesystem::exists(save));
    engine::World::Quit();
    EXPECT_TRUE(std::filesystem::exists(save)) << "closed mid-round, the board resumes from its save";
}

} // namespace
} // namespace spine
