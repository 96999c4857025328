/*
 * Tests Challenge, which holds the seats, the chosen levels, the played games and an optional
 * tournament or puzzle state. The cases follow its use: people are seated, ApplyBots fills free
 * colours from a character catalogue, inner state is created for a given kind, and IsFinished
 * reads whichever part the challenge type selects. Clearing, sorting, copying and the stored JSON
 * form come last. Bot switches live in the preferences rather than in the object, so the cases
 * depend on CoreTest resetting them in between.
 */
#include <set>
#include <stdexcept>

#include "core/Challenge.h"
#include "core/data/Puzzle.h"
#include "tests/core/CoreTest.h"
#include "tests/core/TestCatalogues.h"

namespace {

using namespace Quorrel::Frolix::General::Common;
using Quorrel::Frolix::General::Enums::AllPlayers;
using Quorrel::Frolix::General::Enums::Players;
// Besides equality, the numeric order of the colours matters below: bots are added and seats are
// sorted by it, and the JSON stores the number.
constexpr auto B = Players::Blue, G = Players::Green, R = Players::Red, P = Players::Pink;

class ChallengeTest : public CoreTest {};

// One step of a script run against a single Challenge, so an expected answer depends on the steps
// before it.
struct SeatOp {
    enum Kind { Add, Remove } kind;
    const char* id;
    Players colour;
    bool expected;
};

// A seat is identified by look and colour together. Adding is refused just for an exact repeat:
// "cat" may sit on two colours, and "dog" may join a colour that "cat" holds. Removing needs both
// parts to match and answers false when nothing does.
TEST_F(ChallengeTest, AddAndRemovePairs) {
    const std::vector<SeatOp> ops{
        {SeatOp::Add, "cat", R, true},      {SeatOp::Add, "cat", R, false},  // same look, same colour
        {SeatOp::Add, "cat", B, true},      {SeatOp::Add, "cat", B, false},  // same look, other colour
        {SeatOp::Add, "dog", R, true},                                       // other look, taken colour
        {SeatOp::Remove, "cat", G, false},  {SeatOp::Remove, "cow", R, false},
        {SeatOp::Remove, "cat", R, true},   {SeatOp::Remove, "cat", R, false},
        {SeatOp::Add, "cat", R, true},
    };
    Challenge c;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const auto& op = ops[i];
        const bool got = op.kind == SeatOp::Add ? c.AddPlayer(op.id, op.colour, false) : c.RemovePlayer(op.id, op.colour);
        EXPECT_EQ(got, op.expected) << "step " << i;
    }
    ASSERT_EQ(c.players.size(), 3u);
    // The red "cat" was removed and added again, so it now stands last, while the two seats that
    // stayed kept their order.
    EXPECT_EQ(c.players[0], (Challenge::Player{"cat", B, false}));
    EXPECT_EQ(c.players[1], (Challenge::Player{"dog", R, false}));
    EXPECT_EQ(c.players[2], (Challenge::Player{"cat", R, false}));
}

TEST_F(ChallengeTest, RemoveTakesEveryMatchingSeat) {
    Challenge c;
    // The seats are assigned directly, bypassing AddPlayer's check for repeats. The first two
    // differ in the bot flag alone, which RemovePlayer ignores, so one call takes both.
    c.players = {{"cat", R, false}, {"cat", R, true}, {"cat", B, false}};
    EXPECT_TRUE(c.RemovePlayer("cat", R));
    ASSERT_EQ(c.players.size(), 1u);
    EXPECT_EQ(c.players[0].player, B);
}

TEST_F(ChallengeTest, BotSwitchKeysUseTheColourName) {
    EXPECT_EQ(Challenge::BotPrefName(B), "BlueBotEnable");
    EXPECT_EQ(Challenge::BotPrefName(P), "PinkBotEnable");
    EXPECT_TRUE(Challenge::BotEnabled(G)) << "a missing key counts as on";
    // With a second argument BotEnabled writes the switch; with the colour alone it reads it.
    Challenge::BotEnabled(G, false);
    // The fallback of -5 proves that a 0 was really stored, since a missing key would return -5.
    EXPECT_EQ(engine::Preferences::GetInt("GreenBotEnable", -5), 0);
    EXPECT_FALSE(Challenge::BotEnabled(G));
    engine::Preferences::SetInt("GreenBotEnable", 2);
    EXPECT_FALSE(Challenge::BotEnabled(G)) << "only 1 is on";
    Challenge::BotEnabled(G, true);
    EXPECT_EQ(engine::Preferences::GetInt("GreenBotEnable"), 1);
}

