/*
 * Checks the shared random stream, two separate generators and the rounding helpers. The range
 * tests draw many values from a fixed seed and check both the limits and that the expected values
 * turn up. The replay tests seed or restore the shared stream, repeat the same calls in the same
 * order and compare the results. The separate generators, when built without a seed, depend on the
 * shared stream if it has been seeded, so their construction order is part of a replay.
 */
#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/base/Rounding.h"
#include "engine/base/SystemRandom.h"
#include "engine/base/XorShift32.h"
#include "tests/engine_base/BaseTest.h"

namespace engine::testing {
namespace {

class RandomTest : public BaseTest {};

TEST_F(RandomTest, IntRangeExcludesUpperBoundAndReachesEveryOtherValue) {
    Random::Seed(7);
    std::set<int> seen;
    // With five possible values, 2000 draws leave practically no chance of missing one, and the
    // fixed seed makes the outcome the same on each run.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST_F(RandomTest, IntRangeEdgeCases) {
    Random::Seed(1);
    // An empty or reversed int range answers its lower argument, so callers may pass a count of
    // zero without a check of their own.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Random::Range(4, 5), 4);
    // The full int span must not overflow.
    for (int i = 0; i < 200; ++i) {
        // The width of this range is 4294967295, which fits an unsigned 32-bit number but not an
        // int.
        const int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST_F(RandomTest, FloatRangeIncludesBothBounds) {
    // Two neighbouring floats: both must come up, nothing else may.
    Random::Seed(3);
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    int low = 0, high = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = Random::Range(lo, hi);
        ASSERT_TRUE(v == lo || v == hi) << v;
        (v == lo ? low : high)++;
    }
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    for (int i = 0; i < 200; ++i) {
        const float v = Random::Range(3.f, -3.f);  // reversed bounds
        EXPECT_GE(v, -3.f);
        EXPECT_LE(v, 3.f);
    }
}

TEST_F(RandomTest, ValueAndShapesStayInside) {
    Random::Seed(11);
    for (int i = 0; i < 500; ++i) {
        const float v = Random::Value();
        EXPECT_GE(v, 0.f);
        EXPECT_LE(v, 1.f);
        // Comparing squared lengths with 1 needs no square root and gives the same answer, as the
        // radius is 1.
        EXPECT_LE(Random::InsideUnitCircle().SqrLength(), 1.f);
        const Vec3 s = Random::InsideUnitSphere();
        EXPECT_LE(s.x * s.x + s.y * s.y + s.z * s.z, 1.f);
        EXPECT_NEAR(Random::OnUnitCircle().Length(), 1.f, 1e-5f);
    }
}

// Takes 60 values, mixing ints, floats and points in the circle. A kind of draw that did not
// follow the seed or the saved state would make two runs differ.
std::vector<float> Draws() {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(float(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.f, 5.f));
        out.push_back(Random::InsideUnitCircle().x);
    }
    return out;
}

TEST_F(RandomTest, SameSeedReplaysTheSameSequence) {
    Random::Seed(42);
    const auto first = Draws();
    Random::Seed(42);
    EXPECT_EQ(Draws(), first);
    Random::Seed(43);
    EXPECT_NE(Draws(), first);
}

TEST_F(RandomTest, StateRestoresTheStream) {
    Random::Seed(9);
    // These draws move the stream away from its seed, so the saved state lies in the middle and
    // restoring it cannot be mistaken for seeding again.
    Draws();
    const RandomState saved = Random::State();
    const auto after = Draws();
    Random::SetState(saved);
    EXPECT_EQ(Draws(), after);
}

TEST_F(RandomTest, SeededRunFeedsOtherGeneratorsDeterministically) {
    EXPECT_FALSE(Random::IsSeeded());
    Random::Seed(1234);
    EXPECT_TRUE(Random::IsSeeded());
    const std::uint32_t a = Random::DeriveSeed(), b = Random::DeriveSeed();
    EXPECT_NE(a, b);
    SystemRandom sys1;
    XorShift32 xs1;
    const int s1 = sys1.Next(1000000), x1 = xs1.Range(0, 1000000);

    // From here the calls repeat the first run in the same order: two derived seeds, then the two
    // generators. Swapping them could hand each generator another seed.
    Random::Seed(1234);
    EXPECT_EQ(Random::DeriveSeed(), a);
    EXPECT_EQ(Random::DeriveSeed(), b);
    SystemRandom sys2;
    XorShift32 xs2;
    EXPECT_EQ(sys2.Next(1000000), s1);
    EXPECT_EQ(xs2.Range(0, 1000000), x1);

    Random::Reset();
    EXPECT_FALSE(Random::IsSeeded());
}

TEST_F(RandomTest, XorShiftFollowsTheShiftsAndNeverSticksAtZero) {
    // The shifts are left 13, right 17 and left 5. 1 becomes 1 ^ 8192 = 8193, the right shift adds
    // nothing, and 8193 ^ 262176 = 270369.
    EXPECT_EQ(XorShift32::Step(1), 270369u);
    XorShift32 one(1);
    EXPECT_EQ(one.Next(), 270369u);  // seeded state takes one step; a draw answers it, then steps
    EXPECT_EQ(one.State(), XorShift32::Step(270369u));

    // Shifting and xoring zero gives zero for ever, so a zero seed or a zero state has to be
    // replaced with another value.
    XorShift32 zero(0);
    for (int i = 0; i < 1000; ++i) ASSERT_NE(zero.Next(), 0u);
    zero.SetState(0);
    EXPECT_NE(zero.State(), 0u);
}

TEST_F(RandomTest, XorShiftRanges) {
    XorShift32 r(99);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = r.Value();
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(3, 3), 3);
    // The int draw is min + (state * span) >> 32.
    XorShift32 a(5), b(5);
    // Both generators start alike, so s is also the state that b scales. With a span of 10, a
    // state of 2147483648, half of 2^32, would give 10 + 5 = 15.
    const std::uint32_t s = a.Next();
    EXPECT_EQ(b.Range(10, 20), int(10 + ((std::uint64_t(s) * 10) >> 32)));
}

TEST_F(RandomTest, SystemRandomRanges) {
    SystemRandom r(5);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Next(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4);
        seen.insert(v);
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        ASSERT_GE(r.Next(), 0);
        // The only value below 1 is 0. This and the other draws in the loop also mix the overloads
        // on one generator.
        ASSERT_EQ(r.Next(1), 0);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(7, 7), 7);
    SystemRandom x(77), y(77);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(x.Next(), y.Next());
}

