/*
 * Loads the race level, steps it frame by frame and checks how taps become speed, how speed moves
 * a runner, and how finishes become ranks, results and coins. The helpers build on each other: a
 * level is loaded and made ready, then started, then run until its state is Running, and only from
 * there do taps count. Later tests shortcut the track by placing runners just before the finish or
 * by reporting a finish directly. The last two cover the bots: the spacing of their taps, and the
 * row of tap intervals used when the chosen difficulty has none.
 */
#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "games/onebutton/race/Race.h"
#include "games/onebutton/race/RaceScene.h"
#include "tests/arena/ArenaFixture.h"

namespace arena {
namespace {

using Games::Race::Difficult;
using Games::Race::Race;
using Games::Race::Racer;
using Games::Race::RacerAI;
using Games::Race::RangeTime;

class RaceTest : public ArenaTest {
protected:
    // Needs a loaded race: the result of the cast is dereferenced without a check, so call it only
    // after LoadRace or PlayRace has returned a manager.
    static Race& Level() { return *dynamic_cast<Race*>(Games::Level::Existing()); }
    // Stops before StartGame, so a test can look at the ready state first. Only a failed load
    // gives null; a failed ready-up is recorded as a test failure and the manager is still
    // returned.
    GameManager* LoadRace(const std::vector<bool>& bots, const std::string& levelId = "Race") {
        auto* m = Load(bots, true, levelId);
        if (!m) return nullptr;
        EXPECT_TRUE(ReadyUp());
        return m;
    }
    // Returns null when the load fails or Running is not reached within the limit, so callers
    // assert on the result before they touch a runner.
    GameManager* PlayRace(const std::vector<bool>& bots) {
        auto* m = LoadRace(bots);
        if (!m) return nullptr;
        m->StartGame();
        if (!RunUntil([] { return Level().State() == MatchState::Running; }, 15)) return nullptr;
        return m;
    }
    static Racer& RacerOf(Players colour) { return *Level().FindPawn(colour); }
    static float FinishX() { return engine::World::FindWithTag("Finish")->transform().position().x; }
};

TEST_F(RaceTest, TapsCountOnlyWhileTheRaceRuns) {
    auto* m = LoadRace({false, true});
    ASSERT_TRUE(m);
    Racer& runner = RacerOf(Players::Blue);
    auto* joystick = runner.GetJoystick();
    ASSERT_TRUE(joystick);
    EXPECT_EQ(joystick->Type(), General::Enums::JoystickType::Click);
    joystick->OnDownEvent.Invoke();
    EXPECT_EQ(runner.Speed(), 0);  // ready, before the tap on the loading screen
    m->StartGame();
    ASSERT_EQ(Level().State(), MatchState::CountingDown);
    joystick->OnDownEvent.Invoke();
    runner.Click();
    EXPECT_EQ(runner.Speed(), 0);
    ASSERT_TRUE(RunUntil([] { return Level().State() == MatchState::Running; }, 15));
    joystick->OnDownEvent.Invoke();
    // The earlier taps were dropped, not stored: the first counted one gives exactly one speedUp.
    EXPECT_FLOAT_EQ(runner.Speed(), Level().ratio.speedUp);
    Screen()->Pause(true);
    const float speed = runner.Speed();
    joystick->OnDownEvent.Invoke();
    runner.Click();
    // A paused race also stops the decay, so after 60 frames the speed is still equal, not just
    // close.
    Frames(60);
    EXPECT_EQ(runner.Speed(), speed);
}

TEST_F(RaceTest, TheSpeedDecaysAndMovesTheRunner) {
    auto* m = PlayRace({false, true});
    ASSERT_TRUE(m);
    Racer& runner = RacerOf(Players::Blue);
    const float x0 = runner.transform().position().x;
    // No frame runs between the taps, so nothing decays and four of them add up to exactly 1, 0.25
    // each.
    for (int i = 0; i < 4; ++i) runner.Click();
    ASSERT_FLOAT_EQ(runner.Speed(), 1.0f);
    Frames(60);
    // reduce 1 per second over 60 frames: (1 - 1/60)^60
    EXPECT_NEAR(runner.Speed(), 0.366f, 0.002f);
    // velocity 1.6 x the integral of the speed, about 1.6 x (1 - 1/e)
    EXPECT_NEAR(runner.transform().position().x - x0, 1.01f, 0.02f);
    EXPECT_TRUE(runner.GetAvatar()->GetAnimator()->parameters.GetBool("Run"));
    // The animation plays at half the runner's speed, here about 0.183.
    EXPECT_NEAR(runner.GetAvatar()->GetAnimator()->parameters.GetFloat("RunSpeed"), 0.366f * 0.5f, 0.01f);
}

// However fast a runner crosses the line, it stops where its lane ends.
TEST_F(RaceTest, ARunnerStopsAtTheEndOfItsLane) {
    auto* m = PlayRace({false, true});
    ASSERT_TRUE(m);
    Racer& runner = RacerOf(Players::Blue);
    ASSERT_GT(runner.laneEnd, FinishX() + 5);
    // The upper bound makes sure the lane end is a real place on the track, not a huge value that
    // would never stop anyone.
    ASSERT_LT(runner.laneEnd, 1e6f);
    const auto p = runner.transform().position();
    runner.transform().SetPosition({FinishX() - 0.6f, p.y, p.z});
    for (int i = 0; i < 200; ++i) runner.Click();  // 50 units a second of speed
    Frames(240);
    EXPECT_FLOAT_EQ(runner.transform().position().x, runner.laneEnd);
    // Decay alone would leave about 50 x (59/60)^240 = 0.89 after these frames, so zero shows that
    // the stop itself clears the speed.
    EXPECT_EQ(runner.Speed(), 0);
}

TEST_F(RaceTest, TwoRunnersOverTheLineInOnePhysicsStepTie) {
    auto* m = PlayRace({false, false});
    ASSERT_TRUE(m);
    // Both runners get the same distance to the line and the same eight taps before any frame
    // runs, so they cross together.
    for (Players colour : {Players::Blue, Players::Green}) {
        Racer& r = RacerOf(colour);
        const auto p = r.transform().position();
        r.transform().SetPosition({FinishX() - 0.6f, p.y, p.z});
        for (int i = 0; i < 8; ++i) r.Click();
    }
    RunToHandOver(m);
    ASSERT_EQ(Games(m), 1u);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Blue), -1);  // every seat tied
    EXPECT_EQ(RankOf(g, Players::Green), -1);
    EXPECT_EQ(g.FindPlayer(Players::Blue)->result, g.FindPlayer(Players::Green)->result);
    int wins = 0;
    for (Players colour : {Players::Blue, Players::Green})
        wins += RacerOf(colour).GetAvatar()->GetAnimator()->parameters.IsTriggerSet("Win");
    // The tie is in the ranks and results only; a single runner gets the Win trigger.
    EXPECT_EQ(wins, 1);
}