// The expected bots are the colours that are switched on and have no person seated. The seats in
// the people list are given as non-bots.
struct BotCase {
    const char* name;
    std::vector<Challenge::Player> people;
    std::vector<Players> switchedOff;
    std::set<Players> expectBots;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside CoreTest.
class ApplyBotsTable : public CoreTest, public ::testing::WithParamInterface<BotCase> {};

TEST_P(ApplyBotsTable, FillsFreeSwitchedOnColoursWithDistinctGroups) {
    const auto& c = GetParam();
    const auto characters = MakeCharacters();
    // Switches are set once, before the seed loop, because they persist in the preferences while
    // the challenge is built anew for each seed.
    for (Players off : c.switchedOff) Challenge::BotEnabled(off, false);
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        engine::Random::Seed(seed);
        Challenge challenge;
        challenge.players = c.people;
        // ActiveBots counts the bots still to be seated, not those already there: it equals the
        // expected number before ApplyBots and drops to 0 afterwards.
        EXPECT_EQ(challenge.ActiveBots(), int(c.expectBots.size()));
        challenge.ApplyBots(characters);

        ASSERT_EQ(challenge.players.size(), c.people.size() + c.expectBots.size()) << "seed " << seed;
        // People keep their places at the front and bots are appended behind them, so indexes into
        // the people list stay valid.
        for (std::size_t i = 0; i < c.people.size(); ++i) EXPECT_EQ(challenge.players[i], c.people[i]);
        std::set<Players> bots;
        std::set<std::string> groups;
        for (const auto& seat : challenge.players) {
            const auto* group = characters.GetCharacterGroupByCharacter(seat.id);
            ASSERT_NE(group, nullptr) << seat.id;
            // People and bots share one set of groups, so a bot may not take even the other look
            // of a person's group. With people on "g2-a" and "g3-b", the bot must come from
            // neither g2 nor g3.
            EXPECT_TRUE(groups.insert(group->id).second) << "group used twice: " << group->id << " seed " << seed;
            if (seat.ai) bots.insert(seat.player);
        }
        EXPECT_EQ(bots, c.expectBots) << "seed " << seed;
        EXPECT_EQ(challenge.ActiveBots(), 0);
        // Bots follow the colour order they were added in.
        for (std::size_t i = c.people.size() + 1; i < challenge.players.size(); ++i)
            EXPECT_LT(int(challenge.players[i - 1].player), int(challenge.players[i].player));
    }
}

