// Squares as played: the starting walls, walls drawn by taps through their tap areas, the turn
// delay, a wall that wins two boxes and keeps the turn, the last wall ending play, and whole
// games of bots headless.
#include <cctype>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TableFixture.h"
#include "games/table/squares/Squares.h"
#include "games/table/squares/SquaresScene.h"
#include "tests/support/BotRun.h"

using namespace table_test;
using Games::Squares::Squares;
using Games::Squares::Wall;
using Quorrel::Frolix::Testing::BotRun;
using Quorrel::Frolix::Testing::BotRunTest;

namespace {

class SquaresLevelTest : public TableTest {
protected:
    // The scene's level, started; `shape` changes its designer values before it builds its board.
    template <class F> Squares* Load(F&& shape) {
        // The builder named here also keeps the scene file, and its registration, in the link.
        LoadScene("Squares", &Games::Squares::BuildSquares);
        auto* level = dynamic_cast<Squares*>(Games::Level::Existing());
        if (!level) return nullptr;
        shape(*level);
        Frame();
        level->StartGame();
        return level;
    }
    Squares* Load() {
        return Load([](Squares&) {});
    }
    // A person's tap on the wall's place, once the turn delay allows it.
    static bool Draw(Squares* level, Wall w) {
        if (!RunUntil([level] { return !level->GameMatching(); }, 5)) return false;
        const int before = level->NumPlacedWalls();
        level->Touch(level->WallSprite(w)->transform().position().xy());
        return level->NumPlacedWalls() == before + 1 && level->Board()->IsDrawn(w);
    }
};

TEST_F(SquaresLevelTest, TheSceneDrawsOnlyWallsThatLeaveEveryBoxUnderThreeSides) {
    Seat(Players::Blue, false);
    auto* level = Load();
    ASSERT_NE(level, nullptr);
    const auto* board = level->Board();
    ASSERT_EQ(board->Rows(), 5);
    ASSERT_EQ(board->Columns(), 7);
    EXPECT_EQ(level->NumPlaceableWalls(), 5 + 7 + 2 * 5 * 7);
    EXPECT_GT(level->NumPlacedWalls(), 0);
    EXPECT_LE(level->NumPlacedWalls(), 21);  // 0.6 of 35 boxes
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) {
            EXPECT_LE(board->At(r, c).around, 2);
            EXPECT_EQ(board->At(r, c).owner, board->NoOwner());
            ASSERT_NE(level->Box(r, c), nullptr);
        }
    int shown = 0;
    for (int r = 0; r <= 5; ++r)
        for (int c = 0; c <= 7; ++c)
            for (const bool vertical : {true, false}) {
                const Wall w{r, c, vertical};
                auto* sprite = level->WallSprite(w);
                ASSERT_EQ(sprite != nullptr, board->Exists(w)) << r << "," << c << "," << vertical;
                ASSERT_EQ(level->WallTapArea(w) != nullptr, board->Exists(w));
                if (!sprite) continue;
                EXPECT_EQ(sprite->gameObject().activeSelf(), board->IsDrawn(w));
                shown += board->IsDrawn(w);
            }
    EXPECT_EQ(shown, level->NumPlacedWalls());
}

TEST_F(SquaresLevelTest, ATapDrawsTheWallUnderItOnceTheTurnDelayHasRun) {
    Seat(Players::Blue, false);
    Seat(Players::Green, false);
    auto* level = Load([](Squares& s) { s.wallDensityAtRoundStart = 0; });
    ASSERT_EQ(level->NumPlacedWalls(), 0);
    const Wall top{0, 0, false}, left{2, 3, true};

    // Taps count only after the delay that starts each turn.
    level->Touch(level->WallSprite(top)->transform().position().xy());
    EXPECT_EQ(level->NumPlacedWalls(), 0);
    ASSERT_TRUE(Draw(level, top));
    EXPECT_TRUE(level->WallSprite(top)->gameObject().activeSelf());

    // Off the wall's centre, still inside its tap area.
    ASSERT_TRUE(RunUntil([level] { return !level->GameMatching(); }, 5));
    EXPECT_EQ(level->Current(), 1);
    const auto centre = level->WallSprite(left)->transform().position().xy();
    level->Touch({centre.x + 0.2f, centre.y + 0.3f});
    EXPECT_TRUE(level->Board()->IsDrawn(left));

    // A drawn wall takes no second tap and the turn stays.
    ASSERT_TRUE(RunUntil([level] { return !level->GameMatching(); }, 5));
    EXPECT_EQ(level->Current(), 0);
    level->Touch(level->WallSprite(top)->transform().position().xy());
    Run(1);
    EXPECT_EQ(level->NumPlacedWalls(), 2);
    EXPECT_EQ(level->Current(), 0);
}

