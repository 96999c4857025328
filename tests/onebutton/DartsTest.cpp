// Darts: the trunk's motion, the throw, the darts' judgement, the bot's eye and delay, and the
// end rules, in the whole app on the simulated clock. Seats are people's unless a test needs
// bots, so nothing is thrown but what the test throws.
#include <cmath>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/SaveManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "games/onebutton/darts/Darts.h"
#include "tests/arena/ArenaFixture.h"

namespace arena {
namespace {

using engine::Vec2;
using General::Enums::Difficult;
namespace D = Games::Darts;

TEST(DartsRules, TheBotsDelayRangeFollowsTheDifficulty) {
    const struct {
        Difficult difficult;
        Vec2 range;
    } cases[] = {{Difficult::Easy, {0.15f, 0.5f}}, {Difficult::Medium, {0.1f, 0.25f}}, {Difficult::Hard, {0.05f, 0.15f}}};
    for (const auto& c : cases) {
        const auto got = D::LaunchDelayRange(c.difficult);
        ASSERT_TRUE(got);
        EXPECT_EQ(*got, c.range);
    }
    EXPECT_FALSE(D::LaunchDelayRange(Difficult(7)));
}

class DartsTest : public ArenaTest {
protected:
    static D::Darts& Level() { return *dynamic_cast<D::Darts*>(Games::Level::Existing()); }
    static D::Darter& DarterOf(Players colour) { return *Level().FindPawn(colour); }
    static D::DartsPlayer& SeatOf(Players colour) { return *Level().FindSeat(colour); }
    GameManager* ReadyDarts(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "Darts");
        return m && ReadyUp() ? m : nullptr;
    }
    GameManager* PlayDarts(const std::vector<bool>& bots) {
        auto* m = ReadyDarts(bots);
        if (!m) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return Level().State() == MatchState::Running; }, 15)) return nullptr;
        return m;
    }
    static engine::Collider2D* TrunkCollider() { return Level().trunkBody->gameObject().GetComponent<engine::Collider2D>(); }
    static int Launched(const D::Darter& d) {
        int n = 0;
        for (const auto& dart : d.Darts()) n += dart && dart->Launched();
        return n;
    }
};

TEST_F(DartsTest, TheTrunkDrawsATargetWithoutTurningThenEasesTowardIt) {
    ASSERT_TRUE(ReadyDarts({false}));
    auto& level = Level();
    engine::Transform* trunk = level.trunkBody.Get();
    const float start = trunk->localEulerAngles().z;
    level.MoveTrunk(1.f / 60);
    EXPECT_FLOAT_EQ(trunk->localEulerAngles().z, start);
    EXPECT_FLOAT_EQ(level.TrunkSpeed(), 0);
    const float target = level.TargetSpeed();
    EXPECT_GE(target, level.trunk.minSpeed);
    EXPECT_LE(target, level.trunk.maxSpeed);
    level.MoveTrunk(1.f / 60);
    EXPECT_NEAR(level.TrunkSpeed(), std::fabs(target) * level.trunk.acceleration, 1e-5);
    EXPECT_NEAR(trunk->localEulerAngles().z - start, target * level.trunk.acceleration, 1e-4);
    EXPECT_FLOAT_EQ(level.TrunkMaxSpeed(), level.trunk.maxSpeed);
}

TEST_F(DartsTest, ATapThrowsTheLoadedDartAndNothingWhileItFlies) {
    ASSERT_TRUE(PlayDarts({false, false}));
    D::Darter& blue = DarterOf(Players::Blue);
    EXPECT_EQ(blue.Darts().size(), 35u);
    EXPECT_EQ(SeatOf(Players::Blue).data.scores->text(), "0");
    ASSERT_TRUE(blue.IsDart());
    auto* joystick = blue.GetJoystick();
    joystick->OnDownEvent.Invoke();
    EXPECT_FALSE(blue.IsDart());
    joystick->OnDownEvent.Invoke();
    EXPECT_EQ(Launched(blue), 1);
    // It sticks: a point, and the next dart is loaded.
    ASSERT_TRUE(RunUntil([&] { return blue.IsDart(); }, 2));
    EXPECT_EQ(SeatOf(Players::Blue).score, 1);
    EXPECT_EQ(SeatOf(Players::Blue).data.scores->text(), "1");
    const D::Dart* stuck = blue.Darts()[0].Get();
    EXPECT_TRUE(stuck->Stuck());
    EXPECT_EQ(stuck->transform().parent(), Level().trunkBody.Get());
    // Each thrower's darts carry its colour.
    const D::Dart* green = DarterOf(Players::Green).Loaded();
    ASSERT_TRUE(green);
    EXPECT_EQ(green->player, Players::Green);
    EXPECT_EQ(green->sprite->color, General::Enums::Global::ColorOf(Players::Green));
}

