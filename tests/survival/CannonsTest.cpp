// Cannons' waves, cannons, balls and bots in the real scene.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "games/survival/cannons/Cannons.h"
#include "services/ToolsSettings.h"
#include "tests/arena/ArenaFixture.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Cannons;
using General::Enums::Players;

constexpr float Frame = 1 / 60.f;

class CannonsTest : public arena::ArenaTest {
protected:
    // Loads Cannons with these seats (true: a bot); `beforeStart` may change the level's data.
    spine::GameManager* PlayCannons(const std::vector<bool>& bots, const std::function<void(Cannons&)>& beforeStart = {}) {
        auto* m = Load(bots, true, "Cannons");
        if (!m || !ReadyUp()) return nullptr;
        if (beforeStart) beforeStart(Level());
        m->StartGame();
        return RunUntil([] { return Level().GameStarted(); }, 15) ? m : nullptr;
    }
    // No wave comes for the length of a test.
    static void NoWaves(Cannons& level) {
        for (auto& row : level.diffData) row.pause = 1000;
    }
    static void RunFor(float seconds) { Frames(int(std::lround(seconds * 60))); }
    static void Place(Cannoner& walker, engine::Vec2 at) {
        walker.transform().SetPosition({at, 0});
        if (auto* rb = walker.RigidBody2D()) rb->SetPosition(at);
    }

public:
    static Cannons& Level() { return *dynamic_cast<Cannons*>(Games::Level::Existing()); }
};

TEST(CannonsRules, TheTierFollowsTheWavesBegun) {
    const std::vector<std::pair<int, int>> rows{{1, 0}, {2, 0}, {3, 1}, {10, 1}, {11, 2}, {25, 2},
                                                {26, 3}, {50, 3}, {51, 4}, {400, 4}};
    for (auto [wave, tier] : rows) EXPECT_EQ(Cannons::TierOf(wave), tier) << "wave " << wave;
}

// The first cannon of a wave stands opposite the chosen character: straight above it is at the
// bottom (180); without wrap-around, straight below is 360.
TEST(CannonsRules, TheAngleOppositeACharacter) {
    const std::vector<std::pair<engine::Vec2, float>> rows{
        {{0, 3}, 180}, {{0, -2}, 360}, {{-1, 0}, 270}, {{1, 0}, 90}, {{1, 1}, 135}, {{0, 0}, 180}};
    for (auto [q, angle] : rows) EXPECT_NEAR(Cannons::AngleOpposite(q), angle, 1e-3) << q.x << ", " << q.y;
}

// Waves of the real match: counts within their row (end excluded), two cannons of a wave more
// than 30 degrees apart, the first opposite a seat still in; every bot re-targets at each.
TEST_F(CannonsTest, WavesKeepTheirRowsAnglesAndAim) {
    ASSERT_TRUE(PlayCannons({true, true, true, true}));
    auto& level = Level();
    struct Shot {
        int wave;
        float angle;
        float offAim;  // from the angle opposite the nearest seat still in
    };
    std::vector<Shot> shots;
    const auto sub = level.OnShooting.Subscribe([&](float angle) {
        float off = 360;
        for (const auto& seat : level.Seats())
            if (!seat.dead) off = std::min(off, std::abs(Cannons::AngleOpposite(seat.Pawn()->Body()->position().xy()) - angle));
        shots.push_back({level.CurrentWave(), angle, off});
    });
    // Every tier has its row, and no row asks for more than five cannons a wave.
    for (int tier = 0; tier <= 4; ++tier) {
        const DiffData* row = level.RowOf(tier);
        ASSERT_NE(row, nullptr) << "tier " << tier;
        EXPECT_LE(row->end, 6) << "tier " << tier;
    }
    RunUntil([&] { return level.CurrentWave() >= 6 || level.IsEnded(); }, 120);
    level.OnShooting.Unsubscribe(sub);
    ASSERT_GE(level.CurrentWave(), 5);
    std::map<int, std::vector<Shot>> byWave;
    for (const auto& s : shots) byWave[s.wave].push_back(s);
    for (int wave = 1; wave < level.CurrentWave(); ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        const DiffData* row = level.RowOf(Cannons::TierOf(wave));
        ASSERT_NE(row, nullptr);
        const auto& w = byWave[wave];
        EXPECT_GE(int(w.size()), row->start);
        EXPECT_LT(int(w.size()), row->end);
        if (!w.empty()) {
            EXPECT_NEAR(w.front().offAim, 0, 1e-3);
        }
        for (std::size_t i = 0; i < w.size(); ++i)
            for (std::size_t j = i + 1; j < w.size(); ++j) EXPECT_GT(std::abs(w[i].angle - w[j].angle), 30);
    }
}

