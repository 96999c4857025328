/*
 * Checks the ease functions at their ends, at known points between and through their lookup by
 * name and index. One parameterised test runs over the whole index range for the rules that eases
 * share, using Monotonic to pick those that must not step back. The plain tests then cover what
 * sets single families apart: overshoot, flash counts, name parsing and curves used as eases.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/math/Curve.h"
#include "engine/tween/Ease.h"

using namespace engine;

namespace {

class EveryEase : public ::testing::TestWithParam<int> {};

// Eases that never step back.
bool Monotonic(Ease e) {
    switch (e) {
    case Ease::Linear: case Ease::InSine: case Ease::OutSine: case Ease::InOutSine:
    case Ease::InQuad: case Ease::OutQuad: case Ease::InOutQuad:
    case Ease::InCubic: case Ease::OutCubic: case Ease::InOutCubic:
    case Ease::InQuart: case Ease::OutQuart: case Ease::InOutQuart:
    case Ease::InQuint: case Ease::OutQuint: case Ease::InOutQuint:
    case Ease::InExpo: case Ease::OutExpo: case Ease::InOutExpo:
    case Ease::InCirc: case Ease::OutCirc: case Ease::InOutCirc:
    case Ease::Flash: case Ease::InFlash: case Ease::OutFlash: case Ease::InOutFlash:  // one flash by default
        return true;
    // An ease that isn't listed is still checked for its ends and for finite values, but not for
    // stepping back. A new one has to be added above to get that check.
    default:
        return false;
    }
}

} // namespace

TEST_P(EveryEase, StartsAtZeroEndsAtOneAndReadsBackByName) {
    Ease e = Ease(GetParam());
    SCOPED_TRACE(EaseName(e));
    // Compared exactly, without a tolerance, so that a finished tween lands on its end value and
    // not just near it.
    EXPECT_EQ(EvaluateEase(e, 0), 0.f);
    EXPECT_EQ(EvaluateEase(e, 1), 1.f);
    EXPECT_EQ(EvaluateEase(e, -0.5f), 0.f);  // clamped
    EXPECT_EQ(EvaluateEase(e, 2), 1.f);
    EXPECT_EQ(EaseFromName(EaseName(e)), e);
    EXPECT_EQ(EaseFromIndex(GetParam()), e);
    float previous = 0;
    for (int i = 1; i <= 100; ++i) {
        float v = EvaluateEase(e, float(i) / 100);
        EXPECT_TRUE(std::isfinite(v));
        if (Monotonic(e)) {
            // The small slack forgives float rounding where a curve is nearly flat.
            EXPECT_GE(v, previous - 1e-6f) << "at " << i;
        }
        previous = v;
    }
}

// Range leaves out its upper bound, so the indices are 0 to EaseCount - 1. The name generator
// gives each case its ease's name in the test output.
INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, ::testing::Range(0, EaseCount),
                         [](const ::testing::TestParamInfo<int>& info) { return std::string(EaseName(Ease(info.param))); });

TEST(Ease, KnownMidpoints) {
    struct Case { Ease ease; float t, expected; };
    // Worked from the formulas: InOutQuad at 0.25 is 2 * 0.25² = 0.125 and mirrors to 0.875 at
    // 0.75. OutExpo at 0.5 is 1 - 2^-5. OutBounce first touches 1 at 1 / 2.75.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},   {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f}, {Ease::InOutSine, 0.5f, 0.5f}, {Ease::OutExpo, 0.5f, 1 - 1.f / 32},
        {Ease::OutBounce, 1 / 2.75f, 1.f},
    };
    for (auto& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " " << c.t;
}

TEST(Ease, BackAndElasticOvershootBounceStaysInside) {
    // Extremes are collected over 201 samples, since the test only asks that the overshoot
    // happens, not where.
    float maxBack = 0, maxElastic = 0, minInBack = 0;
    for (int i = 0; i <= 200; ++i) {
        float t = float(i) / 200;
        maxBack = std::max(maxBack, EvaluateEase(Ease::OutBack, t));
        minInBack = std::min(minInBack, EvaluateEase(Ease::InBack, t));
        maxElastic = std::max(maxElastic, EvaluateEase(Ease::OutElastic, t));
        float b = EvaluateEase(Ease::OutBounce, t);
        EXPECT_GE(b, 0.f);
        EXPECT_LE(b, 1.f + 1e-6f);
    }
    EXPECT_GT(maxBack, 1.05f);
    EXPECT_LT(minInBack, -0.05f);
    EXPECT_GT(maxElastic, 1.1f);
    // A larger overshoot goes further.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.6f, {3.f}), EvaluateEase(Ease::OutBack, 0.6f));
}

TEST(Ease, FlashCountSetsTheFlashes) {
    // Three flashes split the time into thirds: up to 1 at 1/3, back to 0 at 2/3 and up again at
    // the end.
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.f / 3, {3}), 1, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 2.f / 3, {3}), 0, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::Flash, 1, {3}), 1, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Ease::OutFlash, 1, {2}), 0, 1e-5f);  // an even count ends at the start
    EXPECT_GT(EvaluateEase(Ease::OutFlash, 0.25f, {2}), EvaluateEase(Ease::InFlash, 0.25f, {2}));
}

TEST(Ease, NamesFromDataIgnoreCaseAndRejectUnknown) {
    EXPECT_EQ(EaseFromName("OutBack"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("outback"), Ease::OutBack);
    EXPECT_EQ(EaseFromName("INOUTFLASH"), Ease::InOutFlash);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
    // The whole name has to match; a known name with an extra letter gives nullopt, not the
    // nearest ease.
    EXPECT_EQ(EaseFromName("OutBackk"), std::nullopt);
    EXPECT_EQ(EaseFromIndex(-1), std::nullopt);
    EXPECT_EQ(EaseFromIndex(EaseCount), std::nullopt);
}

TEST(Ease, CurveIsReadOverItsKeySpan) {
    Curve c = Curve::Linear(0, 0, 2, 1);
    // The keys span 0 to 2, so 0.5 is read at key time 1 and gives 0.5. Read as a plain key time
    // it would give 0.25.
    EXPECT_NEAR(EvaluateEase(c, 0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(EvaluateEase(c, 1), 1, 1e-5f);
    EXPECT_NEAR(EvaluateEase(Curve{}, 0.3f), 0.3f, 1e-6f);  // no keys: linear
}
