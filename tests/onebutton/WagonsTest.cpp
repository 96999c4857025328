// Wagons: the pickup gap rule as a table, and the level in the whole app on the simulated
// clock: the ring, the shots, the pickups, the bumps, the balls, the bot and the end rules. The
// seats are people's unless a test needs bots, so nothing fires but what the test fires.
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "games/onebutton/wagons/Wagons.h"
#include "ui/game/ScreenGame.h"
#include "tests/arena/ArenaFixture.h"

namespace arena {
namespace {

using engine::Vec2;
using Games::Wagons::BonusKind;
using Games::Wagons::PickupGapAngle;
using Games::Wagons::Wagon;
using Games::Wagons::WagonSize;
using General::Enums::Difficult;

TEST(WagonsGapRule, TheFirstWideEnoughGapGetsThePickupInItsMiddle) {
    struct Case {
        std::vector<float> angles;
        int living;
        std::optional<float> expected;
    };
    const std::vector<Case> cases = {
        {{45, 135, 225, 315}, 4, std::nullopt},  // every gap 90, below 99.98
        {{10, 190}, 2, std::nullopt},            // both 180, below 189.91
        {{10, 180}, 2, 275.f},                   // 170 and 190: the wide one, across 0
        {{100, 270}, 2, 5.f},                    // the wrap gap of 190 starts at 270
        {{0, 120, 200}, 3, 280.f},               // 120, 80, 160: only the last is above 129.96
        {{30}, 1, std::nullopt},                 // one wagon: 360 is below 369.6
        {{}, 2, std::nullopt},
        {{200, 10}, 2, 105.f},                   // unsorted: 190 from 10 up to 200, just above 189.91
    };
    for (const auto& c : cases) {
        const auto got = PickupGapAngle(c.angles, c.living);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.angles.size() << " angles, " << c.living;
        if (got) {
            EXPECT_NEAR(std::fmod(*got, 360.f), *c.expected, 1e-3);
        }
    }
}

TEST(WagonsSizes, AMissingEntryIsNamed) {
    using Games::Wagons::Wagons;
    using Games::Wagons::WagonSizeData;
    EXPECT_TRUE(Wagons::MissingSizes({{WagonSize::Large}, {WagonSize::Small}, {WagonSize::Medium}}).empty());
    EXPECT_EQ(Wagons::MissingSizes({{WagonSize::Medium}}), (std::vector<WagonSize>{WagonSize::Small, WagonSize::Large}));
    EXPECT_EQ(Wagons::MissingSizes({}).size(), 3u);
}

class WagonsTest : public ArenaTest {
protected:
    static Games::Wagons::Wagons& Level() { return *dynamic_cast<Games::Wagons::Wagons*>(Games::Level::Existing()); }
    static Wagon& WagonOf(Players colour) { return *Level().FindPawn(colour); }
    GameManager* PlayWagons(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "Wagons");
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return Level().State() == MatchState::Running; }, 15)) return nullptr;
        // No pickups unless a test lays them.
        Level().SetBonusSpawnTimer(-1000);
        return m;
    }
    static int Active(const auto& pool) {
        int n = 0;
        pool.ForEach([&n](const auto& b) { n += b.IsActive(); });
        return n;
    }
    static int ActiveBalls() { return Active(Level().PlainBalls()) + Active(Level().AimBalls()); }
    static void ClearBalls() {
        Level().PlainBalls().ForEach([](auto& b) { if (b.IsActive()) b.Hide(); });
        Level().AimBalls().ForEach([](auto& b) { if (b.IsActive()) b.Hide(); });
    }
    // Puts a wagon on the ring at an angle (degrees), going the asked way.
    static void Put(Wagon& w, float degrees, bool clockwise) {
        const float a = degrees * float(M_PI) / 180.f;
        const Vec2 p{w.radius * std::cos(a), w.radius * std::sin(a)};
        const float facing = degrees + 90;  // up toward the centre
        w.rigidBody2D->SetPosition(p);
        w.rigidBody2D->SetRotation(facing);
        w.Body()->SetPosition({p, 0});
        w.Body()->SetRotationZ(facing);
        if (w.Clockwise() != clockwise) w.ChangeDirection();
    }
    static float DistanceFromCentre(const Wagon& w) { return w.rigidBody2D->position().Length(); }
};