// A table without a tier-0 row: waves 1 and 2 log and pass a frame each; wave 3 uses tier 1.
TEST_F(CannonsTest, AMissingRowIsLoggedOncePerWave) {
    Quorrel::MobileTools::ToolsSettings::Instance()->debugMode = Quorrel::MobileTools::ToolsSettings::DebugMode::Enabled;
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.starts_with("[Cannons Level]")) errors.emplace_back(line);
    });
    std::vector<int> waves;
    ASSERT_TRUE(PlayCannons({true}, [](Cannons& level) { std::erase_if(level.diffData, [](const DiffData& r) { return r.wave == 0; }); }));
    const auto sub = Level().OnShooting.Subscribe([&](float) { waves.push_back(Level().CurrentWave()); });
    RunUntil([&] { return !waves.empty(); }, 10);
    Level().OnShooting.Unsubscribe(sub);
    engine::Log::RemoveSink(sink);
    Quorrel::MobileTools::ToolsSettings::Instance()->debugMode = Quorrel::MobileTools::ToolsSettings::DebugMode::Disabled;
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& e : errors) EXPECT_EQ(e, "[Cannons Level] Diff Data noo contains index: 0");
    ASSERT_FALSE(waves.empty());
    EXPECT_EQ(waves.front(), 3);
}

// Twelve angles 30 degrees apart leave no free one: the draw stops after its tries and takes
// the drawn angle farthest from those taken.
TEST_F(CannonsTest, AWaveWithNoFreeAngleLeftStillPlacesItsCannon) {
    ASSERT_TRUE(PlayCannons({true}, &NoWaves));
    std::vector<float> taken;
    for (int i = 0; i < 12; ++i) taken.push_back(30.f * float(i));
    const float angle = Level().GetRandomExclude(taken);
    EXPECT_GE(angle, 0);
    EXPECT_LE(angle, 360);
    float gap = 360;
    for (float t : taken) gap = std::min(gap, std::abs(angle - t));
    EXPECT_GT(gap, 10);  // the best of 64 draws lies well inside a 30-degree hole
    EXPECT_LE(gap, 30);
}

// A pause in the wait before a wave holds it; it goes on after the resume countdown.
TEST_F(CannonsTest, APauseHoldsTheWave) {
    ASSERT_TRUE(PlayCannons({true}));
    int shots = 0;
    const auto sub = Level().OnShooting.Subscribe([&](float) { ++shots; });
    RunFor(1);  // half of the first wave's pause
    Screen()->Pause(true);
    RunFor(10);
    EXPECT_EQ(shots, 0);
    Screen()->Pause(false);
    EXPECT_TRUE(RunUntil([&] { return shots > 0; }, 6));
    Level().OnShooting.Unsubscribe(sub);
}

