/*
 * Tests how Game::Assign turns a list of scored seats into ranks, result texts and a new order of
 * the game's players. The seats are sorted in the asked direction, neighbours that ScoreEquals
 * accepts share a rank, one callback finds the player for a seat and the other supplies the result
 * text. The players are then reordered by rank. Ranks start at 0 without gaps, and -1 marks a game
 * in which everybody tied. The last cases check ScoreEquals alone and the stored JSON form.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Game.h"

namespace {

using namespace Quorrel::Frolix::General::Common;
using Quorrel::Frolix::General::Enums::Players;

// The smallest score source that Assign can rank. An empty sub means that the seat has no
// sub-score, which is different from a sub-score of 0.
struct Seat : IPlayer {
    Players colour;
    double score;
    std::optional<double> sub;
    Seat(Players c, double s, std::optional<double> sb = std::nullopt) : colour(c), score(s), sub(sb) {}
    double Score() const override { return score; }
    std::optional<double> SubScore() const override { return sub; }
};

constexpr auto B = Players::Blue, G = Players::Green, R = Players::Red, P = Players::Pink;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

Game MakeGame(const std::vector<Seat>& seats) {
    Game game;
    // Only the colours are taken from the seats; the scores reach the game later, through Assign.
    // The starting rank 7 is expected by no case, so a player that Assign missed would show up.
    for (const auto& s : seats) game.players.push_back(Game::Player{"look", s.colour, "", 7, false});
    return game;
}

struct Expect {
    Players colour;
    int rank;
};

struct AssignCase {
    const char* name;
    std::vector<Seat> seats;
    bool descending;
    std::vector<Expect> order;  // players after Assign, with their ranks
};

class GameAssign : public ::testing::TestWithParam<AssignCase> {};

TEST_P(GameAssign, RanksAndOrders) {
    const auto& c = GetParam();
    Game game = MakeGame(c.seats);
    // The callbacks join the two lists by colour, so the seats and the game's players need not be
    // in the same order.
    game.Assign(
        c.seats, c.descending, [&](const Seat& s) { return game.FindPlayer(s.colour); },
        [](const Seat& s) { return std::to_string(int(s.score)); });
    // Stops the case on a size mismatch, before the loop could index past the end.
    ASSERT_EQ(game.players.size(), c.order.size());
    for (std::size_t i = 0; i < c.order.size(); ++i) {
        EXPECT_EQ(game.players[i].player, c.order[i].colour) << "place " << i;
        EXPECT_EQ(game.players[i].rank, c.order[i].rank) << "place " << i;
    }
}

// Scores 3, 3 and 1 rank 0, 0 and 1, not 0, 0 and 2. Ties are judged between neighbours: 1.0,
// 1.0008 and 1.0016 all rank 0, although the ends lie further apart than the tolerance. A
// difference of 0.0005 ties and 0.002 does not. A lone seat counts as all tied and gets -1. NaN
// ties with nothing and lands last.
INSTANTIATE_TEST_SUITE_P(
    Table, GameAssign,
    ::testing::Values(
        AssignCase{"TwoSeatsDescending", {{B, 7}, {G, 10}}, true, {{G, 0}, {B, 1}}},
        AssignCase{"TwoSeatsAscending", {{B, 7}, {G, 10}}, false, {{B, 0}, {G, 1}}},
        AssignCase{"TieForFirstIsDense", {{B, 3}, {G, 1}, {R, 3}}, true, {{B, 0}, {R, 0}, {G, 1}}},
        AssignCase{"TieForLast", {{B, 1}, {G, 5}, {R, 1}, {P, 9}}, true, {{P, 0}, {G, 1}, {B, 2}, {R, 2}}},
        AssignCase{"AllTiedKeepsOrder", {{R, 5}, {B, 5}, {P, 5}, {G, 5}}, true, {{R, -1}, {B, -1}, {P, -1}, {G, -1}}},
        AssignCase{"OneSeat", {{G, 4}}, true, {{G, -1}}},
        AssignCase{"WithinTolerance", {{B, 2.0}, {G, 2.0005}, {R, 1}}, true, {{B, 0}, {G, 0}, {R, 1}}},
        AssignCase{"BeyondTolerance", {{B, 2.0}, {G, 2.002}}, true, {{G, 0}, {B, 1}}},
        AssignCase{"TiesChain", {{B, 1.0}, {G, 1.0008}, {R, 1.0016}, {P, 3}}, false,
                   {{B, 0}, {G, 0}, {R, 0}, {P, 1}}},
        AssignCase{"SubScoreBreaksTieAscending", {{B, 5, 9.0}, {G, 5, 4.0}}, false, {{G, 0}, {B, 1}}},
        AssignCase{"SubScoreBreaksTieDescending", {{B, 5, 4.0}, {G, 5, 9.0}}, true, {{G, 0}, {B, 1}}},
        // A missing sub-score ties on the score alone, and is listed after the one that has one.
        AssignCase{"MissingSubScoreAscending", {{B, 5}, {G, 5, 4.0}, {R, 8}}, false, {{B, 0}, {G, 0}, {R, 1}}},
        AssignCase{"MissingSubScoreDescending", {{B, 5}, {G, 5, 4.0}, {R, 1}}, true, {{B, 0}, {G, 0}, {R, 1}}},
        AssignCase{"NaNNeverTies", {{B, NaN}, {G, 1}}, true, {{G, 0}, {B, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Within a rank `players` keeps its previous order; the ranking order itself shows in the order
// in which the results are written.
TEST(GameAssignOrder, SeatWithoutSubScoreRankedSecond) {
    // Both directions expect the same order: a seat without a sub-score follows its tied rival
    // either way, so this rule must not be flipped along with the sort direction.
    for (bool descending : {true, false}) {
        std::vector<Seat> seats{{B, 5}, {G, 5, 4.0}};
        Game game = MakeGame(seats);
        std::vector<Players> written;
        game.Assign(seats, descending, [&](const Seat& s) { return game.FindPlayer(s.colour); },
                    [&](const Seat& s) {
                        // The text callback runs in ranking order, so recording its calls shows
                        // the sorted list, which the final player order hides for equal ranks.
                        written.push_back(s.colour);
                        return std::string();
                    });
        EXPECT_EQ(written, (std::vector<Players>{G, B})) << descending;
        EXPECT_EQ(game.players[0].rank, -1) << "two tied seats are all tied";
    }
}

TEST(GameAssignOrder, SortIsStableForEqualKeys) {
    // Pink, blue and red have equal keys with green placed between them. They must come out in
    // their input order, with green behind them; an unstable sort could shuffle the three.
    std::vector<Seat> seats{{P, 4, 1.0}, {G, 0}, {B, 4, 1.0}, {R, 4, 1.0}};
    Game game = MakeGame(seats);
    std::vector<Players> written;
    game.Assign(seats, true, [&](const Seat& s) { return game.FindPlayer(s.colour); },
                [&](const Seat& s) {
                    written.push_back(s.colour);
                    return std::string();
                });
    EXPECT_EQ(written, (std::vector<Players>{P, B, R, G}));
}

TEST(GameAssignOrder, WritesResultsAndClearsUnreachedSeatsWhenAllTie) {
    std::vector<Seat> seats{{B, 2}, {G, 2}};
    // Red plays in the game but has no seat in the scored list. When the listed seats tie, it
    // still goes from rank 7 to -1, and its result stays empty.
    Game game = MakeGame({{B, 0}, {G, 0}, {R, 0}});
    game.Assign(seats, true, [&](const Seat& s) { return game.FindPlayer(s.colour); },
                [](const Seat& s) { return "score " + std::to_string(int(s.score)); });
    for (const auto& p : game.players) EXPECT_EQ(p.rank, -1);
    EXPECT_EQ(game.FindPlayer(B)->result, "score 2");
    EXPECT_EQ(game.FindPlayer(R)->result, "");
}

// With no seats there is nothing to rank, so the stored ranks 2, 0 and 1 stay and merely order the
// players as blue, green, red. The text callback is not called, so "y" is not overwritten.
TEST(GameAssignOrder, EmptySeatsOnlyReordersByRank) {
    Game game;
    game.players = {{"a", R, "x", 2, false}, {"b", B, "y", 0, false}, {"c", G, "z", 1, false}};
    std::vector<Seat> none;
    game.Assign(none, true, [&](const Seat& s) { return game.FindPlayer(s.colour); },
                [](const Seat&) { return std::string("changed"); });
    ASSERT_EQ(game.players.size(), 3u);
    EXPECT_EQ(game.players[0].player, B);
    EXPECT_EQ(game.players[1].player, G);
    EXPECT_EQ(game.players[2].player, R);
    EXPECT_EQ(game.players[0].result, "y");
    EXPECT_EQ(game.players[0].rank, 0);
}

TEST(GameAssignOrder, GivenOrderIsTheRanking) {
    // The form without a direction takes the list as it comes (pointers here).
    Seat low{B, 1}, high{G, 9}, same{R, 9};
    // The lowest score comes first on purpose: it keeps rank 0 because this form does not sort.
    // The two 9s are neighbours and share rank 1. The callbacks receive the seat itself although
    // the list holds pointers, and the finder may return a reference instead of a pointer.
    std::vector<Seat*> seats{&low, &high, &same};
    Game game = MakeGame({low, high, same});
    game.Assign(seats, [&](const Seat& s) -> Game::Player& { return *game.FindPlayer(s.colour); },
                [](const Seat&) { return std::string("r"); });
    EXPECT_EQ(game.players[0].player, B);
    EXPECT_EQ(game.players[0].rank, 0);
    EXPECT_EQ(game.players[1].rank, 1);
    EXPECT_EQ(game.players[2].rank, 1);
}

// Sub-scores use a tolerance too: 2.0 and 2.0009 match, 2.01 does not. If one side has none, the
// main score decides alone. So equality does not carry over: a seat without a sub-score can equal
// two seats that differ from each other. NaN is not equal even to NaN.
TEST(GameScoreEquals, UsesSubScoreOnlyWhenBothHaveOne) {
    EXPECT_TRUE(Game::ScoreEquals(Seat{B, 1, 2.0}, Seat{G, 1.0009, 2.0009}));
    EXPECT_FALSE(Game::ScoreEquals(Seat{B, 1, 2.0}, Seat{G, 1, 2.01}));
    EXPECT_TRUE(Game::ScoreEquals(Seat{B, 1, 2.0}, Seat{G, 1}));
    EXPECT_FALSE(Game::ScoreEquals(Seat{B, NaN}, Seat{G, NaN}));
}

TEST(GameJson, KeysInStoredOrderAndRoundTrip) {
    Game game;
    game.levelId = "memory";
    // 1.5 and 9.25 have exact binary forms, so they print without rounding digits and the text can
    // be compared as a whole.
    game.startGame = 1.5f;
    game.endGame = 9.25f;
    game.coins = 20;
    game.players = {{"dino-1", R, "3", 0, true}};
    // Plain json would sort the keys by name; the ordered kind keeps the sequence in which they
    // are written.
    nlohmann::ordered_json j = game;
    EXPECT_EQ(j.dump(), R"({"levelId":"memory","startGame":1.5,"endGame":9.25,"coins":20,)"
                        R"("players":[{"id":"dino-1","player":2,"result":"3","rank":0,"ai":true}]})");
    Game back = j.get<Game>();
    EXPECT_EQ(back.levelId, "memory");
    EXPECT_EQ(back.players, game.players);
}

} // namespace