TEST_F(DartsTest, OnlyTheFirstCollisionCountsAndADartOnADartFails) {
    ASSERT_TRUE(PlayDarts({false, false}));
    D::Darter& blue = DarterOf(Players::Blue);
    D::Dart* first = blue.Loaded();
    blue.Click();
    first->Pass(*TrunkCollider());
    first->Pass(*TrunkCollider());
    EXPECT_EQ(SeatOf(Players::Blue).score, 1);
    // The next one strikes the stuck dart: it fails, shrinks and is drawn behind; the seat is out.
    D::Dart* second = blue.Loaded();
    ASSERT_TRUE(second);
    ASSERT_NE(second, first);
    const int order = second->sprite->sortingOrder;
    blue.Click();
    second->Pass(*first->polygonCollider);
    second->Pass(*TrunkCollider());  // too late: judged once
    EXPECT_TRUE(second->Passed());
    EXPECT_FALSE(second->Stuck());
    EXPECT_FALSE(second->polygonCollider->enabled());
    EXPECT_EQ(second->sprite->sortingOrder, order - 1);
    EXPECT_EQ(SeatOf(Players::Blue).score, 1);
    EXPECT_TRUE(SeatOf(Players::Blue).dead);
    EXPECT_FALSE(blue.IsDart());
    Frames(40);
    EXPECT_NEAR(second->Body()->localScale().x, 0.45f, 1e-3);
    EXPECT_EQ(Level().State(), MatchState::Running);  // Green still throws
}

// Contacts reported in one physics step are judged together, whatever their order: a dart
// that touches the trunk and a stuck dart at once has struck the stuck dart.
TEST_F(DartsTest, ADartTouchingTheTrunkAndAStuckDartAtOnceFails) {
    ASSERT_TRUE(PlayDarts({false, false}));
    D::Darter& blue = DarterOf(Players::Blue);
    D::Dart* first = blue.Loaded();
    blue.Click();
    first->Pass(*TrunkCollider());
    for (bool trunkFirst : {true, false}) {
        D::Darter& thrower = DarterOf(trunkFirst ? Players::Blue : Players::Green);
        D::Dart* dart = thrower.Loaded();
        ASSERT_TRUE(dart);
        thrower.Click();
        engine::Collision2D onTrunk, onDart;
        onTrunk.collider = TrunkCollider();
        onDart.collider = first->polygonCollider.Get();
        dart->OnCollisionEnter2D(trunkFirst ? onTrunk : onDart);
        dart->OnCollisionEnter2D(trunkFirst ? onDart : onTrunk);
        EXPECT_FALSE(dart->Passed());  // judged after the step
        Frames(1);
        EXPECT_TRUE(dart->Passed());
        EXPECT_FALSE(dart->Stuck()) << trunkFirst;
    }
    EXPECT_EQ(SeatOf(Players::Blue).score, 1);
    EXPECT_TRUE(SeatOf(Players::Blue).dead);
    EXPECT_TRUE(SeatOf(Players::Green).dead);
}

TEST_F(DartsTest, ADartPastTheTrunkFailsOnTheWall) {
    ASSERT_TRUE(PlayDarts({false}));
    D::Darter& blue = DarterOf(Players::Blue);
    D::Dart* dart = blue.Loaded();
    // Turned away from the trunk, toward the side wall.
    blue.dartParent->SetRotationZ(-90);
    blue.Click();
    ASSERT_TRUE(RunUntil([&] { return dart->Passed(); }, 3));
    EXPECT_FALSE(dart->Stuck());
    EXPECT_TRUE(SeatOf(Players::Blue).dead);
    // A single seat ends at its first miss.
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Ended; }, 2));
}

