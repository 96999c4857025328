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

// Nobody presses the skip: the harvester catches every bot by itself, within the cap.
TEST_F(EscapeHeadlessTest, BotsAreCaughtOneByOneAndRankByTheirTimes) {
    const std::string winner = General::Common::LocalizedString{"Escape", "winner"}.GetLocalizedString();
    ForEveryRow("Escape", 20, [&](const BotRun::Result& out, int bots) {
        ExpectSurvivalOutcome(out, winner);
        ASSERT_EQ(out.game.players.size(), std::size_t(bots));
        for (const auto& p : out.game.players) EXPECT_NE(p.result, winner);  // every one caught
        EXPECT_GE(out.simSeconds, 5);  // nobody is caught at the start
        if (bots > 1) {
            EXPECT_GT(out.skipOffers, 0);  // the last bot among several
        }
    });
}

TEST_F(EscapeHeadlessTest, ASeedReplaysTheSameChase) { ExpectReplayBySeed("Escape", 7); }

// Among bots only the skip is offered at the first out; pressed, it puts the others out at
// random later times, all above the first.
TEST_F(EscapeHeadlessTest, TheSkipAmongBotsPutsTheRestOutAtLaterTimes) {
    auto request = SurvivalRow("Escape", 4, Difficult::Hard, 3);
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
