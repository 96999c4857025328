// Barrels in the whole app on the simulated clock: the pickups, the barrel, the shots, the
// shark and the end rules. The seats are people's unless a test needs bots, so nothing fires
// but what the test fires.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/camera/CameraFollow.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "games/onebutton/barrels/Barrels.h"
#include "tests/arena/ArenaFixture.h"

namespace arena {
namespace {

using Games::Barrels::Barrel;
using Games::Barrels::BonusKind;
using Games::Barrels::Bonus;
using Games::Barrels::CannonBall;
using engine::Vec2;

class BarrelsTest : public ArenaTest {
protected:
    static Games::Barrels::Barrels& Level() { return *dynamic_cast<Games::Barrels::Barrels*>(Games::Level::Existing()); }
    static Barrel& BarrelOf(Players colour) { return *Level().FindPawn(colour); }
    GameManager* PlayBarrels(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "Barrels");
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return Level().State() == MatchState::Running; }, 15)) return nullptr;
        return m;
    }
    static int ActiveBalls() {
        int n = 0;
        const auto count = [&n](const auto& pool) { pool.ForEach([&n](const auto& b) { n += b.IsActive(); }); };
        count(Level().PlainBalls());
        count(Level().AimBalls());
        count(Level().ChainBalls());
        return n;
    }
    // Three hits in one frame: the barrel sinks after the ring's destroy time.
    static void Sink(Barrel& barrel) {
        for (int i = 0; i < 3; ++i) barrel.DestroySection(barrel.Body()->position().xy(), 0);
    }
    static bool Followed(const Barrel& barrel) {
        const auto& targets = Quorrel::Framework::CameraFollow::Existing()->Targets();
        return std::any_of(targets.begin(), targets.end(), [&](const auto& t) { return t.Get() == barrel.Body(); });
    }
};

TEST_F(BarrelsTest, EachBarrelStartsWithAPickupNearItAndTheCountIsCappedByTheBarrelsAfloat) {
    auto* m = PlayBarrels({false, false, false, false});
    ASSERT_TRUE(m);
    auto bonuses = Level().ActiveBonuses();
    ASSERT_EQ(bonuses.size(), 4u);
    const auto& box = Level().bonusBounds2D;
    for (Players colour : General::Enums::AllPlayers) {
        const Vec2 at = BarrelOf(colour).Body()->position().xy();
        const bool near = std::any_of(bonuses.begin(), bonuses.end(), [&](Bonus* b) {
            const float d = Vec2::Distance(b->Position(), at);
            return d >= 2 - 1e-3 && d <= 4 + 1e-3;
        });
        EXPECT_TRUE(near) << int(colour);
    }
    for (auto* b : bonuses) EXPECT_TRUE(box.Contains(b->Position()));
    // The pools hold seats x count of every kind, the four first pickups besides.
    EXPECT_EQ(Level().PlainBalls().Count(), 12u);
    EXPECT_EQ(Level().AimBalls().Count(), 4u);
    EXPECT_EQ(Level().ChainBalls().Count(), 4u);
    EXPECT_EQ(Level().Bonuses().Count(), 8u);

    // As many float as barrels afloat: every attempt is spent.
    Frames(20 * 60);
    EXPECT_EQ(Level().ActiveBonuses().size(), 4u);
    // A sinking lowers the cap; the pickups afloat stay.
    Barrel& pink = BarrelOf(Players::Pink);
    Sink(pink);
    Frames(60);
    ASSERT_TRUE(pink.IsDead());
    EXPECT_EQ(Level().ActiveBonuses().size(), 4u);
    // With the water cleared a new pickup comes within one interval, next to the barrel with the
    // fewest rings.
    Barrel& red = BarrelOf(Players::Red);
    red.DestroySection(red.Body()->position().xy(), 0);
    for (auto* b : Level().ActiveBonuses()) b->gameObject().SetActive(false);
    ASSERT_TRUE(RunUntil([] { return !Level().ActiveBonuses().empty(); }, 8.1));
    ASSERT_EQ(Level().ActiveBonuses().size(), 1u);
    const Vec2 spawned = Level().ActiveBonuses()[0]->Position();
    EXPECT_TRUE(box.Contains(spawned));
    EXPECT_LE(Vec2::Distance(spawned, red.Body()->position().xy()), 4 + 1e-3);
}

TEST_F(BarrelsTest, ASpawnPointOutsideTheBoxMovesOntoItsEdge) {
    auto* m = PlayBarrels({false, false});
    ASSERT_TRUE(m);
    Barrel& blue = BarrelOf(Players::Blue);
    const auto& box = Level().bonusBounds2D;
    blue.rigidBody2D->SetPosition({box.max.x + 1, box.max.y + 1});
    Frames(1);
    for (int i = 0; i < 20; ++i) {
        Level().TrySpawnBonus(blue);
        for (auto* b : Level().ActiveBonuses()) {
            const Vec2 p = b->Position();
            EXPECT_TRUE(box.Contains(p)) << p.x << "," << p.y;
            b->gameObject().SetActive(false);
        }
    }
}

