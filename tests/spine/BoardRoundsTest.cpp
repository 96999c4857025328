// The board's road through the challenge flow: the round advert of a board without minigames
// and its analytics event, and the save written before each minigame of a board with them.
#include <filesystem>

#include "core/ScoreType.h"
#include "engine/base/Preferences.h"
#include "services/ToolsManager.h"
#include "tests/spine/SpineFixture.h"
#include "tests/support/TestBoard.h"
#include "ui/ScreenManager.h"
#include "ui/screens/ScreenFinishers.h"
#include "ui/screens/ScreenPedestal.h"

namespace spine {
namespace {

using Quorrel::Frolix::Testing::AddTestBoardRecord;
using Quorrel::Frolix::Testing::RegisterTestBoard;
using Quorrel::Frolix::Testing::TestBoard;
using Quorrel::MobileTools::ToolsSettings;

// Each test starts with fresh board counters and a registered test board, then drives the flow by
// waiting on game state frame by frame. The helpers return bool instead of asserting, since a
// fatal gtest assertion can only stand in a function returning void; callers wrap them in
// ASSERT_TRUE.
class BoardRoundsTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        // The counters, turns and scripted rolls are static and outlive a test, so they are reset
        // before the board is registered. A test must set its scripted rolls after this point.
        TestBoard::Reset();
        RegisterTestBoard();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the registration goes first, while the base
        // fixture is still up.
        Games::LevelRegistry::Unregister(TestBoard::Id);
        SpineTest::TearDown();
    }
    // Boot has to come first, because the record and the challenge both need the running app's
    // data. All seats go to bots, so the rounds play without input. The call does not wait for the
    // board, so callers follow it with RunUntil.
    GameManager* StartBoard(bool withOutMiniGames) {
        auto* m = Boot();
        AddTestBoardRecord();
        for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, true);
        Challenge c(Challenge::Type::Puzzle);
        c.CreatePuzzle(*General::Common::DataManager::Existing()->GetPuzzles()->GetPuzzle(TestBoard::RecordId),
                       withOutMiniGames);
        // With a single level on offer, the minigame is the test level, whose result the test sets
        // through TestLevel::scores.
        if (!withOutMiniGames) c.levels = {"TestLevel"};
        m->SetChallenge(std::move(c));
        m->StartChallenge();
        return m;
    }
    // Returns null while there is no screen manager or no board screen, so it can be polled during
    // a scene change.
    static UI::Screens::ScreenPuzzle* BoardScreen() {
        auto* screens = UI::Screens::ScreenManager::Existing();
        return screens ? screens->GetScreen<UI::Screens::ScreenPuzzle>() : nullptr;
    }
    // Until the board shows Play.
    static bool AtPlay() {
        // Everything is looked up anew on each poll, since scene changes replace the map and the
        // screens. A non-null screen also proves that the screen manager exists, which is why the
        // manager is used unchecked after it.
        return RunUntil([] {
            auto* m = GameManager::Existing();
            auto* s = BoardScreen();
            return m && !m->IsSceneLoading() && Puzzles::Map::Existing() && s &&
                   UI::Screens::ScreenManager::Existing()->CurrentScreenId() == "puzzle" &&
                   s->CurrentState() == UI::Screens::ScreenPuzzle::State::NextGame;
        });
    }
    // Play on the board, the minigame to its results and Next, tapped twice as an eager finger does.
    bool MinigameAndBack(GameManager* m) {
        // Returns false at the first stage that is not reached in time, so a failure does not run
        // on into a missing screen.
        if (!AtPlay()) return false;
        BoardScreen()->Play();
        if (!PlayToResults(m)) return false;
        if (!RunUntil([] { return UI::Screens::ScreenManager::Existing()->CurrentScreenId() == "finishers"; })) return false;
        auto* results = UI::Screens::ScreenManager::Existing()->GetScreen<UI::Screens::ScreenFinishers>();
        // Counted just before the taps, so the check is relative and the helper can run twice in
        // one test: the first return takes the count from 1 to 2, the second from 2 to 3.
        const int boards = TestBoard::createdBoards;
        results->Next();
        results->Next();
        if (!RunUntil([m] { return !m->IsSceneLoading() && Puzzles::Map::Existing(); })) return false;
        EXPECT_EQ(TestBoard::createdBoards, boards + 1) << "a double tap on Next loads the board once";
        return true;
    }
};

