/*
 * Measures paths through points and samples them by fraction, where a fraction is a share of the
 * arc length and not of the point count. The L-shaped path has easy leg lengths, so its expected
 * points can be worked by hand; the smooth curves are checked against a circle and a straight
 * line. Open paths clamp fractions outside 0 to 1, closed ones wrap them.
 */
#include "engine/math/Spline.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

void ExpectVec(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// An L: 3 right, then 4 up.
Spline LinearL(bool closed = false) {
    return Spline({{0, 0}, {3, 0}, {3, 4}}, closed, SplineKind::Linear);
}

TEST(Spline, LinearLengthPointAndTangent) {
    Spline s = LinearL();
    EXPECT_FLOAT_EQ(s.Length(), 7);
    struct Case { float f; Vec2 point, tangent; };
    // The path is 7 long, so fraction 5/7 is 5 along: the whole first leg of 3, then 2 up the
    // second, at (3, 2).
    const Case cases[] = {
        {0, {0, 0}, {1, 0}},
        {1.5f / 7, {1.5f, 0}, {1, 0}},
        {5.f / 7, {3, 2}, {0, 1}},
        {1, {3, 4}, {0, 1}},
        {-1, {0, 0}, {1, 0}},  // open paths clamp
        {2, {3, 4}, {0, 1}},
    };
    for (const auto& c : cases) {
        ExpectVec(s.PointAt(c.f), c.point);
        ExpectVec(s.TangentAt(c.f), c.tangent);
    }
}

TEST(Spline, ClosedPathWraps) {
    Spline s = LinearL(true);
    // Closing adds the side from (3, 4) back to (0, 0), which is 5 long: 3 + 4 + 5 = 12.
    EXPECT_FLOAT_EQ(s.Length(), 12);
    ExpectVec(s.PointAt(1), {0, 0});
    // Ten along is 3 into the closing side: (3, 4) - 3 * (0.6, 0.8) = (1.2, 1.6).
    ExpectVec(s.PointAt(10.f / 12), {1.2f, 1.6f});
    ExpectVec(s.PointAt(1 + 1.5f / 12), {1.5f, 0});
    ExpectVec(s.PointAt(-2.f / 12), s.PointAt(10.f / 12));
    ExpectVec(s.TangentAt(11.f / 12), Vec2{-3, -4}.Normalized());
}

TEST(Spline, CatmullRomPassesThroughPointsAndMeasuresArcLength) {
    // Points on a unit circle: the closed curve's length comes close to 2*pi.
    std::vector<Vec2> pts;
    for (int i = 0; i < 12; ++i) pts.push_back(MathUtil::DirectionFromAngle(30.f * float(i)));
    Spline s(pts, true, SplineKind::CatmullRom);
    EXPECT_NEAR(s.Length(), 2 * MathUtil::Pi, 0.01f);
    // Equal fractions are equal arc lengths: a quarter of the way is a quarter turn.
    ExpectVec(s.PointAt(0.25f), {0, 1}, 5e-3f);
    ExpectVec(s.PointAt(0.5f), {-1, 0}, 5e-3f);
    ExpectVec(s.TangentAt(0), {0, 1}, 5e-3f);
    ExpectVec(s.TangentAt(0.25f), {-1, 0}, 5e-3f);
    // Every knot is on the path.
    for (const Vec2& p : pts) ExpectVec(s.PointAt(s.NearestFraction(p)), p, 5e-3f);
}

TEST(Spline, OpenCatmullRomOfCollinearPointsIsTheLine) {
    // The knots are unevenly spaced, so half way is x = 2 by length, not the middle knot at x = 1.
    Spline s({{0, 0}, {1, 0}, {4, 0}});
    EXPECT_NEAR(s.Length(), 4, 1e-3f);
    ExpectVec(s.PointAt(0.5f), {2, 0});
    ExpectVec(s.PointAt(1), {4, 0});
}

TEST(Spline, DegeneratePaths) {
    Spline empty;
    EXPECT_EQ(empty.Length(), 0);
    ExpectVec(empty.PointAt(0.5f), {0, 0});
    Spline one({{2, 3}});
    ExpectVec(one.PointAt(0.7f), {2, 3});
    // A path without length has no direction, so its tangent is zero and not NaN.
    ExpectVec(one.TangentAt(0.7f), {0, 0});
    Spline same({{1, 1}, {1, 1}});
    EXPECT_EQ(same.Length(), 0);
    ExpectVec(same.PointAt(0.5f), {1, 1});
}

TEST(Spline, CopiesAreIndependent) {
    Spline a = LinearL();
    Spline b = a;
    a.AddPoint({3, 10});
    EXPECT_FLOAT_EQ(b.Length(), 7);
    EXPECT_FLOAT_EQ(a.Length(), 13);
    ExpectVec(b.PointAt(1), {3, 4});
}

TEST(Spline, NearestFraction) {
    Spline s = LinearL();
    // The nearest point is (1.5, 0), on the first leg.
    EXPECT_NEAR(s.NearestFraction({1.5f, -1}), 1.5f / 7, 1e-4f);
    // The nearest point is (3, 2), which lies 3 + 2 = 5 along.
    EXPECT_NEAR(s.NearestFraction({5, 2}), 5.f / 7, 1e-4f);
}

} // namespace
} // namespace engine
