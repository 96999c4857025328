// Every one-button game played headless to its own end by bots, and by a scripted person with
// bots, on fixed seeds: a row per game.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "games/onebutton/barrels/Barrels.h"
#include "tests/support/BotRun.h"
#include "tests/support/ResultText.h"

namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;

using Testing::ResultSeconds;

// A game's own watch over a run, called every frame with the seconds since the start.
using Watch = std::function<std::function<void(double)>(std::string& trouble)>;

struct Row {
    std::string id;
    std::vector<int> seats;  // bot counts
    double cap;              // simulated seconds
    Watch watch;
};

// Barrels: every ball is back in its pool within 6 s of its shot.
std::function<void(double)> WatchBarrelBalls(std::string& trouble) {
    auto since = std::make_shared<std::map<const void*, double>>();
    return [since, &trouble](double t) {
        auto* level = dynamic_cast<Games::Barrels::Barrels*>(Games::Level::Existing());
        if (!level) return;
        const auto watch = [&](const auto& pool) {
            pool.ForEach([&](const auto& ball) {
                if (!ball.IsActive()) {
                    since->erase(&ball);
                    return;
                }
                auto [it, fresh] = since->try_emplace(&ball, t);
                if (!fresh && t - it->second > 6 && trouble.empty())
                    trouble = "a ball flew for more than 6 s at " + std::to_string(t);
            });
        };
        watch(level->PlainBalls());
        watch(level->AimBalls());
        watch(level->ChainBalls());
    };
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"Barrels", {2, 3, 4}, 300, WatchBarrelBalls},
        {"Wagons", {2, 3, 4}, 300, nullptr},
    };
    return rows;
}

// Ranks follow the results: the seats still in at the end first, then the later out first;
// equal times share a rank.
void ExpectRanksFollowResults(const BotRun::Result& out) {
    std::vector<std::pair<double, int>> order;  // (time, rank); survivors count as endless
    for (const auto& p : out.game.players) {
        const double t = ResultSeconds(p.result);
        order.emplace_back(t < 0 ? 1e9 : t, p.rank);
    }
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (order[i].first == order[i - 1].first) {
            EXPECT_EQ(order[i].second, order[i - 1].second);
        } else {
            EXPECT_GT(order[i].second, order[i - 1].second) << out.Summary();
        }
    }
}

class OneButtonBotRunTest : public Testing::BotRunTest {};

TEST_F(OneButtonBotRunTest, BotsEndByTheirOwnRuleOnceAlsoAfterAPause) {
    for (const auto& row : Rows())
        for (int bots : row.seats)
            for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard}) {
                BotRun::Request request;
                request.level = row.id;
                request.bots = bots;
                request.difficulty = difficulty;
                request.seed = std::uint32_t(31 * bots + 7 * int(difficulty) + 1);
                request.maxSeconds = row.cap;
                SCOPED_TRACE(row.id + ", " + std::to_string(bots) + " bots, difficulty " + std::to_string(int(difficulty)));
                std::string trouble;
                const auto watch = row.watch ? row.watch(trouble) : nullptr;
                // A pause of two seconds at a moment the seed picks, early enough for four hard
                // bots of Wagons, who may be done in ten seconds.
                const double pauseAt = 1 + 0.5 * (request.seed % 5);
                int pauses = 0;
                // The score areas of the in-game screen, as the level found them.
                engine::Ref<UI::Screens::ScreenGame> shown;
                std::vector<std::pair<engine::Ref<engine::Transform>, int>> areas;
                request.onFrame = [&](double t) {
                    if (watch) watch(t);
                    auto* level = Games::Level::Existing();
                    auto* screen = level ? level->GetScreenGame() : nullptr;
                    if (!screen) return;
                    if (!shown) {
                        shown = screen;
                        for (Players colour : General::Enums::AllPlayers)
                            if (auto* data = screen->DataOf(colour); data && data->scores)
                                if (auto* area = data->scores->transform().parent())
                                    areas.emplace_back(area, area->childCount());
                    }
                    if (pauses == 0 && t >= pauseAt) {
                        screen->Pause(true);
                        ++pauses;
                    } else if (pauses == 1 && t >= pauseAt + 2) {
                        screen->Pause(false);
                        ++pauses;
                    }
                };
                const auto out = BotRun::Play(request);
                ASSERT_TRUE(out.ended) << out.error;
                EXPECT_EQ(pauses, 2);
                EXPECT_EQ(out.endRuns, 1);
                EXPECT_EQ(out.handOvers, 1);
                EXPECT_EQ(out.skipsPressed, 0);
                EXPECT_EQ(out.coins, 0);
                EXPECT_EQ(out.pendingCoins, 0);
                ASSERT_EQ(out.game.players.size(), std::size_t(bots));
                ExpectRanksFollowResults(out);
                EXPECT_EQ(engine::Time::timeScale(), 1.f);
                EXPECT_TRUE(trouble.empty()) << trouble;
                // A game's own widgets (Wagons' ammunition rows) are made before play; a pause
                // and its resume add none and drop none.
                EXPECT_FALSE(areas.empty());
                for (auto& [area, count] : areas) {
                    ASSERT_TRUE(area);
                    EXPECT_EQ(area->childCount(), count);
                }
            }
}

