// Zuma played headless to its results by bots and by a scripted person, on fixed seeds.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/level/Level.h"
#include "core/utils/LocalizedString.h"
#include "games/survival/zuma/Zuma.h"
#include "tests/survival/SurvivalOutcome.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;

struct ZumaRow {
    Difficult difficulty;
    int bots;
};

class ZumaBotRunTest : public Testing::BotRunTest, public ::testing::WithParamInterface<ZumaRow> {};

// Nobody presses the skip: every chain reaches its end by itself, within the cap.
TEST_P(ZumaBotRunTest, EveryChainRunsOutAndTheSeatsRankByTheirTimes) {
    const ZumaRow row = GetParam();
    const auto out = BotRun::Play(SurvivalRow("Zuma", row.bots, row.difficulty, 30u * std::uint32_t(row.bots) + std::uint32_t(row.difficulty)));
    const std::string winner = General::Common::LocalizedString{"Zuma", "winner"}.GetLocalizedString();
    ExpectSurvivalOutcome(out, winner);
    ASSERT_EQ(out.game.players.size(), std::size_t(row.bots));
    // No seat is out before its chain could have filled its path: a chain ball that jumped
    // across the field, or the ring a turn out, would have tripped an end early.
    for (const auto& p : out.game.players) {
        double seconds = 0;
        ASSERT_TRUE(ResultValue(p.result, seconds)) << p.result;
        EXPECT_GE(seconds, 15) << int(p.player);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ZumaBotRunTest,
                         ::testing::Values(ZumaRow{Difficult::Easy, 1}, ZumaRow{Difficult::Easy, 4},
                                           ZumaRow{Difficult::Medium, 2}, ZumaRow{Difficult::Medium, 3},
                                           ZumaRow{Difficult::Hard, 1}, ZumaRow{Difficult::Hard, 2},
                                           ZumaRow{Difficult::Hard, 4}),
                         [](const auto& info) {
                             return std::string(General::Enums::DifficultLabel(info.param.difficulty)) +
                                    std::to_string(info.param.bots);
                         });

class ZumaHeadlessTest : public Testing::BotRunTest {};

TEST_F(ZumaHeadlessTest, ASeedReplaysTheSameMatch) { ExpectReplayBySeed("Zuma", 9); }

// The chains' steps run on the main thread or on the workers alike.
TEST_F(ZumaHeadlessTest, ASeedReplaysInlineAndOnTheWorkers) {
    ExpectJobsReplayInlineAndOnWorkers(SurvivalRow("Zuma", 4, Difficult::Hard, 9));
}

// A person drags to aim and releases to shoot, again and again: the frog turns and fires, and
// the match ends by its rule.
TEST_F(ZumaHeadlessTest, AScriptedPersonDragsAndShoots) {
    auto request = SurvivalRow("Zuma", 1, Difficult::Medium, 4);
    request.people = {Players::Blue};
    int loaded = 0, drags = 0;
    float turned = 0;
    double next = 0;
    // Through the seat's joystick: down, a drag that swings from side to side, release.
    request.onFrame = [&](double t) {
        auto* zuma = dynamic_cast<Games::Zuma::Zuma*>(Games::Level::Existing());
        auto* screen = zuma ? zuma->GetScreenGame() : nullptr;
        auto* data = screen ? screen->DataOf(Players::Blue) : nullptr;
        if (!data || !data->joystick) return;
        if (auto* frog = zuma->FindPawn(Players::Blue)) {
            loaded = std::max(loaded, frog->BallsLoaded());
            turned = std::max(turned, (frog->Body()->up() - engine::Vec2{0, 1}).Length());
        }
        if (t < next) return;
        next = t + 0.1;
        const int step = drags++ % 8;
        if (step == 0) data->joystick->OnDownEvent.Invoke();
        else if (step < 7) data->joystick->OnDragEvent.Invoke({std::cos(float(drags) * 0.3f), std::sin(float(drags) * 0.3f)});
        else data->joystick->OnUpEvent.Invoke();
    };
    const auto out = BotRun::Play(request);
    const std::string winner = General::Common::LocalizedString{"Zuma", "winner"}.GetLocalizedString();
    ExpectSurvivalOutcome(out, winner);
    EXPECT_GT(loaded, 10);  // shots fired, each reloading
    EXPECT_GT(turned, 0.5f);
}

} // namespace
} // namespace survival
