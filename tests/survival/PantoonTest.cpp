// Pantoon's rounds, lamp, platforms, characters and bots in the real scene.
#include <cmath>
#include <string>
#include <vector>

#include "core/Global.h"
#include "core/SaveManager.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "games/survival/pantoon/PantoonScene.h"
#include "games/survival/pantoon/Pantoons.h"
#include "tests/arena/ArenaFixture.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::Pantoon;
using General::Enums::Difficult;
using General::Enums::Players;

constexpr float Frame = 1 / 60.f;
constexpr const char* NoRedPlatform = "PantoonNoRedPlatform";

class PantoonTest : public arena::ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        Games::LevelRegistry::Register(NoRedPlatform, {{NoRedPlatform, [](engine::Scene& scene) {
                                                          BuildPantoon(scene);
                                                          engine::World::Destroy(engine::World::Find("Platform Red"));
                                                      }}});
    }
    void TearDown() override {
        Games::LevelRegistry::Unregister(NoRedPlatform);
        ArenaTest::TearDown();
    }
    spine::GameManager* PlayPantoon(const std::vector<bool>& bots, Difficult difficulty = Difficult::Easy,
                                    const char* id = "Pantoon") {
        General::Common::SaveManager::Settings().difficult = difficulty;
        auto* m = Load(bots, true, id);
        if (!m || !ReadyUp()) return nullptr;
        m->StartGame();
        return RunUntil([] { return Level().GameStarted(); }, 15) ? m : nullptr;
    }
    static void RunFor(float seconds) { Frames(int(std::lround(seconds * 60))); }
    // Puts a character on tile `c` of its own platform.
    static void OnTile(Players colour, int c) {
        Platform* p = Level().FindPlatform(colour);
        Place(*Level().FindPawn(colour), (*p)[c].xy());
    }
    static void Place(Pantooner& walker, engine::Vec2 at) {
        walker.transform().SetPosition({at, 0});
        if (auto* rb = walker.RigidBody2D()) rb->SetPosition(at);
    }
    // Seconds of play until the round routine is in `state`.
    static float Until(GameState state, float limit = 60) {
        const float start = Level().Timer();
        RunUntil([state] { return Level().GetGameState() == state; }, limit);
        return Level().Timer() - start;
    }

public:
    static Pantoons& Level() { return *dynamic_cast<Pantoons*>(Games::Level::Existing()); }
};

TEST(PantoonRules, EachRoundIsOneLongerAndNoColourFollowsItself) {
    engine::Random::Seed(5);
    bool returns = false;
    for (int n = 1; n <= 40; ++n) {
        const Round round(n, n + 2);
        ASSERT_EQ(round.Count(), n + 2);
        EXPECT_EQ(round.Number, n);
        for (int i = 0; i < round.Count(); ++i) {
            EXPECT_GE(round[i], 0);
            EXPECT_LT(round[i], 4);
            if (i > 0) {
                EXPECT_NE(round[i], round[i - 1]) << "round " << n << " at " << i;
            }
            if (i > 1 && round[i] == round[i - 2]) returns = true;
        }
    }
    EXPECT_TRUE(returns);  // a colour may come back later in a sequence
}

// Every pick is right up to the band's first round; from there the draws a of 0 to 14 that pick
// right are 12, 11, 10 and then 7 (a wrong pick then finds the right colour one time in four).
TEST(PantoonRules, BotsFirstErrInTheirBand) {
    struct Row {
        Difficult difficulty;
        int bands[4];
    };
    const std::vector<Row> rows{{Difficult::Easy, {3, 6, 9, 15}}, {Difficult::Medium, {10, 15, 20, 30}},
                                {Difficult::Hard, {15, 20, 25, 30}}, {Difficult(0), {3, 6, 9, 15}}};
    const auto rightOf = [](Difficult d, int n) {
        int right = 0;
        for (int a = 0; a < 15; ++a) right += PantoonerAI::PicksRight(d, n, a);
        return right;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("difficulty " + std::to_string(int(row.difficulty)));
        for (int n = 1; n < row.bands[0]; ++n) EXPECT_EQ(rightOf(row.difficulty, n), 15) << "round " << n;
        const int expected[4] = {12, 11, 10, 7};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(rightOf(row.difficulty, row.bands[k]), expected[k]) << "round " << row.bands[k];
            const int last = k < 3 ? row.bands[k + 1] - 1 : 1000;
            EXPECT_EQ(rightOf(row.difficulty, last), expected[k]) << "round " << last;
        }
    }
}

