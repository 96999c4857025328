// Memory: data checks, pairs and mismatches, and the bot's memory rates by difficulty over seeds.
#include <gtest/gtest.h>

#include "tests/table_games/Seeds.h"

#include <map>
#include <set>

#include "games/table/memory/MemoryBoard.h"
#include "games/table/memory/MemoryBot.h"

namespace M = Quorrel::Frolix::Games::Memory;
using M::MemoryBoard;
using Outcome = M::MemoryBoard::Outcome;

namespace {

// By the numbers: 3 x 4 is 12 cards and needs all six faces, 3 x 3 leaves one card over, and 4 x 4
// needs eight faces where six are given. In sharedName the two faces are there but carry one name,
// so four cards would look alike.
TEST(MemoryData, BadDataIsReportedInsteadOfDealt) {
    const std::vector<std::string> six = {"apple", "pear", "plum", "fig", "lime", "kiwi"};
    const struct {
        const char* name;
        int rows, columns;
        std::vector<std::string> faces;
        bool ok;
    } cases[] = {
        {"enough", 3, 4, six, true},
        {"oddCount", 3, 3, six, false},
        {"tooFewFaces", 4, 4, six, false},
        {"sharedName", 1, 4, {"apple", "apple"}, false},
        {"noCards", 0, 4, six, false},
    };
    for (const auto& c : cases) {
        const std::string error = M::CheckCardData(c.rows, c.columns, c.faces);
        EXPECT_EQ(error.empty(), c.ok) << c.name << ": " << error;
        engine::XorShift32 rng(1);
        const std::vector<int> faces = M::ChooseFaces(c.rows, c.columns, int(c.faces.size()), rng);
        // ChooseFaces is given only the number of faces, so it cannot notice two equal names and
        // is not held to refuse them. The other bad cases must give an empty deal.
        if (c.ok || std::string(c.name) == "sharedName")
            continue;
        EXPECT_TRUE(faces.empty()) << c.name << ": no endless deal, no card without a partner";
    }
}

TEST(MemoryData, DealPutsEveryFaceOnTwoCardsAndReplaysBySeed) {
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // Two generators with the same seed: the second deal must match the first card for card.
        engine::XorShift32 a(SpreadSeed(seed)), b(SpreadSeed(seed));
        // Twenty cards take ten of the twelve faces, so two faces sit out each deal and the count
        // below is 10, not 12.
        const std::vector<int> faces = M::ChooseFaces(4, 5, 12, a);
        ASSERT_EQ(faces.size(), 20u);
        EXPECT_EQ(faces, M::ChooseFaces(4, 5, 12, b));
        std::map<int, int> count;
        for (int f : faces) {
            EXPECT_GE(f, 0);
            EXPECT_LT(f, 12);
            ++count[f];
        }
        EXPECT_EQ(count.size(), 10u);
        for (const auto& [face, n] : count)
            EXPECT_EQ(n, 2) << face;
        // The board's constructor throws on faces that are not in pairs, so this shows that a deal
        // can be handed straight to it.
        EXPECT_NO_THROW(MemoryBoard(faces, 2));
    }
}

TEST(MemoryBoard, PairsScoreAndKeepCardsOpen) {
    // Each letter is a face: cards 0 and 2 are A, 1 and 3 are B. The second argument of Tap is the
    // seat that gets the point.
    MemoryBoard board = MemoryBoard::FromString("ABAB", 2);
    EXPECT_EQ(board.Tap(0, 1).outcome, Outcome::FirstCard);
    const auto pair = board.Tap(2, 1);
    EXPECT_EQ(pair.outcome, Outcome::Pair);
    EXPECT_EQ(pair.first, 0);
    EXPECT_EQ(pair.second, 2);
    EXPECT_EQ(board.Score(1), 1);
    EXPECT_TRUE(board.IsOpened(0));
    EXPECT_TRUE(board.Active().empty());
    EXPECT_FALSE(board.GameEnded());
    EXPECT_EQ(board.Tap(0, 1).outcome, Outcome::Refused) << "a matched card is never tapped again";
    // The second pair is turned in the opposite order, 3 before 1, and scores just the same.
    board.Tap(3, 1);
    EXPECT_EQ(board.Tap(1, 1).outcome, Outcome::Pair);
    EXPECT_EQ(board.Score(1), 2);
    EXPECT_TRUE(board.GameEnded());
}

