// Bombers played headless by scripted people and by bots on fixed seeds.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/Jobs.h"

#include "games/arena/bombers/Bombers.h"
#include "tests/support/BotRun.h"

namespace arena {
namespace {

using namespace Quorrel::Frolix;
using General::Enums::Players;
using General::Enums::Difficult;
using Testing::BotRun;

// "mm:ss.ff" back to seconds; -1 when the text is not one.
double Seconds(const std::string& text) {
    int minutes = 0, seconds = 0, hundredths = 0;
    if (std::sscanf(text.c_str(), "%d:%d.%d", &minutes, &seconds, &hundredths) != 3) return -1;
    return minutes * 60 + seconds + hundredths / 100.0;
}

// Runs with the bots' jobs inline or every one on the workers, and puts the mode back.
class JobMode {
public:
    explicit JobMode(bool inlineJobs) : _was(engine::Jobs::Mode()) {
        engine::Jobs::SetMode(inlineJobs ? engine::JobMode::Inline : engine::JobMode::Workers);
    }
    ~JobMode() { engine::Jobs::SetMode(_was); }

private:
    engine::JobMode _was;
};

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

TEST_F(BombersHeadlessTest, BotsAloneEndByTheRuleAndASeedReplaysWithJobsInlineOrOnWorkers) {
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
        for (int bots = 2; bots <= 4; ++bots) {
            BotRun::Request request;
            request.level = "Bombers";
            request.bots = bots;
            request.difficulty = difficulty;
            request.seed = std::uint32_t(10 * bots + int(difficulty));
            request.maxSeconds = 600;
            SCOPED_TRACE("bots " + std::to_string(bots) + ", difficulty " + std::to_string(int(difficulty)));
            BotRun::Result out;
            {
                JobMode workers(false);
                out = BotRun::Play(request);
            }
            ASSERT_TRUE(out.ended) << out.error;
            EXPECT_EQ(out.endRuns, 1);
            EXPECT_EQ(out.handOvers, 1);
            EXPECT_EQ(out.skipsPressed, 0);
            EXPECT_EQ(out.coins, 0);
            ASSERT_EQ(out.game.players.size(), std::size_t(bots));
            // At most one winner (the last two may go out in one blast); the others rank by how long they lasted, the last out first.
            int winners = 0;
            for (const auto& p : out.game.players) {
                EXPECT_TRUE(p.ai);
                if (p.rank == 0 && p.result == "Winner!") {
                    ++winners;
                    continue;
                }
                const double t = Seconds(p.result);
                ASSERT_GE(t, 0) << p.result;
                for (const auto& q : out.game.players) {
                    const double u = q.result == "Winner!" ? 1e9 : Seconds(q.result);
                    if (u > t + 0.005) {
                        EXPECT_LT(q.rank, p.rank) << p.result << " vs " << q.result;
                    }
                }
            }
            EXPECT_LE(winners, 1);
            JobMode inlineJobs(true);
            EXPECT_EQ(out.Summary(), BotRun::Play(request).Summary());
        }
}

} // namespace
} // namespace arena