TEST_F(WagonsTest, AWagonStaysOnItsRingFacingTheCentreWhateverPushedIt) {
    ASSERT_TRUE(PlayWagons({false, false}));
    Wagon& blue = WagonOf(Players::Blue);
    EXPECT_EQ(blue.CurrentSize(), WagonSize::Medium);
    EXPECT_EQ(blue.GetJoystick()->Type(), General::Enums::JoystickType::Click);
    blue.rigidBody2D->SetPosition({2, 3});
    Frames(3);
    EXPECT_NEAR(DistanceFromCentre(blue), blue.radius, 1e-3);
    const Vec2 inward = -blue.Body()->position().xy().Normalized();
    EXPECT_NEAR(Vec2::Dot(blue.Body()->up(), inward), 1, 1e-3);
    // A lap of the ring at 3 units per second: the angle moves by speed / radius per second.
    const float before = blue.Angle();
    const bool clockwise = blue.Clockwise();
    Frames(60);
    const float moved = engine::MathUtil::DeltaAngle(before * 180 / float(M_PI), blue.Angle() * 180 / float(M_PI));
    EXPECT_NEAR(std::abs(moved), blue.speed / blue.radius * 180 / float(M_PI), 1.5);
    EXPECT_EQ(moved < 0, clockwise);
}

TEST_F(WagonsTest, ThreeTapsEmptyTheRowAndTheBallsComeBackOneASecond) {
    ASSERT_TRUE(PlayWagons({false, false}));
    Wagon& blue = WagonOf(Players::Blue);
    auto* joystick = blue.GetJoystick();
    const bool clockwise = blue.Clockwise();
    for (int i = 0; i < 3; ++i) joystick->OnDownEvent.Invoke();
    EXPECT_EQ(blue.Balls(), 0);
    EXPECT_EQ(ActiveBalls(), 3);
    EXPECT_EQ(blue.Clockwise(), !clockwise);  // three reversals
    // With none left a tap does nothing: no ball, no reversal.
    joystick->OnDownEvent.Invoke();
    EXPECT_EQ(ActiveBalls(), 3);
    EXPECT_EQ(blue.Clockwise(), !clockwise);
    EXPECT_FALSE(blue.CanShoot());
    ASSERT_TRUE(RunUntil([&] { return blue.Balls() == 1; }, 1.1));
    ASSERT_TRUE(RunUntil([&] { return blue.Balls() == 2; }, 1.05));
    ASSERT_TRUE(RunUntil([&] { return blue.Balls() == 3; }, 1.05));
    Frames(120);
    EXPECT_EQ(blue.Balls(), 3);  // at the cap the clock stands
}

TEST_F(WagonsTest, StoredPickupsFireLastTakenFirstAndSizePickupsStopAtTheEnds) {
    ASSERT_TRUE(PlayWagons({false, false, false}));
    Wagon& blue = WagonOf(Players::Blue);
    // A rival straight across the ring, inside the homing cone.
    Put(blue, 315, false);
    Put(WagonOf(Players::Red), 135, false);
    Put(WagonOf(Players::Green), 225, false);
    for (BonusKind k : {BonusKind::Aim, BonusKind::Triple, BonusKind::Aim}) blue.ApplyBonus(k);
    blue.Shot();
    EXPECT_EQ(Active(Level().AimBalls()), 1);
    blue.Shot();
    EXPECT_EQ(Active(Level().PlainBalls()), 3);
    blue.Shot();
    EXPECT_EQ(Active(Level().AimBalls()), 2);
    EXPECT_TRUE(blue.StoredBonuses().empty());
    ClearBalls();

    // Sizes: the collider follows the drawn size one physics step later.
    blue.ApplyBonus(BonusKind::UpSize);
    Frames(90);
    EXPECT_EQ(blue.CurrentSize(), WagonSize::Large);
    EXPECT_NEAR(blue.ColliderSize().x, blue.sizeData[2].collider.x, 1e-4);
    blue.ApplyBonus(BonusKind::UpSize);  // spent, nothing changes
    EXPECT_EQ(blue.CurrentSize(), WagonSize::Large);
    for (int i = 0; i < 3; ++i) blue.ApplyBonus(BonusKind::DownSize);
    Frames(90);
    EXPECT_EQ(blue.CurrentSize(), WagonSize::Small);
    EXPECT_NEAR(blue.ColliderSize().y, blue.sizeData[0].collider.y, 1e-4);
    // A size without an entry: the pickup does nothing.
    blue.sizeData.erase(blue.sizeData.begin() + 1);
    blue.ApplyBonus(BonusKind::UpSize);
    EXPECT_EQ(blue.CurrentSize(), WagonSize::Small);
}

