// The Ludo rules on small boards written as text: paths under both rule sets, blockades,
// captures, moves at all, the helped six, the front piece, the win and the final keys.
#include <gtest/gtest.h>

#include "puzzles/Map.h"
#include "puzzles/ludo/LudoRules.h"
#include "puzzles/ludo/LudoScene.h"

namespace Quorrel::Frolix {
namespace {

using General::Enums::Difficult;
using General::Enums::Players;
using Puzzles::Ludo::LudoRules;
using Piece = LudoRules::Piece;
using Path = std::vector<int>;

// Two colours on a ring of 12: Blue turns home at 0 (column 12, 13, finish 14) and starts at 2;
// Green turns at 6 (15, 16, finish 17) and starts at 8; tile 5 is safe.
LudoRules Small(bool classic) {
    // FromRing reports through this text; it stays empty when the ring is read without a fault,
    // which is checked before a test relies on the board.
    std::string error;
    // The 2 is the length of each home column. Twelve ring tiles plus two columns of two and two
    // finishes give 18 tiles, numbered 0 to 17.
    auto rules = LudoRules::FromRing("0.a..*1.b...", 2, &error);
    EXPECT_EQ(error, "");
    rules.classic = classic;
    return rules;
}

// Each case asks for the tiles a piece would step on, in order, without moving it. An empty path
// means the roll gives no move.
TEST(LudoRules, PathsUnderBothRuleSets) {
    struct Case {
        bool classic;
        Piece piece;
        int steps;
        Path path;
        const char* what;
    };
    // Position 0 with tile -1 is a piece waiting at home.
    const Piece homeBlue{Players::Blue, 0, -1, false};
    // From tile 10 Blue walks 11, 0, 12, 13, 14, so the finish is five steps away. A six is
    // refused under the classic rules but cut to the same five tiles under the quick ones.
    const std::vector<Case> cases = {
        {true, homeBlue, 6, {2}, "classic: a six brings a piece out onto its start"},
        {true, homeBlue, 5, {}, "classic: nothing else does"},
        {false, homeBlue, 3, {2, 3, 4}, "quick: any roll comes out, the start counting one"},
        {false, homeBlue, 1, {2}, "quick: a one only comes out"},
        {true, {Players::Blue, 8, 10, false}, 4, {11, 0, 12, 13}, "Blue turns home at its tip"},
        {true, {Players::Green, 3, 11, false}, 2, {0, 1}, "Green passes Blue's tip"},
        {true, {Players::Blue, 8, 10, false}, 5, {11, 0, 12, 13, 14}, "classic: the finish exactly"},
        {true, {Players::Blue, 8, 10, false}, 6, {}, "classic: overshooting is no move"},
        {true, {Players::Blue, 10, 12, false}, 4, {}, "classic: three before the finish, a four is no move"},
        {false, {Players::Blue, 8, 10, false}, 6, {11, 0, 12, 13, 14}, "quick: a larger roll stops on the finish"},
        {false, {Players::Blue, 10, 12, false}, 3, {13, 14}, "quick: three from the finish with a three"},
        {true, {Players::Blue, -1, 14, true}, 1, {}, "a finished piece stays"},
        {false, {Players::Blue, 1, 2, false}, 0, {}, "no steps, no path"},
    };
    // The board is built afresh for each case, since the rule set differs between cases and no
    // piece is placed on it.
    for (const auto& c : cases) EXPECT_EQ(Small(c.classic).Path(c.piece, c.steps), c.path) << c.what;
}

// Two pieces of one colour on a tile form a blockade. It stops other colours from passing as well
// as from landing, while pieces of that colour walk through.
TEST(LudoRules, BlockadesOfOtherColoursStopAMoveOwnPiecesNever) {
    auto rules = Small(true);
    // The last argument is the piece's id. The ids must differ, because Remove and Holding find a
    // piece by its id.
    rules.Add(4, Players::Green, 10);
    rules.Add(4, Players::Green, 11);
    // Blue stands on tile 2, so three steps would cross the blocked tile 4, two would land on it
    // and one stops short on 3.
    const Piece blue{Players::Blue, 1, 2, false};
    EXPECT_EQ(rules.Path(blue, 3), Path{}) << "two Green pieces block the tile on the way";
    EXPECT_EQ(rules.Path(blue, 2), Path{}) << "and the tile itself";
    EXPECT_EQ(rules.Path(blue, 1), Path{3});
    EXPECT_TRUE(rules.CanEnter(4, Players::Green));

    rules.Add(2, Players::Green, 12);
    rules.Add(2, Players::Green, 13);
    EXPECT_EQ(rules.Path({Players::Blue, 0, -1, false}, 6), Path{2}) << "coming out ignores a blockade on the start";

    // A fresh board, so the Green pairs on tiles 4 and 2 cannot affect the check of Blue's own
    // pair.
    auto own = Small(true);
    own.Add(4, Players::Blue, 1);
    own.Add(4, Players::Blue, 2);
    // The brackets round the expected path are needed: without them the macro would split it at
    // its commas.
    EXPECT_EQ(own.Path(blue, 3), (Path{3, 4, 5}));
    // Holding gives the tile of a piece by id, or -1 once it has been removed; the other piece
    // keeps its tile.
    own.Remove(4, 1);
    EXPECT_EQ(own.Holding(1), -1);
    EXPECT_EQ(own.Holding(2), 4);
}

// Victim answers which piece id an arriving colour would capture, or -1 for none. It only asks, so
// the pieces stay where they were added between the checks.
TEST(LudoRules, CapturesOnPlainAndStartTilesNeverOnSafeOnesOneVictimAMove) {
    auto rules = Small(true);
    rules.Add(3, Players::Green, 20);
    rules.Add(3, Players::Red, 21);
    // Green 20 was added before Red 21, and that order picks the victim; Red is left alone.
    EXPECT_EQ(rules.Victim(3, Players::Blue), 20) << "the first other colour of a plain tile";
    rules.Add(4, Players::Blue, 1);
    EXPECT_EQ(rules.Victim(4, Players::Blue), -1) << "own pieces are never captured";
    rules.Add(5, Players::Green, 22);
    EXPECT_EQ(rules.Victim(5, Players::Blue), -1) << "a safe tile";
    rules.Add(2, Players::Green, 23);
    EXPECT_EQ(rules.Victim(2, Players::Blue), 23) << "the owner arriving on its start captures";
    // Here the owner, Blue, is added to its start before Green, so an arriving Red takes neither
    // piece. The order of the two Add calls decides the result.
    auto owned = Small(true);
    owned.Add(2, Players::Blue, 2);
    owned.Add(2, Players::Green, 24);
    EXPECT_EQ(owned.Victim(2, Players::Red), -1) << "the owner first on its start: nobody is captured";
    EXPECT_EQ(owned.Victim(2, Players::Green), -1);
}

// CanMovement is true when at least one piece of the seat can use the roll, so a single movable
// piece is enough.
TEST(LudoRules, AMoveExistsForTheRoll) {
    const auto classic = Small(true);
    const std::vector<Piece> home(4, Piece{Players::Blue, 0, -1, false});
    EXPECT_TRUE(classic.CanMovement(home, 6));
    EXPECT_FALSE(classic.CanMovement(home, 5));
    EXPECT_TRUE(Small(false).CanMovement(home, 5));
    const std::vector<Piece> done(4, Piece{Players::Blue, -1, 14, true});
    EXPECT_FALSE(classic.CanMovement(done, 6)) << "only finished pieces";
    EXPECT_FALSE(classic.CanMovement({}, 6)) << "no pieces";
    std::vector<Piece> near = home;
    // This piece stands two steps from the finish (13, then 14). A two therefore moves it, while a
    // four overshoots and the three pieces at home need a six.
    near[0] = {Players::Blue, 10, 12, false};
    EXPECT_TRUE(classic.CanMovement(near, 2));
    EXPECT_FALSE(classic.CanMovement(near, 4));
}

// WantSide turns a draw from 0 to 99 into a forced six or into -1, which leaves the die fair. The
// help applies only under the classic rules with no piece out.
TEST(LudoRules, TheHelpedSixPerDifficultyAndSeatKind) {
    struct Case {
        Difficult difficulty;
        bool ai;
        int sixes;  // of the hundred draws
    };
    // The last two rows use difficulty values 0 and 7, which must give no help rather than fall
    // into a neighbouring level.
    const std::vector<Case> cases = {
        {Difficult::Easy, true, 39},   {Difficult::Easy, false, 100}, {Difficult::Medium, true, 59},
        {Difficult::Medium, false, 89}, {Difficult::Hard, true, 79},  {Difficult::Hard, false, 79},
        {Difficult(0), true, 0},       {Difficult(7), false, 0},
    };
    for (const auto& c : cases) {
        int sixes = 0, fair = 0;
        // Running through all hundred draws makes the count exact, with no randomness: an easy bot
        // gets a six on 39 of them and a fair roll on the other 61.
        for (int r = 0; r < 100; ++r) {
            const int side = LudoRules::WantSide(true, false, c.ai, c.difficulty, r);
            sixes += side == 6;
            fair += side == -1;
        }
        EXPECT_EQ(sixes, c.sixes) << int(c.difficulty) << (c.ai ? " bot" : " person");
        // The two counts must fill the hundred, so no result other than 6 or -1 can slip through.
        EXPECT_EQ(sixes + fair, 100);
        for (int r = 0; r < 100; ++r) {
            EXPECT_EQ(LudoRules::WantSide(true, true, c.ai, c.difficulty, r), -1) << "a piece out: fair";
            EXPECT_EQ(LudoRules::WantSide(false, false, c.ai, c.difficulty, r), -1) << "quick rules: fair";
        }
    }
}

TEST(LudoRules, FrontPiecesWinsAndFinalRanks) {
    // The result lists piece indexes from the furthest position to the least. Pieces 1 and 2 tie
    // on 5 and keep their order; the finished piece with -1 comes last.
    EXPECT_EQ(LudoRules::FrontOrder({0, 5, 5, -1, 3}), (std::vector<int>{1, 2, 4, 0, 3}));
    const Piece done{Players::Blue, -1, 14, true};
    EXPECT_TRUE(LudoRules::IsWin({done, done, done, done}));
    EXPECT_FALSE(LudoRules::IsWin({done, done, done, Piece{}}));
    EXPECT_FALSE(LudoRules::IsWin({})) << "a seat without pieces never wins";

    // The winner; two seats on two finished pieces and the same best position; one behind.
    const Piece at7{Players::Blue, 7, 9, false}, at3{Players::Blue, 3, 5, false};
    General::Common::Puzzle::Player a, b, c, d;
    // Equal keys share a rank and the next seat drops by one only, so the four seats get 4, 3, 3,
    // 2. Seats b and c hold the same pieces in another order, which must not matter.
    Puzzles::Map::AssignRanks({{&a, LudoRules::RankKeys(true, {done, done, done, done})},
                               {&b, LudoRules::RankKeys(false, {done, done, at7, at3})},
                               {&c, LudoRules::RankKeys(false, {at3, done, at7, done})},
                               {&d, LudoRules::RankKeys(false, {done, at7, at3, Piece{}})}});
    EXPECT_EQ(std::vector<int>({a.rank, b.rank, c.rank, d.rank}), std::vector<int>({4, 3, 3, 2}));
    // The keys are the win flag, the number of finished pieces and the best position. Finished
    // pieces carry position -1, so a seat with nothing else ends in -1.
    EXPECT_EQ(LudoRules::RankKeys(false, {done, done}), (std::vector<int>{0, 2, -1})) << "finished count -1";
}

TEST(LudoRules, TheBoardsTrackReadsAndBadTextsGiveReasons) {
    std::string error;
    const auto board = LudoRules::FromRing(Puzzles::Ludo::BoardRing, Puzzles::Ludo::BoardColumn, &error);
    // The ring gives 28 tiles and each of the four colours adds three, 40 in all. The test stops
    // here on a mismatch, as the walk below indexes these tiles.
    ASSERT_EQ(board.tiles.size(), 28u + 4 * 3) << error;
    for (Players p : General::Enums::AllPlayers) {
        // Start, round the ring to the tip, the column and the finish.
        int steps = 0;
        Piece piece{p, 0, -1, false};
        auto rules = board;
        // Quick rules let a roll of one bring the piece out, so the whole way can be walked in
        // single steps.
        rules.classic = false;
        // The limit of 100 ends the loop if a broken track never leads to the finish.
        while (!piece.finished && steps < 100) {
            const auto path = rules.Path(piece, 1);
            ASSERT_EQ(path.size(), 1u);
            ++steps;
            piece.position = steps;
            // Path gives indexes into the tiles, while a piece stores the tile's number, so each
            // step converts one to the other.
            piece.tile = rules.tiles[std::size_t(path.back())].number;
            piece.finished = rules.tiles[std::size_t(path.back())].kind == LudoRules::Kind::Finish;
        }
        // Three of the 30 steps are the colour's own column and finish; the other 27 lie on the
        // ring, counting the start tile.
        EXPECT_EQ(steps, 30) << "steps from home to the finish";
    }
    // A text that cannot be read gives a board without tiles, and the reason goes into the error
    // text.
    EXPECT_TRUE(LudoRules::FromRing("0.a.x", 2, &error).tiles.empty());
    EXPECT_EQ(error, "unknown tile 'x'");
    EXPECT_TRUE(LudoRules::FromRing("0....", 2, &error).tiles.empty());
    EXPECT_EQ(error, "colour 0 needs both a start and a turn");
    EXPECT_TRUE(LudoRules::FromRing("0.a..", 0, &error).tiles.empty());
}

} // namespace
} // namespace Quorrel::Frolix
