// WaterKing in the whole app on the simulated clock: knock-outs and who scores them, the end at
// the fifth point (once), the respawn, and what the bot sees ahead. The seats are people's unless
// a test needs bots, so no ring moves but as the test drives it.
#include <cmath>
#include <vector>

#include "games/onebutton/waterking/WaterKing.h"
#include "tests/arena/ArenaFixture.h"

namespace arena {
namespace {

using Games::WaterKing::Balloon;
using Games::WaterKing::BalloonAI;
using Games::WaterKing::WaterKingPlayer;
namespace W = Games::WaterKing;

class WaterKingTest : public ArenaTest {
protected:
    static W::WaterKing& Level() { return *W::WaterKing::Running(); }
    static WaterKingPlayer& SeatOf(Players colour) { return *Level().FindSeat(colour); }
    static Balloon& RingOf(Players colour) { return *Level().FindPawn(colour); }
    GameManager* PlayWaterKing(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "WaterKing");
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return Level().State() == MatchState::Running; }, 15)) return nullptr;
        return m;
    }
    // Puts a ring at a point, at rest, heading along `degrees`.
    static void Put(Balloon& ring, engine::Vec2 at, float degrees) {
        auto* rb = ring.rigidBody.Get();
        rb->SetPosition(at);
        rb->SetRotation(degrees);
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        ring.Body()->SetPosition({at, 0});
        ring.Body()->SetRotationZ(degrees);
    }
    // Until every ring is launched and in the arena.
    static bool AllIn() {
        return RunUntil([] {
            for (const auto& seat : Level().Seats())
                if (!seat.balloon()->InCircle()) return false;
            return true;
        }, 5);
    }
};

TEST_F(WaterKingTest, ALaunchCarriesEveryRingInAndAHeldButtonCrossesInAboutTwoSeconds) {
    ASSERT_TRUE(PlayWaterKing({false, false, false, false}));
    ASSERT_TRUE(AllIn());
    Frames(60);
    for (const auto& seat : Level().Seats()) {
        const float r = seat.balloon()->Body()->position().xy().Length();
        EXPECT_GT(r, 3.5f) << int(seat.player);
        EXPECT_LT(r, 5.5f) << int(seat.player);
    }
    auto& blue = RingOf(Players::Blue);
    Put(blue, {-5.4f, 0}, -90);  // heading +x, across the middle
    for (Players c : {Players::Green, Players::Red, Players::Pink}) Put(RingOf(c), {0, 10.f + float(int(c))}, 0);
    blue.Hold();
    const double start = engine::Time::timeAsDouble();
    RunUntil([&] { return blue.Body()->position().x > 5.4f; }, 5);
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, 2, 0.5);
}

TEST_F(WaterKingTest, AFallByItselfScoresNothingAndTheLastToucherScoresLater) {
    ASSERT_TRUE(PlayWaterKing({false, false}));
    ASSERT_TRUE(AllIn());
    auto& blue = RingOf(Players::Blue);
    auto& green = RingOf(Players::Green);
    // Blue thrusts out by itself.
    Put(green, {0, -4}, 0);
    Put(blue, {4.5f, 0}, -90);
    blue.Hold();
    ASSERT_TRUE(RunUntil([&] { return SeatOf(Players::Blue).deaths == 1; }, 3));
    blue.Let();
    EXPECT_EQ(SeatOf(Players::Blue).score + SeatOf(Players::Green).score, 0);
    EXPECT_NE(Level().State(), MatchState::Ended);
    // The ring comes back at rest at its start point, launched a second after.
    ASSERT_TRUE(RunUntil([&] { return !blue.Sinking(); }, 3));
    EXPECT_TRUE(blue.LaunchPending());
    EXPECT_FLOAT_EQ(blue.rigidBody->velocity().Length(), 0);
    EXPECT_NEAR(blue.DeadTimer(), Balloon::OutsideSeconds - Balloon::BackAt, 0.05f);
    ASSERT_TRUE(AllIn());
    // Green bumps Blue, then Blue leaves under its own thrust: the point is Green's.
    Put(blue, {0, 0}, -90);
    Put(green, {-2, 0}, -90);
    green.Hold();
    ASSERT_TRUE(RunUntil([&] { return blue.LastTouched() == Players::Green; }, 3));
    green.Let();
    Put(green, {0, -4}, 0);
    blue.Hold();
    ASSERT_TRUE(RunUntil([&] { return SeatOf(Players::Blue).deaths == 2; }, 5));
    blue.Let();
    EXPECT_EQ(SeatOf(Players::Green).score, 1);
    EXPECT_EQ(SeatOf(Players::Blue).score, 0);
    EXPECT_EQ(SeatOf(Players::Green).data.scores->text(), "1");
}

TEST_F(WaterKingTest, TheFifthPointEndsTheMatchOnceAndLaterKnockOutsChangeNothing) {
    auto* m = PlayWaterKing({false, false, false});
    ASSERT_TRUE(m);
    for (int i = 0; i < 4; ++i) Level().Dead(Players::Green, Players::Blue, false);
    Level().Dead(Players::Red, Players::Red, true);  // by itself: no point, no end
    Frames(2);
    EXPECT_NE(Level().State(), MatchState::Ended);
    Level().Dead(Players::Red, Players::Green, false);
    Level().Dead(Players::Green, Players::Blue, false);
    Frames(2);
    ASSERT_EQ(Level().State(), MatchState::Ended);
    // A ring drifting out in the end delay scores nothing.
    Level().Dead(Players::Blue, Players::Red, false);
    Level().Dead(Players::Blue, Players::Red, false);
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Blue), 0);
    EXPECT_EQ(RankOf(g, Players::Green), 1);
    EXPECT_EQ(RankOf(g, Players::Red), 2);
    EXPECT_EQ(g.FindPlayer(Players::Blue)->result, "5 / 0");
    EXPECT_EQ(g.FindPlayer(Players::Green)->result, "1 / 5");
    EXPECT_EQ(g.FindPlayer(Players::Red)->result, "0 / 2");
}

TEST_F(WaterKingTest, TheBotSeesARivalAheadWithinReachNeverItselfOrASinkingRing) {
    ASSERT_TRUE(PlayWaterKing({true, false, false}));
    ASSERT_TRUE(AllIn());
    auto& blue = RingOf(Players::Blue);
    auto& green = RingOf(Players::Green);
    auto& red = RingOf(Players::Red);
    BalloonAI& bot = *Level().FindBot(Players::Blue);
    Put(red, {0, 30}, 0);
    struct Case {
        engine::Vec2 green;
        bool seen;
    };
    const Case cases[] = {{{0, 4}, true}, {{3, 0}, false}, {{0, -4}, false}};
    for (const auto& c : cases) {
        Put(blue, {0, 0}, 0);  // heading +y
        Put(green, c.green, 0);
        Frames(1);
        EXPECT_EQ(bot.RayCast(), c.seen) << c.green.x << ", " << c.green.y;
    }
    // Out of reach: more than 20 units ahead.
    Put(blue, {0, -14}, 0);
    Put(green, {0, 7}, 0);
    Frames(1);
    EXPECT_FALSE(bot.RayCast());
    // A sinking ring is on the water.
    Put(blue, {0, 0}, 0);
    Put(green, {0, 4}, 0);
    Frames(1);
    green.Die();
    Frames(10);
    EXPECT_FALSE(bot.RayCast());
}

} // namespace
} // namespace arena