// The first round on its own clock: 1 s, the message (1.55 s), 0.5 s, three colours of the lamp
// (1.2 s each), the countdown (2.4 s) and three colours of moving (6 s each); an easy bot picks
// every colour right and scores 3.
TEST_F(PantoonTest, TheFirstRoundKeepsItsTimeline) {
    ASSERT_TRUE(PlayPantoon({true}));
    EXPECT_EQ(Level().GetGameState(), GameState::Intro);
    EXPECT_EQ(Level().CurrentRound().Count(), 3);
    EXPECT_NEAR(Until(GameState::Colors), 1.f, 2 * Frame);
    EXPECT_NEAR(Until(GameState::Moves), 1.55f + 0.5f + 3 * 1.2f, 3 * Frame);
    EXPECT_NEAR(Until(GameState::Intro), 2.4f + 3 * 6.f, 3 * Frame);
    EXPECT_EQ(Level().CurrentRound().Number, 2);
    EXPECT_EQ(Level().CurrentRound().Count(), 4);
    EXPECT_EQ(Level().Seats()[0].score, 3);
    EXPECT_FALSE(Level().Seats()[0].dead);
    EXPECT_NEAR(Level().RoundTime(3) + 1.55f + 2.4f, 5.45f + 7.2f * 3, 1e-4);
}

// On the right tile a character scores; on a sinking one it falls the moment the sinking starts;
// in the water, even while the lamp shows, it is out at once. A fall is booked once: its
// character cannot fall again, and a second out of the seat changes nothing.
TEST_F(PantoonTest, WhereACharacterStandsDecidesItsFall) {
    ASSERT_TRUE(PlayPantoon({false, false, false}));
    Until(GameState::Colors);
    RunFor(0.5f);
    Place(*Level().FindPawn(Players::Red), {0, 0});  // the lamp stands in the water
    RunFor(2 * Frame);
    EXPECT_TRUE(Level().FindSeat(Players::Red)->dead);
    EXPECT_EQ(Level().GetGameState(), GameState::Colors);

    Until(GameState::Moves);
    const int right = Level().CurrentRound()[0];
    const int wrong = (right + 1) % 4;
    OnTile(Players::Blue, right);
    OnTile(Players::Green, wrong);
    const auto& sinking = Level().FindPlatform(Players::Green)->TileAt(wrong);
    ASSERT_TRUE(RunUntil([&] { return !sinking.collider2D->enabled(); }, 6));
    RunFor(Frame);  // the next physics step
    EXPECT_TRUE(Level().FindSeat(Players::Green)->dead);
    EXPECT_FALSE(Level().FindSeat(Players::Blue)->dead);
    RunFor(1 + 1.5f + 0.1f);  // past the point count
    EXPECT_EQ(Level().FindSeat(Players::Blue)->score, 1);
    EXPECT_EQ(Level().FindSeat(Players::Green)->score, 0);
    EXPECT_FALSE(Level().FindPawn(Players::Green)->gameObject().activeSelf());  // off at the count
    Level().Dead(Players::Green);
    RunFor(Frame);
    EXPECT_EQ(Level().FindSeat(Players::Green)->score, 0);
    EXPECT_FALSE(Level().IsEnded());
}