TEST_F(BarrelsTest, TheDeckTurnsAndReversesAfterEverySlideAndRefusedTapsAreDropped) {
    auto* m = PlayBarrels({false, false});
    ASSERT_TRUE(m);
    Barrel& blue = BarrelOf(Players::Blue);
    auto* joystick = blue.GetJoystick();
    ASSERT_TRUE(joystick);
    EXPECT_EQ(joystick->Type(), General::Enums::JoystickType::Click);
    for (auto* b : Level().ActiveBonuses()) b->gameObject().SetActive(false);

    const float sense = float(blue.RotateSense());
    const float before = blue.topBody->localEulerAngles().z;
    Frames(60);
    const float turned = engine::MathUtil::DeltaAngle(before, blue.topBody->localEulerAngles().z);
    EXPECT_NEAR(turned, sense * 75, 2);

    joystick->OnDownEvent.Invoke();
    EXPECT_TRUE(blue.Sliding());
    EXPECT_EQ(ActiveBalls(), 1);
    joystick->OnDownEvent.Invoke();  // sliding
    Frames(1);
    blue.Shot();
    EXPECT_EQ(ActiveBalls(), 1);
    ASSERT_TRUE(RunUntil([&] { return !blue.Sliding(); }, 5));
    EXPECT_EQ(float(blue.RotateSense()), -sense);

    // Stopped at once, the barrel may fire again only once its shot timer has run out.
    Frames(30);
    const int balls = ActiveBalls();
    blue.Shot();
    Frames(1);
    blue.rigidBody2D->SetVelocity({});
    Frames(2);
    ASSERT_FALSE(blue.Sliding());
    EXPECT_FALSE(blue.CanShot());
    blue.Shot();
    EXPECT_EQ(ActiveBalls(), balls + 1);
    Frames(30);
    EXPECT_TRUE(blue.CanShot());
}

TEST_F(BarrelsTest, TheThirdHitSinksTheBarrelAndAFourthIsIgnored) {
    auto* m = PlayBarrels({false, false, false});
    ASSERT_TRUE(m);
    Barrel& green = BarrelOf(Players::Green);
    const Vec2 at = green.Body()->position().xy();
    green.DestroySection(at, 0);
    green.DestroySection(at, 0);
    Frames(20);  // both rings go together; the base ends at the second ring's scale
    EXPECT_EQ(green.ActiveSection(), 1);
    green.DestroySection(at, 0);
    EXPECT_EQ(green.ActiveSection(), 0);
    green.DestroySection(at, 0);
    EXPECT_EQ(green.ActiveSection(), 0);
    EXPECT_FALSE(green.IsDead());
    ASSERT_TRUE(RunUntil([&] { return green.IsDead(); }, 1));
    EXPECT_NEAR(green.sections[0].body->localScale().x, green.sections[3].scale, 1e-4);
    EXPECT_TRUE(Level().FindSeat(Players::Green)->dead);
    EXPECT_EQ(Level().State(), MatchState::Running);
    ASSERT_TRUE(RunUntil([&] { return green.ReadyToEat(); }, 2));
    EXPECT_NEAR(green.Body()->localScale().x, 0.35f, 1e-4);
    EXPECT_FALSE(Followed(green));
}

TEST_F(BarrelsTest, ShotsOfEveryKindAndAnUnknownKindFiresNoBall) {
    auto* m = PlayBarrels({false, false});
    ASSERT_TRUE(m);
    Barrel& blue = BarrelOf(Players::Blue);
    Barrel& green = BarrelOf(Players::Green);
    const Vec2 from = blue.Body()->position().xy();
    const Vec2 away = (from - green.Body()->position().xy()).Normalized();
    const auto fire = [&](BonusKind kind, Vec2 direction) {
        Level().Shot(kind, from + direction, 0, direction * 20, blue);
        return ActiveBalls();
    };
    EXPECT_EQ(fire(BonusKind::Triple, away), 3);
    std::vector<float> angles;
    Level().PlainBalls().ForEach([&](const CannonBall& b) {
        if (b.IsActive()) angles.push_back(engine::MathUtil::SignedAngle(away, b.rigidBody2D->velocity()));
    });
    std::sort(angles.begin(), angles.end());
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[0], -10, 0.01);
    EXPECT_NEAR(angles[1], 0, 0.01);
    EXPECT_NEAR(angles[2], 10, 0.01);
    Frames(4 * 60);
    ASSERT_EQ(ActiveBalls(), 0);  // all at the water's edge
    // A fan takes plain balls back from the pool: it does not grow it.
    const std::size_t plain = Level().PlainBalls().Count();
    EXPECT_EQ(fire(BonusKind::Triple, away), 3);
    EXPECT_EQ(Level().PlainBalls().Count(), plain);
    Frames(4 * 60);
    // An aimed shot with no rival in its cone flies plain.
    EXPECT_EQ(fire(BonusKind::Aim, away), 1);
    int aimed = 0;
    Level().AimBalls().ForEach([&](const auto& b) { aimed += b.IsActive(); });
    EXPECT_EQ(aimed, 0);
    Frames(4 * 60);
    EXPECT_EQ(fire(BonusKind(7), away), 0);
    // Toward the rival it homes and hits; the chain opens to six units.
    EXPECT_EQ(fire(BonusKind::Chain, -away), 1);
    Frames(60);
    Level().ChainBalls().ForEach([](const auto& b) {
        if (b.IsActive()) {
            EXPECT_NEAR(b.box->size().x, 6.5f, 1e-3);
        }
    });
    EXPECT_EQ(green.ActiveSection(), 2);
    Frames(3 * 60);
    EXPECT_EQ(fire(BonusKind::Aim, -away), 1);
    ASSERT_TRUE(RunUntil([&] { return green.ActiveSection() == 1; }, 3));
    EXPECT_EQ(blue.ActiveSection(), 3);  // the shooter is never hit
}