TEST_F(WagonsTest, AShotAtEverySizeLeavesItsOwnWagonWhole) {
    ASSERT_TRUE(PlayWagons({false, false}));
    Wagon& blue = WagonOf(Players::Blue);
    for (WagonSize size : {WagonSize::Small, WagonSize::Medium, WagonSize::Large}) {
        blue.ApplySize(size, true);
        Frames(3);
        Put(WagonOf(Players::Green), 225, false);  // out of the ball's way
        blue.Shot();
        Frames(90);
        EXPECT_FALSE(blue.IsDead()) << int(size);
        EXPECT_EQ(ActiveBalls(), 0);
    }
}

TEST_F(WagonsTest, BallsOfTwoSeatsDestroyEachOtherAndOfOneSeatPassThrough) {
    ASSERT_TRUE(PlayWagons({false, false}));
    auto& level = Level();
    const auto fire = [&](Players who, Vec2 from, Vec2 v) {
        auto* ball = level.GetCannonBall();
        ball->Shot(who, from, 0, v);
        return ball;
    };
    auto* a = fire(Players::Blue, {-1.5f, 0}, {10, 0});
    auto* b = fire(Players::Green, {1.5f, 0}, {-10, 0});
    Frames(20);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    int explosions = 0;
    // The pools are private; count the shown effects through the scene.
    for (auto* e : engine::World::FindObjectsOfType<Games::Wagons::ExplosionEffect>()) explosions += e->IsActive();
    EXPECT_EQ(explosions, 1);

    a = fire(Players::Blue, {-1.5f, 0.f}, {10, 0});
    b = fire(Players::Blue, {1.5f, 0.f}, {-10, 0});
    Frames(20);
    EXPECT_TRUE(a->IsActive());
    EXPECT_TRUE(b->IsActive());
}

TEST_F(WagonsTest, HeadOnWagonsReverseOnceAndWagonsGoingOneWayPass) {
    ASSERT_TRUE(PlayWagons({false, false}));
    Wagon& blue = WagonOf(Players::Blue);
    Wagon& green = WagonOf(Players::Green);
    // Head-on: blue counter-clockwise from 0, green clockwise from 20 degrees.
    Put(blue, 0, false);
    Put(green, 20, true);
    ASSERT_TRUE(RunUntil([&] { return blue.Clockwise(); }, 2));
    EXPECT_FALSE(green.Clockwise());
    int sparkles = 0;
    for (auto* s : engine::World::FindObjectsOfType<Games::Wagons::SparkleEffect>()) sparkles += s->IsActive();
    EXPECT_EQ(sparkles, 1);
    Frames(30);
    EXPECT_TRUE(blue.Clockwise());  // they part: no second reversal
    EXPECT_FALSE(green.Clockwise());

    // One way, overlapping: never a reversal.
    Put(blue, 90, false);
    Put(green, 91, false);
    Frames(60);
    EXPECT_FALSE(blue.Clockwise());
    EXPECT_FALSE(green.Clockwise());
    EXPECT_FALSE(Wagon::AreMovingTowardsEachOther(blue, green));
}

TEST_F(WagonsTest, ALastingHeadOnOverlapReversesAgainAfterFiveSteps) {
    ASSERT_TRUE(PlayWagons({false, false}));
    Wagon& blue = WagonOf(Players::Blue);
    Wagon& green = WagonOf(Players::Green);
    Put(blue, 180, false);
    Put(green, 200, true);
    ASSERT_TRUE(RunUntil([&] { return blue.Clockwise(); }, 2));
    // Turned back toward each other while still overlapping.
    blue.ChangeDirection();
    green.ChangeDirection();
    int steps = 0;
    while (!blue.Clockwise() && steps < 20) {
        engine::Time::SetTimeScale(1);
        Frames(1);
        ++steps;
    }
    EXPECT_TRUE(blue.Clockwise());
    EXPECT_GE(steps, 4);
    EXPECT_LE(steps, 7);
}