TEST_F(DartsTest, TheThirtySixthDartIsMadeOnDemand) {
    ASSERT_TRUE(PlayDarts({false}));
    D::Darter& blue = DarterOf(Players::Blue);
    for (int i = 0; i < 34; ++i) ASSERT_TRUE(blue.FreeDart());  // with the loaded one, all 35 out
    EXPECT_EQ(blue.Darts().size(), 35u);
    D::Dart* extra = blue.FreeDart();
    ASSERT_TRUE(extra);
    EXPECT_EQ(blue.Darts().size(), 36u);
    EXPECT_TRUE(extra->gameObject().activeSelf());
    EXPECT_EQ(extra->player, Players::Blue);
    EXPECT_EQ(extra->transform().parent(), blue.dartParent.Get());
    EXPECT_FLOAT_EQ(extra->transform().localScale().x, blue.dartScale.x);
}

TEST_F(DartsTest, TheBotSeesOnlyADartFirstOnItsLine) {
    ASSERT_TRUE(PlayDarts({false}));
    D::DarterAI& bot = *Level().FindBot(Players::Blue);
    EXPECT_FALSE(bot.RayCast());  // the trunk first
    const auto put = [&](const char* tag, float ahead) {
        auto* go = engine::GameObject::Create(tag);
        go->SetTag(tag);
        const engine::Transform& eye = bot.transform();
        go->transform().SetPosition({eye.position().xy() + eye.up() * ahead, 0});
        go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
        return go;
    };
    auto* dart = put("Dart", 2);
    EXPECT_TRUE(bot.RayCast());
    auto* wall = put("Finish", 1);
    EXPECT_FALSE(bot.RayCast());
    engine::World::Destroy(wall);
    engine::World::Destroy(dart);
    Frames(1);
    // On Hard with the trunk at full speed the delay is the random part alone.
    General::Common::SaveManager::Settings().difficult = Difficult::Hard;
    for (int i = 0; i < 20; ++i) {
        const float delay = bot.NextLaunch(0);
        EXPECT_GE(delay, 0.05f);
        EXPECT_LE(delay, 0.15f);
    }
}

// The person is out while a bot throws: the skip ends the match. A dart of the bot still in the
// air then fails without putting the seat out or ending again, and one that sticks counts on
// the label but changes no rank.
TEST_F(DartsTest, AfterTheSkipALateFailBooksNoOutAndALateStickChangesNoRank) {
    auto* m = PlayDarts({false, true});
    ASSERT_TRUE(m);
    D::Darter& blue = DarterOf(Players::Blue);
    D::Dart* b = blue.Loaded();
    blue.Click();
    b->Pass(*TrunkCollider());
    D::Dart* b2 = blue.Loaded();
    blue.Click();
    b2->Pass(*b->polygonCollider);
    Frames(2);
    EXPECT_TRUE(Level().CanSkip());
    EXPECT_EQ(Level().State(), MatchState::Running);
    const int before = SeatOf(Players::Green).score;
    Level().SkipGame();
    ASSERT_EQ(Level().State(), MatchState::Ended);
    const int skipped = SeatOf(Players::Green).score;
    EXPECT_GE(skipped - before, 0);
    EXPECT_LE(skipped - before, 4);
    EXPECT_FALSE(SeatOf(Players::Green).dead);  // the skip puts nobody out
    Level().PassDart(Players::Green, false);
    EXPECT_FALSE(SeatOf(Players::Green).dead);
    Level().PassDart(Players::Green, true);
    EXPECT_EQ(SeatOf(Players::Green).score, skipped + 1);
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    const Game& g = LastGame(m);
    EXPECT_EQ(g.FindPlayer(Players::Blue)->result, "1");
    if (skipped > 1) {
        EXPECT_LT(RankOf(g, Players::Green), RankOf(g, Players::Blue));
    } else if (skipped == 1) {
        EXPECT_EQ(RankOf(g, Players::Green), RankOf(g, Players::Blue));
    }
}

} // namespace
} // namespace arena
