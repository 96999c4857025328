// Pantoon played headless to its results by bots, on fixed seeds. Hard bots make no mistake
// before round 15 and last some twenty minutes: each row is a test of its own.
#include <algorithm>
#include <string>

#include "core/utils/LocalizedString.h"
#include "games/survival/pantoon/Pantoons.h"
#include "tests/survival/SurvivalOutcome.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using Testing::BotRun;

using survival::BotRow;

// Bots err from round 3 on Easy, 10 on Medium and 15 on Hard: the caps leave room past the
// longest runs.
double CapOf(Difficult d) { return d == Difficult::Hard ? 2400 : d == Difficult::Medium ? 1200 : 600; }

BotRun::Request PantoonRun(int bots, Difficult difficulty, std::uint32_t seed) {
    auto request = SurvivalRow("Pantoon", bots, difficulty, seed);
    request.maxSeconds = CapOf(difficulty);
    return request;
}

std::string Winner() { return General::Common::LocalizedString{"Pantoon", "winner"}.GetLocalizedString(); }

class PantoonBotRows : public Testing::BotRunTest, public ::testing::WithParamInterface<BotRow> {};

// Nobody presses the skip: every bot falls by itself, within the cap, later on harder bots.
TEST_P(PantoonBotRows, EveryBotFallsAndTheyRankByTheirScores) {
    const auto [bots, difficulty] = GetParam();
    const auto out = BotRun::Play(PantoonRun(bots, difficulty, 10 * std::uint32_t(bots) + std::uint32_t(difficulty)));
    ExpectSurvivalOutcome(out, Winner());
    ASSERT_EQ(out.game.players.size(), std::size_t(bots));
    int best = 0, least = 1 << 30;
    for (const auto& p : out.game.players) {
        EXPECT_NE(p.result, Winner());
        best = std::max(best, std::stoi(p.result));
        least = std::min(least, std::stoi(p.result));
    }
    // Every colour of the rounds without mistakes is survived: 3 + 4 (Easy), rounds 1 to 9 (Medium)
    // or 1 to 14 (Hard) of 3, 4, ... colours.
    const int sure = difficulty == Difficult::Hard ? 133 : difficulty == Difficult::Medium ? 63 : 7;
    EXPECT_GE(best, sure);
    if (least < best) {
        EXPECT_GT(out.skipOffers, 0);  // at the first fall among several; seats falling together end it at once
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PantoonBotRows,
                         ::testing::Values(BotRow{1, Difficult::Easy}, BotRow{2, Difficult::Easy},
                                           BotRow{3, Difficult::Easy}, BotRow{4, Difficult::Easy},
                                           BotRow{1, Difficult::Medium}, BotRow{2, Difficult::Medium},
                                           BotRow{3, Difficult::Medium}, BotRow{4, Difficult::Medium},
                                           BotRow{1, Difficult::Hard}, BotRow{2, Difficult::Hard},
                                           BotRow{3, Difficult::Hard}, BotRow{4, Difficult::Hard}), survival::BotRowName);

class PantoonHeadlessTest : public Testing::BotRunTest {};

TEST_F(PantoonHeadlessTest, ASeedReplaysTheSameRounds) {
    for (int bots : {1, 4}) {
        const auto request = PantoonRun(bots, Difficult::Easy, 7);
        const auto first = BotRun::Play(request);
        const auto second = BotRun::Play(request);
        ASSERT_TRUE(first.ended) << first.error;
        EXPECT_EQ(first.Summary(), second.Summary());
    }
}

// A person's drag walks the character that way, from the start: a short drag right takes him
// onto the next tile of his platform.
TEST_F(PantoonHeadlessTest, APersonDragsToWalk) {
    auto request = PantoonRun(1, Difficult::Easy, 5);
    request.people = {General::Enums::Players::Blue};
    float before = 0, after = 0;
    bool fell = true;
    ScriptedDrag drag{General::Enums::Players::Blue, 0.5, 0.75};
    request.onFrame = [&](double t) {
        drag(t);
        auto* level = dynamic_cast<Games::Pantoon::Pantoons*>(Games::Level::Existing());
        if (!level || !level->FindPawn(General::Enums::Players::Blue)) return;
        const float x = level->FindPawn(General::Enums::Players::Blue)->Body()->position().x;
        if (t < 0.5) before = x;
        if (t < 1.5) {
            after = x;
            fell = level->FindSeat(General::Enums::Players::Blue)->dead;
        }
    };
    const auto out = BotRun::Play(request);
    ExpectSurvivalOutcome(out, Winner());
    EXPECT_GT(after - before, 0.5f);
    EXPECT_FALSE(fell);
}

// The skip among bots: the seats still in get their score and 1 to 24 more, so all rank above
// the seats that fell before.
TEST_F(PantoonHeadlessTest, TheSkipAddsOneToTwentyFourPoints) {
    auto request = PantoonRun(4, Difficult::Easy, 3);
    request.skipAfter = 1;
    const auto out = BotRun::Play(request);
    ExpectSurvivalOutcome(out, Winner());
    EXPECT_EQ(out.skipsPressed, 1);
    int least = 1 << 30;
    for (const auto& p : out.game.players) least = std::min(least, std::stoi(p.result));
    int above = 0;
    for (const auto& p : out.game.players) {
        const int score = std::stoi(p.result);
        if (score == least) continue;
        ++above;
        EXPECT_GE(score, least + 1);
        EXPECT_LE(score, least + 24);
    }
    EXPECT_GT(above, 0);
}

} // namespace
} // namespace survival
