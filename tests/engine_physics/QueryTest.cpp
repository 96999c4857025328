// Ray and circle casts, overlaps, closest points and their options.
#include <array>

#include "PhysicsTestSupport.h"
#include "engine/physics/LayerMask.h"

namespace engine::testing_physics {
namespace {

// Checks ray and circle casts, overlaps and closest points against shapes whose faces can be
// worked out by hand. Tests place colliders and query them at once, without a physics step, so the
// answers must come from the current transforms. Physics2D settings hold for later queries too,
// while QueryOptions apply to the one call they are passed to. ExpectVec compares each coordinate
// within a tolerance, as the geometry is computed in floats.
void ExpectVec(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

class QueryTest : public PhysicsTest {
protected:
    // Makes a box centred on the given point, so a unit box at x = 3 has its near face at 2.5. It
    // has no recorder, as these tests look at return values and not at callbacks.
    BoxCollider2D* Box(const std::string& name, Vec2 at, Vec2 size = {1, 1}, bool trigger = false,
                       const char* layer = "Default") {
        GameObject* go = Object(name, at, false);
        go->SetLayer(LayerMask::NameToLayer(layer));
        auto* b = With<BoxCollider2D>(go, trigger);
        b->SetSize(size);
        return b;
    }
};

TEST_F(QueryTest, RaycastReportsFirstHitWithItsGeometry) {
    Box("near", {3, 0});
    Box("far", {6, 0});
    // Only the third box gets a body, so hits with and without one can be told apart.
    auto* rb = Body(&Box("body", {9, 0})->gameObject(), RigidbodyType2D::Static);
    // The direction is two units long, yet distance and range stay in world units: the hit is at
    // 2.5, a quarter of the range of 10.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().Name(), "near");
    ExpectVec(hit.point, {2.5f, 0});
    ExpectVec(hit.normal, {-1, 0});
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.fraction, 0.25f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());

    auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 20);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].collider->gameObject().Name(), "far");
    // Hits come sorted by distance, so the box with the body is last.
    EXPECT_EQ(all[2].rigidbody, rb);
    EXPECT_LT(all[0].distance, all[1].distance);

    std::array<RaycastHit2D, 2> capped;
    // Three boxes lie on the line but the buffer holds two: it gets the nearest ones, and the
    // result is the number written.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, capped, 20), 2);
    EXPECT_EQ(capped[1].collider->gameObject().Name(), "far");

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));   // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 10));  // wrong way
    // A zero direction gives no hit rather than an error.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10));  // no direction
}

TEST_F(QueryTest, LayerMaskAndTriggerOptions) {
    Box("water", {2, 0}, {1, 1}, false, "Water");
    Box("sensor", {4, 0}, {1, 1}, true);
    Box("wall", {6, 0});
    // Names the nearest collider the options let through, or "none", so each check shows what was
    // skipped on the way.
    auto first = [](int mask, QueryOptions o = {}) {
        RaycastHit2D h = Physics2D::Raycast({0, 0}, {1, 0}, 10, mask, o);
        return h ? h.collider->gameObject().Name() : std::string("none");
    };
    EXPECT_EQ(first(Physics2D::AllLayers), "water");
    // The mask drops the water, and the sensor behind it counts although it is a trigger.
    EXPECT_EQ(first(LayerMask::GetMask({"Default"})), "sensor");
    EXPECT_EQ(first(LayerMask::GetMask({"Walkable"})), "none");
    // This switches triggers off for queries that do not say otherwise; the option in the next
    // query overrides it.
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(first(LayerMask::GetMask({"Default"})), "wall");
    QueryOptions report;
    report.triggers = QueryOptions::Triggers::Report;
    EXPECT_EQ(first(LayerMask::GetMask({"Default"}), report), "sensor");
    // Put back to true, so that the wall in the next check is reached because of the option alone.
    Physics2D::SetQueriesHitTriggers(true);
    QueryOptions ignore;
    ignore.triggers = QueryOptions::Triggers::Ignore;
    EXPECT_EQ(first(LayerMask::GetMask({"Default"}), ignore), "wall");
    // The "Ignore Raycast" layer is out of the default mask.
    Box("hidden", {1, 0}, {0.5f, 0.5f}, false, "Ignore Raycast");
    // The hidden box is nearer than the water, so it would be the answer if its layer were in the
    // mask.
    EXPECT_EQ(first(Physics2D::DefaultRaycastLayers), "water");
}

