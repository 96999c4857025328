// One Zuma chain's frame step over plain data, on a straight path of length 20 along x.
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Jobs.h"
#include "games/survival/zuma/ZumaChain.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix::Games::Zuma;
using engine::Vec2;

constexpr float Dt = 1.f / 60;
constexpr int A = 0, B = 1, C = 2, D = 3;

// A chain with everything its job needs, and the defaults of the game.
struct Chain {
    engine::Spline path{std::vector<Vec2>{{0, 0}, {20, 0}}, false, engine::SplineKind::Linear};
    std::vector<NativeBall> balls, removed, inserted;
    std::vector<int> matched;
    std::vector<int> colors = std::vector<int>(100, 0);
    int lastColor = 0;
    int colorAdd = 0;
    bool gameOver = false;
    float forward = 1;
    int removedTotal = 0;

    // Touching balls of these colours standing still from `from` on, heading to the end.
    static Chain Of(std::vector<int> colours, float from = 0.5f, float speed = 0) {
        Chain c;
        for (std::size_t i = 0; i < colours.size(); ++i) {
            NativeBall b;
            b.color = colours[i];
            b.distance = b.previousDistance = from + 0.75f * float(i);
            b.position = {b.distance, 0};
            b.speed = b.previousSpeed = speed;
            c.balls.push_back(b);
        }
        c.forward = speed;
        return c;
    }

    MoveLineJob Job(float dt) {
        MoveLineJob j;
        j.spline = &path;
        j.pathLength = path.Length();
        j.gameOver = gameOver;
        j.deltaTime = dt;
        j.forwardSpeed = forward;
        j.backwardSpeed = -2.5f;
        j.acceleration = 2.5f;
        j.insertTime = 0.5f;
        j.spacing = 0.75f;
        j.spacingThreshold = 0.05f;
        j.impulse = 0.5f;
        j.insertedBalls = inserted;
        j.balls = &balls;
        j.colors = colors;
        j.colorAdd = colorAdd;
        j.lastColor = &lastColor;
        j.removedBalls = &removed;
        j.matchedIndexes = &matched;
        return j;
    }

    void Step(float dt = Dt) {
        Job(dt).Execute();
        inserted.clear();
        removedTotal += int(removed.size());
    }
    void Run(float seconds) {
        for (int i = 0; i < int(std::lround(seconds / Dt)); ++i) Step();
    }
    // A shot of `colour` meeting ball `index` from ahead (+) or from behind (-).
    void Hit(int colour, int index, bool ahead) {
        const NativeBall& h = balls[std::size_t(index)];
        inserted.push_back(NativeBall::FromAdded({colour, index, {h.distance + (ahead ? 0.3f : -0.3f), 0.2f}, {0, -5}}));
    }
    std::vector<int> Colours() const {
        std::vector<int> out;
        for (const auto& b : balls) out.push_back(b.color);
        return out;
    }
};

TEST(ZumaChainTest, SmallFunctions) {
    EXPECT_FLOAT_EQ(MoveTowards(1, 0, 0.25f), 0.75f);
    EXPECT_FLOAT_EQ(MoveTowards(1, 0, 2), 0);
    EXPECT_FLOAT_EQ(MoveTowards(-1, -2.5f, 0.5f), -1.5f);
    EXPECT_TRUE(Approximately(0.79f, 0, 0.8f));
    EXPECT_FALSE(Approximately(0.8f, 0, 0.8f));
    EXPECT_FLOAT_EQ(CalculateRotation({0, 1}), 90);
    EXPECT_FLOAT_EQ(CalculateRotation({-1, 0}), 180);
    EXPECT_TRUE(IsSecondBallInFront({0, 0}, {1, 0.5f}, 0));
    EXPECT_FALSE(IsSecondBallInFront({0, 0}, {-1, 0.5f}, 0));
    EXPECT_TRUE(IsSecondBallInFront({0, 0}, {0.2f, -1}, -90));
    EXPECT_FALSE(IsSecondBallInFront({0, 0}, {0, 0}, 0));  // no direction, not in front
}

