// Cosmos played headless to its results by bots and a scripted person, on fixed seeds.
#include <algorithm>
#include <string>

#include "core/utils/LocalizedString.h"
#include "games/survival/cosmos/Cosmo.h"
#include "tests/survival/SurvivalOutcome.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;

class CosmosHeadlessTest : public Testing::BotRunTest {};

std::string Winner() { return General::Common::LocalizedString{"Cosmos", "winner"}.GetLocalizedString(); }

// Nobody presses the skip: the trails grow until every bot has flown into one.
TEST_F(CosmosHeadlessTest, BotsGoOutOneByOneAsTheTrailsFillTheField) {
    const std::string winner = Winner();
    ForEveryRow("Cosmos", 30, [&](const BotRun::Result& out, int bots) {
        ExpectSurvivalOutcome(out, winner);
        ASSERT_EQ(out.game.players.size(), std::size_t(bots));
        for (const auto& p : out.game.players) EXPECT_NE(p.result, winner);
        EXPECT_GE(out.simSeconds, 3);  // the trails are harmless for the first seconds
    });
}

TEST_F(CosmosHeadlessTest, ASeedReplaysTheSameFlight) { ExpectReplayBySeed("Cosmos", 9); }

// A person drags right for two seconds with three bots: the UFO turns to the right and flies on.
TEST_F(CosmosHeadlessTest, AScriptedPersonSteersByDragging) {
    auto request = SurvivalRow("Cosmos", 3, Difficult::Medium, 4);
    request.people = {Players::Blue};
    request.skipAfter = 1;
    float bestRight = -1;
    double start = -1;
    request.onFrame = [&](double now) {
        auto* level = Games::Cosmos::Cosmo::Running();
        auto* screen = level ? level->GetScreenGame() : nullptr;
        auto* data = screen ? screen->DataOf(Players::Blue) : nullptr;
        if (!data || !data->joystick || !level->GameStarted()) return;
        if (start < 0) start = now;
        const double t = now - start;
        if (t < 2) data->joystick->OnDragEvent.Invoke(engine::Vec2{1, 0});
        else if (t < 2.1) data->joystick->OnUpEvent.Invoke();
        if (auto* ufo = level->FindPawn(Players::Blue); ufo && !ufo->IsDead() && t < 2.5)
            bestRight = std::max(bestRight, ufo->Body()->up().x);
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    EXPECT_GT(bestRight, 0.95f);  // from heading down-right to heading right
    const auto* person = out.game.FindPlayer(Players::Blue);
    ASSERT_TRUE(person);
    EXPECT_FALSE(person->ai);
}

} // namespace
} // namespace survival
