// NonStop: the track layout, the built chunks, the bot's spread and whole matches of bots.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/SaveManager.h"
#include "core/utils/LocalizedString.h"
#include "games/survival/nonstop/NonStop.h"
#include "tests/arena/ArenaFixture.h"
#include "tests/survival/SurvivalOutcome.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix;
using namespace Games::NonStop;
using General::Enums::Difficult;
using Testing::BotRun;
using PT = NonStopGenerator::PointType;

class NonStopTest : public arena::ArenaTest {
protected:
    NonStopGenerator& Loaded(const std::vector<bool>& bots = {true, true}) {
        EXPECT_TRUE(Load(bots, true, "NonStop") && ReadyUp());
        return *NonStopGenerator::Instance();
    }
    static NonStop& Level() { return *dynamic_cast<NonStop*>(Games::Level::Existing()); }
    // The chunk numbers that have path tiles standing.
    static std::set<int> Standing(NonStopGenerator& g) {
        std::set<int> levels;
        for (const auto& t : g.Pool(NonStopGenerator::TypeTiles::Path).list)
            if (t.go && t.go->activeSelf()) levels.insert(t.level);
        return levels;
    }
};

// The state whose draw NextInt(0, 100) maps to r.
std::uint32_t StateFor(int r) { return std::uint32_t((std::uint64_t(r) << 32) / 100 + 1); }

TEST_F(NonStopTest, PointTypesAtTheEdgesOfTheirShares) {
    auto& g = Loaded();
    const std::vector<int> edges{33, 34, 45, 46, 49, 50, 66, 67, 90, 91};
    const auto expected = [](PT last, PT previous, int r) {
        const bool vertical = previous == PT::Top || previous == PT::Bottom;
        if (last == PT::Right && previous == PT::Bottom) return r > 90 ? PT::Bottom : r < 46 ? PT::Top : PT::Jump;
        if (last == PT::Right && previous == PT::Top) return r > 90 ? PT::Top : r >= 46 ? PT::Jump : PT::Bottom;
        if (last == PT::Top || last == PT::Bottom || (last == PT::Jump && vertical))
            return r >= 50 ? PT::Jump : PT::Right;
        return r >= 67 ? PT::Top : r >= 34 ? PT::Jump : PT::Bottom;
    };
    for (PT last : {PT::Right, PT::Top, PT::Bottom, PT::Jump})
        for (PT previous : {PT::Right, PT::Top, PT::Bottom, PT::Jump})
            for (int r : edges) {
                g.SetRandomState(StateFor(r));
                ASSERT_EQ(g.NextInt(0, 100), r);
                g.SetRandomState(StateFor(r));
                EXPECT_EQ(g.GetPointType(last, previous), expected(last, previous, r))
                    << "last " << int(last) << " previous " << int(previous) << " r " << r;
            }
}

TEST_F(NonStopTest, EveryChunkLayoutClosesHeadingRightWithoutAStraightReversal) {
    auto& g = Loaded();
    for (int number : {1, 3, 6, 11, 16, 21, 26, 40}) {
        const auto d = NonStop::CurrentDifficult(number);
        for (std::uint32_t seed = 1; seed <= 300; ++seed) {
            g.SetRandomState(seed * 2654435761u);
            const auto data = g.GetLevel(d.Range, d.Path, d.Start, d.Finish);
            SCOPED_TRACE("chunk " + std::to_string(number) + " seed " + std::to_string(seed));
            int lastBend = -1;
            std::string heading = "right";
            for (const auto& b : data.bendPoints) {
                ASSERT_GT(b.bendPoint, lastBend);
                lastBend = b.bendPoint;
                const std::string next = b.goAhead ? "right" : b.turnTop ? "up" : "down";
                EXPECT_NE(next, heading);  // a bend always changes the heading
                EXPECT_FALSE((heading == "up" && next == "down") || (heading == "down" && next == "up"));
                heading = next;
                for (int leap : data.leapPoints) EXPECT_NE(b.bendPoint, leap + 1) << "a bend on a landing tile";
            }
            EXPECT_EQ(heading, "right");
            for (std::size_t k = 1; k < data.leapPoints.size(); ++k) EXPECT_GT(data.leapPoints[k], data.leapPoints[k - 1]);
            if (!data.bendPoints.empty() && data.lenght != d.Path) {
                EXPECT_EQ(data.lenght, data.bendPoints.back().bendPoint + d.Finish);
            }
            for (int leap : data.leapPoints) EXPECT_LT(leap, data.lenght);
        }
    }
}

TEST_F(NonStopTest, TheFirstTwoChunksStandWithAnArrowAtEveryPoint) {
    auto& g = Loaded();
    ASSERT_EQ(g.Levels().size(), 2u);
    EXPECT_EQ(g.Level(), 2);
    EXPECT_NEAR(g.SizeTile(), 1.0f, 0.01f);
    std::map<int, int> arrows, finishes;
    for (const auto& t : g.Pool(NonStopGenerator::TypeTiles::Arrow).list)
        if (t.go->activeSelf()) ++arrows[t.level];
    for (const auto& t : g.Pool(NonStopGenerator::TypeTiles::Finish).list)
        if (t.go->activeSelf()) ++finishes[t.level];
    for (const auto& data : g.Levels()) {
        EXPECT_EQ(arrows[data.number], int(data.bendPoints.size() + data.leapPoints.size())) << data.number;
        EXPECT_EQ(finishes[data.number], 1);
        EXPECT_GT(data.score, 10 * (data.lenght - 1) - 1);
    }
    // The second chunk begins where the first one's finish stands.
    EXPECT_NEAR(g.Levels()[1].start.x, g.LastHere().x + 2 * g.SizeTile() - 0.1f, 0.001f);
    // Nothing to clear for chunk 0 or a chunk not yet made past the cleared count.
    g.DestroyLevelAsync(0);
    EXPECT_EQ(g.ErasedLevel(), 0);
}

