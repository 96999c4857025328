// Falling's platform cycle, patterns, runner and bot in the real scene.
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/survival/falling/Falling.h"
#include "tests/arena/ArenaFixture.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Falling;
using General::Enums::Players;
using Cycle = Falling::AnimationState;

constexpr float Frame = 1 / 60.f;

// The odd rows fall: a safe row lies within a tile of every place.
std::vector<int> OddRowsFall() {
    std::vector<int> cells(81, 0);
    for (int i = 0; i < 81; ++i)
        if ((i / 9) % 2) cells[std::size_t(i)] = engine::NavAreas::NotWalkable;
    return cells;
}

class FallingTest : public arena::ArenaTest {
protected:
    spine::GameManager* PlayFalling(const std::vector<bool>& bots) {
        auto* m = Load(bots, true, "Falling");
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        return RunUntil([] { return Level().GameStarted(); }, 15) ? m : nullptr;
    }
    // Every fall from now on uses these patterns.
    static void UsePatterns(std::vector<std::vector<int>> patterns) {
        MapsData& data = *Level().Patterns();
        data = MapsData{};
        for (auto& p : patterns) data.maps.push_back({std::move(p)});
    }
    // Frames until the cycle enters `state`; the seconds of play it took.
    static float Until(Cycle state, float limit = 30) {
        const float start = Level().Timer();
        RunUntil([state] { return Level().Cycle() == state; }, limit);
        return Level().Timer() - start;
    }
    static void Place(Runner& runner, engine::Vec2 at) {
        runner.transform().SetPosition({at.x, at.y, 0});
        if (auto* rb = runner.RigidBody2D()) rb->SetPosition(at);
    }

public:
    static Falling& Level() { return *dynamic_cast<Falling*>(Games::Level::Existing()); }
};

// With the defaults: the first fall 1.5 s after the countdown, then shaking just under 2 s
// (the ramp has run 1.5 s), falling 1 s, down 1 s, returning 0.85 s; the seats survive a pattern
// that drops nothing.
TEST_F(FallingTest, TheFirstCycleKeepsTheDefaultTimings) {
    ASSERT_TRUE(PlayFalling({false}));
    UsePatterns({std::vector<int>(81, 0)});
    EXPECT_EQ(Level().Cycle(), Cycle::None);
    EXPECT_NEAR(Until(Cycle::Shaking), 1.5f, 2 * Frame);
    EXPECT_NEAR(Until(Cycle::Falling), 2 - 0.01f * 1.5f, 2 * Frame);
    EXPECT_NEAR(Until(Cycle::Waiting), 1.0f, 2 * Frame);
    EXPECT_NEAR(Until(Cycle::Returning), 1.0f, 2 * Frame);
    EXPECT_NEAR(Until(Cycle::None), 0.85f, 2 * Frame);
    EXPECT_FALSE(Level().Seats()[0].dead);
}

// The ramp: after 200 s every calm and every shake lasts 0.25 s.
TEST_F(FallingTest, AfterTheRampEveryCalmAndShakeIsAQuarterSecond) {
    ASSERT_TRUE(PlayFalling({false}));
    UsePatterns({std::vector<int>(81, 0)});
    RunUntil([] { return Level().Timer() >= 200 && Level().Cycle() == Cycle::Returning; }, 260);
    EXPECT_FLOAT_EQ(Level().NextWait(), 0.25f);
    EXPECT_FLOAT_EQ(Level().ShakeTime(), 0.25f);
    Until(Cycle::None);
    EXPECT_NEAR(Until(Cycle::Shaking), 0.25f, 2 * Frame);
    EXPECT_NEAR(Until(Cycle::Falling), 0.25f, 2 * Frame);
}

// A pause freezes a fall where it is, and the calm does not run on during one.
TEST_F(FallingTest, APauseFreezesTheFallAndHoldsTheCalm) {
    auto* m = PlayFalling({false});
    ASSERT_TRUE(m);
    UsePatterns({std::vector<int>(81, -1)});
    Level().PauseGame(true);
    const float calm = Level().AnimationTime();
    RunUntil([] { return false; }, 3);
    EXPECT_EQ(Level().Cycle(), Cycle::None);
    EXPECT_FLOAT_EQ(Level().AnimationTime(), calm);
    Level().PauseGame(false);
    Until(Cycle::Falling);
    Frames(6);
    Level().PauseGame(true);
    Frames(1);
    const float time = Level().AnimationTime();
    const auto platforms = Level().Particles();
    RunUntil([] { return false; }, 2);
    EXPECT_EQ(Level().Cycle(), Cycle::Falling);
    EXPECT_FLOAT_EQ(Level().AnimationTime(), time);
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        EXPECT_FLOAT_EQ(Level().Particles()[i].position.z, platforms[i].position.z);
        EXPECT_FLOAT_EQ(Level().Particles()[i].size, platforms[i].size);
    }
}

