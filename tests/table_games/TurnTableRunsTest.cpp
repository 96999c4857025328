// Whole games of bots, headless on the simulated clock: every turn-table game of this table,
// with two to four bots at each difficulty, ends by its own rule within a few minutes, ranks the
// seats by their results, pays nothing when only bots play, and replays exactly on its seed.
#include <cctype>
#include <string>
#include <vector>

#include "games/table/memory/Memory.h"
#include "games/table/tictactoe/TicTacToe.h"
#include "games/table/TurnTable.h"
#include "tests/support/BotRun.h"
#include "ui/Screen.h"

namespace {

using namespace Quorrel::Frolix;
using Testing::BotRun;
using Testing::BotRunTest;
using General::Enums::Difficult;

struct TableGame {
    const char* level;
    engine::SceneBuilder scene;  // named so that the game's registration is linked in
    int totalScore;              // the seats' results add up to this, or -1 when they need not
};
const TableGame kGames[] = {
    {"Memory", &Games::Memory::BuildMemory, 10},  // ten pairs on twenty cards
    {"TicTacToe", &Games::TicTacToe::BuildTicTacToe, -1},
};

// The number a result text ends with ("Pairs: 3").
int ScoreOf(const std::string& result) {
    std::size_t end = result.size();
    while (end > 0 && !std::isdigit(static_cast<unsigned char>(result[end - 1]))) --end;
    std::size_t begin = end;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(result[begin - 1]))) --begin;
    return begin == end ? -1 : std::stoi(result.substr(begin, end - begin));
}

class TurnTableRunsTest : public BotRunTest {};

TEST_F(TurnTableRunsTest, BotsPlayEveryGameToItsEndAtEveryDifficulty) {
    for (const TableGame& g : kGames)
        for (int bots = 2; bots <= 4; ++bots)
            for (Difficult d : {Difficult::Easy, Difficult::Medium, Difficult::Hard}) {
                const auto seed = std::uint32_t(bots * 10 + int(d));
                SCOPED_TRACE(std::string(g.level) + " bots=" + std::to_string(bots) + " difficulty=" +
                             std::to_string(int(d)) + " seed=" + std::to_string(seed));
                BotRun::Request r;
                r.level = g.level;
                r.bots = bots;
                r.difficulty = d;
                r.seed = seed;
                r.maxSeconds = 360;
                const auto out = BotRun::Play(r);
                ASSERT_TRUE(out.ended) << out.error;
                EXPECT_EQ(out.endRuns, 1);
                EXPECT_EQ(out.handOvers, 1);
                EXPECT_EQ(out.skipOffers, 0);
                EXPECT_LT(out.simSeconds, 240) << "a game lasts a few minutes";
                EXPECT_EQ(out.coins, 0) << "only bots played";
                EXPECT_EQ(out.pendingCoins, 0);
                ASSERT_EQ(int(out.game.players.size()), bots);
                int total = 0;
                for (const auto& p : out.game.players) {
                    EXPECT_TRUE(p.ai);
                    const int score = ScoreOf(p.result);
                    ASSERT_GE(score, 0) << p.result;
                    total += score;
                    for (const auto& q : out.game.players) {
                        const int other = ScoreOf(q.result);
                        if (score > other) {
                            EXPECT_LT(p.rank, q.rank) << p.result << " vs " << q.result;
                        } else if (score == other) {
                            EXPECT_EQ(p.rank, q.rank) << p.result << " vs " << q.result;
                        }
                    }
                }
                if (g.totalScore >= 0) {
                    EXPECT_EQ(total, g.totalScore);
                }
            }
}

TEST_F(TurnTableRunsTest, TheSameSeedPlaysTheSameGame) {
    for (const TableGame& g : kGames) {
        SCOPED_TRACE(g.level);
        BotRun::Request r;
        r.level = g.level;
        r.bots = 4;
        r.difficulty = Difficult::Hard;
        r.seed = 3;
        const auto first = BotRun::Play(r);
        const auto second = BotRun::Play(r);
        ASSERT_TRUE(first.ended) << first.error;
        EXPECT_EQ(first.Summary(), second.Summary());
        r.seed = 4;
        const auto other = BotRun::Play(r);
        EXPECT_NE(first.Summary(), other.Summary()) << "another seed, another deal";
    }
}

