// Race played headless to its results by bots (and one scripted person), on fixed seeds.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/base/Assets.h"
#include "engine/ui/RectTransformUtility.h"
#include "games/onebutton/race/Race.h"
#include "games/onebutton/race/RaceScene.h"
#include "tests/support/BotRun.h"
#include "tests/support/ResultText.h"

namespace arena {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;

using Testing::ResultSeconds;

class RaceHeadlessTest : public Testing::BotRunTest {
protected:
    // Blue played by a person, the other three seats by bots.
    static BotRun::Request PersonAgainstThreeBots(Difficult difficulty, std::uint32_t seed) {
        BotRun::Request request;
        request.level = "Race";
        request.bots = 3;
        request.difficulty = difficulty;
        request.people = {Players::Blue};
        request.seed = seed;
        return request;
    }
};

TEST_F(RaceHeadlessTest, BotsRaceToTheLineAndRankByTheirTimes) {
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
        for (int bots = 1; bots <= 4; ++bots) {
            BotRun::Request request;
            request.level = "Race";
            request.bots = bots;
            request.difficulty = difficulty;
            request.seed = std::uint32_t(10 * bots + int(difficulty));
            request.maxSeconds = 90;
            SCOPED_TRACE("bots " + std::to_string(bots) + ", difficulty " + std::to_string(int(difficulty)));
            const auto out = BotRun::Play(request);
            ASSERT_TRUE(out.ended) << out.error;
            EXPECT_EQ(out.endRuns, 1);
            EXPECT_EQ(out.handOvers, 1);
            EXPECT_EQ(out.skipOffers, 0);
            EXPECT_EQ(out.coins, 0);
            EXPECT_EQ(out.pendingCoins, 0);
            ASSERT_EQ(out.game.players.size(), std::size_t(bots));

            // Every seat crossed the line; ranks follow the times, shortest first, ties shared.
            double last = 0, slowest = 0;
            int lastRank = -1;
            for (const auto& p : out.game.players) {
                const double t = ResultSeconds(p.result);
                ASSERT_GE(t, 0) << p.result;
                slowest = std::max(slowest, t);
                EXPECT_TRUE(p.ai);
                if (bots == 1) {
                    EXPECT_EQ(p.rank, -1);
                    continue;
                }
                EXPECT_GE(t, last);
                EXPECT_EQ(p.rank, t - last < 0.005 && lastRank >= 0 ? lastRank : lastRank + 1) << p.result;
                last = t;
                lastRank = p.rank;
            }
            // The designers' length: 15 to 40 s a race.
            EXPECT_GE(slowest, 15);
            EXPECT_LE(slowest, 42);
        }
}

TEST_F(RaceHeadlessTest, ASeedReplaysTheSameRace) {
    for (Difficult difficulty : {Difficult::Easy, Difficult::Hard}) {
        BotRun::Request request;
        request.level = "Race";
        request.bots = 4;
        request.difficulty = difficulty;
        request.seed = 7;
        const auto first = BotRun::Play(request);
        const auto second = BotRun::Play(request);
        ASSERT_TRUE(first.ended) << first.error;
        EXPECT_EQ(first.Summary(), second.Summary());
    }
}

// A person who taps seven times a second beats three easy bots and wins the prize.
TEST_F(RaceHeadlessTest, AFastTappingPersonWinsThePrize) {
    BotRun::Request request = PersonAgainstThreeBots(Difficult::Easy, 5);
    double next = 0;
    request.onFrame = [&next](double t) {
        auto* race = dynamic_cast<Games::Race::Race*>(Games::Level::Existing());
        if (!race || t < next) return;
        next = t + 1.0 / 7;
        if (auto* racer = race->FindPawn(Players::Blue))
            if (auto* joystick = racer->GetJoystick()) joystick->OnDownEvent.Invoke();
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.RankOf(Players::Blue), 0);
    EXPECT_FALSE(out.game.FindPlayer(Players::Blue)->ai);
    const auto* levels = General::Common::DataManager::Existing()->GetLevels();
    EXPECT_EQ(out.coins, levels->GetPrize("Race"));
    EXPECT_GT(out.coins, 0);
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
}

// The track as a person sees it, from the start to the results: the view begins where the lanes
// begin, every runner stays on its lane and in the view (a person tapping twelve times a second
// runs on far past the line), and no seat's button lies over the track's view.
TEST_F(RaceHeadlessTest, TheTrackStaysInViewAndClearOfTheButtons) {
    BotRun::Request request = PersonAgainstThreeBots(Difficult::Hard, 3);
    if (!engine::SpriteAtlas::Shared().Has("game/race_lane"))
        engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
    int frames = 0, outOfView = 0, offLane = 0, covered = 0, rings = 0;
    float firstViewLeft = 1e9f, laneLeft = 0, laneRight = 0;
    double nextTap = 0;
    request.onFrame = [&](double t) {
        auto* race = dynamic_cast<Games::Race::Race*>(Games::Level::Existing());
        auto* cam = engine::Camera::main();
        if (!race || !cam) return;
        if (frames++ == 0) {
            firstViewLeft = cam->ViewRect().x;
            engine::Rect lane;
            engine::World::Find("Lane Blue")->GetComponent<engine::SpriteRenderer>()->GetWorldBounds(lane);
            laneLeft = lane.x;
            laneRight = lane.xMax();
        }
        if (auto* racer = race->FindPawn(Players::Blue); racer && t >= nextTap) {
            nextTap = t + 1.0 / 12;
            if (auto* joystick = racer->GetJoystick()) joystick->OnDownEvent.Invoke();
        }
        for (const auto& pawn : race->pawns) {
            const engine::Vec2 at = pawn->transform().position().xy();
            const engine::Vec2 v = cam->WorldToViewportPoint(at);
            outOfView += v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1;
            offLane += at.x + 0.45f > laneRight;
        }
        // The shown buttons' rings against the track's part of the screen.
        const engine::Rect view = cam->pixelRect();
        if (auto* screen = race->GetScreenGame())
            for (auto& data : screen->Data()) {
                auto* joystick = data.joystick.Get();
                using State = UI::Screens::Screen::Transition::State;
                const State shown = data.joystickTransition.state();
                if (!joystick || !joystick->containerRT || (shown != State::Shown && shown != State::Showing)) continue;
                const auto ring = engine::ui::RectTransformUtility::ScreenRect(*joystick->containerRT, nullptr);
                ++rings;
                covered += ring.x < view.xMax() && view.x < ring.xMax() && ring.y < view.yMax() && view.y < ring.yMax();
            }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.RankOf(Players::Blue), 0);
    EXPECT_GT(frames, 600);
    EXPECT_NEAR(firstViewLeft, laneLeft, 0.05f);
    EXPECT_EQ(outOfView, 0);
    EXPECT_EQ(offLane, 0);
    EXPECT_GT(rings, 0);  // the person's button was there to check
    EXPECT_EQ(covered, 0);
}

} // namespace
} // namespace arena