// A finish orders the next chunk only when it is the newest standing one and the last order is
// older than the delay; each order clears the chunk three behind, so three stand at most.
TEST_F(NonStopTest, FinishesOrderOneChunkAtATimeAndThreeStandAtMost) {
    auto& g = Loaded();
    auto& level = Level();
    ASSERT_TRUE(RunUntil([&] { return engine::Time::time() - level.LastGenerated() >= level.generateMapDelay; }, 5));
    // A finish away from the newest one orders nothing.
    level.Finish(g.LastHere() + engine::Vec3{3, 0, 0});
    EXPECT_EQ(g.Level(), 2);
    level.Finish(g.LastHere());
    EXPECT_EQ(g.Level(), 3);
    ASSERT_TRUE(RunUntil([&] { return !g.Building() && g.Levels().size() == 3u; }, 5));
    // Within the delay of that order: nothing, also at the newest finish.
    level.Finish(g.LastHere());
    Frames(30);
    EXPECT_EQ(g.Level(), 3);
    for (int next = 4; next <= 6; ++next) {
        ASSERT_TRUE(RunUntil([&] { return engine::Time::time() - level.LastGenerated() >= level.generateMapDelay; }, 5));
        level.Finish(g.LastHere());
        EXPECT_EQ(g.Level(), next);
        ASSERT_TRUE(RunUntil([&] { return !g.Building() && Standing(g).count(next) && !Standing(g).count(next - 3); }, 10))
            << next;
        EXPECT_EQ(Standing(g), (std::set<int>{next - 2, next - 1, next}));
    }
}

// A tap with no arrow in sight is lost; a tap the moment an arrow comes into sight acts 3.5
// tiles early and puts the runner in the water.
TEST_F(NonStopTest, ATapWithNoArrowIsLostAndAnEarlyOneFalls) {
    Loaded({false, false});
    auto* m = arena::GameManager::Existing();
    m->StartGame();
    ASSERT_TRUE(RunUntil([] { return Level().State() == arena::MatchState::Running; }, 15));
    Runner* runner = Level().FindPawn(Players::Blue);
    ASSERT_TRUE(runner);
    Frames(5);
    ASSERT_EQ(runner->Armed(), Runner::NextAction::None);
    runner->Click(false);
    EXPECT_EQ(runner->Direction().x, 1.f);
    EXPECT_FALSE(runner->IsJumping());
    Frames(10);
    EXPECT_FALSE(runner->IsDead());
    ASSERT_TRUE(RunUntil([&] { return runner->Armed() != Runner::NextAction::None; }, 5));
    runner->Click(false);
    EXPECT_EQ(runner->Armed(), Runner::NextAction::None);
    EXPECT_TRUE(RunUntil([&] { return runner->IsDead(); }, 3));
}

TEST_F(NonStopTest, TheBotSpreadFollowsTheDifficulty) {
    auto& settings = General::Common::SaveManager::Settings();
    const Difficult saved = settings.difficult;
    // Shares of a = 1, 0.75, 0.5, 0.25 in percent.
    const std::vector<std::pair<Difficult, std::vector<int>>> rows{
        {Difficult::Easy, {15, 30, 35, 20}}, {Difficult::Medium, {10, 15, 25, 50}}, {Difficult::Hard, {5, 5, 10, 80}}};
    for (const auto& [difficulty, shares] : rows) {
        settings.difficult = difficulty;
        std::map<float, int> seen;
        const int n = 20000;
        for (int i = 0; i < n; ++i) ++seen[RunnerAI::CalculateDifficult()];
        const float as[] = {1, 0.75f, 0.5f, 0.25f};
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(100.0 * seen[as[k]] / n, shares[std::size_t(k)], 1.5) << int(difficulty);
    }
    settings.difficult = saved;
}

class NonStopHeadlessTest : public Testing::BotRunTest {};

// Nobody presses the skip: every bot falls off the path by itself within the cap.
TEST_F(NonStopHeadlessTest, BotsFallOneByOneAndRankByTheirMetres) {
    const std::string winner = General::Common::LocalizedString{"NonStop", "winner"}.GetLocalizedString();
    ForEveryRow("NonStop", 30, [&](const BotRun::Result& out, int bots) {
        ExpectSurvivalOutcome(out, winner);
        ASSERT_EQ(out.game.players.size(), std::size_t(bots));
    });
}

// A long match of four hard bots: the newest chunk's end always lies ahead of every runner.
TEST_F(NonStopHeadlessTest, TheNewestChunkStaysAheadOfTheLeader) {
    auto request = SurvivalRow("NonStop", 4, Difficult::Hard, 3);
    std::string trouble;
    double lastSeen = 0;
    request.onFrame = [&](double t) {
        auto* g = NonStopGenerator::Instance();
        if (!g || !trouble.empty()) return;
        for (auto* runner : engine::World::FindObjectsOfType<Runner>()) {
            if (runner->IsDead()) continue;
            lastSeen = t;
            if (runner->Body()->position().x >= g->LastTile().x)
                trouble = "a runner reached the path's end at " + std::to_string(t) + " s in chunk " +
                          std::to_string(g->Level());
        }
    };
    const auto out = BotRun::Play(request);
    ASSERT_TRUE(out.ended) << out.error;
    EXPECT_TRUE(trouble.empty()) << trouble;
    EXPECT_GT(lastSeen, 120) << "the seed no longer makes a long match";
}

TEST_F(NonStopHeadlessTest, ASeedReplaysTheSameRun) { ExpectReplayBySeed("NonStop", 5); }

} // namespace
} // namespace survival
