/*
 * Exercises the three board states, PuzzleClassic, PuzzleHaresAndCarrots and PuzzleLudo, through
 * one life cycle. Prepare turns the challenge's seats into fresh board seats and draws a scene,
 * GameEnded reorders the seats by the ranks of a finished minigame, and Clear puts the board back
 * to its start. Rank 0 is the best and -1 means unranked. The last test checks the JSON form of
 * the states. Most tests call Prepare first, because the later steps work on the seats it makes.
 */
#include <set>

#include "core/Challenge.h"
#include "tests/core/CoreTest.h"
#include "tests/core/TestCatalogues.h"

namespace {

using namespace Quorrel::Frolix::General::Common;
using Quorrel::Frolix::General::Data::PuzzlesData;
using Quorrel::Frolix::General::Enums::Players;
constexpr auto B = Players::Blue, G = Players::Green, R = Players::Red, P = Players::Pink;

class PuzzleTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Prepare keeps this order, so the board starts as B, G, R, P in the tests below. Green
        // and Red are the bots.
        challenge.players = {{"b", B, false}, {"g", G, true}, {"r", R, true}, {"p", P, false}};
        // The island has three scenes, so a draw must land on 0, 1 or 2.
        catalogue.puzzles = {MakePuzzleRecord("island", Puzzle::Type::Classic, {"IslandA", "IslandB", "IslandC"}),
                             MakePuzzleRecord("cosmos", Puzzle::Type::HaresAndCarrots),
                             MakePuzzleRecord("ludo", Puzzle::Type::Ludo)};
    }
    // A template because each board has its own seat type; the colours come out in the current
    // turn order.
    template <class State> static std::vector<Players> Seats(State& s) {
        std::vector<Players> out;
        for (auto* p : s.GetPlayers()) out.push_back(p->player);
        return out;
    }
    // The listing order of the pairs matters: GameEnded settles equal ranks by it.
    static Game Ranked(std::vector<std::pair<Players, int>> seats) {
        Game g;
        for (auto [colour, rank] : seats) g.players.push_back({"x", colour, "", rank, false});
        return g;
    }
    Challenge challenge{Challenge::Type::Puzzle};
    PuzzlesData catalogue;
};

TEST_F(PuzzleTest, MinigameRankingBecomesTurnOrder) {
    PuzzleClassic island("island", false);
    island.Prepare(challenge, &catalogue);
    Game g = Ranked({{B, 1}, {G, 0}, {R, 1}, {P, 2}});
    island.GameEnded(g);
    // Green has rank 0 and leads, Blue and Red share rank 1 and stay in listed order, and Pink
    // with 2 is last.
    EXPECT_EQ(Seats(island), (std::vector<Players>{G, B, R, P}));
    EXPECT_EQ(island.players[0].rank, 0);
    EXPECT_EQ(island.players[3].rank, 2);
    // GameEnded also sorts the game it is given: Blue was listed first before the call, Green is
    // now.
    EXPECT_EQ(g.players[0].player, G);
}

TEST_F(PuzzleTest, EqualRanksFollowTheGamesListing) {
    PuzzleLudo ludo("ludo", false);
    ludo.Prepare(challenge, &catalogue);
    // Board order now Red, Blue, Pink, Green; the game lists them otherwise.
    std::swap(ludo.players[0], ludo.players[2]);
    std::swap(ludo.players[2], ludo.players[3]);
    // From B, G, R, P the first swap gives R, G, B, P and the second R, G, P, B. Red now sits
    // before Blue on the board while the game lists Blue before Red, so the result shows which
    // order breaks the tie.
    ASSERT_EQ(Seats(ludo), (std::vector<Players>{R, G, P, B}));
    Game g = Ranked({{B, 1}, {G, 0}, {R, 1}, {P, 2}});
    ludo.GameEnded(g);
    EXPECT_EQ(Seats(ludo), (std::vector<Players>{G, B, R, P}))
        << "Blue before Red: equal ranks keep the game's (colour) order after the stable sort";
}