// The screen pixel (y down) of a world point on the scenes' camera: 100 pixels a unit,
// centred on the 1920 x 1080 screen.
engine::Vec2 ScreenOf(engine::Vec2 world) { return {960 + world.x * 100, 540 - world.y * 100}; }

TEST_F(TurnTableRunsTest, APersonTappingThroughThePanelPlaysAlongAndWinsTheCoinsOnlyFirst) {
    struct Board {
        const char* level;
        int rows, columns;
        float dx, dy, centreY;
        int prize;
    };
    // As the scenes lay the boards out, and the catalogue's prizes.
    const Board boards[] = {{"Memory", 4, 5, 1.55f, 2.05f, -0.35f, 20}, {"TicTacToe", 7, 7, 1.15f, 1.15f, -0.35f, 20}};
    for (const Board& b : boards) {
        SCOPED_TRACE(b.level);
        BotRun::Request r;
        r.level = b.level;
        r.people = {General::Enums::Players::Blue};
        r.bots = 2;
        r.difficulty = Difficult::Easy;
        r.seed = 5;
        // The person taps the pieces in turn, a tap every 0.45 s, whether on turn or not.
        const int cells = b.rows * b.columns;
        for (int k = 0; k < 700; ++k) {
            const int cell = k % cells, row = cell / b.columns, column = cell % b.columns;
            const engine::Vec2 world{-b.dx * float(b.columns - 1) * 0.5f + b.dx * float(column),
                                     b.centreY + b.dy * float(b.rows - 1) * 0.5f - b.dy * float(row)};
            BotRun::Touch t;
            t.at = 0.5 + 0.45 * k;
            t.from = t.to = ScreenOf(world);
            r.touches.push_back(t);
        }
        int personMoves = 0;
        r.onFrame = [&](double) {
            if (auto* level = dynamic_cast<Games::TurnTable*>(Games::Level::Existing()))
                personMoves = level->AcceptedTouches();
        };
        const auto out = BotRun::Play(r);
        ASSERT_TRUE(out.ended) << out.error;
        EXPECT_EQ(out.endRuns, 1);
        EXPECT_GT(personMoves, 3) << "the panel's taps reach the board";
        const int rank = out.RankOf(General::Enums::Players::Blue);
        EXPECT_EQ(out.coins, rank == 0 ? b.prize : 0) << "rank " << rank;
    }
}

TEST_F(TurnTableRunsTest, OnlyTheSeatOnTurnShowsItsFlag) {
    using State = UI::Screens::Screen::Transition::State;
    for (const TableGame& g : kGames) {
        SCOPED_TRACE(g.level);
        BotRun::Request r;
        r.level = g.level;
        r.bots = 3;
        r.difficulty = Difficult::Medium;
        r.seed = 9;
        int checked = 0, wrong = 0, shownAfterEnd = 0;
        // A flag on its way out still reads shown: look once the fades (0.3 s) are over.
        int lastCurrent = -2;
        double since = 0, endedAt = -1;
        r.onFrame = [&](double t) {
            auto* level = dynamic_cast<Games::TurnTable*>(Games::Level::Existing());
            if (!level || level->Current() < 0) return;
            if (level->Current() != lastCurrent) {
                lastCurrent = level->Current();
                since = t;
            }
            if (level->IsEnded() && endedAt < 0) endedAt = t;
            for (int i = 0; i < level->SeatCount(); ++i) {
                const State s = level->SeatAt(i).data.flagTransition.state();
                const bool shown = s == State::Shown || s == State::Showing;
                if (endedAt >= 0) {
                    if (t - endedAt > 0.5) shownAfterEnd += shown;
                } else if (t - since > 0.5) {
                    ++checked;
                    wrong += shown != (i == level->Current());
                }
            }
        };
        const auto out = BotRun::Play(r);
        ASSERT_TRUE(out.ended) << out.error;
        EXPECT_GT(checked, 0);
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(shownAfterEnd, 0);
    }
}

} // namespace
