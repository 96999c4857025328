// Snipers: the damage rule, the hit voices and the bot's plan as tables, and the level in the
// whole app on the simulated clock: the swing, the charge, the balls' landings, the bot, the
// power bars and the end rules. Seats are people's unless a test needs bots.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/MathUtil.h"
#include "games/onebutton/snipers/Snipers.h"
#include "tests/arena/ArenaFixture.h"

namespace arena {
namespace {

using engine::Vec2;
using General::Common::SoundType;
using General::Enums::Difficult;
namespace S = Games::Snipers;

TEST(SnipersRules, DamageFallsFromFullToNothingBetweenTheRadii) {
    const S::DamageRule rule;
    const struct {
        float distance;
        int damage;
    } cases[] = {{0, 100}, {1.75f, 100}, {3.875f, 38}, {4, 35}, {6, 0}, {7, 0}};
    for (const auto& c : cases) EXPECT_EQ(S::DamageAt(rule, c.distance), c.damage) << c.distance;
    // 37.5 rounds to the even 38 and 36.5 to the even 36.
    EXPECT_EQ(S::DamageAt({100, 1.75f, 6, 0.75f}, 3.875f), 38);
    EXPECT_EQ(S::DamageAt({100, 0, 10, 0.73f}, 5), 36);
}

TEST(SnipersRules, AHitPlaysTheFirstVoiceThatApplies) {
    const struct {
        int left;
        bool own;
        int damage;
        std::optional<SoundType> voice;
    } cases[] = {
        {3, false, 38, SoundType::VoiceMayDay},  // nearly gone wins over the heavy hit
        {4, true, 10, SoundType::VoiceMayDay},   // also from its own ball
        {62, true, 38, SoundType::VoiceBeCareful},
        {62, false, 38, SoundType::StackCry},
        {76, false, 24, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(S::HitVoice(c.left, c.own, c.damage), c.voice) << c.left << " " << c.damage;
}

TEST(SnipersRules, TheBotsAnglesFoldAcrossZeroAndItsHoldFitsTheRange) {
    EXPECT_FLOAT_EQ(S::AngleGap(350, 10), 20);
    EXPECT_FLOAT_EQ(S::AngleGap(10, 350), -20);
    EXPECT_FLOAT_EQ(S::AngleGap(270, -90), 0);
    EXPECT_FLOAT_EQ(S::AngleGap(0, 180), 180);
    EXPECT_FLOAT_EQ(S::AngleGap(180, 0), 180);  // (-180, 180]
    EXPECT_NEAR(S::AngleGap(359.5f, -165), -164.5f, 1e-4);  // -165 is 195: back the short way
    EXPECT_FLOAT_EQ(S::BearingTo({0, 0}, {0, 5}), 0);
    EXPECT_FLOAT_EQ(S::BearingTo({0, 0}, {5, 0}), -90);
    EXPECT_FLOAT_EQ(S::BearingTo({0, 0}, {-5, 0}), 90);
    EXPECT_FLOAT_EQ(S::BearingTo({1, 1}, {1, 1}), -90);
    const Vec2 range{3, 40};
    EXPECT_FLOAT_EQ(S::HoldTimeFor(3, range, 0.5f, 0), 0);
    EXPECT_FLOAT_EQ(S::HoldTimeFor(2, range, 0.5f, -0.2f), 0);
    EXPECT_NEAR(S::HoldTimeFor(21.5f, range, 0.5f, 0), 0.998f, 1e-3);
    EXPECT_FLOAT_EQ(S::HoldTimeFor(40, range, 0.5f, 0.3f), 1);  // at most a second
    EXPECT_FLOAT_EQ(S::HoldTimeFor(10, {5, 5}, 0.5f, 0.1f), 0.1f);
}

TEST(SnipersRules, AMissingRowFallsBackToMediumWithALoggedError) {
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    const std::vector<S::DifficultData> rows = {{Difficult::Easy, {1, 2}, {4, 10}, {0, 0}},
                                                {Difficult::Medium, {3, 4}, {2, 5}, {0, 0}}};
    EXPECT_EQ(S::RowFor(rows, Difficult::Easy).nextTryShot.x, 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(S::RowFor(rows, Difficult::Hard).nextTryShot.x, 3);
    EXPECT_EQ(S::RowFor({rows[0]}, Difficult::Hard).nextTryShot.x, 1);
    EXPECT_EQ(S::RowFor({}, Difficult::Hard).shotAngleRange.y, 0);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 3u);
}

class SnipersTest : public ArenaTest {
protected:
    static S::Snipers& Level() { return *dynamic_cast<S::Snipers*>(Games::Level::Existing()); }
    static S::Cannon& CannonOf(Players colour) { return *Level().FindPawn(colour); }
    static S::CannonAI& BotOf(Players colour) { return *Level().FindBot(colour); }
    GameManager* PlaySnipers(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "Snipers");
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return Level().State() == MatchState::Running; }, 15)) return nullptr;
        return m;
    }
    static int ActiveBalls() {
        int n = 0;
        Level().Balls().ForEach([&n](const S::Ball& b) { n += b.IsActive(); });
        return n;
    }
    // A ball of `shooter` dropped straight at that point: it lands there within a frame.
    static S::Ball* Drop(Players shooter, Vec2 at) {
        auto* aim = engine::GameObject::Create("Aim");
        aim->transform().SetPosition({at, 0});
        S::Ball* ball = Level().GetBall();
        ball->Shot(shooter, aim->transform(), 10, 0, 0, [] {});
        engine::World::Destroy(aim);
        Frames(2);
        return ball;
    }
    static Vec2 Place(Players colour) { return CannonOf(colour).PlaceBody()->position().xy(); }
};