// With the defaults a cannon stands 1.1 to 1.5 s, fires one ball, and goes back to the pool.
TEST_F(CannonsTest, ACannonStandsLittleMoreThanASecondAndFiresOnce) {
    ASSERT_TRUE(PlayCannons({false}, &NoWaves));
    auto& level = Level();
    std::vector<Cannon*> cannons;
    for (int i = 0; i < 6; ++i) {
        Cannon* c = level.GetCannon();
        ASSERT_NE(c, nullptr);
        const float angle = 60.f * float(i);
        c->PlaceAndShoot(engine::MathUtil::Rotate({0, 1}, angle) * level.distance, angle - 180, level);
        cannons.push_back(c);
    }
    std::vector<float> stood(cannons.size(), 0);
    for (float t = 0; t < 2; t += Frame) {
        RunFor(Frame);
        for (std::size_t i = 0; i < cannons.size(); ++i)
            if (cannons[i]->IsActive()) stood[i] = t + Frame;
    }
    for (float s : stood) {
        EXPECT_GE(s, 1.1f - 2 * Frame);
        EXPECT_LE(s, 1.5f + 2 * Frame);
    }
    int balls = 0;
    level.BallPool().ForEach([&](const CannonBall&) { ++balls; });
    EXPECT_GE(balls, 6);  // the pool of 8 grows only when every ball is out
}

// One ball puts out both characters in its line and flies on to the ring; the one aside stays.
TEST_F(CannonsTest, OneBallPutsOutTwoInItsLine) {
    ASSERT_TRUE(PlayCannons({false, false, false}, &NoWaves));
    auto& level = Level();
    Cannoner* blue = level.FindPawn(Players::Blue);
    Cannoner* green = level.FindPawn(Players::Green);
    Place(*blue, {0, 2});
    Place(*green, {0, -2});
    Place(*level.FindPawn(Players::Red), {5, 0});
    CannonBall* ball = level.GetCannonBall();
    ASSERT_NE(ball, nullptr);
    ball->PlaceAndShoot({0, 7.8f}, 180);
    RunFor(3.5f);
    EXPECT_TRUE(level.FindSeat(Players::Blue)->dead);
    EXPECT_TRUE(level.FindSeat(Players::Green)->dead);
    EXPECT_FALSE(level.FindSeat(Players::Red)->dead);
    EXPECT_FALSE(blue->circleCollider2D->enabled());  // further balls pass it by
    EXPECT_FALSE(ball->IsActive());                    // caught by the ring
}

// Three cannons placed: a bot re-targets three times, even in the middle of a walk.
TEST_F(CannonsTest, EachCannonPlacedMakesABotDodge) {
    ASSERT_TRUE(PlayCannons({true}, &NoWaves));
    RunFor(3);
    CannonerAI* bot = Level().FindBot(Players::Blue);
    ASSERT_TRUE(bot->Started());
    std::vector<engine::Vec3> targets{bot->Target()};
    for (float angle : {0.f, 100.f, 230.f}) {
        Level().OnShooting.Invoke(angle);
        EXPECT_TRUE(bot->Following());
        targets.push_back(bot->Target());
    }
    for (std::size_t i = 1; i < targets.size(); ++i) {
        EXPECT_NE(targets[i].xy(), targets[i - 1].xy());
        EXPECT_LE(targets[i].xy().Length(), 7.5f);  // on the arena
    }
}

// A sample that finds no mesh keeps the goal the bot had, and it follows on as before.
TEST_F(CannonsTest, AFailedSampleKeepsTheGoal) {
    ASSERT_TRUE(PlayCannons({true}, &NoWaves));
    RunFor(3);
    CannonerAI* bot = Level().FindBot(Players::Blue);
    EXPECT_FALSE(bot->GetRandomPoint({100, 100, 0}, 1).has_value());
    const engine::Vec3 before = bot->Target();
    bot->Init({100, 100, 0}, 1, Level());  // a roaming area off the mesh
    RunUntil([&] { return !bot->Following(); }, 5);
    RunUntil([&] { return bot->Following(); }, 5);  // the next goal after the rest
    EXPECT_EQ(bot->Target().xy(), before.xy());
}

// The cannons and balls pass through one another during the match only.
TEST_F(CannonsTest, TheActivePairIsRestoredWithTheLevel) {
    const int active = engine::LayerMask::NameToLayer("Active");
    ASSERT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(active, active));
    ASSERT_TRUE(PlayCannons({true}, &NoWaves));
    EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(active, active));
    engine::World::Destroy(&Level().gameObject());
    engine::World::Tick(1.0 / 60);
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(active, active));
}

} // namespace
} // namespace survival