TEST_F(BoardRoundsTest, EveryRoundAdvertOfABoardWithoutMinigamesIsReported) {
    auto& d = ToolsSettings::Instance()->remoteConfigValueDefaults;
    // The other defaults are dropped and these two set before the boot, so the advert settings in
    // this test do not depend on what the list held earlier.
    d.clear();
    d.push_back({"adsControlType", ToolsSettings::RemoteConfigType::Int, "", false, 1, 0});
    d.push_back({"interstitialCounterPuzzle", ToolsSettings::RemoteConfigType::Int, "", false, -1, 0});
    auto* m = StartBoard(true);
    // A whole board has to be played out here, hence the much longer limit.
    ASSERT_TRUE(RunUntil([m] { return m->GetChallenge()->puzzle->IsFinished(); }, 600));
    // Without this check, a run with no requests would pass the final comparison as 0 equal to 0.
    EXPECT_GT(interstitialRequests, 0);
    // Events are counted against requests one for one: three requests need exactly three events,
    // so a lost or doubled report fails. The round changes during the board, so only the presence
    // of its field is checked.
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
    // A started board has written nothing yet, so the file found after Play must come from Play
    // itself.
    EXPECT_FALSE(std::filesystem::exists(save));
    // Play, as the board screen's button does.
    ASSERT_TRUE(RunUntil([] {
        auto* screens = UI::Screens::ScreenManager::Existing();
        auto* s = screens ? screens->GetScreen<UI::Screens::ScreenPuzzle>() : nullptr;
        return s && s->CurrentState() == UI::Screens::ScreenPuzzle::State::NextGame;
    }));
    // No frame runs between Play and the check, so the save must be written inside the call and
    // not at some later point of the load.
    UI::Screens::ScreenManager::Existing()->GetScreen<UI::Screens::ScreenPuzzle>()->Play();
    EXPECT_TRUE(std::filesystem::exists(save)) << "saved as the minigame is asked for";
    ASSERT_TRUE(PlayToResults(m));
    // A board without minigames asks for none.
    m->GetChallenge()->puzzle->withOutMiniGames = true;
    // One minigame has already been played, so the count is compared with its value just before
    // the call. NextGame must neither begin a scene load nor add a game.
    const auto games = m->GetChallenge()->games.size();
    m->NextGame(false);
    EXPECT_FALSE(m->IsSceneLoading());
    EXPECT_EQ(m->GetChallenge()->games.size(), games);
}

// Scores are given in seat order: Blue 1, Green 4, Red 2, Pink 3. Ranked from the highest, that
// makes the turns Green, Pink, Red, Blue.
TEST_F(BoardRoundsTest, TheMinigamesOrderIsTheTurnOrderAndADrawGoesStraightBackToPlay) {
    using General::Enums::Players;
    TestLevel::scores = {1, 4, 2, 3};  // Green first, then Pink, Red and Blue
    TestBoard::scriptedRolls = {1, 1, 1, 1};  // no bonus roll
    auto* m = StartBoard(false);
    ASSERT_TRUE(MinigameAndBack(m));
    // Waiting for Play to be offered again also lets the bots finish the round, so the turn list
    // is complete when it is read.
    ASSERT_TRUE(AtPlay()) << "after the round the board offers the next minigame";
    // Fatal, because the loop below indexes four entries.
    ASSERT_EQ(TestBoard::turns.size(), 4u);
    const std::vector<Players> order = {Players::Green, Players::Pink, Players::Red, Players::Blue};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(TestBoard::turns[i].player, order[i]) << "turn " << i;

    auto& puzzle = *m->GetChallenge()->puzzle;
    // Copied as plain numbers, so the checks after the tie compare with the rounds as they stood
    // before it.
    const int current = puzzle.currentRound, next = puzzle.nextRound;
    TestLevel::scores = {2, 2, 2, 2};  // everyone tied
    ASSERT_TRUE(MinigameAndBack(m));
    ASSERT_TRUE(AtPlay());
    // The four turns are those of the first round; another round would have made them eight. The
    // tied minigame still counts as played, which gives two games below.
    EXPECT_EQ(TestBoard::turns.size(), 4u) << "a draw plays no round";
    EXPECT_EQ(m->GetChallenge()->puzzle->currentRound, current);
    EXPECT_EQ(m->GetChallenge()->puzzle->nextRound, next);
    EXPECT_EQ(m->GetChallenge()->games.size(), 2u);
}