// AllOff also switches off the colour where a person sits, which must leave that person in place:
// the switch governs bots alone. FullTable needs four groups from the default catalogue. In
// TwoPeopleOneGroupOneOff, blue and pink are taken and red is off, so just green gets a bot.
INSTANTIATE_TEST_SUITE_P(
    Switches, ApplyBotsTable,
    ::testing::Values(BotCase{"OnePersonOnRedAllOn", {{"g0-a", R, false}}, {}, {B, G, P}},
                      BotCase{"GreenSwitchedOff", {{"g0-a", R, false}}, {G}, {B, P}},
                      BotCase{"AllOff", {{"g1-b", B, false}}, {B, G, R, P}, {}},
                      BotCase{"TwoPeopleOneGroupOneOff", {{"g2-a", B, false}, {"g3-b", P, false}}, {R}, {G}},
                      BotCase{"FullTable", {{"g0-a", B, false}, {"g1-a", G, false}, {"g2-a", R, false}, {"g3-a", P, false}},
                              {}, {}},
                      BotCase{"NobodySeated", {}, {}, {B, G, R, P}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChallengeTest, ApplyBotsLeavesAColourEmptyWhenNoGroupIsFree) {
    // Two groups for four colours: the catalogue runs out, the rest stay empty.
    const auto characters = MakeCharacters(2);
    // No seed loop is needed: whichever groups are drawn, blue and green come first in colour
    // order and use up both, and running out is not an error.
    Challenge c;
    c.ApplyBots(characters);
    ASSERT_EQ(c.players.size(), 2u);
    EXPECT_EQ(c.players[0].player, B);
    EXPECT_EQ(c.players[1].player, G);
}

// A default-built challenge behaves as a quick one and is finished once it has a game. The other
// two types look at their inner state instead, and a missing one means "not finished" even when a
// game has been recorded.
TEST_F(ChallengeTest, QuickGameFinishesWithItsFirstGame) {
    Challenge c;
    EXPECT_FALSE(c.IsFinished());
    c.games.emplace_back();
    EXPECT_TRUE(c.IsFinished());
    Challenge t(Challenge::Type::Tournament);
    EXPECT_FALSE(t.IsFinished()) << "no inner tournament";
    Challenge p(Challenge::Type::Puzzle);
    p.games.emplace_back();
    EXPECT_FALSE(p.IsFinished()) << "no inner board";
}

TEST_F(ChallengeTest, InnerStateIsChosenByType) {
    Challenge c(Challenge::Type::Quick);
    // Creating a tournament does not change the challenge type, so the state can be attached to a
    // quick game without any effect on IsFinished.
    c.CreateTournament(Tournament::Type::Classic);
    auto* t = dynamic_cast<TournamentClassic*>(c.tournament.get());
    ASSERT_NE(t, nullptr);
    t->winCups = 1;
    // The last value is the number of wins. One win meets winCups of 1, so the tournament is
    // finished as soon as the type lets it count.
    t->players = {{"x", B, 1}};
    EXPECT_FALSE(c.IsFinished()) << "a quick game ignores an attached tournament";
    c.type = Challenge::Type::Tournament;
    EXPECT_TRUE(c.IsFinished());
}

TEST_F(ChallengeTest, KindsWithoutStateClassAreRefused) {
    Challenge c;
    // A try block is used because the message is checked too; EXPECT_THROW would compare the
    // exception type alone. The message starts with the name of the refused kind.
    try {
        c.CreateTournament(Tournament::Type::TwoVsTwo);
        FAIL() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "TwoVsTwo invalid enum argument!");
    }
    // The refusal leaves the pointer null, so a failed call does not leave a half-made state
    // behind.
    EXPECT_EQ(c.tournament, nullptr);
    EXPECT_THROW(c.CreateTournament(Tournament::Type::Outside), std::invalid_argument);
    EXPECT_THROW(c.CreatePuzzle(MakePuzzleRecord("j", Puzzle::Type::Jackal), false), std::invalid_argument);
    EXPECT_EQ(c.puzzle, nullptr);
}

// In each row exactly one of the three casts may succeed. The call also has to copy the record's
// type and id, and pass its second argument on as withOutMiniGames.
TEST_F(ChallengeTest, CreatePuzzleMakesTheBoardsState) {
    struct Row {
        Puzzle::Type type;
        bool isClassic, isHares, isLudo;
    };
    for (const Row& row : {Row{Puzzle::Type::Classic, true, false, false}, Row{Puzzle::Type::HaresAndCarrots, false, true, false},
                           Row{Puzzle::Type::Ludo, false, false, true}}) {
        Challenge c(Challenge::Type::Puzzle);
        c.CreatePuzzle(MakePuzzleRecord("board", row.type), true);
        ASSERT_NE(c.puzzle, nullptr);
        EXPECT_EQ(c.typePuzzle, row.type);
        EXPECT_EQ(c.puzzle->id, "board");
        EXPECT_TRUE(c.puzzle->withOutMiniGames);
        EXPECT_EQ(dynamic_cast<PuzzleClassic*>(c.puzzle.get()) != nullptr, row.isClassic);
        EXPECT_EQ(dynamic_cast<PuzzleHaresAndCarrots*>(c.puzzle.get()) != nullptr, row.isHares);
        EXPECT_EQ(dynamic_cast<PuzzleLudo*>(c.puzzle.get()) != nullptr, row.isLudo);
    }
}

TEST_F(ChallengeTest, ClearKeepsSeatsAndLevelsAndResetsInnerState) {
    Challenge c(Challenge::Type::Tournament);
    c.players = {{"a", B, false}, {"b", G, true}};
    c.levels = {"memory", "darts"};
    c.games.resize(2);
    c.CreateTournament(Tournament::Type::Classic);
    // This reference, and the one to the puzzle below, are used again after Clear. They stay valid
    // because Clear resets the inner objects in place; replacing the objects would leave both
    // dangling.
    auto& t = static_cast<TournamentClassic&>(*c.tournament);
    t.winCups = 3;
    t.players = {{"a", B, 2}, {"b", G, 1}};
    c.CreatePuzzle(MakePuzzleRecord("ludo", Puzzle::Type::Ludo), false);
    auto& ludo = static_cast<PuzzleLudo&>(*c.puzzle);
    ludo.players.resize(1);
    // Values other than the defaults, so that the comparison after Clear has something to detect.
    ludo.players[0].characters = {{true, 12, 40}};
    ludo.nextRound = 4;

    c.Clear();
    EXPECT_TRUE(c.games.empty());
    EXPECT_EQ(c.players.size(), 2u);
    EXPECT_EQ(c.levels.size(), 2u);
    EXPECT_EQ(t.players[0].wins, 0);
    // The cups needed to win are a setting and survive, while the wins counted towards them return
    // to 0. The puzzle is reset as well, although the challenge type is Tournament.
    EXPECT_EQ(t.winCups, 3);
    EXPECT_EQ(ludo.players[0].characters[0], PuzzleLudo::Character{});
    EXPECT_FALSE(ludo.IsStarted());
}

TEST_F(ChallengeTest, OrdersSeatsByColourStably) {
    Challenge c;
    // Two blue seats, listed as "b1" then "b2", must keep that order when they move ahead of red
    // and pink. The bot flag plays no part in the sorting.
    c.players = {{"p", P, true}, {"b1", B, false}, {"r", R, false}, {"b2", B, true}};
    c.SortPlayersByColour();
    EXPECT_EQ(c.players[0].id, "b1");
    EXPECT_EQ(c.players[1].id, "b2");
    EXPECT_EQ(c.players[2].id, "r");
    EXPECT_EQ(c.players[3].id, "p");
}

TEST_F(ChallengeTest, CopyDeepCopiesInnerState) {
    Challenge c(Challenge::Type::Tournament);
    c.CreateTournament(Tournament::Type::Classic);
    Challenge copy = c;
    ASSERT_NE(copy.tournament, nullptr);
    // Different addresses mean that the copy owns its own tournament, so wins recorded in one
    // challenge do not show up in the other.
    EXPECT_NE(copy.tournament.get(), c.tournament.get());
}

TEST_F(ChallengeTest, OuterStoredFormLeavesInnerStateOut) {
    Challenge c(Challenge::Type::Puzzle);
    c.players = {{"cat", R, true}};
    c.levels = {"memory"};
    c.typePuzzle = Puzzle::Type::Ludo;
    c.CreatePuzzle(MakePuzzleRecord("ludo", Puzzle::Type::Ludo), false);
    // ordered_json keeps keys in the order they were added, which makes comparing the whole text
    // meaningful. Type, colour and puzzle kind are stored as numbers, so renumbering those enums
    // would change what saved text means.
    nlohmann::ordered_json j = c;
    EXPECT_EQ(j.dump(), R"({"type":2,"players":[{"id":"cat","player":2,"ai":true}],"levels":["memory"],"games":[],)"
                        R"("typeTournament":0,"typePuzzle":2})");
    Challenge back = j.get<Challenge>();
    EXPECT_EQ(back.type, Challenge::Type::Puzzle);
    EXPECT_EQ(back.players, c.players);
    // The text names the puzzle kind but not its state, so after reading, the pointer is null and
    // the board has to be created or restored separately.
    EXPECT_EQ(back.puzzle, nullptr);
}

} // namespace
