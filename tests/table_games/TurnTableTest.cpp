// The turn-table frame on a level of the tests' own: the turn order, the taps it refuses, the
// bot's wait under pause, bot taps that never reach an ended or destroyed level, and the ranking.
#include <optional>
#include <vector>

#include "TableFixture.h"
#include "games/table/TurnTable.h"

using namespace table_test;
using Games::TurnTable;

namespace {

// Each move scores the seat's index plus one; the match ends after `movesToEnd` moves.
class ProbeLevel : public TurnTable {
public:
    // Busy picks what counts as a running board and TurnWait how a new turn waits, so one probe
    // can be run under the settings of several games.
    ProbeLevel(Busy busy, TurnWait wait) : TurnTable(busy, wait) {}

    static inline int movesMade = 0;  // outlives the level
    int movesToEnd = 6;
    // The bot's hand needs another 0.35 s after this wait, so by default a bot's move lands about
    // 0.85 s after its wait begins.
    float aiDelay = 0.5f;
    float tapDelay = 0.3f;
    std::vector<int> turns;  // the seat of each move
    int builds = 0;
    int chosen = 0;
    int ends = 0;

    bool GameEnded() override { return int(turns.size()) >= movesToEnd; }
    bool CanSkip() override { return false; }
    void SkipGame() override {}
    // The guard stands before the counter, so ends counts the calls that really end the match and
    // a repeated call leaves it alone.
    void EndGame(float delay) override {
        if (!CanEnd()) return;
        ++ends;
        TurnTable::EndGame(delay);
    }
    void SetMatchCount(int n) { _matchCount = n; }

    // The seat is recorded and scored before AfterMove, because the turn may pass on from there.
    // Seats 0, 1 and 2 earn 1, 2 and 3 points a move, which gives a known ranking.
    void Move() {
        ++movesMade;
        turns.push_back(_current);
        SeatAt(_current).score += _current + 1;
        AfterMove();
    }

protected:
    void BuildBoard() override { ++builds; }
    float AiDelay() const override { return aiDelay; }
    float TapDelay() const override { return tapDelay; }
    // Hands back the point to tap and the action to run when the hand gets there. The action holds
    // a Ref instead of a bare this, since the level can be destroyed while the hand is in flight;
    // the Ref then tests false and no move is made.
    std::optional<BotMove> ChooseBotMove() override {
        ++chosen;
        engine::Ref<ProbeLevel> self(this);
        return BotMove{{1, 1}, [self] {
                           if (self) self->Move();
                       }};
    }
    // A touch arrives here once the frame has let it through, so a refused tap leaves turns
    // unchanged. Tap relies on that.
    void TouchAccepted(engine::Vec2) override { Move(); }
};

class TurnTableTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        MakeCamera();
        // The counter is static and would otherwise carry the moves of an earlier test into this
        // one.
        ProbeLevel::movesMade = 0;
    }
    // Seats have to be added before this call, as the frame run here is the one in which Start
    // sets up the board and the seats. The match itself waits for StartGame.
    ProbeLevel* Make(TurnTable::Busy busy = TurnTable::Busy::LogicOnly,
                     TurnTable::TurnWait wait = TurnTable::TurnWait::None) {
        auto* level = engine::GameObject::Create("Probe")->AddComponent<ProbeLevel>(busy, wait);
        level->id = "Probe";
        Frame();  // Start: board and seats
        return level;
    }
    // A person's tap; true when it made a move.
    static bool Tap(ProbeLevel* level) {
        const int before = int(level->turns.size());
        level->Touch({0, 0});
        return int(level->turns.size()) > before;
    }
};

