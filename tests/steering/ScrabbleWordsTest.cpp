// Scrabble's words: the list as loaded, the deal, the blank and fallback words, the seat label.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Assets.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "games/steering/scrabble/Scrabble.h"

namespace steering {
namespace {

using Quorrel::Frolix::Games::Scrabble::Scrabble;

// Exercises Scrabble's static word helpers directly, with no scene: text is parsed into words,
// words are dealt to seats, letters are shuffled and a seat's label is built and sized. The
// fixture's log sink counts warnings that start with "Scrabble", which is how a test tells a line
// dropped with a complaint from one skipped silently. Tests that draw seed the shared random
// generator first, and the fixture resets it afterwards so no seed carries over into the next
// test.
class ScrabbleWordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        _sink = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Warning && line.starts_with("Scrabble")) ++_warnings;
        });
    }
    void TearDown() override {
        // The sink captured this fixture by pointer, so it has to be removed before the fixture is
        // destroyed.
        engine::Log::RemoveSink(_sink);
        engine::Random::Reset();
    }
    int _warnings = 0;
    int _sink = 0;
};

TEST_F(ScrabbleWordsTest, TheListIsTrimmedUpperCasedAndHoldsOnlyTheAlphabetsLetters) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> words;
        int warnings;
    };
    // Each rejected line costs one warning: "d0g" and "42" give two, and the three lines with a
    // brace give three. Lines that are empty after trimming cost none. The byte-order mark is a
    // separate literal because the "ca" of "cat" would otherwise be read as more hex digits of the
    // last escape.
    const std::vector<Case> cases = {
        {"spaces and tabs", "  cat \n\tdog\t\n", {"CAT", "DOG"}, 0},
        {"CR LF and empty lines", "cat\r\n\r\ndog\r\n\r\n", {"CAT", "DOG"}, 0},
        {"a lone CR", "cat\rdog", {"CAT", "DOG"}, 0},
        {"byte-order mark", "\xEF\xBB\xBF" "cat\ndog", {"CAT", "DOG"}, 0},
        {"mixed case", "CaT\ndOG", {"CAT", "DOG"}, 0},
        {"digits", "cat\nd0g\n42", {"CAT"}, 2},
        {"Cyrillic", "cat\n\xD0\xBA\xD0\xBE\xD1\x82", {"CAT"}, 1},
        {"braces", "ca{t\n{0}\ndog}\nbird", {"BIRD"}, 3},
        {"a space inside", "ice cream\ncat", {"CAT"}, 1},
        {"blank lines only", " \n\t\n", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _warnings = 0;
        EXPECT_EQ(Scrabble::ParseWords(c.text, Scrabble::DefaultAbc), c.words);
        EXPECT_EQ(_warnings, c.warnings);
    }
}

// The shipped list: at least 40 words of each length the deal draws, none dropped at load.
TEST_F(ScrabbleWordsTest, TheShippedListHoldsFortyWordsOfEachLengthAndLoadsWhole) {
    std::string text;
    ASSERT_TRUE(engine::Assets::ReadText("words/scrabble.txt", text));
    const auto words = Scrabble::ParseWords(text, Scrabble::DefaultAbc);
    EXPECT_EQ(_warnings, 0);
    // Indexed by word length, 0 to 8; the size check below keeps a longer word from writing past
    // the end.
    int byLength[9] = {};
    for (const auto& w : words)
        if (w.size() < 9) ++byLength[w.size()];
    for (int length = 4; length <= 8; ++length) EXPECT_GE(byLength[length], 40) << length;
    EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size());
}

TEST_F(ScrabbleWordsTest, EverySeatIsDealtTheSameLengthsAndNoWordComesTwice) {
    std::string text;
    ASSERT_TRUE(engine::Assets::ReadText("words/scrabble.txt", text));
    const auto words = Scrabble::ParseWords(text, Scrabble::DefaultAbc);
    std::set<std::vector<std::size_t>> lengthRows;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        engine::Random::Seed(seed);
        // The upper bound is exclusive, so lengths run from 4 to 8. Even if all four places drew
        // one length, that takes 4 x 4 = 16 words, well under the 40 the list holds, so the
        // fallback is not needed here.
        const auto dealt = Scrabble::DealWords(words, 4, 4, {4, 9});
        ASSERT_EQ(dealt.size(), 4u);
        std::set<std::string> seen;
        std::vector<std::size_t> lengths;
        for (const auto& w : dealt[0]) lengths.push_back(w.size());
        lengthRows.insert(lengths);
        EXPECT_EQ(lengths[0], 4u);
        for (const auto& seat : dealt) {
            ASSERT_EQ(seat.size(), 4u);
            for (std::size_t i = 0; i < seat.size(); ++i) {
                EXPECT_EQ(seat[i].size(), lengths[i]);
                EXPECT_GE(seat[i].size(), 4u);
                EXPECT_LE(seat[i].size(), 8u);
                // The set spans all seats of one deal, so a word repeated in another seat fails as
                // well.
                EXPECT_TRUE(seen.insert(seat[i]).second) << seat[i] << " dealt twice";
            }
        }
    }
    EXPECT_GT(lengthRows.size(), 10u);  // the lengths after the first are drawn anew each game
}