// The cells map to the nearest cell centre, halves to the even cell, clamped to the floor and
// its ring.
TEST_F(FallingTest, SnapToGridTakesTheNearestCellOfTheFloorOrItsRing) {
    ASSERT_TRUE(Load({false}, true, "Falling"));
    Falling& level = Level();
    level.platformSize = 2;  // the origin cell at -8, exact halves
    const struct {
        engine::Vec2 in, out;
    } cases[] = {
        {{0, 0}, {0, 0}},     {{0.9f, -0.9f}, {0, 0}}, {{1, 3}, {0, 4}},          // halves to even: 4.5 -> 4, 5.5 -> 6
        {{1.1f, 2.9f}, {2, 2}}, {{-8.9f, 8.9f}, {-8, 8}}, {{-9.5f, 9.5f}, {-10, 10}},  // the ring cells
        {{-50, 50}, {-10, 10}},                                                    // clamped to the ring
    };
    for (const auto& c : cases) {
        const auto out = level.SnapToGrid(c.in);
        EXPECT_FLOAT_EQ(out.x, c.out.x) << c.in.x;
        EXPECT_FLOAT_EQ(out.y, c.out.y) << c.in.y;
    }
}

// The deck deals every pattern once, in a shuffled order, before any repeats.
TEST_F(FallingTest, TheDeckDealsEveryPatternBeforeARepeat) {
    MapsData data;
    for (int n = 0; n < 4; ++n) data.maps.push_back({std::vector<int>(81, n)});
    for (int round = 0; round < 3; ++round) {
        std::vector<bool> seen(4, false);
        for (int k = 0; k < 4; ++k) {
            const int n = data.GetNext()[0];
            EXPECT_FALSE(seen[std::size_t(n)]) << "round " << round;
            seen[std::size_t(n)] = true;
        }
    }
}

// Bad patterns are dropped with an error at load; none left plays the built-in one; a missing
// asset loads nothing and the game plays on.
TEST_F(FallingTest, BadPatternDataLogsAndPlaysOn) {
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    const auto good = nlohmann::json(std::vector<int>(81, 0));
    const nlohmann::json doc = {{"maps",
                                 {{{"points", good}},
                                  {{"points", std::vector<int>(80, 0)}},
                                  {{"points", nlohmann::json::array({"a"})}},
                                  {{"cells", good}}}}};
    const MapsData some = MapsData::FromJson(doc, "test");
    EXPECT_EQ(some.maps.size(), 1u);
    EXPECT_EQ(errors.size(), 3u);
    for (const auto& bad : {nlohmann::json{}, nlohmann::json{{"maps", nlohmann::json::array()}}, nlohmann::json{{"maps", 3}}}) {
        const MapsData none = MapsData::FromJson(bad, "test");
        ASSERT_EQ(none.maps.size(), 1u);
        EXPECT_EQ(none.maps[0].points, MapsData::BuiltIn().points);
    }
    const MapsData& ring = MapsData::FromJson({}, "ring");
    int falls = 0;
    for (int v : ring.maps[0].points) falls += v != 0;
    EXPECT_EQ(falls, 33);  // the outer ring and the centre
    errors.clear();
    auto* m = Load({false}, true, "Falling");
    ASSERT_TRUE(m);
    Level().mapsDataAssetReference = "falling/NoSuchPatterns";
    ASSERT_TRUE(ReadyUp());
    EXPECT_FALSE(errors.empty());
    m->StartGame();
    ASSERT_TRUE(RunUntil([] { return Level().GameStarted(); }, 15));
    Until(Cycle::Shaking);
    EXPECT_EQ(Level().CurrentMap(), MapsData::BuiltIn().points);
    engine::Log::RemoveSink(sink);
}

// A runner stays in while the point under it lies in a standing tile, even on the seam next to
// a fallen one; one out over a fallen corner tile sinks to that tile's centre, one just off the
// floor to the centre of the ring cell outside it.
TEST_F(FallingTest, ARunnerSinksIntoTheCellItWentOutOver) {
    ASSERT_TRUE(PlayFalling({false, false, false, false}));
    Falling& level = Level();
    const float s = level.platformSize, o = -4 * s;
    auto& tiles = level.FloorColliders();
    tiles[4 * 9 + 5]->SetEnabled(false);  // right of the middle
    tiles[0]->SetEnabled(false);          // the bottom-left corner
    Place(*level.FindPawn(Players::Blue), {s / 2 - 0.02f, 0.3f});   // on the seam, inside the middle tile
    Place(*level.FindPawn(Players::Green), {o - 0.3f, o + 0.4f});  // over the fallen corner
    Place(*level.FindPawn(Players::Red), {o - s / 2 - 0.1f, 0.2f});  // just off the left edge
    RunUntil([] { return false; }, 0.3);
    EXPECT_FALSE(level.FindSeat(Players::Blue)->dead);
    EXPECT_TRUE(level.FindSeat(Players::Green)->dead);
    EXPECT_TRUE(level.FindSeat(Players::Red)->dead);
    EXPECT_FALSE(level.FindSeat(Players::Pink)->dead);
    const float outAt = level.FindSeat(Players::Red)->time;
    RunUntil([] { return false; }, level.FallDuration());
    // Still off the floor while it sinks, but its out is booked once.
    EXPECT_FLOAT_EQ(level.FindSeat(Players::Red)->time, outAt);
    const auto at = [&](Players c) { return level.FindPawn(c)->Body()->position(); };
    EXPECT_NEAR(at(Players::Green).x, o, 0.01f);
    EXPECT_NEAR(at(Players::Green).y, o, 0.01f);
    EXPECT_NEAR(at(Players::Red).x, o - s, 0.01f);
    EXPECT_NEAR(at(Players::Red).y, 0, 0.01f);
    EXPECT_NEAR(level.FindPawn(Players::Red)->Body()->localScale().x, Runner::SunkScale, 0.01f);
    // Then it hides behind its burst.
    RunUntil([] { return false; }, 0.2);
    EXPECT_FALSE(level.FindPawn(Players::Red)->gameObject().activeSelf());
}

