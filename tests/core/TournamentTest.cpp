/*
 * Exercises how a tournament turns finished games into cups and reorders each game's player list.
 * The fixture prepares four seats with a target of three cups; a test then passes GameEnded a game
 * with chosen ranks, where 0 is first place. That call changes both sides: cups are read back from
 * the tournament and the new order from the game, which is why the game is a named variable.
 */
#include "core/Challenge.h"
#include "tests/core/CoreTest.h"

namespace {

using namespace Quorrel::Frolix::General::Common;
using Quorrel::Frolix::General::Enums::Players;
constexpr auto B = Players::Blue, G = Players::Green, R = Players::Red, P = Players::Pink;

class TournamentTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Challenge c(Challenge::Type::Tournament);
        c.players = {{"b", B, false}, {"g", G, true}, {"r", R, true}, {"p", P, true}};
        t.winCups = 3;
        t.Prepare(c);
    }
    // A ranked game: ranks in seat order Blue, Green, Red, Pink.
    static Game Ranked(std::vector<int> ranks) {
        // At most four ranks fit, since colours has four entries. Fewer give a shorter game: {1,
        // 0} seats just Blue and Green.
        Game g;
        const Players colours[] = {B, G, R, P};
        for (std::size_t i = 0; i < ranks.size(); ++i) g.players.push_back({"x", colours[i], "", ranks[i], false});
        return g;
    }
    static std::vector<Players> Order(const Game& g) {
        std::vector<Players> out;
        for (const auto& p : g.players) out.push_back(p.player);
        return out;
    }
    TournamentClassic t;
};

TEST_F(TournamentTest, PrepareAppendsOneEntryPerSeat) {
    ASSERT_EQ(t.players.size(), 4u);
    EXPECT_EQ(t.players[2], (Tournament::Player{"r", R, 0}));
    Challenge again;
    again.players = {{"n", B, false}};
    // Four entries from the fixture plus this one make five.
    t.Prepare(again);
    EXPECT_EQ(t.players.size(), 5u) << "the list is not emptied first";
}

TEST_F(TournamentTest, FinishedOnTheGameThatReachesTheTarget) {
    for (int game = 1; game <= 3; ++game) {
        EXPECT_FALSE(t.IsFinished()) << game;
        // Blue is first each time and goes from 1 to 3 cups, so the tournament is still open
        // before the third game and finished after it.
        Game g = Ranked({0, 1, 2, 3});
        t.GameEnded(g);
        EXPECT_TRUE(t.IsStarted());
    }
    EXPECT_TRUE(t.IsFinished());
    EXPECT_EQ(t.WinsOf(B), 3);
}

TEST_F(TournamentTest, SharedFirstPlaceGivesEveryLeaderACup) {
    t.winCups = 1;
    // Green and Red share rank 0, so both go from 0 to 1 cup, which already meets the lowered
    // target.
    Game g = Ranked({1, 0, 0, 2});
    t.GameEnded(g);
    EXPECT_EQ(t.WinsOf(G), 1);
    EXPECT_EQ(t.WinsOf(R), 1);
    EXPECT_EQ(t.WinsOf(B), 0);
    EXPECT_TRUE(t.IsFinished());
}

TEST_F(TournamentTest, EqualRanksListedByCupsMostFirst) {
    t.players[3].wins = 2;  // Pink
    t.players[1].wins = 1;  // Green
    Game g = Ranked({0, 1, 1, 1});  // Blue wins; the others share rank 1
    t.GameEnded(g);
    // Rank comes first, so Blue leads with one cup. Within rank 1 the cups decide: Pink 2, Green
    // 1, Red 0.
    EXPECT_EQ(Order(g), (std::vector<Players>{B, P, G, R}));
}

TEST_F(TournamentTest, AllTiedChangesNoCupsAndListsByCups) {
    t.players[2].wins = 2;  // Red
    t.players[0].wins = 1;  // Blue
    // With -1 for everyone there is no first place and no cup is given. Red has 2 and Blue 1;
    // Green and Pink, both at 0, keep their seat order.
    Game g = Ranked({-1, -1, -1, -1});
    t.GameEnded(g);
    EXPECT_EQ(t.WinsOf(R), 2);
    EXPECT_EQ(t.WinsOf(B), 1);
    EXPECT_EQ(Order(g), (std::vector<Players>{R, B, G, P}));
}

TEST_F(TournamentTest, SeatWithoutEntryCountsNoCups) {
    // Erasing index 1 moves only later entries, so players[0] below is still Blue.
    t.players.erase(t.players.begin() + 1);  // Green has no entry
    t.players[0].wins = 1;                   // Blue
    Game g = Ranked({1, 0, 1, 1});
    t.GameEnded(g);
    EXPECT_EQ(t.WinsOf(G), 0);
    // Green leads by rank although it has no cups. Blue's one cup puts it ahead of Red and Pink at
    // the same rank.
    EXPECT_EQ(Order(g), (std::vector<Players>{G, B, R, P}));
}

TEST_F(TournamentTest, NoEntriesWarnsAndLeavesTheGame) {
    TournamentClassic empty;
    Game g = Ranked({1, 0});
    // Compared as a difference, so warnings logged earlier do not matter.
    const int before = engine::Log::Count(engine::LogLevel::Warning);
    empty.GameEnded(g);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), before + 1);
    EXPECT_EQ(Order(g), (std::vector<Players>{B, G}));
}

TEST_F(TournamentTest, ClearMakesAFinishedTournamentNew) {
    t.players[0].wins = 3;
    ASSERT_TRUE(t.IsFinished());
    // Clearing drops the cups but keeps the seats and the target, so the same players can start
    // again.
    t.Clear();
    EXPECT_FALSE(t.IsStarted());
    EXPECT_FALSE(t.IsFinished());
    EXPECT_EQ(t.players.size(), 4u);
    EXPECT_EQ(t.winCups, 3);
}

TEST_F(TournamentTest, StoredForm) {
    t.players[1].wins = 2;
    // ordered_json keeps the keys in the order they were written; plain json would sort them and
    // put players ahead of winCups, breaking the prefix check.
    nlohmann::ordered_json j = t;
    EXPECT_EQ(j.dump().substr(0, 45), R"({"winCups":3,"players":[{"id":"b","player":0,)");
    auto back = j.get<TournamentClassic>();
    EXPECT_EQ(back.players, t.players);
    EXPECT_EQ(back.winCups, 3);
}

} // namespace