TEST_F(OneButtonBotRunTest, ASeedReplaysTheSameMatch) {
    for (const auto& row : Rows()) {
        BotRun::Request request;
        request.level = row.id;
        request.bots = row.seats.back();
        request.difficulty = Difficult::Hard;
        request.seed = 11;
        request.maxSeconds = row.cap;
        const auto first = BotRun::Play(request);
        const auto second = BotRun::Play(request);
        ASSERT_TRUE(first.ended) << row.id << ": " << first.error;
        EXPECT_EQ(first.Summary(), second.Summary()) << row.id;
        request.seed = 12;
        const auto other = BotRun::Play(request);
        ASSERT_TRUE(other.ended) << row.id << ": " << other.error;
        EXPECT_NE(first.Summary(), other.Summary()) << row.id;
    }
}

// A person who taps now and then plays with three bots; when the person's seat is out with two
// bots still in, the skip is offered and pressed.
TEST_F(OneButtonBotRunTest, AScriptedPersonPlaysWithBots) {
    for (const auto& row : Rows()) {
        BotRun::Request request;
        request.level = row.id;
        request.bots = 3;
        request.difficulty = Difficult::Medium;
        request.people = {Players::Blue};
        request.seed = 5;
        request.maxSeconds = row.cap;
        request.skipAfter = 1;
        double next = 0;
        int taps = 0;
        request.onFrame = [&](double t) {
            auto* level = Games::Level::Existing();
            auto* screen = level ? level->GetScreenGame() : nullptr;
            auto* data = screen ? screen->DataOf(Players::Blue) : nullptr;
            if (!data || !data->joystick || t < next) return;
            next = t + 0.9;
            data->joystick->OnDownEvent.Invoke();
            data->joystick->OnUpEvent.Invoke();
            ++taps;
        };
        const auto out = BotRun::Play(request);
        ASSERT_TRUE(out.ended) << row.id << ": " << out.error;
        EXPECT_GT(taps, 5);
        EXPECT_EQ(out.endRuns, 1);
        EXPECT_EQ(out.handOvers, 1);
        const auto* person = out.game.FindPlayer(Players::Blue);
        ASSERT_TRUE(person);
        EXPECT_FALSE(person->ai);
        const auto* levels = General::Common::DataManager::Existing()->GetLevels();
        EXPECT_EQ(out.coins, person->rank == 0 ? levels->GetPrize(row.id) : 0) << out.Summary();
        ExpectRanksFollowResults(out);
        if (out.skipsPressed) {
            EXPECT_GT(person->rank, 0);
        }
    }
}

} // namespace
