// Falling played headless to its results by bots, on fixed seeds.
#include <string>

#include "core/utils/LocalizedString.h"
#include "tests/survival/SurvivalOutcome.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using Testing::BotRun;

class FallingHeadlessTest : public Testing::BotRunTest {};

BotRun::Request Row(int bots, Difficult difficulty, std::uint32_t seed) {
    return SurvivalRow("Falling", bots, difficulty, seed);
}

// Nobody presses the skip: the floor takes every bot by itself, within the cap.
TEST_F(FallingHeadlessTest, TheFloorTakesEveryBotAndTheyRankByTheirTimes) {
    const std::string winner = General::Common::LocalizedString{"Falling", "winner"}.GetLocalizedString();
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
        for (int bots = 1; bots <= 4; ++bots) {
            SCOPED_TRACE("bots " + std::to_string(bots) + ", difficulty " + std::to_string(int(difficulty)));
            const auto out = BotRun::Play(Row(bots, difficulty, std::uint32_t(30 * bots + int(difficulty))));
            ExpectSurvivalOutcome(out, winner);
            ASSERT_EQ(out.game.players.size(), std::size_t(bots));
            for (const auto& p : out.game.players) EXPECT_NE(p.result, winner);
            EXPECT_GE(out.simSeconds, 3.5);  // nobody is out before the first fall
            if (bots > 1) {
                EXPECT_GT(out.skipOffers, 0);
            }
        }
}

TEST_F(FallingHeadlessTest, ASeedReplaysTheSameFloor) {
    for (int bots : {1, 4}) {
        const auto request = Row(bots, Difficult::Hard, 11);
        const auto first = BotRun::Play(request);
        const auto second = BotRun::Play(request);
        ASSERT_TRUE(first.ended) << first.error;
        EXPECT_EQ(first.Summary(), second.Summary());
    }
}

} // namespace
} // namespace survival
