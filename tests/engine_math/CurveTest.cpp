#include "engine/math/Curve.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

// 0 at t=0, 1 at t=1, 0 at t=2, straight segments (tangents equal the slopes).
Curve Tent() {
    return Curve({{0, 0, 1, 1}, {1, 1, 1, -1}, {2, 0, -1, -1}});
}

TEST(Curve, EmptyAndSingleKey) {
    EXPECT_EQ(Curve().Evaluate(3), 0);
    Curve one({{1, 5, 0, 0}});
    EXPECT_EQ(one.Evaluate(-10), 5);
    EXPECT_EQ(one.Evaluate(10), 5);
}

TEST(Curve, KeysAreSortedAndHit) {
    Curve c({{2, 0, -1, -1}, {0, 0, 1, 1}, {1, 1, 1, -1}});
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[0].time, 0);
    EXPECT_EQ(c.keys()[2].time, 2);
    for (const auto& k : c.keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value);
}

TEST(Curve, TangentsShapeTheSegment) {
    // Tangents equal to the slope give a straight line.
    Curve line = Curve::Linear(0, 0, 2, 4);
    for (float t : {0.25f, 0.5f, 1.f, 1.5f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5f);
    // Flat tangents ease: slow near the ends, symmetric, half way at the middle.
    Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(0.1f), 0.028f, 1e-5f);  // 3t^2 - 2t^3
    EXPECT_NEAR(ease.Evaluate(0.9f), 1 - 0.028f, 1e-5f);
    // A steep out tangent overshoots above the end value early on.
    Curve overshoot({{0, 0, 0, 6}, {1, 1, 0, 0}});
    EXPECT_GT(overshoot.Evaluate(0.5f), 1.f);
    // The slope at a key follows its tangent.
    const float h = 1e-3f;
    EXPECT_NEAR((overshoot.Evaluate(h) - overshoot.Evaluate(0)) / h, 6, 0.05f);
}

TEST(Curve, InfiniteTangentSteps) {
    Curve step({{0, 1, 0, INFINITY}, {1, 3, 0, 0}});
    EXPECT_EQ(step.Evaluate(0.5f), 1);
    EXPECT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_EQ(step.Evaluate(1), 3);
}

struct WrapCase {
    WrapMode mode;
    float time;
    float value;
};

TEST(Curve, PostWrapModes) {
    const WrapCase cases[] = {
        {WrapMode::Clamp, 2.5f, 0},   {WrapMode::Clamp, 100, 0},
        {WrapMode::Loop, 2.5f, 0.5f}, {WrapMode::Loop, 3.f, 1},   {WrapMode::Loop, 4.f, 0}, {WrapMode::Loop, 5.5f, 0.5f},
        {WrapMode::PingPong, 2.5f, 0.5f}, {WrapMode::PingPong, 3.f, 1}, {WrapMode::PingPong, 3.5f, 0.5f},
        {WrapMode::PingPong, 4.f, 0}, {WrapMode::PingPong, 4.5f, 0.5f},
    };
    for (const auto& c : cases) {
        Curve curve = Tent();
        curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << int(c.mode) << " at " << c.time;
    }
}

TEST(Curve, PreWrapModes) {
    // Ramp 0..1 over [0, 1]: wrapping tells the modes apart before the first key.
    const WrapCase cases[] = {
        {WrapMode::Clamp, -0.25f, 0}, {WrapMode::Clamp, -5, 0},
        {WrapMode::Loop, -0.25f, 0.75f}, {WrapMode::Loop, -1.5f, 0.5f},
        {WrapMode::PingPong, -0.25f, 0.25f}, {WrapMode::PingPong, -1.25f, 0.75f},
    };
    for (const auto& c : cases) {
        Curve curve = Curve::Linear(0, 0, 1, 1);
        curve.preWrapMode = c.mode;
        curve.postWrapMode = WrapMode::Clamp;
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << int(c.mode) << " at " << c.time;
    }
}

TEST(Curve, WrapOnAShiftedSpan) {
    Curve c = Curve::Linear(2, 10, 4, 20);
    c.postWrapMode = WrapMode::Loop;
    c.preWrapMode = WrapMode::PingPong;
    EXPECT_NEAR(c.Evaluate(5), 15, 1e-4f);
    EXPECT_NEAR(c.Evaluate(1), 15, 1e-4f);
    EXPECT_NEAR(c.Evaluate(0), 20, 1e-4f);
}

TEST(Curve, EditingKeys) {
    Curve c;
    EXPECT_EQ(c.AddKey(1, 1), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(2, 0), 2);
    EXPECT_EQ(c.AddKey(1, 7), -1);  // a key at that time exists
    c.SmoothTangents(1);
    EXPECT_EQ(c.keys()[1].inTangent, 0);  // neighbours level
    EXPECT_EQ(c.MoveKey(0, {3, 5, 0, 0}), 2);
    EXPECT_EQ(c.keys()[2].value, 5);
    c.RemoveKey(0);
    c.RemoveKey(9);  // ignored
    EXPECT_EQ(c.length(), 2);
    EXPECT_FLOAT_EQ(c.StartTime(), 2);
    EXPECT_FLOAT_EQ(c.EndTime(), 3);
}

TEST(Curve, NaNTimeGivesFirstValue) {
    EXPECT_EQ(Tent().Evaluate(NAN), 0);
}

} // namespace
} // namespace engine