TEST_F(WagonsTest, AWreckedWagonNeitherFiresNorTurnsAndASecondBallPassesThrough) {
    ASSERT_TRUE(PlayWagons({false, false, false}));
    Wagon& green = WagonOf(Players::Green);
    green.Die();
    EXPECT_TRUE(green.IsDead());
    const bool clockwise = green.Clockwise();
    green.GetJoystick()->OnDownEvent.Invoke();  // a tap during the joystick's hide
    green.Shot();
    EXPECT_EQ(ActiveBalls(), 0);
    EXPECT_EQ(green.Clockwise(), clockwise);
    EXPECT_EQ(green.Balls(), 3);
    // A ball through the wagon in its death animation flies on.
    const Vec2 at = green.Body()->position().xy();
    auto* ball = Level().GetCannonBall();
    ball->Shot(Players::Blue, at * 0.8f, 0, at.Normalized() * 10);
    Frames(6);
    EXPECT_TRUE(ball->IsActive());
    ASSERT_TRUE(RunUntil([&] { return !green.gameObject().activeSelf(); }, 1));
    EXPECT_EQ(Level().State(), MatchState::Running);
}

TEST_F(WagonsTest, TwoWrecksInOneStepTieAndAWreckAfterTheEndChangesNothing) {
    auto* m = PlayWagons({false, false, false});
    ASSERT_TRUE(m);
    WagonOf(Players::Blue).Die();
    WagonOf(Players::Green).Die();
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Ended; }, 1));
    // A ball still in flight wrecks the winner after the end.
    WagonOf(Players::Red).Die();
    EXPECT_TRUE(WagonOf(Players::Red).IsDead());
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Red), 0);
    EXPECT_EQ(RankOf(g, Players::Blue), RankOf(g, Players::Green));
    EXPECT_GT(RankOf(g, Players::Blue), 0);
    const General::Common::LocalizedString winner{"Wagons", "winner"};
    EXPECT_EQ(g.FindPlayer(Players::Red)->result, winner.GetLocalizedString());
}

TEST_F(WagonsTest, PickupsAppearOnTheRingInTheWideGapAndTwoAtMost) {
    ASSERT_TRUE(PlayWagons({false, false}));
    auto& level = Level();
    Wagon& blue = WagonOf(Players::Blue);
    Wagon& green = WagonOf(Players::Green);
    Put(blue, 0, false);
    Put(green, 170, false);
    level.SetBonusSpawnTimer(0.001f);
    level.TrySpawnBonus();
    auto lying = level.ActiveBonuses();
    ASSERT_EQ(lying.size(), 1u);
    EXPECT_NEAR(lying[0]->Position().Length(), level.bonusRadius, 1e-3);
    // Between 170 and 360: the middle is near 265 (the wagons moved a little).
    EXPECT_NEAR(Games::Wagons::RingAngle(lying[0]->Position()), 265, 3);
    EXPECT_LE(level.BonusSpawnTimer(), -level.bonusSpawnCooldown.x);
    // Two lying: no third, a full cooldown each time the clock passes 0.
    lying[0]->Spawn({0, level.bonusRadius, 0}, int(BonusKind::Aim));
    level.GetBonus()->Spawn({0, -level.bonusRadius, 0}, int(BonusKind::Triple));
    ASSERT_EQ(level.ActiveBonuses().size(), 2u);
    level.SetBonusSpawnTimer(0.001f);
    level.TrySpawnBonus();
    EXPECT_EQ(level.ActiveBonuses().size(), 2u);
    EXPECT_LE(level.BonusSpawnTimer(), -level.bonusSpawnCooldown.x);
    EXPECT_GE(level.BonusSpawnTimer(), -level.bonusSpawnCooldown.y);
    // No room: a retry after one second.
    for (auto* b : level.ActiveBonuses()) b->gameObject().SetActive(false);
    Put(green, 180, false);
    level.SetBonusSpawnTimer(0.001f);
    level.TrySpawnBonus();
    EXPECT_TRUE(level.ActiveBonuses().empty());
    EXPECT_FLOAT_EQ(level.BonusSpawnTimer(), -level.bonusRetry);
}

