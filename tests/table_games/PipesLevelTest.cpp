// Pipes played headless to its end: bots at every difficulty, a person tapping pieces through the
// touch panel, the skip, the finish that comes twice, and a character that fails to load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "games/table/pipes/Pipes.h"
#include "tests/support/BotRun.h"

namespace {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using General::Enums::Players;
using Games::Pipes::Map;
using Games::Pipes::Pipe;
using Games::Pipes::PipeKind;
using Games::Pipes::Pipes;
using Testing::BotRun;
using Testing::BotRunTest;

Pipes* Running() { return dynamic_cast<Pipes*>(Games::Level::Existing()); }

// Seconds of a "mm:ss.ff" result, or -1.
double SecondsOf(const std::string& text) {
    int m = 0, s = 0, f = 0;
    if (std::sscanf(text.c_str(), "%d:%d.%d", &m, &s, &f) != 3) return -1;
    return m * 60 + s + f / 100.0;
}

BotRun::Request Bots(int bots, Difficult difficulty, std::uint32_t seed) {
    BotRun::Request r;
    r.level = "Pipes";
    r.bots = bots;
    r.difficulty = difficulty;
    r.seed = seed;
    // The registrar sits in the scene file; naming the builder links it in.
    r.afterBoot = [] { Games::LevelRegistry::Register("Pipes", {{"Pipes", &Games::Pipes::BuildPipes}}); };
    return r;
}

// Checks that hold for every finished run: one end, one hand-over, ranks by time.
void ExpectRankedByTime(const BotRun::Result& out, int seats) {
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    ASSERT_EQ(int(out.game.players.size()), seats);
    std::vector<std::pair<int, double>> rankTime;
    for (const auto& p : out.game.players) {
        const double t = SecondsOf(p.result);
        EXPECT_GE(t, 0) << "result '" << p.result << "'";
        EXPECT_LE(t, out.simSeconds + 31) << "a time past the end of the match";
        rankTime.push_back({p.rank, t});
    }
    std::sort(rankTime.begin(), rankTime.end());
    for (std::size_t i = 1; i < rankTime.size(); ++i) {
        EXPECT_LE(rankTime[i - 1].second, rankTime[i].second) << out.Summary();
        if (rankTime[i].first == rankTime[i - 1].first) {
            EXPECT_NEAR(rankTime[i].second, rankTime[i - 1].second, 0.011);
        }
    }
    EXPECT_EQ(rankTime.front().first, 0) << out.Summary();
}

struct RunCase {
    int bots;
    Difficult difficulty;
    std::uint32_t seed;
    bool skip;  // easy bots stray so often that the slow ones are skipped
};

class PipesBotRun : public BotRunTest, public ::testing::WithParamInterface<RunCase> {};

// Only bots: the race ends when the last bath fills, or at the skip offered once the first has.
TEST_P(PipesBotRun, EndsByItsRulesRankedByTimeAndPaysNothing) {
    const RunCase c = GetParam();
    auto request = Bots(c.bots, c.difficulty, c.seed);
    request.maxSeconds = 900;
    if (c.skip) request.skipAfter = 5;
    double lastFinish = -1, clock = 0;
    int finished = 0;
    request.onFrame = [&](double) {
        auto* level = Running();
        if (!level) return;
        if (!level->IsEnded()) clock = level->Timer();
        finished = 0;
        for (const auto& seat : level->Seats())
            if (seat->finished) {
                ++finished;
                lastFinish = std::max(lastFinish, double(seat->time));
            }
    };
    const auto out = BotRun::Play(request);
    ExpectRankedByTime(out, c.bots);
    EXPECT_EQ(out.coins, 0);
    EXPECT_EQ(out.pendingCoins, 0);
    if (c.bots > 1) {
        EXPECT_GE(out.skipOffers, 1) << "the first full bath offers the skip";
    }
    std::vector<double> times;
    for (const auto& r : out.results) times.push_back(SecondsOf(r));
    std::sort(times.begin(), times.end());
    if (!c.skip) {
        EXPECT_EQ(out.skipsPressed, 0);
        EXPECT_EQ(finished, c.bots);
        EXPECT_NEAR(times.back(), lastFinish, 0.011);
        EXPECT_NEAR(out.simSeconds, lastFinish + 1, 0.25) << "the hand-over follows the last finish by a second";
    } else {
        ASSERT_EQ(out.skipsPressed, 1);
        ASSERT_GE(finished, 1);
        // Those who finished keep their times; the skipped ones get 5 to 30 s over the clock.
        for (std::size_t i = 0; i < times.size(); ++i) {
            if (int(i) < finished) {
                EXPECT_LE(times[i], clock + 0.011);
            } else {
                EXPECT_GE(times[i], clock + 5 - 0.011);
                EXPECT_LE(times[i], clock + 30 + 0.011);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, PipesBotRun,
    ::testing::Values(RunCase{2, Difficult::Easy, 25, true}, RunCase{4, Difficult::Easy, 6, true},
                      RunCase{2, Difficult::Medium, 9, false}, RunCase{3, Difficult::Medium, 12, false},
                      RunCase{4, Difficult::Medium, 2, false}, RunCase{2, Difficult::Hard, 11, false},
                      RunCase{3, Difficult::Hard, 10, false}, RunCase{4, Difficult::Hard, 3, false}));

TEST_F(BotRunTest, PipesTheSameSeedPlaysTheSameRace) {
    const auto a = BotRun::Play(Bots(4, Difficult::Hard, 15));
    const auto b = BotRun::Play(Bots(4, Difficult::Hard, 15));
    ASSERT_TRUE(a.ended) << a.error;
    EXPECT_EQ(a.Summary(), b.Summary());  // frames, ranks and every time
}

// The four boards of a race are built from one network: the same pieces, mirrored.
TEST_F(BotRunTest, PipesBoardsAreMirrorsWithOnlyThePeoplesPiecesTakingTouches) {
    auto request = Bots(2, Difficult::Hard, 8);
    request.people = {Players::Red};
    request.maxSeconds = 2;
    bool checked = false;
    request.onFrame = [&](double) {
        auto* level = Running();
        if (checked || !level || !level->IsReady()) return;
        checked = true;
        std::map<int, std::pair<int, int>> kinds;  // colour -> straight, curved
        for (Players colour : General::Enums::AllPlayers) {
            const auto& map = level->GetMap(colour);
            ASSERT_TRUE(map);
            const auto s = map->Size();
            for (int x = 0; x < s.x; ++x)
                for (int y = 0; y < s.y; ++y) {
                    Pipe* p = map->PipeAt({x, y});
                    ASSERT_TRUE(p);
                    (p->Kind() == PipeKind::Curved ? kinds[int(colour)].second : kinds[int(colour)].first) += 1;
                    // Green mirrors Blue left to right.
                    if (colour == Players::Green) {
                        EXPECT_EQ(p->Kind(), level->GetMap(Players::Blue)->PipeAt({s.x - 1 - x, y})->Kind());
                    }
                    EXPECT_EQ(p->IsEnabledForTouch(), colour == Players::Red) << int(colour);
                }
        }
        for (int c = 1; c < 4; ++c) EXPECT_EQ(kinds[c], kinds[0]);
        EXPECT_EQ(kinds[0].first + kinds[0].second, 64);
    };
    BotRun::Play(request);
    EXPECT_TRUE(checked);
}

// A person's taps through the panel: the first path piece that does not pass the water on yet
// is tapped until it does; a tap on a bot's board changes nothing.
struct Solver {
    Players colour;
    double next = 0;
    int taps = 0;

    static bool Passes(const Map& map, engine::Vec2i cell, engine::Vec2i next) {
        const Pipe* p = map.PipeAt({cell.x - 1, cell.y - 1});
        if (!p || !p->HasWater()) return false;
        const auto& f = p->Flow();
        if (next.x > cell.x) return f.Right();
        if (next.x < cell.x) return f.Left();
        if (next.y > cell.y) return f.Down();
        return f.Up();
    }

    static void Tap(const Pipe& p) {
        auto* camera = engine::Camera::main();
        const auto w = p.transform().position();
        if (camera) engine::Input::Tap(camera->WorldToScreenPoint({w.x, w.y}), 2);
    }

    void operator()(double t) {
        auto* level = Running();
        if (!level || !level->GameStarted() || t < next) return;
        next = t + 0.25;
        const auto& map = level->GetMap(colour);
        const auto* seat = level->SeatOf(colour);
        if (!map || !seat || seat->finished) return;
        // The path runs from the exit to the source; the water comes from the source's end.
        const auto& path = map->pathList;
        for (std::size_t i = path.size(); i-- > 0;) {
            const engine::Vec2i towards = i == 0 ? engine::Vec2i{map->Reversed() ? 0 : map->Size().x + 1, map->End() + 1}
                                                 : path[i - 1];
            if (Passes(*map, path[i], towards)) continue;
            Pipe* p = map->PipeAt({path[i].x - 1, path[i].y - 1});
            if (p && !p->IsTurning()) {
                // The second tap lands while the piece turns: ignored, and not counted.
                Tap(*p);
                Tap(*p);
                ++taps;
            }
            return;
        }
    }
};

TEST_F(BotRunTest, PipesAPersonWhoFinishesFirstWinsAndMaySkipTheBots) {
    auto request = Bots(2, Difficult::Easy, 9);
    request.people = {Players::Blue};
    request.skipAfter = 1;
    Solver solver{Players::Blue};
    int clicks = -1;
    float botAngleBefore = 0, botAngleAfter = 0;
    request.onFrame = [&](double t) {
        solver(t);
        auto* level = Running();
        if (!level) return;
        if (const auto* seat = level->SeatOf(Players::Blue)) clicks = seat->clicks;
        // A tap on a bot's piece: its collider is off, so it does not turn.
        if (auto& bot = level->GetMap(Players::Green); bot && t > 0.5 && t < 0.52) {
            Pipe* p = bot->PipeAt({3, 3});
            botAngleBefore = p->Angle();
            Solver::Tap(*p);
        }
        if (auto& bot = level->GetMap(Players::Green); bot && t > 2 && t < 2.02) botAngleAfter = bot->PipeAt({3, 3})->Angle();
    };
    const auto out = BotRun::Play(request);
    ExpectRankedByTime(out, 3);
    EXPECT_EQ(out.RankOf(Players::Blue), 0) << out.Summary();
    EXPECT_GT(solver.taps, 0);
    EXPECT_EQ(clicks, solver.taps) << "only taps on settled pieces turn them";
    EXPECT_EQ(out.skipsPressed, 1);
    EXPECT_EQ(out.coins, 25);
    EXPECT_EQ(botAngleAfter, botAngleBefore);
    // Skipped bots get 5 to 30 s more than the clock at the skip.
    const double blue = SecondsOf(out.game.FindPlayer(Players::Blue)->result);
    for (Players bot : {Players::Green, Players::Red}) {
        const double t = SecondsOf(out.game.FindPlayer(bot)->result);
        EXPECT_GE(t, blue + 5 - 0.011);
        EXPECT_LE(t, out.simSeconds + 30);
    }
}

// A piece that was still turning when the water arrived settles afterwards and traces again: the
// seat's time stays the first arrival's and the match ends once.
TEST_F(BotRunTest, PipesASecondArrivalOfTheWaterKeepsTheFirstTime) {
    auto request = Bots(3, Difficult::Hard, 10);
    std::optional<Players> first;
    float firstTime = -1, laterTime = -1;
    int retraces = 0;
    request.onFrame = [&](double) {
        auto* level = Running();
        if (!level || level->IsEnded()) return;
        if (!first) {
            for (const auto& seat : level->Seats())
                if (seat->finished) {
                    first = seat->player;
                    firstTime = seat->time;
                }
            return;
        }
        // The clock has run on since; the first seat's board traces again.
        if (level->Timer() > firstTime + 0.5f && retraces < 3) {
            level->GetMap(*first)->PipeTurned();
            ++retraces;
            laterTime = level->SeatOf(*first)->time;
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    ASSERT_TRUE(first);
    ASSERT_GT(retraces, 0) << "the others finished at once; pick another seed";
    EXPECT_EQ(laterTime, firstTime);
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_NEAR(SecondsOf(out.game.FindPlayer(*first)->result), firstTime, 0.011);
    EXPECT_EQ(out.RankOf(*first), 0);
}

// A character whose avatar cannot be made leaves its bath empty; the boards are built anyway.
TEST_F(BotRunTest, PipesPlaysOnWhenACharacterFailsToLoad) {
    auto request = Bots(2, Difficult::Hard, 11);
    const auto boot = request.afterBoot;
    request.afterBoot = [boot] {
        boot();
        if (const auto* data = General::Common::DataManager::Existing())
            for (const auto& c : data->GetCharacters()->characters)
                if (!c.avatarReference.empty())
                    engine::Templates::Register(c.avatarReference, [](engine::Transform*) -> engine::GameObject* { return nullptr; });
    };
    bool boards = false;
    request.onFrame = [&](double) {
        if (auto* level = Running(); level && level->IsReady())
            boards = level->GetMap(Players::Blue) && level->GetMap(Players::Blue)->PipeAt({0, 0});
    };
    const auto out = BotRun::Play(request);
    ExpectRankedByTime(out, 2);
    EXPECT_TRUE(boards);
}

// One seat: the race ends when its bath fills, and a lone seat gets no rank.
TEST_F(BotRunTest, PipesAloneEndsAtTheFinishWithTimesAsMinutesSecondsAndHundredths) {
    auto request = Bots(1, Difficult::Hard, 12);
    std::string text, small;
    request.onFrame = [&](double) {
        if (auto* level = Running()) {
            text = level->TimeResult(75.5f);
            small = level->TimeResult(7.4999995f);
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    ASSERT_EQ(out.game.players.size(), 1u);
    EXPECT_EQ(out.game.players[0].rank, -1);
    EXPECT_NEAR(SecondsOf(out.results[0]) + 1, out.simSeconds, 0.25);
    EXPECT_EQ(out.skipOffers, 0);
    EXPECT_EQ(text, "01:15.50");
    EXPECT_EQ(small, "00:07.50");
}

} // namespace
