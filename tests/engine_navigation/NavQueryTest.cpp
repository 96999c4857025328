// Line tests, samples and paths on small arenas.
#include <cmath>

#include "NavTestSupport.h"
#include "engine/navigation/NavAgent.h"

using namespace engine;
using navtest::NavTest;

namespace {

// Checks line tests, nearest-point samples and paths on arenas a few units wide, against values
// worked out by hand from the shapes. A test gets a surface from MakeSurface, adds shapes, calls
// BuildNow and only then queries; the last test leaves the build out to see what the queries
// answer without data. NavTest begins and ends the test world around each test. Area names and
// costs are static state in NavAreas, while a cost set on an agent is tried on that agent.
class NavQueryTest : public NavTest {};

TEST_F(NavQueryTest, WallBlocksTheLineWithItsNormalAndAClearLineHasNoHit) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    s->AddShape(Wall({-0.25f, -3, 0.5f, 6}));  // a wall across the middle, open above and below
    ASSERT_TRUE(s->BuildNow());

    NavRaycastHit hit = s->Raycast({-3, 0}, {3, 0});
    EXPECT_TRUE(hit.blocked);
    EXPECT_NEAR(hit.point.x, -0.5f, 0.15f);  // wall edge minus the agent radius
    EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 0.f, 1e-3f);
    // The ray covers about 2.5 of its 6 units, a fraction near 0.42; the range allows for the
    // tolerance on the hit point.
    EXPECT_GT(hit.fraction, 0.3f);
    EXPECT_LT(hit.fraction, 0.5f);

    // With the agent radius the wall reaches up to y = 3.25, so a ray at y = 4 passes above it. A
    // clear ray reports its own end point and fraction 1.
    NavRaycastHit clear = s->Raycast({-3, 4}, {3, 4});
    EXPECT_FALSE(clear.blocked);
    EXPECT_EQ(clear.normal, Vec2{});
    EXPECT_FLOAT_EQ(clear.fraction, 1.f);
    EXPECT_EQ(clear.point, (Vec2{3, 4}));
}

TEST_F(NavQueryTest, LineFromOffTheMeshIsBlockedAtItsStart) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    ASSERT_TRUE(s->BuildNow());
    // The start is not snapped to the mesh: although the end lies on it, the ray stops where it
    // began.
    NavRaycastHit hit = s->Raycast({20, 20}, {0, 0});
    EXPECT_TRUE(hit.blocked);
    EXPECT_EQ(hit.point, (Vec2{20, 20}));
    EXPECT_EQ(hit.fraction, 0.f);
}

TEST_F(NavQueryTest, WalkableSampleSkipsJumpWater) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    // The box reaches 2 units from the origin each way, so walkable ground is 2 away: a search
    // radius of 3 finds it and a radius of 1 does not.
    s->AddShape(NavShape::Box({-2, -2, 4, 4}, NavAreas::GetAreaFromName("Jump")));
    ASSERT_TRUE(s->BuildNow());

    auto any = s->SamplePosition({0, 0}, 0.5f, NavAreas::AllAreas);
    ASSERT_TRUE(any.has_value());
    EXPECT_EQ(any->area, NavAreas::Jump);
    EXPECT_LT(any->distance, 1e-3f);

    auto walk = s->SamplePosition({0, 0}, 3.f, NavAreas::MaskOf({"Walkable"}));
    ASSERT_TRUE(walk.has_value());
    EXPECT_EQ(walk->area, NavAreas::Walkable);
    EXPECT_NEAR(walk->distance, 2.f, 0.15f);
    EXPECT_FALSE(s->SamplePosition({0, 0}, 1.f, NavAreas::MaskOf({"Walkable"})).has_value());
}

TEST_F(NavQueryTest, AreaNamesCostsAndMasks) {
    EXPECT_EQ(NavAreas::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavAreas::GetAreaFromName("Jump"), NavAreas::Jump);
    EXPECT_EQ(NavAreas::GetAreaFromName("Nope"), -1);
    // An area's number is its bit in the mask: 0 and 1 give 0b11. An unknown name adds no bit.
    EXPECT_EQ(NavAreas::MaskOf({"Walkable", "Jump"}), 0b11);
    EXPECT_EQ(NavAreas::MaskOf({"Nope"}), 0);
    NavAreas::SetAreaName(7, "Ice");
    NavAreas::SetAreaCost(7, 3);
    EXPECT_EQ(NavAreas::GetAreaFromName("Ice"), 7);
    EXPECT_FLOAT_EQ(NavAreas::GetAreaCost(7), 3.f);
    EXPECT_FALSE(NavAreas::SetAreaName(32, "Out"));
    NavAreas::Reset();
    EXPECT_EQ(NavAreas::GetAreaFromName("Ice"), -1);
    EXPECT_FLOAT_EQ(NavAreas::GetAreaCost(7), 1.f);
}

