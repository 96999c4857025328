// Cannons played headless to its results by bots, on fixed seeds.
#include <string>

#include "core/utils/LocalizedString.h"
#include "games/survival/cannons/Cannons.h"
#include "tests/survival/SurvivalOutcome.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using Testing::BotRun;

std::string Winner() { return General::Common::LocalizedString{"Cannons", "winner"}.GetLocalizedString(); }

class CannonsBotRows : public Testing::BotRunTest, public ::testing::WithParamInterface<Difficult> {};

// Nobody presses the skip: the balls put out every bot by themselves, within the cap. The bots
// read no difficulty, so each row plays alike.
TEST_P(CannonsBotRows, TheBallsPutOutEveryBot) {
    const Difficult difficulty = GetParam();
    for (int bots = 1; bots <= 4; ++bots) {
        SCOPED_TRACE("bots " + std::to_string(bots));
        const auto out = BotRun::Play(SurvivalRow("Cannons", bots, difficulty, 20 * std::uint32_t(bots) + std::uint32_t(difficulty)));
        ExpectSurvivalOutcome(out, Winner());
        ASSERT_EQ(out.game.players.size(), std::size_t(bots));
        for (const auto& p : out.game.players) EXPECT_NE(p.result, Winner());
        EXPECT_GE(out.simSeconds, 5);  // the first wave waits its pause
        if (bots > 1) {
            EXPECT_GT(out.skipOffers, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, CannonsBotRows, ::testing::Values(Difficult::Easy, Difficult::Medium, Difficult::Hard),
                         [](const auto& info) { return std::string(General::Enums::DifficultLabel(info.param)); });

class CannonsHeadlessTest : public Testing::BotRunTest {};

TEST_F(CannonsHeadlessTest, ASeedReplaysTheSameWaves) { ExpectReplayBySeed("Cannons", 7); }

// A person's drag walks the character that way, before the first wave comes.
TEST_F(CannonsHeadlessTest, APersonDragsToWalk) {
    auto request = SurvivalRow("Cannons", 1, Difficult::Medium, 5);
    request.people = {General::Enums::Players::Blue};
    float before = 0, after = 0;
    ScriptedDrag drag{General::Enums::Players::Blue, 2.6, 3.6};
    request.onFrame = [&](double t) {
        drag(t);
        auto* level = dynamic_cast<Games::Cannons::Cannons*>(Games::Level::Existing());
        if (!level || !level->FindPawn(General::Enums::Players::Blue)) return;
        const float x = level->FindPawn(General::Enums::Players::Blue)->Body()->position().x;
        if (t < 2.6) before = x;
        if (t < 3.6) after = x;
    };
    const auto out = BotRun::Play(request);
    ExpectSurvivalOutcome(out, Winner());
    EXPECT_GT(after - before, 2);
}

} // namespace
} // namespace survival