TEST_F(BarrelsTest, APickupIsHeldUntilTheNextShotAndASecondReplacesIt) {
    auto* m = PlayBarrels({false, false});
    ASSERT_TRUE(m);
    Barrel& blue = BarrelOf(Players::Blue);
    const auto bonuses = Level().ActiveBonuses();
    ASSERT_EQ(bonuses.size(), 2u);
    for (auto* b : bonuses) {
        blue.rigidBody2D->SetPosition(b->Position());
        Frames(3);
        EXPECT_FALSE(b->IsActive());
        EXPECT_EQ(blue.HeldBonus(), b->BonusType());
    }
    blue.ApplyBonus(BonusKind::Aim);
    blue.Shot();
    EXPECT_FALSE(blue.IsBonus());  // spent, also where the aimed shot falls back to a plain ball
}

// One frame, one verdict: two barrels that sink in the same frame share their time and tie.
TEST_F(BarrelsTest, TheLastTwoSinkingInOneFrameTie) {
    auto* m = PlayBarrels({false, false});
    ASSERT_TRUE(m);
    Frames(60);
    Sink(BarrelOf(Players::Blue));
    Sink(BarrelOf(Players::Green));
    RunToHandOver(m);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Blue), RankOf(g, Players::Green));
    EXPECT_EQ(g.FindPlayer(Players::Blue)->result, g.FindPlayer(Players::Green)->result);
    EXPECT_NE(g.FindPlayer(Players::Blue)->result, Level().winnerString.GetLocalizedString());
}

// Ends once: the barrel sinking in the end delay keeps its rank, text and the camera's eye; the
// one whose sinking ended the match stays in view, one sunk before does not.
TEST_F(BarrelsTest, ASinkingInTheEndDelayChangesNothing) {
    auto* m = PlayBarrels({false, false, false});
    ASSERT_TRUE(m);
    Sink(BarrelOf(Players::Red));
    Frames(60);
    EXPECT_FALSE(Followed(BarrelOf(Players::Red)));
    Sink(BarrelOf(Players::Green));
    Frames(6);
    Sink(BarrelOf(Players::Blue));  // sinks 0.1 s after the match ended
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Ended; }, 1));
    EXPECT_TRUE(Followed(BarrelOf(Players::Green)));
    ASSERT_TRUE(RunUntil([] { return BarrelOf(Players::Blue).IsDead(); }, 1));
    EXPECT_EQ(Games(m), 0u);
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Blue), 0);
    EXPECT_EQ(g.FindPlayer(Players::Blue)->result, Level().winnerString.GetLocalizedString());
    EXPECT_EQ(RankOf(g, Players::Green), 1);
    EXPECT_EQ(RankOf(g, Players::Red), 2);
}

TEST_F(BarrelsTest, TheSharkRoamsHuntsAndEatsAndStandsStillWhilePaused) {
    auto* m = PlayBarrels({false, false, false});
    ASSERT_TRUE(m);
    auto* shark = Level().shark.Get();
    ASSERT_TRUE(shark && shark->IsInitialized());
    // A new roaming point at least every ten seconds.
    Vec2 target = shark->Target();
    double since = 0, longest = 0;
    for (int i = 0; i < 60 * 60; ++i) {
        Frames(1);
        since += 1.0 / 60;
        if (shark->Target() != target) {
            longest = std::max(longest, since);
            since = 0;
            target = shark->Target();
        }
    }
    longest = std::max(longest, since);
    EXPECT_LE(longest, 10);

    // Paused: the shark and its tail stand still.
    Screen()->Pause(true);
    const auto at = shark->Body()->position();
    const float tail = shark->bones.back().bone->localEulerAngles().z;
    Frames(120);
    EXPECT_EQ(shark->Body()->position(), at);
    EXPECT_EQ(shark->bones.back().bone->localEulerAngles().z, tail);
    Screen()->Pause(false);
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 10));

    // A sunk barrel is hunted and eaten.
    Barrel& red = BarrelOf(Players::Red);
    Sink(red);
    ASSERT_TRUE(RunUntil([&] { return red.ReadyToEat(); }, 3));
    ASSERT_TRUE(RunUntil([&] { return !red.gameObject().activeSelf(); }, 60));
    EXPECT_FALSE(Level().GetUnderWaterPlayer());
}

} // namespace
} // namespace arena
