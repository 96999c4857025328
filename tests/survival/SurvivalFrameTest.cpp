// The survival frame: who wins, when the skip is offered, what it does, and the hooks it adds.
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "tests/survival/SurvivalFixture.h"

namespace survival {
namespace {

using General::Common::Game;

void Pause(bool pause) { arena::ArenaTest::Screen()->Pause(pause); }

// Scripted outs in separate frames, then the skip pressed or one more out; the ranking.
TEST_F(SurvivalTest, WhoIsLeftDecidesTheEndTheSkipAndTheRanks) {
    struct Case {
        const char* name;
        std::vector<bool> bots;  // Blue, Green, ...; true: a bot
        std::vector<Players> outs;
        bool skipOffered;
        bool pressSkip;
        std::optional<Players> laterOut;  // goes out after playing on
        std::map<Players, int> ranks;     // -9: rank 0 or 1, at random
    };
    const Case cases[] = {
        {"one seat: its out ends the game, no skip", {false}, {Players::Blue}, false, false, {}, {{Players::Blue, -1}}},
        {"two seats, the person out: the bot wins by the skip", {false, true}, {Players::Blue}, true, true, {},
         {{Players::Blue, 1}, {Players::Green, 0}}},
        {"three seats, the person out: the skip puts both bots out at random",
         {false, true, true}, {Players::Blue}, true, true, {},
         {{Players::Blue, 2}, {Players::Green, -9}, {Players::Red, -9}}},
        {"the person left alone plays on and still ranks first", {false, true, true},
         {Players::Green, Players::Red}, true, false, Players::Blue,
         {{Players::Blue, 0}, {Players::Red, 1}, {Players::Green, 2}}},
        {"a bot left alone among bots wins by the skip", {true, true, true}, {Players::Red, Players::Green}, true,
         true, {}, {{Players::Blue, 0}, {Players::Green, 1}, {Players::Red, 2}}},
        {"two people and a bot, one person out: no skip while a person plays", {false, false, true},
         {Players::Blue}, false, false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto* m = PlayFrame(c.bots);
        ASSERT_TRUE(m);
        for (Players colour : c.outs) {
            Frames(30);
            Out(colour);
            Frames(1);
        }
        EXPECT_EQ(Screen()->IsSkipShowed(), c.skipOffered);
        if (c.ranks.empty()) {
            EXPECT_EQ(Frame().State(), MatchState::Running);
            continue;
        }
        const float timer = Frame().Timer();
        if (c.pressSkip) {
            Screen()->Skip();
            EXPECT_EQ(Script::skips, 1);
            EXPECT_EQ(Frame().State(), MatchState::Ended);
            for (const auto& seat : Frame().Seats()) {
                EXPECT_GE(seat.time, seat.dead ? 0 : timer);
                if (seat.player != c.outs.back() && c.outs.size() == 1 && c.bots.size() == 3) {
                    EXPECT_LE(seat.time, timer + 50);  // the skip's bonus
                }
            }
        } else if (c.laterOut) {
            Frames(120);
            EXPECT_EQ(Frame().State(), MatchState::Running);
            Out(*c.laterOut);
        }
        const double took = RunToHandOver(m);
        EXPECT_NEAR(took, c.pressSkip ? 0.1 : 1.0, 3.0 / 60);
        ASSERT_EQ(Games(m), 1u);
        EXPECT_EQ(Script::rankings, 1);
        const Game& g = LastGame(m);
        int randomRanks = 0;
        for (const auto& [colour, rank] : c.ranks) {
            if (rank == -9) randomRanks += RankOf(g, colour);
            else EXPECT_EQ(RankOf(g, colour), rank) << General::Enums::PlayersName(colour);
        }
        if (randomRanks) {
            EXPECT_EQ(randomRanks, 1);  // 0 and 1, in some order
        }
        for (const auto& seat : Frame().Seats())
            if (seat.Bot()) {
                EXPECT_FALSE(seat.Bot()->isActive);  // bots off at the end
            }
    }
}

// Score games: the out takes the actor's score, the survivor the highest value; the leader
// variant waits until the survivor holds the top score, then offers the skip, once.
TEST_F(SurvivalTest, TheLeaderVariantOffersTheSkipOnceTheSurvivorLeads) {
    Script::leader = true;
    Script::scores = {{Players::Blue, 10}, {Players::Green, 50}, {Players::Red, 30}};
    auto* m = PlayFrame({false, true, true}, PointsLevelId);
    ASSERT_TRUE(m);
    auto& level = Frame<PointsLevel>();
    Frames(30);
    Out<PointsLevel>(Players::Green);
    Frames(1);
    EXPECT_EQ(Script::openVerdicts, 1);
    EXPECT_FALSE(level.WaitingWinner());  // two still in
    Out<PointsLevel>(Players::Red);
    Frames(1);
    EXPECT_EQ(level.FindSeat(Players::Green)->score, 50);
    EXPECT_EQ(level.FindSeat(Players::Red)->score, 30);
    EXPECT_FALSE(Screen()->IsSkipShowed());  // the person trails the leader
    EXPECT_TRUE(level.WaitingWinner());
    Frames(3 * 60);
    EXPECT_FALSE(Screen()->IsSkipShowed());
    EXPECT_EQ(level.FindSeat(Players::Blue)->score, 10);  // copied from the actor every second

    // A pause holds the routine: game time stops.
    Script::scores[Players::Blue] = 50;  // a tie with the top counts
    Pause(true);
    Frames(3 * 60);
    EXPECT_FALSE(Screen()->IsSkipShowed());
    Pause(false);
    ASSERT_TRUE(RunUntil([] { return arena::ArenaTest::Screen()->IsSkipShowed(); }, 6));
    EXPECT_FALSE(level.WaitingWinner());
    EXPECT_EQ(level.FindSeat(Players::Blue)->score, 50);

    // Skipping ends once; the survivor gets the top value.
    Screen()->Skip();
    level.SkipGame();
    Out<PointsLevel>(Players::Blue);
    RunToHandOver(m);
    Frames(3 * 60);
    EXPECT_EQ(Script::rankings, 1);
    EXPECT_EQ(Script::skips, 1);
    ASSERT_EQ(Games(m), 1u);
    EXPECT_EQ(level.FindSeat(Players::Blue)->score, INT_MAX);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Blue), 0);
    EXPECT_EQ(RankOf(g, Players::Green), 1);
    EXPECT_EQ(RankOf(g, Players::Red), 2);
}

// With the plain rule a score game offers the skip to the last seat at once, and the skip's
// bonus of the bots still in is their actor's score.
TEST_F(SurvivalTest, APlainScoreGameSkipsAtOnceAndOutsKeepTheActorsScore) {
    Script::scores = {{Players::Blue, 3}, {Players::Green, 12}, {Players::Red, 9}};
    auto* m = PlayFrame({false, true, true}, PointsLevelId);
    ASSERT_TRUE(m);
    auto& level = Frame<PointsLevel>();
    Out<PointsLevel>(Players::Blue);
    Frames(1);
    ASSERT_TRUE(Screen()->IsSkipShowed());  // only bots left
    Screen()->Skip();
    RunToHandOver(m);
    EXPECT_EQ(level.FindSeat(Players::Green)->score, 12);
    EXPECT_EQ(level.FindSeat(Players::Red)->score, 9);
    EXPECT_EQ(RankOf(LastGame(m), Players::Green), 0);
    EXPECT_EQ(RankOf(LastGame(m), Players::Red), 1);
    EXPECT_EQ(RankOf(LastGame(m), Players::Blue), 2);
}

// A second out of a seat rewrites nothing; the out shows a pooled effect where the walker stood
// and hides the walker; the effect hides itself after a second of game time.
TEST_F(SurvivalTest, AnOutIsBookedOnceAndShowsAPooledEffect) {
    auto* m = PlayFrame({true, true, true, true});
    ASSERT_TRUE(m);
    auto& level = Frame();
    ASSERT_EQ(level.Dies().Count(), 1u);
    Frames(30);
    auto* green = level.FindPawn(Players::Green);
    const auto at = green->Body()->position();
    Out(Players::Green);
    Out(Players::Red);  // the same frame: the pool grows
    EXPECT_FALSE(green->gameObject().activeSelf());
    EXPECT_EQ(level.Dies().Count(), 2u);
    const auto* first = level.Dies().Items()[0].Get();
    EXPECT_TRUE(first->IsActive());
    EXPECT_EQ(first->transform().position(), (engine::Vec3{at.x, at.y, 0}));
    const float booked = level.FindSeat(Players::Green)->time;
    Frames(60);
    level.Dead(Players::Green);
    green->Die();
    EXPECT_EQ(level.FindSeat(Players::Green)->time, booked);
    EXPECT_EQ(level.FindSeat(Players::Red)->time, booked);  // one frame, one time: a tie
    Frames(1);
    EXPECT_EQ(level.Dies().Count(), 2u);
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(Script::rankings, 0);
}

// A seat without its actor, or a bot's seat without its bot, never goes out: it is refused with
// a logged error, and the others play the game to its end.
TEST_F(SurvivalTest, ASeatWithoutItsActorOrBotTakesNoPart) {
    Script::noActor = {Players::Green};
    Script::noBot = {Players::Red, Players::Pink};
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("cannot play") != std::string_view::npos)
            errors.emplace_back(line);
    });
    auto* m = PlayFrame({true, true, true, false});  // Pink is a person: no bot needed
    engine::Log::RemoveSink(sink);
    ASSERT_TRUE(m);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Green"), std::string::npos);
    EXPECT_NE(errors[1].find("Red"), std::string::npos);
    auto& level = Frame();
    ASSERT_EQ(level.Seats().size(), 2u);
    Out(Players::Blue);
    Out(Players::Pink);
    RunToHandOver(m);
    EXPECT_EQ(Games(m), 1u);
    EXPECT_EQ(Script::rankings, 1);
}

