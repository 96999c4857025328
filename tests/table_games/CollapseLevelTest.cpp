// Collapse as played: first chips and dots placed by taps through the cells' colliders, the taps
// the rules refuse, a chain that captures the other seat's last cell and ends play, the chips
// left on the board after a chain, the skip ranking, and whole games of bots headless.
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TableFixture.h"
#include "games/table/collapse/Chip.h"
#include "games/table/collapse/Collapse.h"
#include "games/table/collapse/CollapseScene.h"
#include "tests/support/BotRun.h"

using namespace table_test;
using Games::Collapse::Chip;
using Games::Collapse::Collapse;
using Quorrel::Frolix::Testing::BotRun;
using Quorrel::Frolix::Testing::BotRunTest;

namespace {

class CollapseLevelTest : public TableTest {
protected:
    Collapse* Load() {
        // The builder named here also keeps the scene file, and its registration, in the link.
        LoadScene("Collapse", &Games::Collapse::BuildCollapse);
        Frame();
        auto* level = dynamic_cast<Collapse*>(Games::Level::Existing());
        if (level) level->StartGame();
        return level;
    }
    // A person's tap on the cell's centre.
    static void Tap(Collapse* level, int row, int column) { level->Touch(level->CellPosition(row, column)); }
    // Until the chain has played out and the next seat may tap.
    static bool Settle(Collapse* level) {
        return RunUntil([level] { return level->IsEnded() || !level->GameMatching(); }, 30);
    }
    // Every owned cell shows a chip with its dots; no free cell holds one; no chip is left flying.
    static void ExpectChipsMatchTheBoard(const Collapse* level) {
        const auto* board = level->Board();
        int owned = 0;
        for (int r = 0; r < board->Rows(); ++r)
            for (int c = 0; c < board->Columns(); ++c) {
                const auto& cell = board->At(r, c);
                const Chip* chip = level->ChipAt(r, c);
                if (cell.owner == board->NoOwner()) {
                    EXPECT_EQ(chip, nullptr) << r << "," << c;
                    continue;
                }
                ++owned;
                ASSERT_NE(chip, nullptr) << r << "," << c;
                EXPECT_TRUE(chip->Activated());
                EXPECT_EQ(chip->ShownDots(), cell.score) << r << "," << c;
            }
        EXPECT_EQ(level->ActiveChips(), owned);
    }
};

TEST_F(CollapseLevelTest, TheSceneLaysSevenBySevenCellsAndAChipForEach) {
    Seat(Players::Blue, false);
    auto* level = Load();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->Board(), nullptr);
    EXPECT_EQ(level->Board()->Rows(), 7);
    EXPECT_EQ(level->Board()->Columns(), 7);
    EXPECT_EQ(level->PoolSize(), 49);
    EXPECT_EQ(level->ActiveChips(), 0);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) ASSERT_NE(level->Squad(r, c), nullptr);
    // Row 0 on top, column 0 on the left, centred across the screen.
    EXPECT_LT(level->Squad(0, 0)->transform().position().x, level->Squad(0, 1)->transform().position().x);
    EXPECT_GT(level->Squad(0, 0)->transform().position().y, level->Squad(1, 0)->transform().position().y);
    EXPECT_NEAR(level->Squad(3, 3)->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(level->Squad(3, 3)->transform().position().y, level->constants.fieldYCenter, 1e-4);
}

TEST_F(CollapseLevelTest, RefusedTapsKeepTheTurnAndTheBoard) {
    Seat(Players::Blue, false);
    Seat(Players::Green, false);
    auto* level = Load();
    ASSERT_EQ(level->Current(), 0);

    Tap(level, 3, 3);  // Blue's first chip
    EXPECT_TRUE(level->GameMatching());
    Tap(level, 0, 0);  // refused while the chip appears
    ASSERT_TRUE(Settle(level));
    EXPECT_EQ(level->Board()->At(0, 0).owner, level->Board()->NoOwner());
    ASSERT_EQ(level->Current(), 1);

    const auto before = level->Board()->ToStrings();
    Tap(level, 3, 3);  // Green's first chip cannot go on Blue's cell
    Run(0.5);
    EXPECT_EQ(level->Board()->ToStrings(), before);
    EXPECT_EQ(level->Current(), 1);

    Tap(level, 1, 1);  // Green's first chip
    ASSERT_TRUE(Settle(level));
    ASSERT_EQ(level->Current(), 0);
    Tap(level, 5, 5);  // a started seat cannot take a free cell
    Tap(level, 1, 1);  // nor tap another seat's cell
    Run(0.5);
    EXPECT_EQ(level->Board()->At(5, 5).owner, level->Board()->NoOwner());
    EXPECT_EQ(level->Board()->At(1, 1).score, 3);
    EXPECT_EQ(level->Current(), 0);
    ExpectChipsMatchTheBoard(level);
}