TEST_F(SnipersTest, TheSwingSlowsDownAndTurnsAtItsBounds) {
    ASSERT_TRUE(PlaySnipers({false, false}));
    S::Cannon& blue = CannonOf(Players::Blue);
    const Vec2 bounds = blue.rotationValueMinMax;
    EXPECT_FLOAT_EQ(blue.SwingSpeed(), blue.rotationSpeedMinMax.y);
    float lastSpeed = blue.SwingSpeed();
    const float lastSense = blue.SwingSense();
    int turns = 0;
    float sense = lastSense;
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        EXPECT_LE(blue.SwingSpeed(), lastSpeed);
        EXPECT_GE(blue.SwingSpeed(), blue.rotationSpeedMinMax.x);
        lastSpeed = blue.SwingSpeed();
        // The angle may pass a bound by one frame's step before it turns.
        EXPECT_GE(blue.SwingAngle(), bounds.x - 1.1f);
        EXPECT_LE(blue.SwingAngle(), bounds.y + 1.1f);
        if (blue.SwingSense() != sense) {
            ++turns;
            sense = blue.SwingSense();
        }
    }
    EXPECT_GE(turns, 2);
    // Ten seconds of braking at 5 a second: down to the slowest.
    EXPECT_FLOAT_EQ(blue.SwingSpeed(), blue.rotationSpeedMinMax.x);
    EXPECT_NEAR(engine::MathUtil::NormalizeAngle360(blue.PlaceBody()->rotationZ()),
                engine::MathUtil::NormalizeAngle360(blue.SwingAngle()), 1e-3);
}