TEST_F(TurnTableTest, SeatsTakeTurnsInTheGamesOrderUnderEveryWait) {
    struct Case {
        const char* name;
        TurnTable::Busy busy;
        TurnTable::TurnWait wait;
    };
    const Case cases[] = {
        {"Memory-like", TurnTable::Busy::MatchCount, TurnTable::TurnWait::None},
        {"TicTacToe-like", TurnTable::Busy::DelayCount, TurnTable::TurnWait::TapDelay},
        {"Collapse-like", TurnTable::Busy::MatchCount, TurnTable::TurnWait::WhilePaused},
        {"Stacks-like", TurnTable::Busy::LogicOnly, TurnTable::TurnWait::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a fresh table, so the loop runs the fixture's own SetUp and TearDown
        // around each pass.
        SetUp();
        Seat(Players::Blue, true);
        Seat(Players::Red, true);
        Seat(Players::Pink, true);
        auto* level = Make(c.busy, c.wait);
        EXPECT_EQ(level->builds, 1);
        EXPECT_TRUE(level->IsReady());
        EXPECT_EQ(level->Current(), -1);
        EXPECT_EQ(level->SeatCount(), 3);
        // Seven moves on three seats go round twice and come back to seat 0, so both the order and
        // the wrap from seat 2 to seat 0 are seen.
        level->movesToEnd = 7;
        level->StartGame();
        ASSERT_TRUE(RunUntil([&] { return level->IsEnded(); }, 30));
        EXPECT_EQ(level->turns, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
        // One choice and one hand tap for each move: a bot that chose again while waiting would
        // push these counts above seven.
        EXPECT_EQ(level->chosen, 7);
        EXPECT_EQ(level->BotTaps(), 7);
        TearDown();
    }
    // The last pass has torn the table down, and the test framework will call TearDown once more,
    // so it needs a table to take down.
    SetUp();
}

TEST_F(TurnTableTest, ASingleSeatGetsEveryTurn) {
    Seat(Players::Green, true);
    auto* level = Make();
    level->movesToEnd = 3;
    level->StartGame();
    ASSERT_TRUE(RunUntil([&] { return level->IsEnded(); }, 10));
    // With one seat the next seat is the same one again, so the turn returns to 0 after each move.
    EXPECT_EQ(level->turns, (std::vector<int>{0, 0, 0}));
}

TEST_F(TurnTableTest, TapsCountOnlyForAPersonOnTurnWhenNothingRuns) {
    Seat(Players::Blue, false);
    Seat(Players::Green, true);
    auto* level = Make(TurnTable::Busy::DelayCount, TurnTable::TurnWait::TapDelay);
    level->movesToEnd = 3;

    EXPECT_FALSE(Tap(level)) << "before the start";
    level->StartGame();
    EXPECT_FALSE(Tap(level)) << "during the turn delay";
    // The turn delay is tapDelay, 0.3 s. At 0.2 s the tap is still refused; the next 0.15 s bring
    // the total to 0.35 s and the turn opens.
    Run(0.2);
    EXPECT_FALSE(Tap(level)) << "the turn delay has not run out";
    Run(0.15);
    EXPECT_EQ(level->Current(), 0);
    EXPECT_TRUE(Tap(level)) << "the person on turn, nothing running";
    EXPECT_FALSE(Tap(level)) << "the next turn's delay";

    // The bot's turn: while it waits, while its hand is on its way, then the hand taps.
    Run(0.35);
    ASSERT_EQ(level->Current(), 1);
    EXPECT_TRUE(level->LogicActive());
    EXPECT_FALSE(Tap(level)) << "a bot on turn";
    // The bot's 0.5 s wait began about 0.05 s before this run, so at its end the hand has just set
    // off. Its 0.35 s flight ends within the 0.4 s run below.
    Run(0.5);
    EXPECT_TRUE(hand->IsTapping());
    EXPECT_FALSE(Tap(level)) << "the bot's hand in flight";
    Run(0.4);
    EXPECT_EQ(level->turns, (std::vector<int>{0, 1}));
    EXPECT_FALSE(level->LogicActive());

    // Busy with a board animation (the measure of Memory and Collapse is tested on its own below).
    Run(0.35);
    ASSERT_EQ(level->Current(), 0);
    // This is the third move, which meets movesToEnd, so the match is over before Touch returns.
    EXPECT_TRUE(Tap(level));
    ASSERT_TRUE(level->IsEnded());
    Run(0.5);
    EXPECT_FALSE(Tap(level)) << "after the end";
    // The person's two moves, the first and the third. Neither the refused taps nor the bot's own
    // move is counted.
    EXPECT_EQ(level->AcceptedTouches(), 2);
}

TEST_F(TurnTableTest, RunningBoardAnimationsHoldTaps) {
    Seat(Players::Blue, false);
    auto* level = Make(TurnTable::Busy::MatchCount, TurnTable::TurnWait::None);
    level->StartGame();
    // Sets the count by hand in place of a running animation, so the refusal can come from nothing
    // else: the person is on turn and there is no turn delay.
    level->SetMatchCount(1);
    EXPECT_TRUE(level->GameMatching());
    EXPECT_FALSE(Tap(level));
    level->SetMatchCount(0);
    EXPECT_FALSE(level->GameMatching());
    EXPECT_TRUE(Tap(level));
}

TEST_F(TurnTableTest, APauseStopsTheBotsWaitAndItsHand) {
    Seat(Players::Blue, true);
    Seat(Players::Green, true);
    auto* level = Make();
    level->aiDelay = 1.0f;
    level->StartGame();
    Run(0.5);
    level->PauseGame(true);
    // Far longer than the wait and the flight together, so a wait that ran on under the pause
    // would show up as a move.
    Run(5);
    EXPECT_TRUE(level->turns.empty());
    level->PauseGame(false);
    // Half of aiDelay is left, then the hand's 0.35 s.
    Run(0.7);
    EXPECT_TRUE(level->turns.empty());
    EXPECT_TRUE(hand->IsTapping());

    // Paused with the hand on its way: it stands still and hides until the resume.
    level->PauseGame(true);
    EXPECT_TRUE(hand->IsPaused());
    Run(3);
    EXPECT_TRUE(level->turns.empty());
    level->PauseGame(false);
    EXPECT_FALSE(hand->IsPaused());
    // The hand had flown about 0.2 s of its 0.35 s when it was paused, so some 0.15 s remain. The
    // second bot's 1 s wait keeps the list at a single move.
    Run(0.3);
    EXPECT_EQ(level->turns, (std::vector<int>{0}));
}

// Before StartGame there is no seat on turn and no bot wait to take up again, so a resume must
// neither start the match nor make a bot choose.
TEST_F(TurnTableTest, AResumeBeforeTheStartTouchesNothingOfPlay) {
    Seat(Players::Blue, true);
    auto* level = Make();
    level->PauseGame(false);
    EXPECT_FALSE(level->GameStarted());
    EXPECT_FALSE(hand->IsPaused());
    EXPECT_EQ(level->Current(), -1);
    EXPECT_EQ(level->chosen, 0);
}

TEST_F(TurnTableTest, ABotTapNeverReachesAnEndedOrDestroyedLevel) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "ended");
        SetUp();
        ProbeLevel::movesMade = 0;
        Seat(Players::Blue, true);
        Seat(Players::Green, true);
        auto* level = Make();
        level->StartGame();
        // The hand sets off at 0.5 s and would tap at about 0.85 s, so 0.6 s falls inside its
        // flight, the moment when a tap is still owed to the level.
        Run(0.6);  // past aiDelay: the hand is on its way
        ASSERT_TRUE(hand->IsTapping());
        if (destroy) engine::World::Destroy(&level->gameObject());
        else {
            level->EndGame(1);
            EXPECT_EQ(level->ends, 1);
        }
        // Well past the time the tap was due. The moves are read from the static counter, because
        // in the destroyed case there is no level left to ask.
        Run(2);
        EXPECT_EQ(ProbeLevel::movesMade, 0);
        EXPECT_FALSE(hand->IsTapping());
        TearDown();
    }
    SetUp();
}