TEST_F(NavQueryTest, EveryAreaNumberIsWalkableForAQueryOverAllAreas) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    // Without ground from the bounds only the added shapes can be walked on, which is why the last
    // sample finds nothing.
    s->groundFromBounds = false;
    for (int a = 0; a < 4; ++a) s->AddShape(NavShape::Box({-5 + 2.5f * float(a), -1, 2.5f, 2}, a));
    ASSERT_TRUE(s->BuildNow());
    for (int a = 0; a < 4; ++a) {
        // Samples the middle of each strip, for example x = 1.25 for area 2, which spans 0 to 2.5.
        // The small radius keeps the neighbours out of reach.
        auto hit = s->SamplePosition({-3.75f + 2.5f * float(a), 0}, 0.1f);
        ASSERT_TRUE(hit.has_value()) << a;
        EXPECT_EQ(hit->area, a);
    }
    // Borders between areas do not stop a ray whose mask includes them.
    EXPECT_FALSE(s->Raycast({-4.5f, 0}, {4.5f, 0}).blocked);
    EXPECT_FALSE(s->SamplePosition({0, 4}, 1.f).has_value());  // outside every shape: nothing
}

TEST_F(NavQueryTest, CorridorOpenAtRadius04AndShutAt055) {
    struct Case { float radius; bool open; } cases[] = {{0.4f, true}, {0.55f, false}};
    for (auto c : cases) {
        engine::TestWorld::Begin();
        NavSurface* s = MakeSurface({-6, -3, 12, 6}, c.radius);
        // Two rooms joined by a corridor one unit wide and four long.
        s->AddShape(Wall({-2, 0.5f, 4, 2.5f}));
        s->AddShape(Wall({-2, -3, 4, 2.5f}));
        ASSERT_TRUE(s->BuildNow());
        NavPath path;
        // The call succeeds for both radii. A corridor one unit wide leaves a 0.2 strip at radius
        // 0.4 and nothing at 0.55, which shows in the status and not in the return value.
        ASSERT_TRUE(s->CalculatePath({-4, 0}, {4, 0}, NavAreas::AllAreas, path));
        EXPECT_EQ(path.status == NavPath::Status::Complete, c.open) << c.radius;
        EXPECT_EQ(s->Raycast({-4, 0}, {4, 0}).blocked, !c.open) << c.radius;
    }
}

TEST_F(NavQueryTest, CostOnWalkableSendsThePathAlongAnotherArea) {
    const int road = 5;
    NavSurface* s = MakeSurface({-6, -6, 12, 12});
    // A road of another area loops far round the field.
    s->AddShape(NavShape::Box({-5, 4, 10, 1}, road));
    s->AddShape(NavShape::Box({-5, -5, 1, 10}, road));
    s->AddShape(NavShape::Box({4, -5, 1, 10}, road));
    ASSERT_TRUE(s->BuildNow());

    auto* go = GameObject::Create("Walker");
    go->transform().SetPosition({-4.5f, -4.5f, 0});
    auto* agent = go->AddComponent<NavAgent>();
    ASSERT_TRUE(agent->SetDestination({4.5f, -4.5f}));
    const float direct = agent->remainingDistance();
    EXPECT_NEAR(direct, 9.f, 0.3f);

    // The straight way has 8 units of walkable ground, now weighted 99 each. The destination is
    // set again to get a path with this cost.
    agent->SetAreaCost(NavAreas::Walkable, 99);
    ASSERT_TRUE(agent->SetDestination({4.5f, -4.5f}));
    // Even a path hugging the inner corners of the road is 8.5 + 8 + 8.5, just over 25 units long.
    EXPECT_GT(agent->remainingDistance(), 25.f);
    float highest = -10;
    for (Vec2 c : agent->corners()) highest = std::max(highest, c.y);
    EXPECT_GT(highest, 4.f);  // it went up the road and over the top
}

TEST_F(NavQueryTest, PathToAPointOffTheMeshEndsAtTheNearestReachablePoint) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    s->AddShape(Wall({1, -5, 1, 10}));  // the right part is cut off
    ASSERT_TRUE(s->BuildNow());
    NavPath path;
    ASSERT_TRUE(s->CalculatePath({-3, 0}, {4, 0}, NavAreas::AllAreas, path));
    EXPECT_EQ(path.status, NavPath::Status::Partial);
    // The wall begins at x = 1 and the agent radius takes off 0.25, so 0.75 is as near as the path
    // can get.
    EXPECT_NEAR(path.corners.back().x, 0.75f, 0.15f);
    // This target lies outside the bounds; the path ends straight below it at the top edge, 5 -
    // 0.25 = 4.75.
    ASSERT_TRUE(s->CalculatePath({-3, 0}, {-3, 30}, NavAreas::AllAreas, path));
    EXPECT_NEAR(path.corners.back().y, 4.75f, 0.15f);
}

TEST_F(NavQueryTest, NoDataAnswersNothing) {
    NavSurface* s = MakeSurface({-5, -5, 10, 10});
    EXPECT_FALSE(s->SamplePosition({0, 0}, 10).has_value());
    // With no mesh built a ray counts as blocked, so a caller does not take the way for free.
    EXPECT_TRUE(s->Raycast({0, 0}, {1, 0}).blocked);
    NavPath path;
    EXPECT_FALSE(s->CalculatePath({0, 0}, {1, 0}, NavAreas::AllAreas, path));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0}, 10).has_value());
}

} // namespace