TEST_F(RaceTest, ASecondFinishOfOneRunnerIsIgnored) {
    auto* m = PlayRace({false, false});
    ASSERT_TRUE(m);
    // Lets the race clock move on, and the 60 frames further down would show up as a later time if
    // the second call overwrote the first.
    Frames(30);
    bool first = false;
    Level().Finished(Players::Blue, first);
    EXPECT_TRUE(first);
    const float time = Level().FindSeat(Players::Blue)->time;
    Frames(60);
    Level().Finished(Players::Blue, first);
    EXPECT_FALSE(first);
    EXPECT_EQ(Level().FindSeat(Players::Blue)->time, time);
    // One of two seats is home, which must not end the match; it takes Green's finish as well.
    Frames(1);
    EXPECT_EQ(Level().State(), MatchState::Running);
    Level().Finished(Players::Green, first);
    EXPECT_FALSE(first);
    RunToHandOver(m);
    const Game& g = LastGame(m);
    EXPECT_EQ(RankOf(g, Players::Blue), 0);
    EXPECT_EQ(RankOf(g, Players::Green), 1);
    EXPECT_EQ(g.coins, Prize);  // a person won a match of two
}

TEST_F(RaceTest, ABotTapsOncePerIntervalOfItsRowPlusUpToAFrame) {
    auto* m = PlayRace({true});
    ASSERT_TRUE(m);
    RacerAI& bot = *Level().FindBot(Players::Blue);
    ASSERT_TRUE(bot.isActive);
    // Replaces the row from the scene with a wide one, 0.1 to 0.3 s, so the limits checked below
    // are known here.
    bot.Init(RangeTime{Difficult::Medium, 0.1f, 0.3f});
    Racer& runner = RacerOf(Players::Blue);
    std::vector<double> taps;
    float last = runner.Speed();
    for (int i = 0; i < 20 * 60 && bot.isActive; ++i) {
        Frames(1);
        // Speed only falls between taps, so a rise marks a tap. The shortest interval spans six
        // frames, so two taps cannot hide in one frame.
        if (runner.Speed() > last) taps.push_back(Level().Timer());
        last = runner.Speed();
    }
    ASSERT_GT(taps.size(), 30u);
    double shortest = 1, longest = 0, sum = 0;
    for (std::size_t i = 1; i < taps.size(); ++i) {
        const double gap = taps[i] - taps[i - 1];
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
        sum += gap;
    }
    EXPECT_GE(shortest, 0.1 - 1e-4);
    EXPECT_LE(longest, 0.3 + 1.0 / 60 + 1e-4);
    // Intervals average 0.2 s, and waiting for the next frame adds half a frame, 1/120 s, on
    // average: about 0.208 s.
    EXPECT_NEAR(sum / double(taps.size() - 1), 0.2 + 1.0 / 120, 0.03);
}

