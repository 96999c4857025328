// Bombers played headless by two scripted people on fixed seeds.
#include <memory>
#include <string>

#include "games/arena/bombers/Bombers.h"
#include "tests/support/BotRun.h"

namespace arena {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Players;
using Testing::BotRun;

class BombersHeadlessTest : public Testing::BotRunTest {
protected:
    // Blue walks up its column, taps a bomb and stays on it; Green walks right and back. Blue's
    // own bomb puts it out, which ends the match by its rule.
    static BotRun::Request TwoPeople(std::uint32_t seed) {
        BotRun::Request request;
        request.level = "Bombers";
        request.bots = 0;
        request.people = {Players::Blue, Players::Green};
        request.seed = seed;
        request.maxSeconds = 60;
        auto running = std::make_shared<int>(0);  // frames since play began
        request.onFrame = [running](double) {
            auto* level = Games::Bomber::Bombers::Running();
            if (!level || level->State() != Games::Arena::MatchState::Running) return;
            const int frame = ++*running;
            auto* blue = level->FindPawn(Players::Blue);
            auto* green = level->FindPawn(Players::Green);
            auto* bj = blue ? blue->GetJoystick() : nullptr;
            auto* gj = green ? green->GetJoystick() : nullptr;
            if (!bj || !gj) return;
            if (frame == 30) {
                bj->OnDownEvent.Invoke();
                bj->OnDragEvent.Invoke({0, 1});
                gj->OnDownEvent.Invoke();
                gj->OnDragEvent.Invoke({1, 0});
            }
            if (frame == 45) {
                bj->OnUpEvent.Invoke();  // a quarter of a second up: about one cell
                gj->OnDragEvent.Invoke({-1, 0});
            }
            if (frame == 60) gj->OnUpEvent.Invoke();
            if (frame == 75) {
                bj->OnDownEvent.Invoke();
                bj->OnUpEvent.Invoke();
                bj->OnClickEvent.Invoke();
            }
        };
        return request;
    }
};

TEST_F(BombersHeadlessTest, TwoScriptedPeoplePlayToTheRuleAndASeedReplays) {
    const auto out = BotRun::Play(TwoPeople(4));
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    EXPECT_EQ(out.skipOffers, 0);
    EXPECT_EQ(out.RankOf(Players::Green), 0);
    EXPECT_EQ(out.RankOf(Players::Blue), 1);
    ASSERT_EQ(out.results.size(), 2u);
    EXPECT_EQ(out.game.FindPlayer(Players::Green)->result, "Winner!");
    // Blue went out when its bomb blew, a little over three seconds into the match.
    EXPECT_EQ(out.game.FindPlayer(Players::Blue)->result.substr(0, 4), "00:0");
    const auto* levels = General::Common::DataManager::Existing()->GetLevels();
    EXPECT_EQ(out.coins, levels->GetPrize("Bombers"));
    EXPECT_EQ(levels->GetPrize("Bombers"), 25);
    EXPECT_LT(out.simSeconds, 8);

    const auto again = BotRun::Play(TwoPeople(4));
    EXPECT_EQ(out.Summary(), again.Summary());
}

} // namespace
} // namespace arena
