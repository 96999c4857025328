/*
 * Checks the splitting of polygons into triangles, the world-to-pixel transform and the points of
 * a star, all on plain numbers without a canvas. Triangulate returns indices into the given
 * points, three to a triangle, and the tests judge it by the area and position of those triangles,
 * not by an exact list. That leaves the algorithm free to cut a shape differently.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/Geometry.h"

namespace engine {
namespace {

float TriangulatedArea(std::span<const Vec2> pts, const std::vector<int>& idx) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 t[3] = {pts[idx[i]], pts[idx[i + 1]], pts[idx[i + 2]]};
        // SignedArea2 gives twice the area with a sign for the winding. Taking the absolute value
        // per triangle keeps opposite windings from cancelling, so overlaps push the sum above the
        // polygon's area.
        a += std::fabs(SignedArea2(t)) / 2;
    }
    return a;
}

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
};

class TriangulateTest : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(TriangulateTest, CoversTheAreaExactly) {
    const PolygonCase& c = GetParam();
    const auto idx = Triangulate(c.points);
    ASSERT_EQ(idx.size() % 3, 0u);
    // A simple polygon of n points needs n - 2 triangles, so the 8-point U may use at most 6;
    // repeated or collinear points may need fewer. The unsigned subtraction relies on the cases
    // having at least two points.
    EXPECT_LE(idx.size() / 3, c.points.size() - 2);
    EXPECT_NEAR(TriangulatedArea(c.points, idx), std::fabs(SignedArea2(c.points)) / 2, 1e-3f);
    // Every triangle's centre lies inside the polygon: no triangle spans a notch.
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const Vec2 centre = (c.points[idx[i]] + c.points[idx[i + 1]] + c.points[idx[i + 2]]) / 3.f;
        EXPECT_TRUE(PointInPolygon(centre, c.points)) << c.name << " triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Polygons, TriangulateTest,
    ::testing::Values(
        PolygonCase{"square ccw", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        PolygonCase{"square cw", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        PolygonCase{"concave U", {{0, 0}, {1, 0}, {1, 3}, {2, 3}, {2, 0}, {3, 0}, {3, 4}, {0, 4}}},
        PolygonCase{"arrow", {{0, 1}, {2, 1}, {2, 0}, {3, 1.5f}, {2, 3}, {2, 2}, {0, 2}}},
        PolygonCase{"star", {{0, 3}, {1, 1}, {3, 1}, {1.5f, 0}, {2, -2}, {0, -1}, {-2, -2}, {-1.5f, 0}, {-3, 1}, {-1, 1}}},
        PolygonCase{"collinear point on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
        PolygonCase{"repeated point and closing copy", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "square ccw" becomes
        // "square_ccw". The names must still differ after that replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(TriangulateEdgeTest, TooFewPointsGiveNothing) {
    EXPECT_TRUE(Triangulate(std::vector<Vec2>{}).empty());
    EXPECT_TRUE(Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}).empty());  // all on a line
}

TEST(TriangulateEdgeTest, SelfCrossingOutlineStillEnds) {
    // The two lobes wind opposite ways and cancel to a signed area of 0, so there is no correct
    // answer to compare with, only an end and whole triples.
    const std::vector<Vec2> bowtie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    const auto idx = Triangulate(bowtie);
    EXPECT_EQ(idx.size() % 3, 0u);
}

TEST(AffineTest, WorldToPixelsFlipsY) {
    const Affine2D m = Affine2D::WorldToPixels({-10, -5, 20, 10}, 200, 100);
    EXPECT_EQ(m.Apply({-10, 5}), (Vec2{0, 0}));
    EXPECT_EQ(m.Apply({10, -5}), (Vec2{200, 100}));
    // The scale is 10 across and -10 down, so the determinant is -100; its negative sign marks the
    // flip.
    EXPECT_LT(m.Determinant(), 0);
    const Vec2 back = m.Inverse().Apply({100, 50});
    EXPECT_NEAR(back.x, 0, 1e-4f);
    EXPECT_NEAR(back.y, 0, 1e-4f);
}

TEST(ShapeTest, StarAlternatesRadii) {
    // Five tips give ten points, with outer ones at even indices and inner ones at odd indices.
    const auto pts = StarPoints({0, 0}, 2, 1, 5);
    ASSERT_EQ(pts.size(), 10u);
    EXPECT_NEAR(pts[0].Length(), 2, 1e-4f);
    EXPECT_NEAR(pts[1].Length(), 1, 1e-4f);
}

} // namespace
} // namespace engine
