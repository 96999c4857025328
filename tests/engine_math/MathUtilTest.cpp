/*
 * Checks the scalar, angle and vector helpers against small tables of hand-worked results. Angles
 * are in degrees and grow counter-clockwise. Most checks allow a small tolerance through
 * EXPECT_NEAR or ExpectVec, while the rounding checks are exact. The SmoothDamp test differs from
 * the others in carrying state, a velocity, from step to step.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace MathUtil;

void ExpectVec(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST(MathUtil, Approximately) {
    EXPECT_TRUE(Approximately(1.f, 1.f + 1e-7f));
    // The tolerance grows with the operands: 0.5 at a million is a relative difference of 5e-7 and
    // passes, while 1e-4 at 1 fails.
    EXPECT_TRUE(Approximately(1000000.f, 1000000.5f));
    EXPECT_FALSE(Approximately(1.f, 1.0001f));
    EXPECT_TRUE(Approximately(0.f, 0.f));
    EXPECT_FALSE(Approximately(0.f, 1e-5f));
}

TEST(MathUtil, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(0.f, 10.f, 3.f), 3.f);
    EXPECT_FLOAT_EQ(MoveTowards(0.f, -10.f, 3.f), -3.f);
    EXPECT_FLOAT_EQ(MoveTowards(9.f, 10.f, 3.f), 10.f);
    // The way from (0, 0) to (3, 4) is 5 long, so a step of 2.5 lands halfway.
    ExpectVec(MoveTowards(Vec2{0, 0}, Vec2{3, 4}, 2.5f), {1.5f, 2.f});
    ExpectVec(MoveTowards(Vec2{0, 0}, Vec2{3, 4}, 10.f), {3, 4});
    Vec3 v = MoveTowards(Vec3{0, 0, 0}, Vec3{0, 0, 5}, 1.f);
    EXPECT_FLOAT_EQ(v.z, 1.f);
}

TEST(MathUtil, RepeatAndPingPong) {
    struct Case { float t, length, repeat, pingPong; };
    // For t = 2.5 and length 2, Repeat gives 2.5 - 2 = 0.5 and PingPong turns back to 2 - 0.5 =
    // 1.5. At t = length Repeat is already back at 0, but PingPong is at its peak.
    const Case cases[] = {
        {0.f, 2.f, 0.f, 0.f},   {0.5f, 2.f, 0.5f, 0.5f}, {2.f, 2.f, 0.f, 2.f},
        {2.5f, 2.f, 0.5f, 1.5f}, {4.5f, 2.f, 0.5f, 0.5f}, {-0.5f, 2.f, 1.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
}

TEST(MathUtil, LerpFamily) {
    EXPECT_FLOAT_EQ(Lerp(2, 4, 0.5f), 3);
    EXPECT_FLOAT_EQ(Lerp(2, 4, 2), 4);
    EXPECT_FLOAT_EQ(LerpUnclamped(2, 4, 2), 6);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(2, 4, 10), 1);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(InverseLerp(2, 2, 3), 0);
    EXPECT_FLOAT_EQ(Clamp01(-1), 0);
    EXPECT_FLOAT_EQ(SmoothStep(0, 1, 0.5f), 0.5f);
}

TEST(MathUtil, AngleNormalisation) {
    struct Case { float in, out; };
    // Adding 360 to -1e-8 rounds to exactly 360 in float, which the half-open range [0, 360)
    // excludes, so that input must come out as 0.
    const Case cases[] = {{0, 0}, {360, 0}, {-90, 270}, {450, 90}, {-720, 0}, {359.5f, 359.5f}, {-1e-8f, 0}};
    for (const auto& c : cases) {
        float r = NormalizeAngle360(c.in);
        EXPECT_NEAR(r, c.out, 1e-4f) << c.in;
        EXPECT_GE(r, 0.f);
        EXPECT_LT(r, 360.f);
    }
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(DeltaAngle(0, 180), 180);
    // The result is not wrapped: 350 plus half of the 20 degree turn is 360, not 0.
    EXPECT_FLOAT_EQ(LerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350, 10, 5), 355);
}

TEST(MathUtil, SignedAngle) {
    struct Case { Vec2 from, to; float angle; };
    const Case cases[] = {
        {{1, 0}, {0, 1}, 90},   {{1, 0}, {0, -1}, -90}, {{0, 1}, {1, 0}, -90},
        {{1, 0}, {1, 1}, 45},   {{1, 0}, {2, 0}, 0},    {{0, 0}, {1, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(SignedAngle(c.from, c.to), c.angle, 1e-4f);
    // Opposite vectors may give 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::fabs(SignedAngle({1, 0}, {-1, 0})), 180, 1e-4f);
    EXPECT_NEAR(Angle({1, 0}, {0, -3}), 90, 1e-4f);
}

TEST(MathUtil, LookRotationTurnsUpOntoDirection) {
    struct Case { Vec2 dir; float angle; };
    // Zero degrees points up, so a direction's rotation is its angle from the x axis less 90: (1,
    // 1) gives 45 - 90 = -45, which reads 315.
    const Case cases[] = {{{0, 1}, 0}, {{-1, 0}, 90}, {{0, -1}, 180}, {{1, 0}, 270}, {{1, 1}, 315}, {{0, 0}, 0}};
    for (const auto& c : cases) EXPECT_NEAR(LookRotation(c.dir), c.angle, 1e-3f) << c.dir.x << "," << c.dir.y;
    // The rotation really maps (0, 1) onto the direction.
    ExpectVec(Rotate({0, 1}, LookRotation({3, -4})), Vec2{3, -4}.Normalized());
    EXPECT_NEAR(DirectionAngle({0, 1}), 90, 1e-4f);
    ExpectVec(DirectionFromAngle(180), {-1, 0});
}

TEST(MathUtil, SlerpTurnsAlongTheShortArc) {
    ExpectVec(Slerp({1, 0}, {0, 1}, 0.5f), Vec2{1, 1}.Normalized());
    // Length is blended along with the angle: halfway between 1 and 2 is 1.5.
    ExpectVec(Slerp({1, 0}, {0, -2}, 0.5f), Vec2{1, -1}.Normalized() * 1.5f);
    ExpectVec(Slerp({1, 0}, {0, 1}, 0), {1, 0});
    ExpectVec(Slerp({1, 0}, {0, 1}, 1), {0, 1});
    // Opposite vectors have no shorter arc; the turn goes counter-clockwise.
    ExpectVec(Slerp({1, 0}, {-1, 0}, 0.5f), {0, 1});
    ExpectVec(Slerp({0, 0}, {2, 0}, 0.5f), {1, 0});
}

TEST(MathUtil, SmoothDampReachesTargetWithoutOvershoot) {
    // v must outlive the loop body, as SmoothDamp reads and updates it on each call.
    float v = 0, x = 0;
    for (int i = 0; i < 200; ++i) {
        x = SmoothDamp(x, 10.f, v, 0.3f, 1.f / 60.f);
        EXPECT_LE(x, 10.f);
    }
    EXPECT_NEAR(x, 10.f, 1e-3f);
    Vec2 vv{}, p{};
    for (int i = 0; i < 200; ++i) p = SmoothDamp(p, Vec2{3, 4}, vv, 0.3f, 1.f / 60.f);
    ExpectVec(p, {3, 4}, 1e-3f);
}

TEST(MathUtil, RoundingTakesHalvesToEven) {
    struct Case { float in; int out; };
    const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
                          {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}};
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(FloorToInt(-0.5f), -1);
    EXPECT_EQ(CeilToInt(0.1f), 1);
}

} // namespace
} // namespace engine