TEST_F(SnipersTest, AFullChargeFiresAtOneAndTheLaterPressesWaitForTheReload) {
    ASSERT_TRUE(PlaySnipers({false, false}));
    S::Cannon& blue = CannonOf(Players::Blue);
    auto* joystick = blue.GetJoystick();
    ASSERT_TRUE(joystick);
    EXPECT_EQ(joystick->Type(), General::Enums::JoystickType::Click);
    joystick->OnDownEvent.Invoke();
    EXPECT_TRUE(blue.Charging());
    const float angle = blue.SwingAngle();
    Frames(60);
    EXPECT_FLOAT_EQ(blue.SwingAngle(), angle);  // no swing while charging
    EXPECT_NEAR(blue.Charge(), 0.5f, 0.02f);
    ASSERT_TRUE(RunUntil([&] { return !blue.Charging(); }, 1.2));
    EXPECT_TRUE(blue.Returning());
    EXPECT_TRUE(blue.Reloading());
    EXPECT_EQ(ActiveBalls(), 1);
    joystick->OnUpEvent.Invoke();  // the release after the shot fires nothing
    joystick->OnDownEvent.Invoke();  // nor does a press while returning
    EXPECT_FALSE(blue.Charging());
    Frames(40);
    EXPECT_FALSE(blue.Returning());
    EXPECT_TRUE(blue.Reloading());
    joystick->OnDownEvent.Invoke();  // nor while reloading
    EXPECT_FALSE(blue.Charging());
    EXPECT_EQ(ActiveBalls(), 1);
    ASSERT_TRUE(RunUntil([&] { return !blue.Reloading(); }, 1.1));
    joystick->OnDownEvent.Invoke();
    EXPECT_TRUE(blue.Charging());
    joystick->OnUpEvent.Invoke();
    EXPECT_EQ(ActiveBalls(), 2);
    // A quick tap: the ball lands in the water, clear of the own island.
    ASSERT_TRUE(RunUntil([&] { return ActiveBalls() == 0; }, 8));
    EXPECT_EQ(blue.Health(), blue.health);
}

TEST_F(SnipersTest, ABallDamagesOnlyTheCannonOfTheIslandItLandsOn) {
    ASSERT_TRUE(PlaySnipers({false, false}));
    S::Cannon& blue = CannonOf(Players::Blue);
    S::Cannon& green = CannonOf(Players::Green);
    // On the water: it sinks, nobody is hurt.
    S::Ball* ball = Drop(Players::Green, {0, 0});
    EXPECT_TRUE(ball->Sinking());
    // On the island of a colour without a seat: it explodes without damage.
    ball = Drop(Players::Green, {-9, 5});
    EXPECT_TRUE(ball->Landed());
    EXPECT_FALSE(ball->Sinking());
    // On Blue's island off the cannon: graded damage, also from its own ball.
    const Vec2 near = Place(Players::Blue) + Vec2{-2.6f, 0};
    Drop(Players::Blue, near);
    EXPECT_EQ(blue.Health(), 100 - S::DamageAt(blue.Rule(), 2.6f));
    EXPECT_GT(blue.Health(), 0);
    EXPECT_NEAR(blue.healthBar->material.fillAmount, float(blue.Health()) / 100, 1e-5);
    EXPECT_EQ(green.Health(), 100);
    // A hit inside the dead radius destroys it: the seat is out, the match ends once.
    Drop(Players::Green, Place(Players::Blue));
    EXPECT_TRUE(blue.IsDead());
    EXPECT_FALSE(blue.gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Ended; }, 2));
    EXPECT_EQ(Level().Seats()[0].dead, true);
}

TEST_F(SnipersTest, TheLastTwoDestroyedInOneFrameTieAndALateBallChangesNoResult) {
    auto* m = PlaySnipers({false, false, false});
    ASSERT_TRUE(m);
    CannonOf(Players::Green).Damage(Players::Blue, Place(Players::Green));
    Frames(3);
    // Blue and Red in the same frame.
    CannonOf(Players::Blue).Damage(Players::Red, Place(Players::Blue));
    CannonOf(Players::Red).Damage(Players::Blue, Place(Players::Red));
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Blue), RankOf(g, Players::Red));
    EXPECT_LT(RankOf(g, Players::Blue), RankOf(g, Players::Green));
}

TEST_F(SnipersTest, AWinnerDestroyedAfterTheEndKeepsItsRank) {
    auto* m = PlaySnipers({false, false});
    ASSERT_TRUE(m);
    CannonOf(Players::Green).Damage(Players::Blue, Place(Players::Green));
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Ended; }, 2));
    CannonOf(Players::Blue).Damage(Players::Green, Place(Players::Blue));
    EXPECT_TRUE(CannonOf(Players::Blue).IsDead());
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    EXPECT_EQ(RankOf(LastGame(m), Players::Blue), 0);
    EXPECT_EQ(RankOf(LastGame(m), Players::Green), 1);
}

