// Break: the hex floor's arithmetic, the crack timetable, and the game played headless by bots
// and by an idle person on fixed seeds.
#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>

#include "games/arena/break/Break.h"
#include "games/arena/break/BreakHex.h"
#include "tests/support/BotRun.h"
#include "tests/support/ResultText.h"

namespace arena {
namespace {

using namespace Quorrel::Frolix;
using Games::Break::BreakHex;
using General::Enums::Difficult;
using General::Enums::Players;
using Testing::BotRun;

TEST(BreakHexTest, TheDefaultFloorHas159TilesInRowsThatLineUp) {
    const auto tiles = Games::Break::HexLayout({14, 11}, {-5, -5});
    ASSERT_EQ(tiles.size(), 159u);
    std::map<int, std::pair<int, int>> rows;  // r -> (first q, last q)
    for (const auto& h : tiles) {
        auto [it, fresh] = rows.try_emplace(h.r, h.q, h.q);
        it->second.first = std::min(it->second.first, h.q);
        it->second.second = std::max(it->second.second, h.q);
    }
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[-5], std::make_pair(-5, 8));
    EXPECT_EQ(rows[-4], std::make_pair(-6, 8));
    EXPECT_EQ(rows[-3], std::make_pair(-6, 7));
    EXPECT_EQ(rows[-2], std::make_pair(-7, 7));
    EXPECT_EQ(rows[5], std::make_pair(-10, 3));
    for (const auto& [r, range] : rows) {
        // Even rows begin at -15 side radii, odd rows half a tile further left.
        const float firstX = BreakHex(range.first, r).ToPlanar().x;
        EXPECT_NEAR(firstX, (r + 5) % 2 == 0 ? -15 * BreakHex::Radius : -16 * BreakHex::Radius, 1e-4) << r;
    }
    // Every tile once: the hash and equality tell them apart.
    std::unordered_set<BreakHex, Games::Break::BreakHexHash> unique(tiles.begin(), tiles.end());
    EXPECT_EQ(unique.size(), tiles.size());
}

TEST(BreakHexTest, TextHashAndPlanarPosition) {
    EXPECT_EQ(BreakHex(3, -2).ToString(), "(3;-2)");
    EXPECT_EQ(BreakHex(0, 0).ToString(), "(0;0)");
    EXPECT_EQ(BreakHex(3, -2).GetHashCode(), 3 * 31 - 2 * 37 + 23);
    EXPECT_TRUE(BreakHex(1, 2) == BreakHex(1, 2));
    EXPECT_FALSE(BreakHex(1, 2) == BreakHex(2, 1));
    const auto p = BreakHex(1, 1).ToPlanar();
    EXPECT_NEAR(p.x, 1.5155f + 0.75775f, 1e-5);
    EXPECT_NEAR(p.y, 1.3124616f, 1e-5);
    // Neighbours lie two side radii apart, so the tiles meet side to side.
    const auto a = BreakHex(0, 0).ToPlanar(), b = BreakHex(0, 1).ToPlanar();
    EXPECT_NEAR((b - a).Length(), 2 * BreakHex::Radius, 1e-4);
}

TEST(BreakHexTest, CrackTimetable) {
    struct Case {
        int stages;
        float duration;
        std::vector<float> at;
        float gone, colliderOff;
    };
    const Case cases[] = {
        {3, 1.5f, {0.25f, 0.75f, 1.25f}, 1.75f, 2.25f},
        {1, 1.2f, {0.25f}, 1.45f, 2.65f},
        {3, 2.0f, {0.25f, 0.25f + 2 / 3.f, 0.25f + 4 / 3.f}, 2.25f, 2.25f + 2 / 3.f},
    };
    for (const auto& c : cases) {
        const auto t = Games::Break::CrackTimes(c.stages, c.duration);
        ASSERT_EQ(t.stages.size(), c.at.size());
        for (std::size_t k = 0; k < c.at.size(); ++k) EXPECT_NEAR(t.stages[k], c.at[k], 1e-4);
        EXPECT_NEAR(t.gone, c.gone, 1e-4);
        EXPECT_NEAR(t.colliderOff, c.colliderOff, 1e-4);
    }
}

TEST(BreakHexTest, TooFewColoursAreReportedAndTheLastReused) {
    engine::World::Reset();
    auto* go = engine::GameObject::Create("Hex");
    auto* tile = go->AddComponent<Games::Break::BreakTile>();
    tile->broken = {"a", "b", "c"};
    tile->colors = {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}};
    int errors = 0;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view) { errors += level == engine::LogLevel::Error; });
    EXPECT_FALSE(tile->CheckColors());
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(tile->ColorAt(2), (engine::Color{0, 1, 0, 1}));
    tile->colors.clear();
    EXPECT_EQ(tile->ColorAt(0), engine::Color::White());
    tile->colors = {engine::Color::White(), engine::Color::White(), engine::Color::White()};
    EXPECT_TRUE(tile->CheckColors());
    engine::World::Reset();
}

class BreakHeadlessTest : public Testing::BotRunTest {};