// A scene whose designers left out the Hard row.
void BuildRaceWithoutHard(engine::Scene& scene) {
    // The full scene is built first and the row removed afterwards, so everything but the missing
    // row matches the normal race.
    Games::Race::BuildRace(scene);
    auto* race = engine::World::FindObjectOfType<Race>(true);
    auto& rows = race->ranges;
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const RangeTime& r) { return r.difficult == Difficult::Hard; }),
               rows.end());
}

TEST_F(RaceTest, ADifficultyWithoutARowFallsBackToMediumWithAnError) {
    Games::LevelRegistry::Register("RaceNoHard", {{"RaceNoHard", &BuildRaceWithoutHard}});
    General::Common::SaveManager::Settings().difficult = Difficult::Hard;
    int errors = 0;
    // Listens only while the level loads, which is when the row is chosen, and counts only errors
    // with this text.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        errors += level == engine::LogLevel::Error && line.find("no tap interval for Hard") != std::string_view::npos;
    });
    auto* m = LoadRace({true, true}, "RaceNoHard");
    engine::Log::RemoveSink(sink);
    ASSERT_TRUE(m);
    // Two bots are seated, yet the missing row is reported once, not once per bot.
    EXPECT_EQ(errors, 1);
    const RangeTime& row = Level().FindBot(Players::Blue)->Range();
    EXPECT_EQ(row.difficult, Difficult::Medium);
    EXPECT_FLOAT_EQ(row.min, 0.20f);
    EXPECT_FLOAT_EQ(row.max, 0.35f);
    m->StartGame();
    RunToHandOver(m, 90);
    ASSERT_EQ(Games(m), 1u);
    // The registry outlives the level, so the extra entry is taken out again for the tests that
    // follow.
    Games::LevelRegistry::Unregister("RaceNoHard");
}

} // namespace
} // namespace arena