TEST(MemoryBoard, MismatchTurnsBothBackButRemembersThem) {
    MemoryBoard board = MemoryBoard::FromString("ABAB", 2);
    board.Tap(0, 0);
    EXPECT_EQ(board.Tap(0, 0).outcome, Outcome::Refused) << "the turned card of this turn";
    EXPECT_EQ(board.Tap(1, 0).outcome, Outcome::Mismatch);
    EXPECT_EQ(board.Score(0), 0);
    // The board closes both cards within the Tap that finds the mismatch; the delay seen in play
    // belongs to the level's animation.
    EXPECT_TRUE(board.IsClosed(0));
    EXPECT_TRUE(board.IsClosed(1));
    EXPECT_EQ(board.Flipped(), (std::vector<int>{0, 1}));
    // Card 1 is already on the list and must not be added again; card 3 is new and goes to the
    // end.
    board.Tap(1, 1);
    board.Tap(3, 1);
    EXPECT_EQ(board.Flipped(), (std::vector<int>{0, 1, 3})) << "each card listed once, in first-seen order";
    // An index beyond the four cards is refused like any other bad tap, without reading past the
    // board.
    EXPECT_EQ(board.Tap(7, 1).outcome, Outcome::Refused);
}

// In ABA the B has no partner. AAAA could be cleared as two pairs, yet it is refused too: a face
// must be on exactly two cards.
TEST(MemoryBoard, FacesOffTheirPairAreRefusedAtLoad) {
    EXPECT_THROW(MemoryBoard::FromString("ABA", 2), std::invalid_argument);
    EXPECT_THROW(MemoryBoard::FromString("AAAA", 2), std::invalid_argument);
}

// 20 pairs, card 2k and 2k+1 alike. Cards 1 and 2 were seen (a mismatch); the bot has turned
// card 0, whose partner 1 it has seen.
MemoryBoard PartnerSeen() {
    // Gives 0, 0, 1, 1, 2, 2 and so on, so the partner of any card is known without a search.
    std::vector<int> faces;
    for (int i = 0; i < 40; ++i)
        faces.push_back(i / 2);
    MemoryBoard board(faces, 2);
    // Seat 0 turns faces 0 and 1, which do not match, so both cards close but stay remembered.
    // Seat 1 then has card 0 open and is about to choose its second card.
    board.Tap(1, 0);
    board.Tap(2, 0);
    board.Tap(0, 1);
    return board;
}

TEST(MemoryBot, PartnerIsTheFirstSeenCardWithTheFace) {
    const MemoryBoard board = PartnerSeen();
    EXPECT_EQ(M::MemoryBot::Partner(board), 1);
    MemoryBoard unseen = MemoryBoard::FromString("ABAB", 2);
    unseen.Tap(0, 0);
    // Only card 0 itself has been seen. Its partner, card 2, was never turned, so the bot has
    // nothing to recall.
    EXPECT_FALSE(M::MemoryBot::Partner(unseen));
}