TEST_F(PuzzleTest, AllTiedLeavesTheBoardOrder) {
    PuzzleHaresAndCarrots cosmos("cosmos", false);
    cosmos.Prepare(challenge, &catalogue);
    std::swap(cosmos.players[0], cosmos.players[3]);
    // With all ranks at -1 there is no result to sort by, so the swapped board order stays and the
    // seats remain unranked.
    Game g = Ranked({{P, -1}, {G, -1}, {R, -1}, {B, -1}});
    cosmos.GameEnded(g);
    EXPECT_EQ(Seats(cosmos), (std::vector<Players>{P, G, R, B}));
    for (auto* s : cosmos.GetPlayers()) EXPECT_EQ(s->rank, -1);
}

// Unranked while others ranked: after the last ranked seat, not first (as -1 would sort).
TEST_F(PuzzleTest, AnUnrankedSeatAmongRankedOnesMovesAfterThem) {
    PuzzleClassic island("island", false);
    island.Prepare(challenge, &catalogue);
    Game g = Ranked({{B, -1}, {G, 1}, {R, 0}, {P, 1}});
    island.GameEnded(g);
    EXPECT_EQ(Seats(island), (std::vector<Players>{R, G, P, B}));
    // The unranked seat receives 2, one past the highest rank in the game, instead of keeping -1.
    EXPECT_EQ(island.players[3].rank, 2);
}

TEST_F(PuzzleTest, SeatMissingFromTheGameGoesLast) {
    PuzzleClassic island("island", false);
    island.Prepare(challenge, &catalogue);
    // Blue has no entry at all, which must not drop its seat from the board.
    Game g = Ranked({{P, 0}, {R, 1}, {G, 2}});
    island.GameEnded(g);
    EXPECT_EQ(Seats(island), (std::vector<Players>{P, R, G, B}));
}

TEST_F(PuzzleTest, PrepareMakesFreshSeatsAndDrawsTheScene) {
    std::set<int> scenes;
    // Fixed seeds make the draws repeatable. Forty of them are enough here to bring up each of the
    // three scenes, so a draw that misses the first or last index is noticed.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::Seed(seed);
        PuzzleClassic island("island", false);
        island.Prepare(challenge, &catalogue);
        ASSERT_GE(island.sceneIndex, 0);
        ASSERT_LT(island.sceneIndex, 3);
        scenes.insert(island.sceneIndex);
    }
    EXPECT_EQ(scenes.size(), 3u);

    PuzzleLudo ludo("ludo", true);
    ludo.Prepare(challenge, &catalogue);
    ASSERT_EQ(ludo.players.size(), 4u);
    // Id and bot flag are copied from the challenge, while rank, characters and tiles start at the
    // board's own defaults.
    EXPECT_EQ(ludo.players[1].id, "g");
    EXPECT_TRUE(ludo.players[1].ai);
    EXPECT_EQ(ludo.players[1].rank, -1);
    EXPECT_EQ(ludo.players[1].characters, std::vector<PuzzleLudo::Character>(4));
    EXPECT_EQ(ludo.players[1].characters[0].tile, -1);
    EXPECT_EQ(ludo.sceneIndex, 0);
}

TEST_F(PuzzleTest, UnknownBoardOrNoScenesKeepsSceneZero) {
    PuzzleClassic unknown("nowhere", false);
    // A stale value is planted so that the 0 below proves Prepare wrote it.
    unknown.sceneIndex = 5;
    unknown.Prepare(challenge, &catalogue);
    EXPECT_EQ(unknown.sceneIndex, 0);
    // A null catalogue is accepted too, and the seats are still made.
    unknown.Prepare(challenge, nullptr);
    EXPECT_EQ(unknown.players.size(), 4u);
}

TEST_F(PuzzleTest, CosmosPrepareRedrawsAndNeverKeepsOldSeats) {
    PuzzleHaresAndCarrots cosmos("cosmos", false);
    std::set<int> rounds;
    // The same object is prepared again and again: if Prepare appended seats, the second pass
    // would find eight.
    for (int i = 0; i < 20; ++i) {
        cosmos.Prepare(challenge, &catalogue);
        ASSERT_EQ(cosmos.players.size(), 4u);
        ASSERT_GE(cosmos.openPlatformRound, 0);
        ASSERT_LE(cosmos.openPlatformRound, 99);
        rounds.insert(cosmos.openPlatformRound);
    }
    // Twenty draws must not all agree, which would mean the round was kept from the first call.
    EXPECT_GT(rounds.size(), 1u);
    EXPECT_EQ(cosmos.players[0].characters.size(), 4u);
}