TEST_F(TurnTableTest, ALevelLeftFromItsPauseLeavesTheHandFreeForTheNext) {
    Seat(Players::Blue, true);
    auto* level = Make();
    level->StartGame();
    Run(0.6);
    level->PauseGame(true);
    ASSERT_TRUE(hand->IsPaused());
    // The level goes without a resume, so nothing but its own removal can lift the pause from the
    // hand, which lives on for the next level.
    engine::World::Destroy(&level->gameObject());
    engine::Time::SetTimeScale(1);  // as the pause controls leave it
    Frame();
    EXPECT_FALSE(hand->IsPaused());
    Run(1);
    EXPECT_EQ(ProbeLevel::movesMade, 0);

    // The next level's bot taps as usual.
    auto* next = Make();
    // The first bot tap ends this match, so reaching the end proves that the hand flew and tapped
    // again.
    next->movesToEnd = 1;
    next->StartGame();
    ASSERT_TRUE(RunUntil([&] { return next->IsEnded(); }, 5))
        << "chosen=" << next->chosen << " taps=" << next->BotTaps() << " logic=" << next->LogicActive()
        << " tapping=" << hand->IsTapping() << " paused=" << hand->IsPaused() << " started=" << next->GameStarted()
        << " seats=" << next->SeatCount() << " current=" << next->Current();
    EXPECT_EQ(next->turns, (std::vector<int>{0}));
}

TEST_F(TurnTableTest, TheEndRanksTheSeatsByScoreOnce) {
    Seat(Players::Blue, true);
    Seat(Players::Green, true);
    Seat(Players::Red, true);
    auto* level = Make();
    level->movesToEnd = 3;  // Blue 1, Green 2, Red 3
    level->StartGame();
    ASSERT_TRUE(RunUntil([&] { return level->IsEnded(); }, 10));
    // The match has already ended by its own rule. This second call stops at CanEnd, so ends stays
    // 1 and the ranking is not made twice.
    level->EndGame(1);
    EXPECT_EQ(level->ends, 1);
    const auto& game = level->GetGame();
    // Rank 0 is the best. The seats sat down in the opposite order to their scores, so a ranking
    // by seat order would fail here.
    EXPECT_EQ(game.FindPlayer(Players::Red)->rank, 0);
    EXPECT_EQ(game.FindPlayer(Players::Green)->rank, 1);
    EXPECT_EQ(game.FindPlayer(Players::Blue)->rank, 2);
    EXPECT_EQ(game.FindPlayer(Players::Red)->result, "3");
    EXPECT_EQ(game.coins, 0) << "only bots played";
    EXPECT_FALSE(level->GameStarted());
}

} // namespace