// Restart and Home from the podium, each tapped twice: the prize is pending once per finished
// board, the board loads once, "start_puzzle" is sent for the new board only, and only leaving
// adds the board's score.
TEST_F(BoardRoundsTest, RestartAndHomeFromThePodiumPayEachBoardOnceAndOnlyHomeScores) {
    // Adds 1 for each matching event and reads the list afresh, so the same lambda serves before
    // and after Home.
    const auto starts = [this] {
        int n = 0;
        for (const auto& e : Events()) n += e.find("\"start_puzzle\"") != std::string::npos;
        return n;
    };
    const auto podium = [] {
        return RunUntil([] {
            auto* m = GameManager::Existing();
            return m && !m->IsSceneLoading() && m->GetChallenge()->puzzle->IsFinished() &&
                   UI::Screens::ScreenManager::Existing()->CurrentScreenId() == "pedestal";
        }, 900);
    };
    auto* m = StartBoard(true);
    const int score = SaveManager::Personal().Score();
    ASSERT_TRUE(podium());
    // Read before Restart, which sets the board back. It must be above zero, or the coin checks
    // below would compare 0 with 0.
    const int prize = m->GetChallenge()->puzzle->prize;
    ASSERT_GT(prize, 0);
    auto* pedestal = UI::Screens::ScreenManager::Existing()->GetScreen<UI::Screens::ScreenPedestal>();
    pedestal->Restart();
    pedestal->Restart();
    // Read right after both taps with no frame in between: a second payment would already show as
    // twice the prize.
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins, 0), prize);
    ASSERT_TRUE(RunUntil([] { return TestBoard::createdBoards == 2; }));
    // The wait above stops as soon as the second board exists. Letting the load end before
    // counting again catches a third board that comes late.
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading(); }));
    EXPECT_EQ(TestBoard::createdBoards, 2) << "a double tap on Restart loads the board once";
    EXPECT_FALSE(m->GetChallenge()->puzzle->IsFinished()) << "the board starts again";
    EXPECT_EQ(starts(), 1) << "a restarted board is not a new one";
    EXPECT_EQ(SaveManager::Personal().Score(), score) << "replaying adds no board score";

    ASSERT_TRUE(podium());
    // Fetched again, because the board has been reloaded since the first podium and the old
    // pointer may no longer be valid.
    pedestal = UI::Screens::ScreenManager::Existing()->GetScreen<UI::Screens::ScreenPedestal>();
    pedestal->Home();
    pedestal->Home();
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading() && m->CurrentScene() == m->homeScene; }));
    // One prize was added by Restart and one by Home, and the second tap on each added nothing.
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins, 0), 2 * prize);
    EXPECT_EQ(SaveManager::Personal().Score(), score + General::Common::ScorePoints(General::Common::ScoreType::Puzzle));
    EXPECT_FALSE(std::filesystem::exists(SaveManager::PathOf(SaveManager::PuzzleFile)));
    EXPECT_EQ(starts(), 1);
}

// Blue and Green move, the board is left, and the resumed round must go on with Red and Pink
// before Blue opens the next one. A round begun afresh would show Blue first.
TEST_F(BoardRoundsTest, AResumedRoundGoesOnWithTheSeatsStillHoldingTheirTurn) {
    TestBoard::scriptedRolls = {1, 1, 2, 2, 2, 2};
    auto* m = StartBoard(true);
    ASSERT_TRUE(RunUntil([] { return TestBoard::turns.size() == 2; }, 120));
    m->BackToHome();  // Blue and Green have moved, Red and Pink still hold their turn
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading() && m->CurrentScene() == m->homeScene; }));
    EXPECT_TRUE(std::filesystem::exists(General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile)));
    // Emptied so that index 0 is the first turn after the resume.
    TestBoard::turns.clear();
    m->LoadPuzzle(false);
    ASSERT_TRUE(RunUntil([] { return TestBoard::turns.size() >= 3; }, 120));
    EXPECT_EQ(TestBoard::turns[0].player, General::Enums::Players::Red);
    EXPECT_EQ(TestBoard::turns[1].player, General::Enums::Players::Pink);
    EXPECT_EQ(TestBoard::turns[2].player, General::Enums::Players::Blue) << "then the next round";
}

TEST_F(BoardRoundsTest, HomeBeforeANewBoardHasStartedDeletesTheOldSave) {
    auto* m = StartBoard(true);
    ASSERT_TRUE(RunUntil([] { return TestBoard::turns.size() >= 1; }, 120));
    m->BackToHome();
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading() && m->CurrentScene() == m->homeScene; }));
    const auto save = General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile);
    // Fatal, since the last check would prove nothing if there had been no file to delete.
    ASSERT_TRUE(std::filesystem::exists(save));
    // A new board, left before its first round began.
    Challenge c(Challenge::Type::Puzzle);
    // Built by hand, as StartBoard would boot the app a second time.
    c.CreatePuzzle(*General::Common::DataManager::Existing()->GetPuzzles()->GetPuzzle(TestBoard::RecordId), true);
    m->SetChallenge(std::move(c));
    m->StartChallenge();
    // Stops at the first frame where the board is loaded; the assertion below confirms that its
    // first round has not begun.
    ASSERT_TRUE(RunUntil([m] { return !m->IsSceneLoading() && Puzzles::Map::Existing(); }));
    ASSERT_FALSE(m->GetChallenge()->puzzle->IsStarted());
    m->BackToHome();
    EXPECT_FALSE(std::filesystem::exists(save)) << "the new board replaced the old one and was left unstarted";
}

TEST_F(BoardRoundsTest, AStartedBoardWithoutMinigamesIsKeptWhenTheAppCloses) {
    StartBoard(true);
    ASSERT_TRUE(RunUntil([] { return TestBoard::turns.size() >= 2; }, 120));
    const auto save = General::Common::SaveManager::PathOf(General::Common::SaveManager::PuzzleFile);
    // Play alone has left no file, so the one found after Quit was written by Quit.
    EXPECT_FALSE(std::filesystem::exists(save));
    engine::World::Quit();
    EXPECT_TRUE(std::filesystem::exists(save)) << "closed mid-round, the board resumes from its save";
}

} // namespace
} // namespace spine