TEST_F(CollapseLevelTest, ABurstThatTakesTheOtherSeatsLastCellEndsPlayAfterTheChain) {
    Seat(Players::Blue, false);
    Seat(Players::Green, false);
    auto* level = Load();
    Tap(level, 3, 3);
    ASSERT_TRUE(Settle(level));
    Tap(level, 3, 4);
    ASSERT_TRUE(Settle(level));
    ASSERT_EQ(level->Current(), 0);

    // Blue's burst lands on Green's three-dot chip, which bursts in turn: Green is out.
    Tap(level, 3, 3);
    EXPECT_FALSE(level->IsEnded());  // the chain plays first
    ASSERT_TRUE(RunUntil([level] { return level->IsEnded(); }, 10));
    EXPECT_EQ(level->Board()->ToStrings(), (std::vector<std::string>{
                                               ". . . . . . .",
                                               ". . . . . . .",
                                               ". . . a1 a1 . .",
                                               ". . a1 a1 . a1 .",
                                               ". . . a1 a1 . .",
                                               ". . . . . . .",
                                               ". . . . . . .",
                                           }));
    ExpectChipsMatchTheBoard(level);
    const auto& game = level->GetGame();
    ASSERT_EQ(game.players.size(), 2u);
    EXPECT_EQ(game.FindPlayer(Players::Blue)->rank, 0);
    EXPECT_EQ(game.FindPlayer(Players::Green)->rank, 1);
    // The result is the most cells a seat ever held.
    EXPECT_NE(game.FindPlayer(Players::Blue)->result.find('7'), std::string::npos);
    EXPECT_NE(game.FindPlayer(Players::Green)->result.find('1'), std::string::npos);
    EXPECT_EQ(level->SeatAs<Collapse::CollapsePlayer>(1).maxScore, 1);
    EXPECT_EQ(level->SeatAs<Collapse::CollapsePlayer>(1).score, 0);
}

TEST_F(CollapseLevelTest, ASeatAlonePlaysOneChipAndTheMatchEnds) {
    Seat(Players::Blue, false);
    auto* level = Load();
    Tap(level, 2, 5);
    EXPECT_FALSE(level->IsEnded());  // the chip appears first
    ASSERT_TRUE(RunUntil([level] { return level->IsEnded(); }, 5));
    EXPECT_EQ(level->SeatAs<Collapse::CollapsePlayer>(0).rank, 0);
    EXPECT_EQ(level->GetGame().coins, 0);
    ExpectChipsMatchTheBoard(level);
}

TEST_F(CollapseLevelTest, ASkipRanksTheSeatsInPlayByTheirCellsAtTheNextTurn) {
    Seat(Players::Blue, true);
    Seat(Players::Green, true);
    Seat(Players::Red, true);
    Seat(Players::Pink, true);
    General::Common::SaveManager::Settings().difficult = Difficult::Easy;  // slow to knock a seat out
    auto* level = Load();
    ASSERT_TRUE(RunUntil([level] { return level->BotTaps() >= 10; }, 60));
    ASSERT_FALSE(level->IsEnded());
    ASSERT_TRUE(level->CanSkip());
    level->SkipGame();
    std::vector<int> cells(4, 0), best(4, 0);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (level->IsEnded()) return true;
            for (int i = 0; i < 4; ++i) {
                cells[std::size_t(i)] = level->Board()->Seat(i).score;
                best[std::size_t(i)] = level->Board()->Seat(i).maxScore;
            }
            return false;
        },
        10));
    const auto& game = level->GetGame();
    // Seats with equal cells keep their order, so the last of the most cells ranks first.
    int winner = 0;
    for (int i = 1; i < 4; ++i)
        if (cells[std::size_t(i)] >= cells[std::size_t(winner)]) winner = i;
    std::set<int> ranks;
    for (int i = 0; i < 4; ++i) {
        const auto& seat = level->SeatAs<Collapse::CollapsePlayer>(i);
        ranks.insert(game.FindPlayer(seat.player)->rank);
        EXPECT_EQ(seat.maxScore, best[std::size_t(i)]);  // the result keeps the best count
        if (i != winner) {
            EXPECT_EQ(seat.score, 0);
        }
    }
    EXPECT_EQ(game.FindPlayer(level->SeatAt(winner).player)->rank, 0);
    EXPECT_EQ(ranks, (std::set<int>{0, 1, 2, 3}));
}