TEST_F(QueryTest, StartInsideIsAPerQueryOption) {
    Box("around", {0, 0}, {2, 2});
    Box("ahead", {5, 0});
    // By default a ray from inside a collider does not report it.
    RaycastHit2D plain = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain.collider->gameObject().Name(), "ahead");
    QueryOptions inside;
    inside.startInColliders = true;
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, Physics2D::AllLayers, inside);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().Name(), "around");
    // A ray that starts inside has crossed no face, so the hit lies at its start, with a normal
    // pointing back against the ray.
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.fraction, 0);
    ExpectVec(hit.point, {0, 0});
    ExpectVec(hit.normal, {-1, 0});
    // The box around the start joins the one ahead instead of replacing it.
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, Physics2D::AllLayers, inside).size(), 2u);
    // The option of one query leaves the next one alone.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10).collider->gameObject().Name(), "ahead");
    // Circle casts follow the same rule.
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.2f, {1, 0}, 10).collider->gameObject().Name(), "ahead");
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.2f, {1, 0}, 10, Physics2D::AllLayers, inside).collider->gameObject().Name(),
              "around");
}

TEST_F(QueryTest, CircleCastStopsWhereTheCircleTouches) {
    Box("wall", {5, 0}, {1, 4});
    RaycastHit2D hit = Physics2D::CircleCast({0, 1}, 0.5f, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.x, 4.5f, 0.03f);
    ExpectVec(hit.normal, {-1, 0}, 0.01f);
    // The point lies on the wall's face at 4.5, while the centroid is where the circle's centre
    // stops, one radius earlier at 4. Distance and fraction follow the centre.
    EXPECT_NEAR(hit.centroid.x, 4.f, 0.03f);
    EXPECT_NEAR(hit.distance, 4.f, 0.03f);
    EXPECT_NEAR(hit.fraction, 0.4f, 0.003f);
    // Passing above the wall (top at y = 2) with room to spare misses it.
    EXPECT_FALSE(Physics2D::CircleCast({0, 2.6f}, 0.5f, {1, 0}, 10));
    // At 2.4 the circle reaches down to 1.9, below the wall's top, so it hits; from 2.6 it only
    // reaches 2.1.
    EXPECT_EQ(Physics2D::CircleCastAll({0, 2.4f}, 0.5f, {1, 0}, 10).size(), 1u);
}

TEST_F(QueryTest, OverlapsWithCaps) {
    // Boxes 0.8 wide at a spacing of 1 leave gaps of 0.2, for example from 2.4 to 2.6.
    for (int i = 0; i < 5; ++i) Box("b" + std::to_string(i), {float(i), 0}, {0.8f, 0.8f});
    EXPECT_EQ(Physics2D::OverlapPoint({2.1f, 0.1f})->gameObject().Name(), "b2");
    EXPECT_EQ(Physics2D::OverlapPoint({2.5f, 0.f}), nullptr);  // the gap between boxes
    // The circle reaches from 0.8 to 3.2: it meets b1, b2 and b3, but b0 ends at 0.4 and b4 starts
    // at 3.6.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 0}, 1.2f).size(), 3u);
    std::array<Collider2D*, 2> two{};
    // All five boxes are in range; the buffer caps the result and is filled in creation order, not
    // by distance.
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 10.f, two), 2);
    EXPECT_EQ(two[0]->gameObject().Name(), "b0");  // creation order
    EXPECT_EQ(two[1]->gameObject().Name(), "b1");
    // An empty buffer gives 0, so the result is not the number of matches.
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 10.f, std::span<Collider2D*>{}), 0);
    // The box spans 0.9 to 3.1 in x and touches three boxes; turned by 90 degrees it spans only
    // 1.9 to 2.1.
    EXPECT_EQ(Physics2D::OverlapBoxAll({2, 0}, {2.2f, 0.2f}, 0).size(), 3u);
    // Turned upright, the same box covers one column only.
    EXPECT_EQ(Physics2D::OverlapBoxAll({2, 0}, {2.2f, 0.2f}, 90).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapBox({2, 5}, {1, 1}, 0), nullptr);
}