// Spawning: an empty chain gets one ball at the start; a rear past a spacing gets balls behind it
// until it is within one; the colours follow the shared sequence shifted by the seat.
TEST(ZumaChainTest, SpawningFillsTheStartInTheSequenceShiftedBySeat) {
    Chain empty;
    empty.colors = {2, 3, 1};
    empty.colorAdd = 3;
    empty.Step(0);
    ASSERT_EQ(empty.balls.size(), 1u);
    EXPECT_EQ(empty.balls[0].distance, 0);
    EXPECT_EQ(empty.balls[0].color, (3 + 2) % 4);
    EXPECT_EQ(empty.lastColor, 1);

    Chain far = Chain::Of({D}, 2);
    far.colors[0] = 1;
    far.colors[1] = 2;
    far.colorAdd = 1;
    far.Step(0);
    ASSERT_EQ(far.balls.size(), 3u);
    EXPECT_FLOAT_EQ(far.balls[0].distance, 0.5f);
    EXPECT_FLOAT_EQ(far.balls[1].distance, 1.25f);
    EXPECT_EQ(far.Colours(), (std::vector<int>{3, 2, D}));  // the later spawn is further back
    EXPECT_EQ(far.lastColor, 2);

    // After 20 s of rolling every ball came from the sequence, in order from the front.
    Chain rolling;
    for (int i = 0; i < 100; ++i) rolling.colors[std::size_t(i)] = (i * 7) % 4;
    rolling.colorAdd = 2;
    rolling.Run(20);
    const int n = int(rolling.balls.size());
    EXPECT_EQ(n, rolling.lastColor);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(rolling.balls[std::size_t(n - 1 - i)].color, (2 + (i * 7) % 4) % 4) << i;
    EXPECT_NEAR(rolling.balls.back().distance, 20 - 1.f / 60, 0.02f);
}

// A shot between touching balls takes the place of the ball it lands before, pushes the front a
// spacing ahead over the insertion time, and only then is tested for a run.
TEST(ZumaChainTest, AShotBetweenTouchingBallsPushesTheFrontAndIsTestedAfterward) {
    Chain c = Chain::Of({B, A, A, C});
    c.Hit(A, 1, true);
    c.Step();
    ASSERT_EQ(c.Colours(), (std::vector<int>{B, A, A, A, C}));
    EXPECT_TRUE(c.balls[2].inserting);
    EXPECT_FLOAT_EQ(c.balls[2].distance, 2);
    EXPECT_NEAR(c.balls[3].distance, 2 + 0.75f * Dt / 0.5f, 1e-4f);  // level, then ahead
    c.Run(0.25f);
    const float t = 16.f / 30;  // of the insertion time, after 16 frames
    EXPECT_NEAR(c.balls[3].distance - c.balls[2].distance, 0.75f * t, 1e-4f);
    EXPECT_NEAR(c.balls[2].position.y, 0.2f * (1 - t), 1e-4f);  // on its way from where it hit
    EXPECT_EQ(c.removedTotal, 0);
    c.Run(0.2f);
    EXPECT_EQ(c.balls.size(), 5u);
    c.Run(0.1f);
    EXPECT_EQ(c.Colours(), (std::vector<int>{B, C}));
    EXPECT_EQ(c.removedTotal, 3);
    EXPECT_FLOAT_EQ(c.balls[1].distance, 0.5f + 4 * 0.75f);  // the front stood pushed a spacing on
}

// Where a shot lands, by the side it came from and whether the hit ball touches the next one,
// and whether a run forms: three go, two stay, the rearmost never.
TEST(ZumaChainTest, HitsLandByTheSideAndRunsOfThreeGo) {
    struct Case {
        const char* name;
        std::vector<int> chain;
        int colour, index;
        bool ahead;
        int insertedAt;
        std::vector<int> after;
    };
    const Case cases[] = {
        {"ahead of a touching pair", {B, A, C, D}, A, 1, true, 2, {B, A, A, C, D}},
        {"behind the hit ball", {B, A, C, D}, A, 1, false, 1, {B, A, A, C, D}},
        {"ahead of the front ball", {B, C, D}, A, 2, true, 3, {B, C, D, A}},
        {"three go", {B, A, A, C}, A, 2, false, 2, {B, C}},
        {"three go at the front", {B, A, A}, A, 2, true, 3, {B}},
        {"two stay", {B, A, C}, A, 1, true, 2, {B, A, A, C}},
        {"the rearmost never goes", {A, A, C}, A, 0, true, 1, {A, A, A, C}},
    };
    for (const Case& k : cases) {
        Chain c = Chain::Of(k.chain);
        c.Hit(k.colour, k.index, k.ahead);
        c.Step();
        EXPECT_TRUE(c.balls[std::size_t(k.insertedAt)].inserting) << k.name;
        c.Run(0.6f);
        EXPECT_EQ(c.Colours(), k.after) << k.name;
        for (const auto& b : c.balls) EXPECT_FALSE(b.inserting) << k.name;
    }
}