TEST_F(PuzzleTest, ClearPutsAFinishedLudoBoardBack) {
    PuzzleLudo ludo("ludo", false);
    ludo.Prepare(challenge, &catalogue);
    ludo.nextRound = 7;
    ludo.currentRound = 6;
    ludo.finished = true;
    ludo.prize = 100;
    ludo.players[0].win = true;
    ludo.players[0].rank = 4;
    // The fields are finished, tile and position, in that order.
    ludo.players[0].characters[2] = {true, 30, 57};
    ASSERT_TRUE(ludo.IsStarted());
    ASSERT_TRUE(ludo.IsFinished());
    // Undoes the rounds, the finished flag and the state of each seat, but not the prize.
    ludo.Clear();
    EXPECT_FALSE(ludo.IsStarted());
    EXPECT_FALSE(ludo.IsFinished());
    EXPECT_EQ(ludo.players[0].characters[2], PuzzleLudo::Character{});
    EXPECT_FALSE(ludo.players[0].win);
    EXPECT_EQ(ludo.players[0].rank, -1);
    EXPECT_EQ(ludo.prize, 100) << "prize stays";
}

TEST_F(PuzzleTest, ClearOfIslandAndCosmos) {
    PuzzleClassic island("island", false);
    island.Prepare(challenge, &catalogue);
    island.players[1].position = 17;
    island.players[1].skip = 5;
    island.Clear();
    EXPECT_EQ(island.players[1].position, 0);
    EXPECT_EQ(island.players[1].skip, 0) << "a stale skip round would bench the seat on the next board";

    PuzzleHaresAndCarrots cosmos("cosmos", false);
    cosmos.Prepare(challenge, &catalogue);
    cosmos.steps = {1, 2, 3};
    cosmos.openPlatform = 3;
    cosmos.players[2].characters[1] = {9, true};
    cosmos.Clear();
    EXPECT_EQ(cosmos.openPlatform, 0);
    // The steps outlive Clear, unlike the open platform and the characters.
    EXPECT_EQ(cosmos.steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cosmos.players[2].characters[1], PuzzleHaresAndCarrots::Character{});
}

TEST_F(PuzzleTest, StoredFormsRoundTrip) {
    PuzzleHaresAndCarrots cosmos("cosmos", true);
    cosmos.Prepare(challenge, &catalogue);
    cosmos.steps = {3, 1};
    cosmos.players[0].characters[3] = {12, true};
    // The ordered JSON type keeps keys in the order they were added, so comparing text also pins
    // the key order.
    nlohmann::ordered_json j = cosmos;
    // Just the beginning is compared: openPlatformRound comes after the players and is drawn at
    // random, so no fixed text could hold it.
    EXPECT_TRUE(j.dump().starts_with(
        R"({"id":"cosmos","sceneIndex":0,"withOutMiniGames":true,"currentRound":0,"nextRound":0,"finished":false,"prize":0,"players":[)"))
        << j.dump();
    auto back = j.get<PuzzleHaresAndCarrots>();
    EXPECT_EQ(back.players.size(), 4u);
    EXPECT_EQ(back.players[0].characters[3], (PuzzleHaresAndCarrots::Character{12, true}));
    EXPECT_EQ(back.steps, cosmos.steps);
    EXPECT_EQ(back.openPlatformRound, cosmos.openPlatformRound);

    PuzzleClassic island("island", false);
    island.Prepare(challenge, &catalogue);
    island.players[2].skip = 3;
    nlohmann::ordered_json ji = island;
    // Colours are stored as numbers; Red is 2.
    EXPECT_EQ(ji["players"][2].dump(), R"({"id":"r","player":2,"ai":true,"rank":-1,"win":false,"position":0,"skip":3})");
    EXPECT_EQ(ji.get<PuzzleClassic>().players[2].skip, 3);

    PuzzleLudo ludo("ludo", false);
    ludo.Prepare(challenge, &catalogue);
    nlohmann::ordered_json jl = ludo;
    EXPECT_EQ(jl["players"][0]["characters"][0].dump(), R"({"finished":false,"tile":-1,"position":0})");
}

} // namespace