// The cell under a position.
int CellOf(const Falling& level, engine::Vec2 at) {
    const float s = level.platformSize, o = -4 * s;
    const int x = int(std::lround((at.x - o) / s)), y = int(std::lround((at.y - o) / s));
    return x < 0 || y < 0 || x > 8 || y > 8 ? -1 : y * 9 + x;
}

// When the pattern is marked the bots take goals on tiles that stay; one caught off the mesh
// heads straight for its goal. While calm they roam from tile centre to tile centre.
TEST_F(FallingTest, BotsKeepToSafeTilesFromTheShakeAndRoamWhenCalm) {
    ASSERT_TRUE(PlayFalling({true, true, true, true}));
    Falling& level = Level();
    UsePatterns({OddRowsFall()});
    std::vector<engine::Vec2> goals;
    for (const auto& seat : level.Seats()) goals.push_back(seat.Bot()->Target());
    int changes = 0;
    RunUntil([&] {
        for (std::size_t i = 0; i < goals.size(); ++i)
            if (level.Seats()[i].Bot()->Target() != goals[i]) {
                ++changes;
                goals[i] = level.Seats()[i].Bot()->Target();
                const auto snapped = level.SnapToGrid(goals[i]);
                EXPECT_FLOAT_EQ(snapped.x, goals[i].x);
                EXPECT_FLOAT_EQ(snapped.y, goals[i].y);
            }
        return level.Cycle() == Cycle::Shaking;
    });
    EXPECT_GE(changes, 4);
    int shakes = 0;
    level.OnShake.Subscribe([&shakes] { ++shakes; });
    RunUntil([&] { return shakes > 0; }, 2);
    ASSERT_EQ(shakes, 1);
    for (const auto& seat : level.Seats()) {
        if (seat.dead) continue;
        EXPECT_TRUE(seat.Bot()->OnlySafeZone());
        const int cell = CellOf(level, seat.Bot()->Target());
        ASSERT_GE(cell, 0);
        EXPECT_EQ(level.CurrentMap()[std::size_t(cell)], 0) << "goal on row " << cell / 9;
    }
    // Blue is put on a marked tile, off the mesh: it walks straight at its goal.
    Runner& blue = *level.FindPawn(Players::Blue);
    const engine::Vec2 at{0, level.platformSize};  // row 5
    Place(blue, at);
    Frames(1);
    const engine::Vec2 goal = level.FindSeat(Players::Blue)->Bot()->Target();
    const engine::Vec2 want = (goal - blue.Body()->position().xy()) / (goal - blue.Body()->position().xy()).Length();
    EXPECT_NEAR(blue.Direction().x, want.x, 0.02f);
    EXPECT_NEAR(blue.Direction().y, want.y, 0.02f);
    EXPECT_EQ(level.CurrentMap()[std::size_t(CellOf(level, at))], engine::NavAreas::NotWalkable);
}

// With the ramp run out the calm is a quarter second, so the update that ends one cycle and the
// one that marks the next overlap; their events still come in the order asked for, and every
// bot is in safe mode after each OnShake.
TEST_F(FallingTest, StopAndShakeArriveInOrderWithTheRampRunOut) {
    ASSERT_TRUE(PlayFalling({true, true, true, true}));
    Falling& level = Level();
    UsePatterns({std::vector<int>(81, 0)});  // nobody goes out
    level.gameSpeedAcceleration = 1000;
    std::vector<char> events;
    level.OnShake.Subscribe([&] {
        events.push_back('+');
        for (const auto& seat : level.Seats())
            if (!seat.dead) {
                EXPECT_TRUE(seat.Bot()->OnlySafeZone());
            }
    });
    level.OnStop.Subscribe([&] {
        events.push_back('-');
        for (const auto& seat : level.Seats())
            if (!seat.dead) {
                EXPECT_FALSE(seat.Bot()->OnlySafeZone());
            }
    });
    RunUntil([] { return false; }, 20);
    ASSERT_GE(events.size(), 10u);
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i], i % 2 ? '-' : '+') << i;
    EXPECT_FLOAT_EQ(level.NextWait(), 0.25f);
}

} // namespace
} // namespace survival