// --- Whole games of bots, headless ---

int NumberIn(const std::string& text) {
    std::string digits;
    for (char ch : text)
        if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
    return digits.empty() ? -1 : std::stoi(digits);
}

using Case = std::tuple<int, Difficult, std::uint32_t>;

class CollapseBotRun : public BotRunTest, public ::testing::WithParamInterface<Case> {};

TEST_P(CollapseBotRun, EndsByItsRuleWithOneWinnerAndNoCoins) {
    const auto [bots, difficulty, seed] = GetParam();
    BotRun::Request r;
    r.level = "Collapse";
    r.bots = bots;
    r.difficulty = difficulty;
    r.seed = seed;
    r.maxSeconds = 10 * 60;
    const auto out = BotRun::Play(r);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    EXPECT_EQ(out.skipsPressed, 0);
    EXPECT_EQ(out.coins, 0);
    EXPECT_EQ(out.pendingCoins, 0);
    ASSERT_EQ(int(out.game.players.size()), bots);
    // Seats go out one by one, so every rank is taken once; the last seat in play ranks first.
    std::set<int> ranks;
    for (const auto& p : out.game.players) {
        ranks.insert(p.rank);
        EXPECT_TRUE(p.ai);
        EXPECT_GE(NumberIn(p.result), 1) << p.result;
    }
    std::set<int> expected;
    for (int i = 0; i < bots; ++i) expected.insert(i);
    EXPECT_EQ(ranks, expected);
    EXPECT_EQ(out.game.players.front().rank, 0);
}

// Seeds whose games stay within a few simulated minutes, to keep the run short under the
// sanitizers; games of four Medium bots often run five minutes and more.
INSTANTIATE_TEST_SUITE_P(Seats, CollapseBotRun,
                         ::testing::Values(Case{2, Difficult::Easy, 1}, Case{2, Difficult::Medium, 3},
                                           Case{2, Difficult::Hard, 1}, Case{3, Difficult::Easy, 7},
                                           Case{3, Difficult::Medium, 1}, Case{3, Difficult::Hard, 7},
                                           Case{4, Difficult::Easy, 5}, Case{4, Difficult::Medium, 2},
                                           Case{4, Difficult::Hard, 5}));

TEST_F(BotRunTest, CollapseReplaysTheSameGameForTheSameSeed) {
    BotRun::Request r;
    r.level = "Collapse";
    r.bots = 2;
    r.difficulty = Difficult::Hard;
    r.seed = 6;
    r.maxSeconds = 10 * 60;
    const auto first = BotRun::Play(r);
    const auto second = BotRun::Play(r);
    ASSERT_TRUE(first.ended) << first.error;
    EXPECT_EQ(first.Summary(), second.Summary());
}

TEST_F(BotRunTest, CollapseSkipEndsAGameOfBotsOnce) {
    BotRun::Request r;
    r.level = "Collapse";
    r.bots = 4;
    r.difficulty = Difficult::Medium;
    r.seed = 9;
    r.skipAfter = 20;
    const auto out = BotRun::Play(r);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_EQ(out.skipsPressed, 1);
    EXPECT_GE(out.skipOffers, 1);
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.handOvers, 1);
    EXPECT_EQ(out.coins, 0);
    std::set<int> ranks;
    for (const auto& p : out.game.players) ranks.insert(p.rank);
    EXPECT_EQ(ranks, (std::set<int>{0, 1, 2, 3}));
}

} // namespace