TEST(Rounding, HalvesGoToEven) {
    const struct {
        double in;
        double out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
                 {0.49, 0}, {0.51, 1}, {-0.51, -1}, {2.0, 2}, {1e15 + 0.5, 1e15}};
    // 2.5 lies halfway and goes down to 2, while 3.5 goes up to 4. A double near 1e15 can still
    // hold a half exactly, so the last case is a true tie.
    for (const auto& c : cases) {
        EXPECT_EQ(Rounding::RoundHalfToEven(c.in), c.out) << c.in;
        // 1e15 does not fit an int, so that case is left out of the int conversion.
        if (std::fabs(c.out) < 1e9) {
            EXPECT_EQ(Rounding::RoundToInt(c.in), int(c.out)) << c.in;
        }
    }
    // Negative zero compares equal to zero, so the table above cannot notice it. The sign bit has
    // to be tested directly.
    EXPECT_FALSE(std::signbit(Rounding::RoundHalfToEven(-0.4)));
    EXPECT_EQ(Rounding::RoundHalfToEven(2.5f), 2.f);
    EXPECT_EQ(Rounding::FloorToInt(-0.5), -1);
    EXPECT_EQ(Rounding::CeilToInt(-0.5), 0);
    EXPECT_EQ(Rounding::CeilToInt(1.01), 2);
}

} // namespace
} // namespace engine::testing