// A hit ahead of a ball whose neighbour is apart puts the shot a spacing ahead of it, and the
// following stretch is left alone.
TEST(ZumaChainTest, AHitAheadOfAGapFillsItWithoutPushing) {
    Chain c = Chain::Of({B, C});
    c.balls[1].distance = c.balls[1].previousDistance = 7;
    c.balls[1].position = {7, 0};
    c.Hit(A, 0, true);
    c.Run(0.6f);
    ASSERT_EQ(c.Colours(), (std::vector<int>{B, A, C}));
    EXPECT_FLOAT_EQ(c.balls[1].distance, 1.25f);
    EXPECT_FLOAT_EQ(c.balls[2].distance, 7);
}

// After a run goes, the stretch ahead of the gap stops within 0.4 s when the colours across the
// gap differ; when they agree it runs back at up to 2.5, and its contact is tested again. New
// balls spawn behind as the rear rolls on, so only the front of the chain is looked at.
TEST(ZumaChainTest, AGapStopsOrPullsBackIntoAChainReaction) {
    const auto front = [](const Chain& c, std::size_t n) {
        const std::vector<int> all = c.Colours();
        return std::vector<int>(all.end() - std::ptrdiff_t(std::min(n, all.size())), all.end());
    };
    Chain stop = Chain::Of({B, A, A, C, D}, 0.5f, 1);
    stop.Hit(A, 1, true);
    stop.Run(0.55f);
    ASSERT_EQ(front(stop, 3), (std::vector<int>{B, C, D}));
    NativeBall& c = stop.balls[stop.balls.size() - 2];
    EXPECT_GT(c.speed, 0.8f);
    stop.Run(0.4f);
    EXPECT_EQ(stop.balls[stop.balls.size() - 2].speed, 0);
    const float stood = stop.balls[stop.balls.size() - 2].distance;
    stop.Run(0.5f);
    EXPECT_EQ(stop.balls[stop.balls.size() - 2].distance, stood);
    EXPECT_FLOAT_EQ(stop.balls.back().distance - stood, 0.75f);
    // The rear catches up and pushes the stretch on.
    stop.Run(4);
    EXPECT_GT(stop.balls.back().distance, stood + 1);
    EXPECT_NEAR(stop.balls[stop.balls.size() - 2].distance - stop.balls[stop.balls.size() - 3].distance, 0.75f, 1e-4f);

    Chain back = Chain::Of({B, C, C, A, A, C, D}, 0.5f, 1);
    back.Hit(A, 3, true);
    back.Run(0.55f);
    ASSERT_EQ(front(back, 5), (std::vector<int>{B, C, C, C, D}));
    float slowest = 0;
    for (int i = 0; i < 150; ++i) {
        back.Step();
        slowest = std::min(slowest, back.balls.back().speed);
    }
    EXPECT_EQ(front(back, 2), (std::vector<int>{B, D}));
    EXPECT_EQ(back.removedTotal, 6);
    EXPECT_LT(slowest, -0.5f);
    EXPECT_GE(slowest, -2.5f);
}

// A stretch running back into a detached middle stretch merges with it; the merged stretch
// bounces back at half the hitting speed unless it is the chain's rear.
TEST(ZumaChainTest, AMergedStretchBouncesBackUnlessItIsTheRear) {
    for (const bool rear : {false, true}) {
        Chain c = Chain::Of({B, C, C}, 0.5f, 0);
        c.forward = 1;
        c.balls[1].distance = c.balls[1].previousDistance = 7;
        c.balls[2].distance = c.balls[2].previousDistance = 7.78f;
        c.balls[2].speed = c.balls[2].previousSpeed = -2.5f;
        if (rear) c.balls.erase(c.balls.begin());
        c.Step();
        EXPECT_EQ(c.matched, (std::vector<int>{rear ? 1 : 2})) << rear;
        // Balls spawned behind a rear far from the start: the stretch is the last two.
        EXPECT_FLOAT_EQ(c.balls[c.balls.size() - 2].speed, rear ? 1.f : -1.25f) << rear;
        EXPECT_FLOAT_EQ(c.balls.back().distance - c.balls[c.balls.size() - 2].distance, 0.75f) << rear;
    }
}

