// Escape played headless to its results by bots, on fixed seeds.
#include <algorithm>
#include <string>

#include "core/utils/LocalizedString.h"
#include "tests/survival/SurvivalOutcome.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using Testing::BotRun;

class EscapeHeadlessTest : public Testing::BotRunTest {};

BotRun::Request Row(int bots, Difficult difficulty, std::uint32_t seed) {
    return SurvivalRow("Escape", bots, difficulty, seed);
}

// Nobody presses the skip: the harvester catches every bot by itself, within the cap.
TEST_F(EscapeHeadlessTest, BotsAreCaughtOneByOneAndRankByTheirTimes) {
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
        for (int bots = 1; bots <= 4; ++bots) {
            SCOPED_TRACE("bots " + std::to_string(bots) + ", difficulty " + std::to_string(int(difficulty)));
            const auto out = BotRun::Play(Row(bots, difficulty, std::uint32_t(20 * bots + int(difficulty))));
            const std::string winner = General::Common::LocalizedString{"Escape", "winner"}.GetLocalizedString();
            ExpectSurvivalOutcome(out, winner);
            ASSERT_EQ(out.game.players.size(), std::size_t(bots));
            for (const auto& p : out.game.players) EXPECT_NE(p.result, winner);  // every one caught
            EXPECT_GE(out.simSeconds, 5);  // nobody is caught at the start
            if (bots > 1) {
                EXPECT_GT(out.skipOffers, 0);  // the last bot among several
            }
        }
}

TEST_F(EscapeHeadlessTest, ASeedReplaysTheSameChase) {
    for (int bots : {1, 4}) {
        const auto request = Row(bots, Difficult::Hard, 7);
        const auto first = BotRun::Play(request);
        const auto second = BotRun::Play(request);
        ASSERT_TRUE(first.ended) << first.error;
        EXPECT_EQ(first.Summary(), second.Summary());
    }
}

// Among bots only the skip is offered at the first out; pressed, it puts the others out at
// random later times, all above the first.
TEST_F(EscapeHeadlessTest, TheSkipAmongBotsPutsTheRestOutAtLaterTimes) {
    auto request = Row(4, Difficult::Hard, 3);
    request.skipAfter = 2;
    const auto out = BotRun::Play(request);
    const std::string winner = General::Common::LocalizedString{"Escape", "winner"}.GetLocalizedString();
    ExpectSurvivalOutcome(out, winner);
    EXPECT_EQ(out.skipsPressed, 1);
    int lastRank = 0;
    for (const auto& p : out.game.players) {
        EXPECT_NE(p.result, winner);
        lastRank = std::max(lastRank, p.rank);
    }
    EXPECT_EQ(lastRank, 3);  // the first out, below the three skipped
}

} // namespace
} // namespace survival