// The first play runs once: at the countdown's end, or at the resume's when a pause cut it; a
// pause in the end delay neither calls it again nor restarts the ticks.
TEST_F(SurvivalTest, FirstPlayRunsOnceAlsoWhenAPauseCutTheCountdown) {
    auto* m = Load({false, true}, true, TimeLevelId);
    ASSERT_TRUE(m && ReadyUp());
    m->StartGame();
    Frames(1);
    ASSERT_EQ(Frame().State(), MatchState::CountingDown);
    Pause(true);
    Frames(5 * 60);
    EXPECT_EQ(Script::firstPlays, 0);
    EXPECT_FALSE(Frame().GameStarted());
    Pause(false);
    ASSERT_TRUE(RunUntil([] { return Frame().State() == MatchState::Running; }, 10));
    EXPECT_EQ(Script::firstPlays, 1);
    Pause(true);
    Pause(false);
    ASSERT_TRUE(RunUntil([] { return Frame().State() == MatchState::Running; }, 10));
    Out(Players::Green);
    Out(Players::Blue);
    Frames(1);
    ASSERT_EQ(Frame().State(), MatchState::Ended);
    Pause(true);
    Pause(false);
    Frames(5 * 60);
    EXPECT_EQ(Script::firstPlays, 1);
    EXPECT_FALSE(Frame().GameStarted());
    EXPECT_EQ(Games(m), 1u);
    EXPECT_EQ(Script::rankings, 1);
}