// A pause cuts the message and the countdown short without their callbacks; the round goes on
// once play runs again.
TEST_F(PantoonTest, APauseInTheMessageOrTheCountdownLetsTheRoundGoOn) {
    ASSERT_TRUE(PlayPantoon({true}));
    Until(GameState::Colors);
    RunFor(0.5f);
    Screen()->Pause(true);
    RunFor(3);
    Screen()->Pause(false);
    EXPECT_LT(Until(GameState::Moves, 15), 12);
    RunFor(0.5f);
    Screen()->Pause(true);
    RunFor(3);
    Screen()->Pause(false);
    const auto& tile = Level().FindPlatform(Players::Blue)->TileAt((Level().CurrentRound()[0] + 1) % 4);
    EXPECT_TRUE(RunUntil([&] { return !tile.collider2D->enabled(); }, 10));
    EXPECT_FALSE(Level().Seats()[0].dead);
}

// A fade or a sink of no length reaches its end at once, with no division by zero.
TEST_F(PantoonTest, ALengthOfZeroEndsAtOnce) {
    ASSERT_TRUE(PlayPantoon({false}));
    Lamp& lamp = *Level().lamp;
    lamp.ShowColor(2, 0);
    RunFor(Frame);
    EXPECT_EQ(lamp.lampRenderer->color, General::Enums::Global::colors[2]);
    lamp.ShowColor(-1, 0);
    RunFor(Frame);
    EXPECT_EQ(lamp.lampRenderer->color, lamp.lampColor);

    Platform& p = *Level().FindPlatform(Players::Blue);
    p.UnderWater(1, 0);
    RunFor(Frame);
    EXPECT_EQ(p.mover->localPosition(), p.offsets[1]);
    for (const auto& tile : p.tiles) {
        const bool kept = tile.colorIndex == 1;
        EXPECT_EQ(tile.collider2D->enabled(), kept);
        EXPECT_EQ(tile.topRenderer->color.a, kept ? 1.f : 0.f);
        EXPECT_EQ(tile.body->parent(), kept ? p.body.Get() : p.mover.Get());
    }
    p.UpWater(1, 0);
    RunFor(Frame);
    EXPECT_EQ(p.mover->localPosition(), engine::Vec3{});
    for (const auto& tile : p.tiles) {
        EXPECT_TRUE(tile.collider2D->enabled());
        EXPECT_EQ(tile.topRenderer->color.a, 1.f);
        EXPECT_EQ(tile.topBody->localScale(), p.upWaterTopScale);
        EXPECT_EQ(tile.body->parent(), p.body.Get());
    }
}

// A bot facing away from its tile turns within a frame and walks there, staying on its platform.
TEST_F(PantoonTest, ABotWalksToATileBehindIt) {
    ASSERT_TRUE(PlayPantoon({true}));
    Pantooner& walker = *Level().FindPawn(Players::Blue);
    OnTile(Players::Blue, 0);  // top left, facing up
    walker.RigidBody2D()->SetRotation(0);
    RunFor(Frame);
    Round round;
    round.Number = 1;
    round.ColorIndexes = {2};  // the tile below
    PantoonerAI& bot = *Level().FindBot(Players::Blue);
    bot.NextColor(round, 0);
    EXPECT_EQ(bot.LastColor(), 2);
    ASSERT_TRUE(RunUntil([&] { return !bot.Moving(); }, 2));
    EXPECT_LT((walker.Body()->position() - bot.Target()).xy().Length(), 0.25f);
    EXPECT_FALSE(walker.IsDead());
}

// A seat whose platform the scene lacks takes no part, with an error; the others play.
TEST_F(PantoonTest, ASeatWithoutItsPlatformTakesNoPart) {
    std::vector<std::string> errors;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && line.find("cannot play") != std::string_view::npos) errors.emplace_back(line);
    });
    const bool played = PlayPantoon({true, true, true}, Difficult::Easy, NoRedPlatform) != nullptr;
    engine::Log::RemoveSink(sink);
    ASSERT_TRUE(played);
    ASSERT_EQ(Level().Seats().size(), 2u);
    EXPECT_EQ(Level().FindSeat(Players::Red), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Red"), std::string::npos);
}

} // namespace
} // namespace survival