// A length with no word left, or none at all, takes the fallback, which may go to several seats
// and several places; an empty or blank word becomes the blank word.
TEST_F(ScrabbleWordsTest, TheFallbackAndTheBlankWord) {
    engine::Random::Seed(3);
    const auto dealt = Scrabble::DealWords({"CAT", "DOG", "BIRD"}, 2, 2, {3, 4});
    ASSERT_EQ(dealt.size(), 2u);
    // Only length 3 is allowed, so BIRD never fits and the first seat uses up both matching words.
    // Compared as a set because their order depends on the draw.
    EXPECT_EQ(std::set<std::string>(dealt[0].begin(), dealt[0].end()), (std::set<std::string>{"CAT", "DOG"}));
    EXPECT_EQ(dealt[1], (std::vector<std::string>{"ZELKO", "ZELKO"}));
    // Only length 9 is allowed here and CAT does not fit; the five-letter fallback is dealt
    // regardless of the length asked for.
    for (const auto& seat : Scrabble::DealWords({"CAT"}, 3, 1, {9, 10})) EXPECT_EQ(seat, std::vector<std::string>{"ZELKO"});

    Scrabble::PlayerData data;
    data.words = {"", "  \t", "CAT"};
    Scrabble::ValidateWords(data);
    EXPECT_EQ(data.words, (std::vector<std::string>{"GAMES", "GAMES", "CAT"}));
}

TEST_F(ScrabbleWordsTest, TheLabelShowsTheSpelledLettersTheLastOneSizedAndTheRestGrey) {
    // A channel of 0.5 is 127.5 of 255, which rounds up to 128, the hex 80 in the expected tags.
    const engine::Color grey{0.5f, 0.5f, 0.5f, 1};
    struct Case {
        int spelled;
        const char* text;
    };
    // The {0} stays in the text as a placeholder for SizedLabel to fill. With 3 letters spelled,
    // WO is plain, R carries the size and D is grey; with all 4 spelled there is no grey tag.
    for (const Case& c : std::vector<Case>{{0, "<color=#808080>WORD</color>"},
                                          {1, "<size={0}%>W</size><color=#808080>ORD</color>"},
                                          {3, "WO<size={0}%>R</size><color=#808080>D</color>"},
                                          {4, "WOR<size={0}%>D</size>"}}) {
        SCOPED_TRACE(c.spelled);
        EXPECT_EQ(Scrabble::LabelText("WORD", c.spelled, grey), c.text);
    }
    const std::string middle = Scrabble::LabelText("WORD", 2, grey);
    EXPECT_EQ(Scrabble::SizedLabel(middle, 100), "W<size=100%>O</size><color=#808080>RD</color>");
    // Mid-pulse the size has a decimal point, whatever the locale.
    EXPECT_EQ(Scrabble::SizedLabel(middle, 107.5f), "W<size=107.5%>O</size><color=#808080>RD</color>");
    // A word not begun has no size to pulse.
    EXPECT_EQ(Scrabble::SizedLabel("<color=#808080>WORD</color>", 110), "<color=#808080>WORD</color>");
}

// The stones' order: its own generator, following the shared one on a seeded run.
TEST_F(ScrabbleWordsTest, TheShuffleIsAPermutationThatASeedReplays) {
    std::set<std::string> orders;
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        engine::Random::Seed(seed);
        const std::string a = Scrabble::ShuffleString(Scrabble::DefaultAbc);
        // Seeding again rewinds the shared generator, so the second shuffle must repeat the first.
        engine::Random::Seed(seed);
        EXPECT_EQ(Scrabble::ShuffleString(Scrabble::DefaultAbc), a);
        std::string sorted = a;
        std::sort(sorted.begin(), sorted.end());
        // Sorting can restore the alphabet only because DefaultAbc is itself in ascending order; a
        // lost or doubled letter would show here.
        EXPECT_EQ(sorted, Scrabble::DefaultAbc);
        orders.insert(a);
    }
    // Five different orders from five seeds show that the seed really reaches the shuffle.
    EXPECT_EQ(orders.size(), 5u);
}

} // namespace
} // namespace steering