TEST(MemoryBot, TakesASeenPartnerAtItsDifficultysRate) {
    const MemoryBoard board = PartnerSeen();
    // Forty cards less the one now turned.
    const int closed = 39;
    const struct {
        int difficulty;
        double rate;
    } cases[] = {
        // The rule's chance, plus the random closed card hitting it when that card is kept.
        {1, 0.1 + 0.9 * 0.7 / closed},
        {2, 0.3 + 0.7 * 0.5 / closed},
        {3, 0.55},
        {4, 1.0 / closed},
    };
    // With 6000 runs the standard error at 0.55 is about 0.0064, so the tolerance of 0.025 is
    // nearly four times that. The seeds are fixed, so a result does not change from run to run.
    const int runs = 6000;
    for (const auto& c : cases) {
        int hits = 0;
        for (int seed = 1; seed <= runs; ++seed) {
            engine::XorShift32 rng(SpreadSeed(std::uint32_t(seed)));
            const auto card = M::MemoryBot::ChooseCard(board, c.difficulty, rng);
            ASSERT_TRUE(card);
            ASSERT_TRUE(board.CanTap(*card));
            // Card 1 is the partner of the turned card, so each choice of it adds one.
            hits += *card == 1;
        }
        EXPECT_NEAR(double(hits) / runs, c.rate, 0.025) << "difficulty " << c.difficulty;
    }
}

TEST(MemoryBot, HardStartsOnANeverSeenCardWhileOneExists) {
    // Cards 0 and 2 are A and B, a mismatch: both are closed again but seen, and no card is
    // turned, so the bot is choosing the first card of a turn.
    const MemoryBoard board = [] {
        MemoryBoard b = MemoryBoard::FromString("AABBCC", 2);
        b.Tap(0, 0);
        b.Tap(2, 0);
        return b;
    }();
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        engine::XorShift32 rng(SpreadSeed(seed));
        seen.insert(*M::MemoryBot::ChooseCard(board, 3, rng));
    }
    // Equality checks both sides: the seen cards 0 and 2 are never chosen, and each of the four
    // unseen ones is reached by some seed.
    EXPECT_EQ(seen, (std::set<int>{1, 3, 4, 5}));
}

TEST(MemoryBot, WithEveryClosedCardSeenANeverSeenChoiceFallsBackToAnyClosedCard) {
    MemoryBoard board = MemoryBoard::FromString("ABAB", 2);
    // Two mismatches, 0 with 1 and 2 with 3, show every card while leaving all four closed and
    // none turned.
    board.Tap(0, 0);
    board.Tap(1, 0);
    board.Tap(2, 1);
    board.Tap(3, 1);
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        std::set<int> seen;
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            engine::XorShift32 rng(SpreadSeed(seed));
            seen.insert(*M::MemoryBot::ChooseCard(board, difficulty, rng));
        }
        // Each card must come up for some seed, so having been seen shuts no card out of the
        // fallback.
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "difficulty " << difficulty;
    }
}

TEST(MemoryBot, NeverChoosesAnOpenOrTurnedCardAndGamesEnd) {
    for (int difficulty = 1; difficulty <= 3; ++difficulty)
        for (std::uint32_t seed = 1; seed <= 10; ++seed) {
            // One generator serves both the deal and the bot's choices, so the seed fixes the
            // whole game.
            engine::XorShift32 rng(SpreadSeed(seed));
            MemoryBoard board(M::ChooseFaces(4, 5, 10, rng), 3);
            int seat = 0, taps = 0;
            while (!board.GameEnded()) {
                // A bot that made no progress would loop for ever; the cap turns that into a
                // failure.
                ASSERT_LT(++taps, 2000);
                const auto card = M::MemoryBot::ChooseCard(board, difficulty, rng);
                ASSERT_TRUE(card);
                const auto result = board.Tap(*card, seat);
                ASSERT_NE(result.outcome, Outcome::Refused);
                // The board takes the seat from its caller, so the test keeps the turn itself:
                // only a mismatch moves it on, while a first card or a pair leaves it.
                if (result.outcome == Outcome::Mismatch)
                    seat = (seat + 1) % 3;
            }
            // Ten pairs were dealt and each must score once, whichever seat found it.
            EXPECT_EQ(board.Score(0) + board.Score(1) + board.Score(2), 10);
        }
}

} // namespace
