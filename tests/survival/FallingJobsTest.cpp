// Falling's platform jobs over plain arrays, without a world.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Jobs.h"
#include "engine/base/WorkerPool.h"
#include "games/survival/falling/FallingJobs.h"

namespace survival {
namespace {

using namespace Quorrel::Frolix::Games::Falling;
using engine::Vec3;

constexpr int N = 81;

std::vector<Platform> Placed(std::uint32_t seed, engine::Vec2i rotation = {-2, 3}) {
    std::vector<Platform> platforms(N);
    RunJob(InitializePlatformsJob{9, 1.65f, rotation, -5, 0.78f, seed, platforms}, N);
    return platforms;
}

std::vector<int> Pattern(int from, int to) {
    std::vector<int> cells(N, 0);
    for (int i = from; i < to; ++i) cells[std::size_t(i)] = -1;
    return cells;
}

std::vector<NativeAnimationInfo> Prepared(const std::vector<Platform>& platforms, const std::vector<int>& pattern,
                                          std::uint32_t seed, float delayCap = 0.5f, engine::Vec2i rotation = {-2, 3},
                                          Vec3 top = {1, 1, 1}, Vec3 down = {1, 1, 1}) {
    std::vector<NativeAnimationInfo> animations(N);
    RunJob(GenerateFallingAnimationJob{delayCap, 2, 0.25f, rotation, seed, top, down, platforms, pattern, animations}, N);
    return animations;
}

bool QuarterTurns(Vec3 r) {
    for (float a : {r.x, r.y, r.z})
        if (a < -180 || a > 180 || int(a) % 90 != 0) return false;
    return true;
}

// Placing: the grid centred on the origin, row 0 at the bottom, at the standing depth and size,
// each turned by quarter turns; the colour is left alone.
TEST(FallingJobsTest, PlacingLaysTheGridOfQuarterTurnedPlatforms) {
    std::vector<Platform> platforms(N);
    for (auto& p : platforms) p.color = {10, 20, 30, 255};
    RunJob(InitializePlatformsJob{9, 1.65f, {-2, 3}, -5, 0.78f, 1234, platforms}, N);
    EXPECT_EQ(platforms[0].position, (Vec3{-4 * 1.65f, -4 * 1.65f, -5}));
    EXPECT_EQ(platforms[40].position, (Vec3{0, 0, -5}));
    EXPECT_EQ(platforms[9 * 8 + 8].position, (Vec3{4 * 1.65f, 4 * 1.65f, -5}));
    EXPECT_FLOAT_EQ(platforms[1].position.x - platforms[0].position.x, 1.65f);
    EXPECT_FLOAT_EQ(platforms[9].position.y - platforms[0].position.y, 1.65f);
    bool anyTurn = false;
    for (const auto& p : platforms) {
        EXPECT_FLOAT_EQ(p.size, 0.78f);
        EXPECT_TRUE(QuarterTurns(p.rotation));
        EXPECT_EQ(p.color, (PlatformColor{10, 20, 30, 255}));
        anyTurn = anyTurn || p.rotation != Vec3{};
    }
    EXPECT_TRUE(anyTurn);
    // rotationRandom (0, 1): every draw is 0, so nothing ever turns, in placing, fall or return.
    auto flat = Placed(99, {0, 1});
    auto animations = Prepared(flat, Pattern(0, N), 5, 0.5f, {0, 1});
    RunJob(GenerateReturningAnimationJob{0.5f, {0, 1}, 6, animations}, N);
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(flat[std::size_t(i)].rotation, Vec3{});
        EXPECT_EQ(animations[std::size_t(i)].targetRotation, Vec3{});
    }
}

// The shake turns a falling platform fully to the warning colour in the first fifth (0.4 s of
// 2 s) and leaves a standing one untouched; the return brings the standing colour back.
TEST(FallingJobsTest, TheWarningColourComesInTheFirstFifthAndGoesOnTheReturn) {
    auto platforms = Placed(7);
    const auto before = platforms;
    auto animations = Prepared(platforms, Pattern(0, 9), 3, 0.5f, {-2, 3}, {1, 0, 0}, {0, 0, 1});
    const auto shake = [&](float time) {
        RunJob(PlayShakingAnimationJob{time, 2, 1 / 60.f, 0.1f, 10, 11, animations, platforms}, N);
    };
    shake(0.2f);
    EXPECT_EQ(platforms[0].color, (PlatformColor{127, 0, 127, 255}));
    shake(0.4f);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(platforms[std::size_t(i)].color, (PlatformColor{0, 0, 255, 255}));
    for (int i = 9; i < N; ++i) EXPECT_EQ(platforms[std::size_t(i)], before[std::size_t(i)]);
    // It jitters around its standing place, never farther than factor x smoothness x dt.
    EXPECT_NEAR(platforms[0].position.x, before[0].position.x, 0.1f * 10 / 60.f);
    EXPECT_FLOAT_EQ(platforms[0].position.z, -5);
    RunJob(GenerateReturningAnimationJob{0, {-2, 3}, 4, animations}, N);
    RunJob(PlayReturningAnimationJob{0.35f, 0.35f, animations, platforms}, N);
    EXPECT_EQ(platforms[0].color, (PlatformColor{255, 0, 0, 255}));
    EXPECT_EQ(ColorBytes({1.5f, -0.2f, 0.999f}), (PlatformColor{255, 0, 254, 255}));
}

// A platform stays walkable until its own delay, then sinks and shrinks over the fall; on the
// return it counts as back from halfway up.
TEST(FallingJobsTest, EnabledFollowsTheDelayAndTheHalfwayBack) {
    auto platforms = Placed(21);
    auto animations = Prepared(platforms, Pattern(0, N), 48213977);
    const auto fall = [&](float time) {
        RunJob(PlayFallingAnimationJob{time, 0.5f, 1 / 60.f, 0.1f, 10, 9, animations, platforms}, N);
    };
    int early = 0;
    for (int i = 0; i < N; ++i) {
        const auto& a = animations[std::size_t(i)];
        EXPECT_EQ(a.animation, All);
        EXPECT_GE(a.delay, 0);
        EXPECT_LT(a.delay, 0.5f);
        EXPECT_EQ(a.targetPosition.z, 2);
        EXPECT_TRUE(QuarterTurns(a.targetRotation - a.initRotation));
        early += a.delay < 0.25f;
    }
    EXPECT_GT(early, 10);
    EXPECT_LT(early, 71);
    fall(0.25f);
    for (int i = 0; i < N; ++i) EXPECT_EQ(animations[std::size_t(i)].enabled, animations[std::size_t(i)].delay <= 0.25f ? 0 : 1);
    fall(1.0f);  // every one has fallen all the way
    for (int i = 0; i < N; ++i) {
        EXPECT_EQ(animations[std::size_t(i)].enabled, 0);
        EXPECT_FLOAT_EQ(platforms[std::size_t(i)].position.z, 2);
        EXPECT_FLOAT_EQ(platforms[std::size_t(i)].size, 0.25f);
        EXPECT_EQ(platforms[std::size_t(i)].rotation, animations[std::size_t(i)].targetRotation);
    }
    RunJob(GenerateReturningAnimationJob{0.5f, {-2, 3}, 12, animations}, N);
    const auto rise = [&](float time) { RunJob(PlayReturningAnimationJob{time, 0.35f, animations, platforms}, N); };
    for (int i = 0; i < N; ++i) {
        const auto& a = animations[std::size_t(i)];
        const float halfway = a.delay + 0.35f / 2;
        rise(halfway - 0.01f);
        EXPECT_EQ(a.enabled, 0) << i;
        rise(halfway + 0.01f);
        EXPECT_EQ(a.enabled, 1) << i;
    }
    rise(0.85f);
    for (int i = 0; i < N; ++i) {
        EXPECT_FLOAT_EQ(platforms[std::size_t(i)].position.z, -5);
        EXPECT_EQ(platforms[std::size_t(i)].rotation, animations[std::size_t(i)].initRotation);
    }
}

// delayCap 0: the whole pattern leaves the floor in the same frame.
TEST(FallingJobsTest, NoDelayCapDropsThePatternAtOnce) {
    auto platforms = Placed(5);
    auto animations = Prepared(platforms, Pattern(20, 50), 17, 0);
    RunJob(PlayFallingAnimationJob{0, 0.5f, 1 / 60.f, 0.1f, 10, 1, animations, platforms}, N);
    for (int i = 0; i < N; ++i) EXPECT_EQ(animations[std::size_t(i)].enabled, 1 - (i >= 20 && i < 50)) << i;
}

// The items are independent: inline or on the workers, in any batch size, the arrays match.
TEST(FallingJobsTest, ArraysAreTheSameInlineOrParallelInAnyBatch) {
    const auto run = [](int batch) {
        std::vector<Platform> platforms(N);
        RunJob(InitializePlatformsJob{9, 1.65f, {-2, 3}, -5, 0.78f, 77, platforms}, N, batch);
        std::vector<NativeAnimationInfo> animations(N);
        const auto pattern = Pattern(10, 60);
        RunJob(GenerateFallingAnimationJob{0.5f, 2, 0.25f, {-2, 3}, 78, {1, 0, 0}, {0, 0, 1}, platforms, pattern, animations}, N, batch);
        RunJob(PlayShakingAnimationJob{0.3f, 2, 0.016f, 0.1f, 10, 79, animations, platforms}, N, batch);
        RunJob(PlayFallingAnimationJob{0.3f, 0.5f, 0.016f, 0.1f, 10, 80, animations, platforms}, N, batch);
        RunJob(GenerateReturningAnimationJob{0.5f, {-2, 3}, 81, animations}, N, batch);
        RunJob(PlayReturningAnimationJob{0.4f, 0.35f, animations, platforms}, N, batch);
        return std::make_pair(platforms, animations);
    };
    const engine::JobMode was = engine::Jobs::Mode();
    engine::Jobs::SetMode(engine::JobMode::Inline);
    const auto inlineRun = run(64);
    engine::Jobs::SetMode(engine::JobMode::Workers);
    for (int batch : {1, 7, 64, 200}) {
        const auto parallel = run(batch);
        EXPECT_EQ(parallel.first, inlineRun.first) << batch;
        EXPECT_EQ(parallel.second, inlineRun.second) << batch;
    }
    engine::Jobs::SetMode(was);
}

// A zero generator state would stick at zero: seed 0 (every platform of the later jobs, and
// platform 0 of placing) and 2^26 (platform 63: 2^26 x 64 wraps to 0) still draw delays, turns
// and jitter.
TEST(FallingJobsTest, SeedsThatWrapToZeroStillDraw) {
    for (std::uint32_t seed : {0u, 1u << 26}) {
        SCOPED_TRACE(seed);
        const int i = seed == 0 ? 0 : 63;
        engine::XorShift32 g = PlatformGenerator(seed, i);
        EXPECT_NE(g.State(), 0u);
        auto platforms = Placed(seed);
        std::vector<int> pattern(N, -1);
        // Two draws of the platform, from different jobs' seeds, differ.
        auto a = Prepared(platforms, pattern, seed);
        auto b = Prepared(platforms, pattern, seed + 1);
        EXPECT_GT(a[std::size_t(i)].delay, 0);
        RunJob(PlayShakingAnimationJob{0.1f, 2, 1 / 60.f, 0.1f, 10, seed, a, platforms}, N);
        const Vec3 first = platforms[std::size_t(i)].position;
        RunJob(PlayShakingAnimationJob{0.1f, 2, 1 / 60.f, 0.1f, 10, seed + 5, a, platforms}, N);
        EXPECT_NE(platforms[std::size_t(i)].position, first);
        EXPECT_NE(a[std::size_t(i)].delay, b[std::size_t(i)].delay);
    }
}

} // namespace
} // namespace survival