TEST_F(QueryTest, ClosestPointAndContainment) {
    auto* box = Box("box", {0, 0}, {2, 2});
    ExpectVec(Physics2D::ClosestPoint({5, 0.5f}, *box), {1, 0.5f});
    // Beyond a corner both coordinates are held to the box, which gives the corner itself.
    ExpectVec(Physics2D::ClosestPoint({3, 3}, *box), {1, 1});
    ExpectVec(Physics2D::ClosestPoint({0.2f, 0.3f}, *box), {0.2f, 0.3f});  // inside
    EXPECT_TRUE(box->OverlapPoint({0.9f, -0.9f}));
    EXPECT_FALSE(box->OverlapPoint({1.1f, 0}));
    GameObject* go = Object("circle", {4, 4}, false);
    auto* circle = With<CircleCollider2D>(go);
    circle->SetRadius(1);
    // Straight below the centre, one radius down: 4 - 1 = 3.
    ExpectVec(circle->ClosestPoint({4, 0}), {4, 3});
    Rect b = circle->bounds();
    EXPECT_NEAR(b.x, 3, 1e-4f);
    EXPECT_NEAR(b.width, 2, 1e-4f);
}

TEST_F(QueryTest, ShapesScaleWithTheirObjectAndFollowItsChildPose) {
    GameObject* go = Object("scaled", {0, 0}, false);
    go->transform().SetLocalScale({2, 2, 1});
    auto* circle = With<CircleCollider2D>(go);  // radius 0.5 in its own space
    // The scale of 2 makes the radius 1, so 0.9 is inside and 1.1 is not.
    EXPECT_TRUE(circle->OverlapPoint({0.9f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({1.1f, 0}));
    // A box on a child, offset and turned, moves with its body.
    GameObject* parent = Object("car", {0, 5}, false);
    auto* rb = Body(parent, RigidbodyType2D::Kinematic);
    GameObject* child = GameObject::Create("bumper", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0});
    auto* bumper = With<BoxCollider2D>(child);
    bumper->SetSize({0.2f, 1});
    // The bumper stands at (1, 5) and is 1 high, so it reaches up to y = 5.5.
    EXPECT_TRUE(bumper->OverlapPoint({1, 5.4f}));
    // The collider finds its body on the parent.
    EXPECT_EQ(bumper->attachedRigidbody(), rb);
    // The turn carries the bumper's centre from (1, 5) to (0, 6) and lays it flat, from -0.5 to
    // 0.5 in x.
    parent->transform().SetRotationZ(90);  // the bumper swings to the top
    EXPECT_TRUE(bumper->OverlapPoint({0.4f, 6}));
    EXPECT_FALSE(bumper->OverlapPoint({1, 5.4f}));
    // Offsets are in the object's (scaled) space.
    circle->SetOffset({1, 0});
    // The offset of 1 is doubled as well: the circle is centred at x = 2 and reaches to 3.
    EXPECT_TRUE(circle->OverlapPoint({2.9f, 0}));
}

TEST_F(QueryTest, PolygonAndEdgeShapes) {
    GameObject* go = Object("ell", {0, 0}, false);
    auto* poly = With<PolygonCollider2D>(go);
    // A concave L: a 2x2 square missing its top-right quarter.
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
    // Falls through the missing quarter onto the inner ledge at y = 1. A convex outline around the
    // same points would stop the ray at 1.5.
    RaycastHit2D hit = Physics2D::Raycast({1.5f, 3}, {0, -1}, 5);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);

    GameObject* e = Object("edge", {5, 0}, false);
    auto* edge = With<EdgeCollider2D>(e);
    edge->SetPoints({{0, 0}, {0, 2}, {2, 2}});
    // Three points make two edges, as the chain is not closed back to its start.
    EXPECT_EQ(edge->edgeCount(), 2);
    EXPECT_FALSE(edge->OverlapPoint({5, 1}));  // edges have no inside
    // The points are relative to the object at x = 5, so the upper edge runs from (5, 2) to (7, 2)
    // and the ray meets it from below.
    RaycastHit2D h = Physics2D::Raycast({6, 0}, {0, 1}, 5);
    ASSERT_TRUE(h);
    EXPECT_NEAR(h.point.y, 2, 1e-3f);
    // Two-sided: a ray from the other side hits as well.
    RaycastHit2D back = Physics2D::Raycast({6, 4}, {0, -1}, 5);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back.point.y, 2, 1e-3f);
}

TEST_F(QueryTest, QueriesSeeTransformsMovedThisFrame) {
    auto* box = Box("box", {0, 0});
    // Asked before the move as well, so that a pose remembered from this query would show up in
    // the next one.
    EXPECT_TRUE(Physics2D::OverlapPoint({0, 0}));
    box->transform().SetPosition({10, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), box);
    // A disabled collider drops out of queries at once, without a step in between.
    box->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
}

} // namespace
} // namespace engine::testing_physics