// A finished chain loses each ball within 0.05 of the end and spawns none.
TEST(ZumaChainTest, AFinishedChainLosesItsEndBallsAndSpawnsNone) {
    Chain c = Chain::Of({A, B, C}, 18.45f);
    c.balls[2].distance = 19.96f;
    c.gameOver = true;
    c.Step(0);
    EXPECT_EQ(c.Colours(), (std::vector<int>{A, B}));
    EXPECT_EQ(c.removedTotal, 0);  // no burst
    c.forward = 10;
    c.Run(1);
    EXPECT_TRUE(c.balls.empty());
    EXPECT_EQ(c.lastColor, 0);
}

// Run tests take each recorded index as recorded; one that an earlier removal in the same pass
// put past the chain's end is passed over rather than read outside the list.
TEST(ZumaChainTest, AStaleRecordedIndexIsPassedOver) {
    Chain c = Chain::Of({B, C, D, A, A, A});
    c.matched = {3, 5};
    c.Job(0).MatchBalls();
    EXPECT_EQ(c.Colours(), (std::vector<int>{B, C, D}));
    EXPECT_EQ(c.removed.size(), 3u);
    // In range, an index is used as written even after a removal moved the balls under it.
    Chain d = Chain::Of({B, A, A, A, C, C, C, D, D});
    d.matched = {5, 2};
    d.Job(0).MatchBalls();
    EXPECT_EQ(d.Colours(), (std::vector<int>{B, C, C, C, D, D}));
}

bool SameBalls(const std::vector<NativeBall>& a, const std::vector<NativeBall>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const NativeBall &x = a[i], &y = b[i];
        if (x.color != y.color || x.distance != y.distance || x.speed != y.speed || x.position != y.position ||
            x.rotation != y.rotation || x.inserting != y.inserting || x.insertingTime != y.insertingTime)
            return false;
    }
    return true;
}

// Seeded random chains under random hits: the order, the spacing of touching balls, no NaN; and
// four chains as jobs on the workers end as they do inline.
TEST(ZumaChainTest, RandomHitsKeepTheChainInOrderOnWorkersAsInline) {
    const auto play = [](bool onWorkers) {
        engine::Jobs::SetInline(!onWorkers);
        std::vector<Chain> chains(4);
        for (int k = 0; k < 4; ++k) {
            std::mt19937 g(std::uint32_t(k + 1));
            for (auto& e : chains[std::size_t(k)].colors) e = int(g() % 4);
            chains[std::size_t(k)].colorAdd = k;
            chains[std::size_t(k)].forward = 2;
        }
        std::mt19937 hits(99);
        int problems = 0;
        for (int frame = 0; frame < 1500; ++frame) {
            std::vector<engine::JobHandle> handles;
            for (auto& c : chains) {
                if (!c.balls.empty() && hits() % 8 == 0) {
                    const int index = int(hits() % c.balls.size());
                    c.Hit(int(hits() % 4), index, hits() % 2 == 0);
                }
                if (frame == 1200) c.gameOver = true;
                const MoveLineJob job = c.Job(Dt);
                handles.push_back(engine::Jobs::Schedule([job] { job.Execute(); }));
            }
            engine::Jobs::Combine(handles).Complete();
            for (auto& c : chains) {
                c.inserted.clear();
                c.removedTotal += int(c.removed.size());
                for (std::size_t i = 0; i < c.balls.size(); ++i) {
                    const NativeBall& b = c.balls[i];
                    if (std::isnan(b.distance) || std::isnan(b.position.x) || std::isnan(b.rotation)) ++problems;
                    if (i == 0) continue;
                    const NativeBall& a = c.balls[i - 1];
                    const float gap = b.distance - a.distance;
                                        // Two balls being inserted side by side may trail by a hair until they settle.
                    const bool settled = !a.inserting && !b.inserting;
                    if (settled && gap < -1e-4f) ++problems;
                    if (settled && b.distance < 19 && gap <= 0.8f && gap < 0.7f - 1e-3f) ++problems;
                }
            }
        }
        engine::Jobs::SetInline(false);
        return std::make_pair(chains, problems);
    };
    const bool wasInline = engine::Jobs::IsInline();
    const auto [inlineChains, inlineProblems] = play(false);
    const auto [workerChains, workerProblems] = play(true);
    engine::Jobs::SetInline(wasInline);
    EXPECT_EQ(inlineProblems, 0);
    EXPECT_EQ(workerProblems, 0);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(SameBalls(inlineChains[k].balls, workerChains[k].balls)) << k;
        EXPECT_EQ(inlineChains[k].lastColor, workerChains[k].lastColor);
        EXPECT_EQ(inlineChains[k].removedTotal, workerChains[k].removedTotal);
        EXPECT_GT(inlineChains[k].removedTotal, 0) << k;
    }
}

} // namespace
} // namespace survival