TEST_F(WagonsTest, TheBotShootsAtRivalsInLineAndOnHardAtWhereTheyWillBe) {
    ASSERT_TRUE(PlayWagons({false, false}));
    auto& level = Level();
    Wagon& blue = WagonOf(Players::Blue);
    Wagon& green = WagonOf(Players::Green);
    auto* bot = level.FindBot(Players::Blue);
    ASSERT_TRUE(bot);
    bot->Init(level);
    struct Case {
        float rival;        // green's angle; blue at 0, so the inward line points at 180
        bool clockwise;     // green's way
        bool easy, hard;    // shot at Easy (and Medium), at Hard
    };
    // An inscribed angle is half the central one: in line within 30 degrees of 180 either side.
    const std::vector<Case> cases = {
        {180, false, true, true},
        {205, true, true, true},
        {220, true, false, true},   // a second on it comes to 194
        {220, false, false, false}, // going away
        {260, true, false, false},
    };
    for (const auto& c : cases)
        for (Difficult d : {Difficult::Easy, Difficult::Medium, Difficult::Hard}) {
            ClearBalls();
            Put(blue, 0, false);
            Put(green, c.rival, c.clockwise);
            while (blue.Balls() < 3) Frames(10);
            Put(blue, 0, false);
            Put(green, c.rival, c.clockwise);
            bot->Init(level);  // at least five tries before a forced shot
            const bool expected = d == Difficult::Hard ? c.hard : c.easy;
            EXPECT_EQ(bot->TryShot(d), expected) << c.rival << " at " << int(d);
        }
}

TEST_F(WagonsTest, TheBotForcesAShotOnTheNthFailedTry) {
    ASSERT_TRUE(PlayWagons({false, false}));
    auto& level = Level();
    Wagon& blue = WagonOf(Players::Blue);
    auto* bot = level.FindBot(Players::Blue);
    bot->Init(level);
    const int n = bot->TriesLeft();
    EXPECT_GE(n, 5);
    EXPECT_LT(n, 20);
    for (int i = 1; i < n; ++i) {
        Put(blue, 0, false);
        Put(WagonOf(Players::Green), 90, false);
        EXPECT_FALSE(bot->TryShot(Difficult::Hard)) << i;
    }
    const int before = blue.Balls();
    EXPECT_TRUE(bot->TryShot(Difficult::Hard));
    EXPECT_EQ(blue.Balls(), before - 1);
    EXPECT_GE(bot->TriesLeft(), 5);
}

// The rows live in the in-game screen, which outlasts the level: a restart from the pause menu
// leaves exactly one per seat, and going home leaves none.
TEST_F(WagonsTest, ARestartLeavesOneAmmunitionRowPerSeatAndGoingHomeNone) {
    ASSERT_TRUE(PlayWagons({true, true, true}));
    const auto rows = [] { return engine::World::FindObjectsOfType<UI::BallImages>(true).size(); };
    EXPECT_EQ(rows(), 3u);
    const Games::Level* first = &Level();
    auto* screen = Level().GetScreenGame();
    ASSERT_TRUE(screen);
    screen->Pause(true);
    screen->Restart();
    ASSERT_TRUE(RunUntil([first] {
        auto* m = GameManager::Existing();
        auto* level = Games::Level::Existing();
        return m && !m->IsSceneLoading() && level && level != first && level->IsReady();
    }, 15));
    Frames(2);
    EXPECT_EQ(rows(), 3u);
    ASSERT_TRUE(Level().GetScreenGame());
    Level().GetScreenGame()->Home();
    ASSERT_TRUE(RunUntil([] { return !Games::Level::Existing() && !GameManager::Existing()->IsSceneLoading(); }, 15));
    Frames(2);
    EXPECT_EQ(rows(), 0u);
}

} // namespace
} // namespace arena