TEST_F(SnipersTest, PowerBarsEmptyLabelsAndPoolsSizedForFourColours) {
    ASSERT_TRUE(PlaySnipers({false, false, false, false}));
    for (const auto& seat : Level().Seats()) {
        auto* bar = seat.PowerBar();
        ASSERT_TRUE(bar);
        const bool turned = seat.player == Players::Green || seat.player == Players::Red;
        EXPECT_FLOAT_EQ(bar->transform().localEulerAngles().z, turned ? 180.f : 0.f);
        EXPECT_EQ(bar->transform().parent(), seat.data.scores->transform().parent());
        EXPECT_EQ(seat.data.scores->text(), "");
    }
    // The bar follows the charge.
    CannonOf(Players::Blue).OnPointerDown();
    Frames(30);
    EXPECT_NEAR(Level().Seats()[0].PowerBar()->scaleBarSlider->value(), 0.25f, 0.02f);
}

TEST_F(SnipersTest, TwoSeatsStillGetPoolsForFour) {
    ASSERT_TRUE(PlaySnipers({false, false}));
    EXPECT_EQ(Level().Balls().Count(), 8u);
    EXPECT_EQ(Level().ShotEffects().Count(), 8u);
    EXPECT_EQ(Level().DieEffects().Count(), 4u);
}

// Every arc holds the bearings of the other islands, and each rival lies within the range the
// bot's hold of at most a second reaches.
TEST_F(SnipersTest, EveryArcHoldsEveryRivalWithinTheBotsReach) {
    ASSERT_TRUE(PlaySnipers({false, false, false, false}));
    for (const auto& seat : Level().Seats()) {
        const S::Cannon& own = *seat.Pawn();
        const Vec2 arc = own.rotationValueMinMax;
        for (const auto& other : Level().Seats()) {
            if (other.player == seat.player) continue;
            const Vec2 from = own.PlaceBody()->position().xy(), to = other.Pawn()->PlaceBody()->position().xy();
            const float bearing = S::BearingTo(from, to);
            const float middle = (arc.x + arc.y) / 2;
            const float off = std::fabs(S::AngleGap(middle, bearing));
            EXPECT_LE(off, (arc.y - arc.x) / 2 - 10) << int(seat.player) << " to " << int(other.player);
            const float d = Vec2::Distance(from, to);
            const float half = own.ballDistanceMinMax.x + 0.5f * (own.ballDistanceMinMax.y - own.ballDistanceMinMax.x);
            EXPECT_LT(d, half) << "a hold of a second charges 0.5, at most half the range";
            EXPECT_LT(S::HoldTimeFor(d, own.ballDistanceMinMax, own.changeUpSpeed, 0), 1);
        }
    }
}

TEST_F(SnipersTest, TheFirstSeatsBotAimsAtARivalAndFires) {
    ASSERT_TRUE(PlaySnipers({true, false}));
    S::CannonAI& bot = BotOf(Players::Blue);
    Frames(2);
    EXPECT_TRUE(bot.HasTarget());
    EXPECT_NEAR(bot.NextAngle(), S::BearingTo(Place(Players::Blue), Place(Players::Green)), 1e-3);
    ASSERT_TRUE(RunUntil([] { return ActiveBalls() > 0; }, 15));
}

TEST_F(SnipersTest, ABotWithoutItsRowStillFires) {
    ASSERT_TRUE(PlaySnipers({true, false}));
    S::CannonAI& bot = BotOf(Players::Blue);
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    auto rows = bot.difficultData;
    std::erase_if(rows, [](const S::DifficultData& r) { return r.difficult == General::Common::SaveManager::Settings().difficult; });
    bot.difficultData = rows;
    bot.Init(Level());
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_GT(bot.Row().shotAngleRange.y, 0);
    ASSERT_TRUE(RunUntil([] { return ActiveBalls() > 0; }, 15));
}

} // namespace
} // namespace arena