Games::Break::Break* Level() { return dynamic_cast<Games::Break::Break*>(Games::Level::Existing()); }

// Seats with a later result rank before earlier ones; equal results share a rank.
void ExpectRanksFollowTimes(const BotRun::Result& out) {
    for (const auto& a : out.game.players)
        for (const auto& b : out.game.players) {
            const double ta = Testing::ResultSeconds(a.result), tb = Testing::ResultSeconds(b.result);
            const double ka = ta < 0 ? 1e9 : ta, kb = tb < 0 ? 1e9 : tb;
            if (ka > kb) {
                EXPECT_LT(a.rank, b.rank) << out.Summary();
            }
            if (ka == kb) {
                EXPECT_EQ(a.rank, b.rank) << out.Summary();
            }
        }
}

TEST_F(BreakHeadlessTest, BotsPlayUntilEveryoneFellAndRankByTheirFalls) {
    for (Difficult difficulty : {Difficult::Easy, Difficult::Medium, Difficult::Hard})
        for (int bots = 1; bots <= 4; ++bots) {
            BotRun::Request request;
            request.level = "Break";
            request.bots = bots;
            request.difficulty = difficulty;
            request.seed = std::uint32_t(13 * bots + int(difficulty));
            request.maxSeconds = 600;
            SCOPED_TRACE("bots " + std::to_string(bots) + ", difficulty " + std::to_string(int(difficulty)));
            int stepsOnTiles = 0;
            request.onFrame = [&](double) {
                if (auto* level = Level())
                    stepsOnTiles = int(std::count_if(level->Tiles().begin(), level->Tiles().end(),
                                                     [](const auto& t) { return t && t->Touched(); }));
            };
            const auto out = BotRun::Play(request);
            ASSERT_TRUE(out.ended) << out.error;
            EXPECT_EQ(out.endRuns, 1);
            EXPECT_EQ(out.handOvers, 1);
            EXPECT_EQ(out.skipsPressed, 0);
            ASSERT_EQ(out.game.players.size(), std::size_t(bots));
            // Everyone fell: every result is a time, and the bots walked over many tiles.
            for (const auto& p : out.game.players) EXPECT_GE(Testing::ResultSeconds(p.result), 0) << out.Summary();
            EXPECT_GT(stepsOnTiles, 10 * bots);
            ExpectRanksFollowTimes(out);
        }
}

TEST_F(BreakHeadlessTest, ASeedReplaysTheSameMatch) {
    BotRun::Request request;
    request.level = "Break";
    request.bots = 4;
    request.difficulty = Difficult::Hard;
    request.seed = 11;
    // The first match of the process replays too: nothing loaded during it (sounds, pictures)
    // draws from the match's random numbers.
    const auto first = BotRun::Play(request);
    const auto second = BotRun::Play(request);
    ASSERT_TRUE(first.ended) << first.error;
    EXPECT_EQ(first.Summary(), second.Summary());
    request.seed = 12;
    const auto other = BotRun::Play(request);
    EXPECT_NE(first.Summary(), other.Summary());
}

// A person who never moves falls when the start tile leaves the floor, within the longest crack
// time; then only bots play and the skip is offered.
TEST_F(BreakHeadlessTest, AStillPawnFallsWhenItsTileGoes) {
    BotRun::Request request;
    request.level = "Break";
    request.bots = 3;
    request.people = {Players::Blue};
    request.seed = 5;
    request.skipAfter = 1;
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    const auto* person = out.game.FindPlayer(Players::Blue);
    ASSERT_TRUE(person);
    const double fell = Testing::ResultSeconds(person->result);
    EXPECT_GE(fell, 0.25 + 1.2 * 1.0 / 3 * 3);  // lead plus the shortest duration
    EXPECT_LE(fell, 0.25 + 2.0 + 0.1);
    EXPECT_EQ(out.RankOf(Players::Blue), 3) << out.Summary();
    EXPECT_GE(out.skipOffers, 1);
}

// The skip with one seat standing ends at once: that seat keeps standing and ranks first with
// the winner text.
TEST_F(BreakHeadlessTest, ASkipWithOneStandingRanksItFirst) {
    BotRun::Request request;
    request.level = "Break";
    request.bots = 3;
    request.seed = 7;
    Players survivor = Players::Blue;
    bool skipped = false;
    request.onFrame = [&](double) {
        auto* level = Level();
        if (!level || skipped || level->State() != Games::Arena::MatchState::Running) return;
        int standing = 0;
        for (const auto& seat : level->Seats())
            if (!seat.dead) {
                ++standing;
                survivor = seat.player;
            }
        if (standing != 1) return;
        skipped = true;
        level->SkipGame();
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    ASSERT_TRUE(skipped);
    EXPECT_EQ(out.endRuns, 1);
    EXPECT_EQ(out.RankOf(survivor), 0) << out.Summary();
    const auto* p = out.game.FindPlayer(survivor);
    ASSERT_TRUE(p);
    EXPECT_LT(Testing::ResultSeconds(p->result), 0) << p->result;  // the winner text, not a time
}

} // namespace
} // namespace arena
