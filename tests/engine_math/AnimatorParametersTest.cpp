/*
 * Tests a store of named bools, floats, integers and triggers that also carries its own clock.
 * Values are set and read back by name or through a prepared Key, and Advance moves the clock on
 * by the step times the speed. That clock is what change times are measured against, so the
 * expected times follow from the order of the set and advance calls.
 */
#include "engine/math/AnimatorParameters.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimatorParameters, ValuesDefaultWhenUnset) {
    AnimatorParameters p;
    EXPECT_FALSE(p.GetBool("Run"));
    EXPECT_EQ(p.GetFloat("Speed"), 0);
    EXPECT_EQ(p.GetInteger("Pose"), 0);
    // The reads above returned defaults without creating the parameter.
    EXPECT_FALSE(p.HasParameter("Run"));
    p.SetBool("Run", true);
    p.SetFloat("Speed", 2.5f);
    p.SetInteger("Pose", 3);
    EXPECT_TRUE(p.GetBool("Run"));
    EXPECT_EQ(p.GetFloat("Speed"), 2.5f);
    EXPECT_EQ(p.GetInteger("Pose"), 3);
    EXPECT_TRUE(p.HasParameter("Pose"));
    p.Clear();
    EXPECT_FALSE(p.HasParameter("Run"));
}

TEST(AnimatorParameters, TriggersFireOncePerSet) {
    AnimatorParameters p;
    EXPECT_FALSE(p.ConsumeTrigger("Punch"));
    p.SetTrigger("Punch");
    p.SetTrigger("Punch");  // setting twice before it is read still fires once
    // Looking at a trigger does not use it up; only ConsumeTrigger does.
    EXPECT_TRUE(p.IsTriggerSet("Punch"));
    p.Advance(0.5f);        // an unread trigger survives frames
    EXPECT_TRUE(p.ConsumeTrigger("Punch"));
    EXPECT_FALSE(p.ConsumeTrigger("Punch"));
    p.SetTrigger("Win");
    p.ResetTrigger("Win");
    EXPECT_FALSE(p.ConsumeTrigger("Win"));
}

TEST(AnimatorParameters, ClockFollowsSpeedAndTracksChanges) {
    AnimatorParameters p;
    p.Advance(1);
    p.SetSpeed(2);
    p.Advance(1);
    // One second at speed 1 plus one at speed 2 makes 3.
    EXPECT_DOUBLE_EQ(p.time(), 3);
    // A negative speed is held at 0, so the clock can stop but not run backwards.
    p.SetSpeed(-1);
    EXPECT_EQ(p.speed(), 0);
    p.Advance(1);
    EXPECT_DOUBLE_EQ(p.time(), 3);
    p.SetSpeed(1);
    p.SetBool("Sit", true);
    p.Advance(0.25f);
    p.SetBool("Sit", true);  // no change: the pose keeps its start
    p.Advance(0.25f);
    // Counted from the first time the bool was set: 0.25 + 0.25. Had the repeated call restarted
    // it, this would be 0.25.
    EXPECT_DOUBLE_EQ(p.SinceChanged("Sit"), 0.5);
    p.SetBool("Sit", false);
    EXPECT_DOUBLE_EQ(p.SinceChanged("Sit"), 0);
}

TEST(AnimatorParameters, DampedFloatEasesTowardsItsTarget) {
    AnimatorParameters p;
    // Five steps cover 0.083 s with a damping time of 0.2 s, so the value has left 0 but not
    // reached 1. The 300 steps below add 5 s, enough to settle within the tolerance.
    for (int i = 0; i < 5; ++i) p.SetFloat("Blend", 1, 0.2f, 1.f / 60);
    float early = p.GetFloat("Blend");
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 1);
    for (int i = 0; i < 300; ++i) p.SetFloat("Blend", 1, 0.2f, 1.f / 60);
    EXPECT_NEAR(p.GetFloat("Blend"), 1, 1e-3f);
}

TEST(AnimatorParameters, KeysReachTheNamedParameterOfEachStore) {
    // A key is made from a name alone and belongs to no store, so one set of keys serves both a
    // and b.
    const AnimatorParameters::Key run("Run"), speed("RunSpeed"), punch("Punch"), unused("NeverSetAnywhere");
    AnimatorParameters a, b;
    // Reading by key before the parameter exists must not fix it as missing: the same keys are set
    // and read below.
    EXPECT_FALSE(a.GetBool(run));
    EXPECT_EQ(a.GetFloat(speed), 0);
    a.SetBool(run, true);
    a.SetFloat(speed, 0.75f);
    EXPECT_TRUE(a.GetBool("Run"));
    EXPECT_EQ(a.GetFloat("RunSpeed"), 0.75f);
    EXPECT_TRUE(a.HasParameter("RunSpeed"));
    // The same key in another store reads that store's values.
    EXPECT_FALSE(b.GetBool(run));
    EXPECT_FALSE(b.HasParameter("Run"));
    b.SetFloat("RunSpeed", 2);
    // The value was set by name after the key had been used on the other store, and a keeps its
    // own 0.75.
    EXPECT_EQ(b.GetFloat(speed), 2);
    EXPECT_EQ(a.GetFloat(speed), 0.75f);
    EXPECT_FALSE(a.GetBool(unused));
    EXPECT_FALSE(a.ConsumeTrigger(unused));
    // A bool set by key keeps its change time like one set by name.
    a.Advance(0.5f);
    a.SetBool(run, true);
    EXPECT_DOUBLE_EQ(a.SinceChanged("Run"), 0.5);
    a.SetTrigger("Punch");
    EXPECT_TRUE(a.ConsumeTrigger(punch));
    EXPECT_FALSE(a.ConsumeTrigger(punch));
    a.Clear();
    // Keys stay usable after Clear and read the defaults again.
    EXPECT_FALSE(a.GetBool(run));
    EXPECT_EQ(a.GetFloat(speed), 0);
}

} // namespace
} // namespace engine
