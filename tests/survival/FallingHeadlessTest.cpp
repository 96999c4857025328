// Falling played headless to its results by bots, on fixed seeds.
#include <string>

#include "core/utils/LocalizedString.h"
#include "tests/survival/SurvivalOutcome.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using Testing::BotRun;

class FallingHeadlessTest : public Testing::BotRunTest {};

// Nobody presses the skip: the floor takes every bot by itself, within the cap.
TEST_F(FallingHeadlessTest, TheFloorTakesEveryBotAndTheyRankByTheirTimes) {
    const std::string winner = General::Common::LocalizedString{"Falling", "winner"}.GetLocalizedString();
    ForEveryRow("Falling", 30, [&](const BotRun::Result& out, int bots) {
        ExpectSurvivalOutcome(out, winner);
        ASSERT_EQ(out.game.players.size(), std::size_t(bots));
        for (const auto& p : out.game.players) EXPECT_NE(p.result, winner);
        EXPECT_GE(out.simSeconds, 3.5);  // nobody is out before the first fall
        if (bots > 1) {
            EXPECT_GT(out.skipOffers, 0);
        }
    });
}

TEST_F(FallingHeadlessTest, ASeedReplaysTheSameFloor) { ExpectReplayBySeed("Falling", 11); }

// The floor's jobs run on the main thread or on the workers alike.
TEST_F(FallingHeadlessTest, ASeedReplaysInlineAndOnTheWorkers) {
    ExpectJobsReplayInlineAndOnWorkers(SurvivalRow("Falling", 4, General::Enums::Difficult::Hard, 11));
}

} // namespace
} // namespace survival