TEST_F(SquaresLevelTest, AWallBetweenTwoThreeSidedBoxesWinsBothAndKeepsTheTurn) {
    Seat(Players::Blue, false);
    Seat(Players::Green, false);
    auto* level = Load([](Squares& s) {
        s.wallDensityAtRoundStart = 0;
        s.constants.rows = 1;
        s.constants.columns = 3;
    });
    ASSERT_EQ(level->NumPlaceableWalls(), 10);
    // Boxes A, B, C in a row. A gets three sides, B its top, bottom and the wall to C.
    const std::vector<Wall> setup{{0, 0, false}, {1, 0, false}, {0, 0, true},
                                  {0, 1, false}, {1, 1, false}, {0, 2, true}};
    for (const Wall& w : setup) ASSERT_TRUE(Draw(level, w));
    ASSERT_EQ(level->Current(), 1);  // six walls, six turns: Blue is next after Green's
    ASSERT_TRUE(RunUntil([level] { return !level->GameMatching(); }, 5));
    ASSERT_EQ(level->Current(), 0);

    ASSERT_TRUE(Draw(level, {0, 1, true}));  // between A and B
    EXPECT_EQ(level->SeatAt(0).score, 2);
    EXPECT_EQ(level->Board()->At(0, 0).owner, 0);
    EXPECT_EQ(level->Board()->At(0, 1).owner, 0);
    ASSERT_TRUE(Draw(level, {0, 2, false}));  // Blue again: C's top closes nothing
    ASSERT_TRUE(RunUntil([level] { return !level->GameMatching(); }, 5));
    EXPECT_EQ(level->Current(), 1);
    ASSERT_TRUE(Draw(level, {1, 2, false}));
    ASSERT_TRUE(RunUntil([level] { return !level->GameMatching(); }, 5));
    ASSERT_EQ(level->Current(), 0);

    // The last wall wins C and ends play one second later.
    ASSERT_TRUE(Draw(level, {0, 3, true}));
    EXPECT_TRUE(level->IsEnded());
    const auto& game = level->GetGame();
    EXPECT_EQ(game.FindPlayer(Players::Blue)->rank, 0);
    EXPECT_EQ(game.FindPlayer(Players::Green)->rank, 1);
    EXPECT_NE(game.FindPlayer(Players::Blue)->result.find('3'), std::string::npos);
    EXPECT_NE(game.FindPlayer(Players::Green)->result.find('0'), std::string::npos);
}

// --- Whole games of bots, headless ---

int NumberIn(const std::string& text) {
    std::string digits;
    for (char ch : text)
        if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
    return digits.empty() ? -1 : std::stoi(digits);
}

using Case = std::tuple<int, Difficult, std::uint32_t>;

class SquaresBotRun : public BotRunTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SquaresBotRun, EndsWithTheLastWallRankedByBoxesAndNoCoins) {
    const auto [bots, difficulty, seed] = GetParam();
    BotRun::Request r;
    r.level = "Squares";
    r.bots = bots;
    r.difficulty = difficulty;
    r.seed = seed;
    r.maxSeconds = 5 * 60;
    const auto out = BotRun::Play(r);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    EXPECT_EQ(out.skipOffers, 0);
    EXPECT_EQ(out.coins, 0);
    EXPECT_EQ(out.pendingCoins, 0);
    ASSERT_EQ(int(out.game.players.size()), bots);
    // Every box is won by the end; more boxes rank higher and equal counts share a rank.
    int boxes = 0;
    for (const auto& p : out.game.players) {
        EXPECT_TRUE(p.ai);
        boxes += NumberIn(p.result);
    }
    EXPECT_EQ(boxes, 35);
    for (const auto& a : out.game.players)
        for (const auto& b : out.game.players) {
            const int na = NumberIn(a.result), nb = NumberIn(b.result);
            if (na > nb) {
                EXPECT_LT(a.rank, b.rank) << a.result << " vs " << b.result;
            } else if (na == nb) {
                EXPECT_EQ(a.rank, b.rank);
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Seats, SquaresBotRun,
                         ::testing::Values(Case{2, Difficult::Easy, 1}, Case{2, Difficult::Medium, 2},
                                           Case{2, Difficult::Hard, 3}, Case{3, Difficult::Easy, 4},
                                           Case{3, Difficult::Medium, 5}, Case{3, Difficult::Hard, 6},
                                           Case{4, Difficult::Easy, 7}, Case{4, Difficult::Medium, 8},
                                           Case{4, Difficult::Hard, 9}));

TEST_F(BotRunTest, SquaresReplaysTheSameGameForTheSameSeed) {
    BotRun::Request r;
    r.level = "Squares";
    r.bots = 4;
    r.difficulty = Difficult::Hard;
    r.seed = 11;
    r.maxSeconds = 5 * 60;
    const auto first = BotRun::Play(r);
    const auto second = BotRun::Play(r);
    ASSERT_TRUE(first.ended) << first.error;
    EXPECT_EQ(first.Summary(), second.Summary());
}

} // namespace
