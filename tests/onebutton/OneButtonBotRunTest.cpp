// Every one-button game played headless to its own end by bots, and by a scripted person with
// bots, on fixed seeds: a row per game.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "games/onebutton/barrels/Barrels.h"
#include "games/onebutton/boomerangs/Boomerangs.h"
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

// A game's check that the ranks follow the results.
using RankCheck = std::function<void(const BotRun::Result&)>;

struct Row {
    std::string id;
    std::vector<int> seats;  // bot counts
    double cap;              // simulated seconds
    Watch watch;
    RankCheck ranks = nullptr;  // none: by the times of the results
    std::string widget = {};    // the name of the game's own widget in each seat's score area
    bool survival = true;       // the seats still in rank first (else points rank, out or not)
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

// Boomerangs: the timer ends the match 59.5 s of game time after the first play.
std::function<void(double)> WatchBoomerangsTimer(std::string& trouble) {
    auto started = std::make_shared<double>(-1);
    auto ended = std::make_shared<bool>(false);
    return [started, ended, &trouble](double) {
        auto* level = dynamic_cast<Games::Boomerangs::Boomerangs*>(Games::Level::Existing());
        if (!level || *ended) return;
        const double now = Games::Level::GameClock();
        if (*started < 0 && level->WormsFirstSpawned()) *started = now;
        if (!level->GameFinished()) return;
        *ended = true;
        const double played = now - *started;
        if ((*started < 0 || std::abs(played - 59.5) > 0.05) && trouble.empty())
            trouble = "the match ended " + std::to_string(played) + " s after the first play";
    };
}

// Ranks follow the points: more first, equal points share a rank; a timed game offers no skip.
void ExpectTimedRanksFollowPoints(const BotRun::Result& out) {
    EXPECT_EQ(out.skipOffers, 0);
    for (const auto& a : out.game.players)
        for (const auto& b : out.game.players) {
            const int pa = std::stoi(a.result), pb = std::stoi(b.result);
            if (pa > pb) {
                EXPECT_LT(a.rank, b.rank) << out.Summary();
            }
            if (pa == pb) {
                EXPECT_EQ(a.rank, b.rank) << out.Summary();
            }
        }
}

// Ranks follow the points at the head of each result (more first); equal points share a rank.
void ExpectRanksFollowPoints(const BotRun::Result& out) {
    std::vector<std::pair<int, int>> order;  // (points, rank)
    for (const auto& p : out.game.players) order.emplace_back(std::atoi(p.result.c_str()), p.rank);
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    const bool allTied = order.front().first == order.back().first;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (allTied) {
            EXPECT_EQ(order[i].second, -1) << out.Summary();
        } else if (i > 0 && order[i].first == order[i - 1].first) {
            EXPECT_EQ(order[i].second, order[i - 1].second) << out.Summary();
        } else if (i > 0) {
            EXPECT_GT(order[i].second, order[i - 1].second) << out.Summary();
        }
    }
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"Barrels", {2, 3, 4}, 300, WatchBarrelBalls},
        {"Wagons", {2, 3, 4}, 300, nullptr},
        {"Music", {1, 2, 3, 4}, 180, nullptr, ExpectRanksFollowPoints},
        {"WaterKing", {2, 3, 4}, 300, nullptr, ExpectRanksFollowPoints},
        {"Boomerangs", {1, 2, 3, 4}, 90, WatchBoomerangsTimer, ExpectTimedRanksFollowPoints},
        {"Snipers", {2, 3, 4}, 300, nullptr, nullptr, "Power Bar"},
        {"Darts", {1, 2, 3, 4}, 300, nullptr, nullptr, {}, false},
    };
    return rows;
}

// The order of a result text, higher first: a time ("mm:ss.ff"), a count of points, or endless
// for a seat still in at the end.
double OrderKey(const std::string& text) {
    const double t = ResultSeconds(text);
    if (t >= 0) return t;
    char* end = nullptr;
    const long points = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() && *end == '\0') return double(points);
    return 1e9;
}

// Ranks follow the results: the seats still in at the end first, then the later out first (or
// the more points first); equal results share a rank.
void ExpectRanksFollowResults(const BotRun::Result& out) {
    std::vector<std::pair<double, int>> order;  // (order key, rank)
    for (const auto& p : out.game.players) order.emplace_back(OrderKey(p.result), p.rank);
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
                // The score areas of the in-game screen, as the level found them, less the
                // game's own widgets; and the most widgets one area held at once.
                engine::Ref<UI::Screens::ScreenGame> shown;
                std::vector<std::pair<engine::Ref<engine::Transform>, int>> areas;
                const auto widgets = [&row](engine::Transform& area) {
                    int n = 0;
                    for (int i = 0; i < area.childCount(); ++i)
                        n += !row.widget.empty() && area.GetChild(i)->gameObject().Name() == row.widget;
                    return n;
                };
                int mostWidgets = 0;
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
                                    areas.emplace_back(area, area->childCount() - widgets(*area));
                    }
                    for (auto& [area, count] : areas)
                        if (area) mostWidgets = std::max(mostWidgets, widgets(*area));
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
                if (row.ranks) row.ranks(out);
                else ExpectRanksFollowResults(out);
                EXPECT_EQ(engine::Time::timeScale(), 1.f);
                EXPECT_TRUE(trouble.empty()) << trouble;
                // One widget per seated colour for a game that names it, and only while the level
                // lives; widgets made before play (Wagons' ammunition rows) count with the areas,
                // and a pause and its resume add none and drop none.
                EXPECT_FALSE(areas.empty());
                EXPECT_EQ(mostWidgets, row.widget.empty() ? 0 : 1);
                const int perSeat = row.widget.empty() || !Games::Level::Existing() ? 0 : 1;
                int left = 0;
                for (auto& [area, count] : areas) {
                    ASSERT_TRUE(area);
                    EXPECT_EQ(area->childCount() - widgets(*area), count);
                    left += widgets(*area);
                }
                EXPECT_EQ(left, perSeat * bots);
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
        if (row.ranks) row.ranks(out);
        else ExpectRanksFollowResults(out);
        if (out.skipsPressed && row.survival) {
            EXPECT_GT(person->rank, 0);
        }
    }
}

} // namespace
