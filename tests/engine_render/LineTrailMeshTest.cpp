/*
 * Checks trails, lines and meshes, both through the data they keep and through the pixels they
 * leave. Trails gather points as the world ticks, so those tests move an object and tick by hand,
 * whereas lines and meshes are given their points directly. Pixel checks then call Frame and look
 * up world positions through the camera.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine_render/WorldRenderFixture.h"

namespace engine::test {
namespace {

using LineTrailMeshTest = WorldRenderTest;

TEST_F(LineTrailMeshTest, TrailRecordsMovesDropsOldPointsAndClears) {
    GameObject* go = Make("runner");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        // A step is a quarter unit, so the minimum distance of 0.5 is met on every second tick.
        // The ten ticks last 0.2 seconds, short of the trail's 0.5, so nothing has expired when
        // the points are counted.
        go->transform().SetPosition({0.25f * float(i + 1), 0, 0});
        World::Tick(0.02f);
    }
    // Points at 0 (on enable), then every half unit: 0.5, 1, ..., 2.5.
    ASSERT_EQ(trail->positionCount(), 6);
    EXPECT_FLOAT_EQ(trail->GetPosition(5).x, 2.5f);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    World::Tick(0.02f);
    EXPECT_EQ(trail->positionCount(), 1) << "recording starts again where the object is";

    trail->emitting = false;
    go->transform().SetPosition({10, 0, 0});
    World::Tick(0.02f);
    EXPECT_EQ(trail->positionCount(), 1) << "no new points while not emitting";
    // Thirty ticks add 0.6 seconds, longer than the 0.5 a point may live, so the last one expires
    // although emitting is off.
    for (int i = 0; i < 30; ++i) World::Tick(0.02f);
    EXPECT_EQ(trail->positionCount(), 0) << "points older than the trail's time fall off";
}

TEST_F(LineTrailMeshTest, TrailIsDrawnBehindTheObjectWithItsGradient) {
    Camera* cam = MakeCamera();
    GameObject* go = Make("runner", {-5, 0, 0});
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->startWidth = trail->endWidth = 1;
    trail->SetColors(kRed, kBlue);
    for (int i = 0; i <= 10; ++i) {
        go->transform().SetPosition({-5.f + i, 0, 0});
        World::Tick(0.02f);
    }
    Frame();
    // The start colour belongs to the newest point, at the object, and the end colour to the
    // oldest. At x 4.5 the trail is therefore nearly red and at -4.5 nearly blue.
    const Color head = At({4.5f, 0}, *cam), tail = At({-4.5f, 0}, *cam);
    EXPECT_GT(head.r, 0.8f);
    EXPECT_GT(tail.b, 0.8f);
    // The trail is 1 wide and starts at -5, so -5.6 lies beyond even a rounded end of half a unit.
    EXPECT_TRUE(Near(At({-5.6f, 0}, *cam), kBlack));
}

TEST_F(LineTrailMeshTest, LineInLocalSpaceFollowsItsObjectAndLoops) {
    Camera* cam = MakeCamera();
    GameObject* go = Make("box", {3, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->loop = true;
    line->startWidth = line->endWidth = 0.4f;
    line->SetColors(kGreen, kGreen);
    // With the object at x 3 the square spans x 1..5. The side at x 1 has no pair of successive
    // points of its own and appears only because loop joins the last to the first.
    line->SetPositions({{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}});
    Frame();
    EXPECT_TRUE(Near(At({3, -2}, *cam), kGreen));
    EXPECT_TRUE(Near(At({1, 0}, *cam), kGreen)) << "the closing side";
    EXPECT_TRUE(Near(At({3, 0}, *cam), kBlack));
    // Taken as world positions, the bottom side would run from x -2 to 2 and cross this point.
    EXPECT_TRUE(Near(At({0, -2}, *cam), kBlack)) << "in local space, away from the world origin";
}

TEST_F(LineTrailMeshTest, LineWidthAndColourAlongItsLength) {
    auto* line = Make("line")->AddComponent<LineRenderer>();
    line->startWidth = 1;
    line->endWidth = 0;
    line->SetColors(kRed, kBlue);
    // A quarter of the way from 1 to 0 leaves 0.75.
    EXPECT_FLOAT_EQ(line->WidthAt(0.25f), 0.75f);
    EXPECT_TRUE(Near(line->ColorAt(0.5f), Color(0.5f, 0, 0.5f, 1)));
    line->widthCurve = Curve::Linear(0, 2, 1, 2);
    line->widthMultiplier = 0.5f;
    // Once a curve is set it replaces the start and end widths: its constant 2 times the
    // multiplier 0.5 gives 1 anywhere along the line.
    EXPECT_FLOAT_EQ(line->WidthAt(0.7f), 1);
    line->SetPositionCount(3);
    EXPECT_EQ(line->positionCount(), 3);
    line->SetPosition(5, {1, 1, 1});  // out of range: ignored
    EXPECT_EQ(line->GetPosition(5), Vec3{});
    // Fractions follow length, not index: the middle point is 1 unit along a total of 3, hence a
    // third rather than a half.
    EXPECT_EQ(FractionsAlong({{0, 0}, {1, 0}, {3, 0}}), (std::vector<float>{0, 1.f / 3, 1}));
}

TEST_F(LineTrailMeshTest, MeshValidationNamesTheFault) {
    Mesh m;
    m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.triangles = {0, 1, 2};
    std::string why;
    EXPECT_TRUE(m.IsValid(&why));
    struct Case { std::vector<int> tris; std::size_t colours; const char* fault; };
    const Case cases[] = {
        {{0, 1}, 0, "multiple of three"},
        {{0, 1, 3}, 0, "out of range"},
        {{0, 1, -1}, 0, "out of range"},
        {{0, 1, 2}, 2, "colours"},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so one fault cannot hide behind another. With three
        // vertices the highest valid index is 2, and colours must be absent or match the vertices
        // in number.
        Mesh bad = m;
        bad.triangles = c.tris;
        bad.colors.assign(c.colours, kWhite);
        EXPECT_FALSE(bad.IsValid(&why));
        EXPECT_NE(why.find(c.fault), std::string::npos) << why;
    }
}

TEST_F(LineTrailMeshTest, BrokenMeshIsSkippedWithOneError) {
    MakeCamera();
    GameObject* go = Make("mesh");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->triangles = {0, 1, 7};
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>();
    ErrorWatch watch;
    Frame();
    Frame();
    // Two frames but one error: the fault is reported once, not again each time the mesh is
    // skipped.
    EXPECT_EQ(watch.errors, 1);
}

TEST_F(LineTrailMeshTest, MeshVertexColoursAndTintFollowTheTransform) {
    Camera* cam = MakeCamera();
    GameObject* go = Make("mesh", {-4, 0, 0});
    go->transform().SetLocalScale({2, 2, 1});
    go->transform().SetLocalEulerAngles({0, 0, 90});
    const std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto mesh = Mesh::FromPolygon(square, kWhite);
    mesh->colors = {kRed, kRed, kRed, kRed};
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = go->AddComponent<MeshRenderer>();
    r->color = Color(1, 1, 1, 0.5f);
    // Scale comes before the turn, so a local (x, y) goes to (-4 - 2y, 2x). The vertex red is
    // multiplied by the tint, whose alpha of 0.5 over black leaves 0.5. Without the turn the mesh
    // would cover x -4..-2 and the second probe would be painted.
    Frame();
    // Turned a quarter anticlockwise and doubled: it covers x -6..-4, y 0..2.
    const Color c = At({-5, 1}, *cam);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_TRUE(Near(At({-3, 1}, *cam), kBlack));
}

TEST_F(LineTrailMeshTest, MeshTurnedAboutYIsSquashed) {
    Camera* cam = MakeCamera();
    GameObject* go = Make("mesh");
    go->transform().SetLocalEulerAngles({0, 60, 0});
    const std::vector<Vec2> square{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    go->AddComponent<MeshFilter>()->mesh = Mesh::FromPolygon(square, kGreen);
    go->AddComponent<MeshRenderer>();
    Frame();
    // The cosine of 60 degrees is 0.5, so x shrinks from -2..2 to -1..1 while y keeps its full
    // -2..2. The high probe at y 1.8 shows that the height is untouched.
    EXPECT_TRUE(Near(At({0.8f, 1.8f}, *cam), kGreen));
    EXPECT_TRUE(Near(At({1.2f, 0}, *cam), kBlack)) << "half as wide";
}

} // namespace
} // namespace engine::test