// Each physics step: the movers, then per seat the active bot and the actor; the actors get no
// frame step, the active bots one per frame.
TEST_F(SurvivalTest, TheTicksMoveMoversThenEachSeatsBotAndActor) {
    auto* m = PlayFrame({true, false});
    ASSERT_TRUE(m);
    calls.clear();
    const int botFrames = Frame().FindBot(Players::Blue)->updates;
    Frames(1);
    ASSERT_GE(calls.size(), 4u);
    const std::vector<std::string> step(calls.begin(), calls.begin() + 4);
    EXPECT_EQ(step, (std::vector<std::string>{"movers", "bot", "actor", "actor"}));
    EXPECT_EQ(Frame().FindBot(Players::Blue)->updates, botFrames + 1);
    EXPECT_EQ(Frame().FindBot(Players::Green)->updates, 0);  // a person's seat
    Pause(true);
    calls.clear();
    Frames(30);
    EXPECT_TRUE(calls.empty());
}

// The walker rule: eight directions, the length threshold, and the input around a pause.
TEST_F(SurvivalTest, TheWalkerWalksFacesAndStopsByTheRule) {
    using Games::Survival::Walker;
    struct Direction {
        engine::Vec2 d;
        float angle;
    };
    const Direction eight[] = {{{0, 1}, 0},     {{-1, 1}, 45},  {{-1, 0}, 90},  {{-1, -1}, 135},
                               {{0, -1}, 180}, {{1, -1}, 225}, {{1, 0}, 270}, {{1, 1}, 315}};
    auto* m = PlayFrame({false});
    ASSERT_TRUE(m);
    auto* walker = Frame().FindPawn(Players::Blue);
    auto* rb = walker->RigidBody2D();
    for (const auto& c : eight) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(Walker::FacingAngle(c.d), c.angle, 1e-3);
        walker->SetDirection(c.d * 0.5f);
        walker->OnFixedUpdate(1 / 60.f);
        const float len = std::sqrt(c.d.x * c.d.x + c.d.y * c.d.y);
        EXPECT_NEAR(rb->velocity().x, c.d.x / len * 4, 1e-4);
        EXPECT_NEAR(rb->velocity().y, c.d.y / len * 4, 1e-4);
        EXPECT_NEAR(rb->rotation(), c.angle, 1e-3);
        EXPECT_TRUE(walker->IsMoving());
        EXPECT_TRUE(walker->GetAvatar()->GetAnimator()->parameters.GetBool("Run"));
    }
    // Below 0.1 it stands, facing where it last went.
    walker->SetDirection({0.0f, 0.099f});
    walker->OnFixedUpdate(1 / 60.f);
    EXPECT_EQ(rb->velocity(), (engine::Vec2{0, 0}));
    EXPECT_NEAR(rb->rotation(), 315, 1e-3);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_FALSE(walker->GetAvatar()->GetAnimator()->parameters.GetBool("Run"));
    walker->SetDirection({0.1f, 0});
    walker->OnFixedUpdate(1 / 60.f);
    EXPECT_NEAR(rb->velocity().x, 4, 1e-4);

    // The joystick: a drag sets the direction, a down zeroes it; in a pause a drag is ignored,
    // a release still zeroes it, and only the shadow follows the body.
    auto* joystick = walker->GetJoystick();
    ASSERT_TRUE(joystick);
    joystick->OnDragEvent.Invoke({0, -1});
    EXPECT_EQ(walker->Direction(), (engine::Vec2{0, -1}));
    joystick->OnDownEvent.Invoke();
    EXPECT_EQ(walker->Direction(), (engine::Vec2{0, 0}));
    joystick->OnDragEvent.Invoke({1, 0});
    Pause(true);
    joystick->OnDragEvent.Invoke({0, 1});
    EXPECT_EQ(walker->Direction(), (engine::Vec2{1, 0}));
    joystick->OnUpEvent.Invoke();
    EXPECT_EQ(walker->Direction(), (engine::Vec2{0, 0}));
    walker->SetDirection({1, 0});
    const auto rotation = rb->rotation();
    walker->transform().SetPosition({5, 2, 0});
    walker->OnFixedUpdate(1 / 60.f);
    const auto shadow = walker->shadow->position();
    EXPECT_NEAR(shadow.x, 5.1f, 1e-4);
    EXPECT_NEAR(shadow.y, 1.5f, 1e-4);
    EXPECT_EQ(rb->rotation(), rotation);

    // Out: once, standing, and deaf to the joystick.
    Pause(false);
    ASSERT_TRUE(RunUntil([] { return Frame().State() == MatchState::Running; }, 10));
    walker->Die();
    EXPECT_TRUE(walker->IsDead());
    EXPECT_TRUE(walker->GetAvatar()->GetAnimator()->parameters.GetBool("Stay"));
    joystick->OnDragEvent.Invoke({0, 1});
    EXPECT_EQ(walker->Direction(), (engine::Vec2{1, 0}));  // what it had; nothing new
    walker->Die();
    RunToHandOver(m);
    EXPECT_EQ(Script::rankings, 1);
}

} // namespace
} // namespace survival
