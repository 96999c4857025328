// Race played headless to its results by bots (and one scripted person), on fixed seeds.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

class RaceHeadlessTest : public Testing::BotRunTest {};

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
    BotRun::Request request;
    request.level = "Race";
    request.bots = 3;
    request.difficulty = Difficult::Easy;
    request.people = {Players::Blue};
    request.seed = 5;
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

} // namespace
} // namespace arena
