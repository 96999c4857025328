// The agent as a planner: same-frame paths, desired velocity, stops, and hands off transforms.
#include "NavTestSupport.h"
#include "engine/navigation/NavAgent.h"

using namespace engine;
using navtest::NavTest;

namespace {

// Each test starts with a pawn at the lower left of a 12 by 12 surface and a wall between it and
// the lower right. The way across leads over the wall's top at y = 2. The pointers are plain
// borrowed ones; the fixture deletes nothing itself.
class NavAgentTest : public NavTest {
protected:
    void SetUp() override {
        NavTest::SetUp();
        surface = MakeSurface({-6, -6, 12, 12});
        surface->AddShape(Wall({-1, -6, 2, 8}));  // a wall from the bottom, open above y = 2
        // The mesh is built before the agent is added, so tests can ask for a path at once without
        // running a frame.
        ASSERT_TRUE(surface->BuildNow());
        pawn = GameObject::Create("Pawn");
        pawn->transform().SetPosition({-4, -4, 0});
        agent = pawn->AddComponent<NavAgent>();
        agent->speed = 2;
    }
    NavSurface* surface = nullptr;
    GameObject* pawn = nullptr;
    NavAgent* agent = nullptr;
};

TEST_F(NavAgentTest, DestinationGivesDistanceAndVelocityInTheSameFrame) {
    // No Frame() call follows: path, distance and velocity must be ready when SetDestination
    // returns.
    ASSERT_TRUE(agent->SetDestination({4, -4}));
    EXPECT_TRUE(agent->hasPath());
    // The detour is about 6.8 up to the corner, 2.5 across the top and 6.8 down, some 16.2 in all.
    EXPECT_GT(agent->remainingDistance(), 15.f);  // round the wall, not the 8 straight across
    Vec2 v = agent->desiredVelocity();
    EXPECT_NEAR(v.Length(), 2.f, 1e-4f);
    // Towards the first corner, at the wall's top-left.
    Vec2 corner = agent->steeringTarget();
    // The wall's own corner is (-1, 2); the mesh keeps 0.25 clear of it on both axes.
    EXPECT_NEAR(corner.x, -1.25f, 0.2f);
    EXPECT_NEAR(corner.y, 2.25f, 0.2f);
    Vec2 toCorner = (corner - agent->nextPosition()).Normalized();
    // Dividing by the speed of 2 leaves the unit direction.
    EXPECT_NEAR(v.x / 2, toCorner.x, 1e-4f);
    EXPECT_NEAR(v.y / 2, toCorner.y, 1e-4f);
}

TEST_F(NavAgentTest, VelocityIsZeroInsideStoppingDistanceWhileStoppedAndDisabled) {
    agent->stoppingDistance = 0.5f;
    // This target is 0.3 away, inside the stopping distance of 0.5, so a path is found but no
    // movement is wanted.
    ASSERT_TRUE(agent->SetDestination({-4, -3.7f}));
    EXPECT_EQ(agent->desiredVelocity(), Vec2{});
    ASSERT_TRUE(agent->SetDestination({-4, 0}));
    EXPECT_NE(agent->desiredVelocity(), Vec2{});
    agent->Stop();
    EXPECT_EQ(agent->desiredVelocity(), Vec2{});
    agent->Resume();
    // Resume carries on with the same destination; it need not be set again.
    EXPECT_NE(agent->desiredVelocity(), Vec2{});
    agent->SetEnabled(false);
    EXPECT_EQ(agent->desiredVelocity(), Vec2{});
}

TEST_F(NavAgentTest, PawnWalkedByTheGameArrivesAndItsTransformIsUntouchedByTheAgent) {
    agent->stoppingDistance = 0.1f;
    ASSERT_TRUE(agent->SetDestination({4, -4}));
    Vec2 pawnPos{-4, -4};  // the game's own copy of where the pawn is
    int frames = 0;
    // The walk of about 16.2 at speed 2 takes some 490 frames, so the cap of 2000 is reached only
    // when the agent fails to arrive.
    for (; frames < 2000; ++frames) {
        // The game tells the agent where the pawn is before it reads the velocity; otherwise the
        // agent would plan from a stale place.
        agent->SetNextPosition(pawnPos);
        Vec2 v = agent->desiredVelocity();
        // Zero velocity is the sign of arrival, and it leaves the loop before the cap.
        if (v == Vec2{}) break;
        pawnPos += v * (1.f / 60);
        Frame();
        EXPECT_EQ(pawn->transform().position(), (Vec3{-4, -4, 0}));
    }
    EXPECT_LT(frames, 2000);
    EXPECT_LE(agent->remainingDistance(), 0.1f);
    EXPECT_NEAR(pawnPos.x, 4, 0.15f);
    EXPECT_NEAR(pawnPos.y, -4, 0.15f);
}

TEST_F(NavAgentTest, PositionOffTheMeshIsHeldAtTheNearestMeshPoint) {
    agent->SetNextPosition({0, -3});  // inside the wall
    // The point is midway between the wall's sides, so either side is equally near and the sign of
    // x is left open.
    EXPECT_NEAR(std::abs(agent->nextPosition().x), 1.25f, 0.2f);
    EXPECT_NEAR(agent->nextPosition().y, -3, 0.2f);
}

TEST_F(NavAgentTest, PawnPushedOutOfTheCorridorGetsANewPath) {
    ASSERT_TRUE(agent->SetDestination({4, -4}));
    agent->SetNextPosition({-4, 4});  // knocked far up, past the wall's end
    EXPECT_NEAR(agent->nextPosition().y, 4, 0.05f);
    // From up there the way runs down past the wall's top corner.
    EXPECT_NEAR(agent->remainingDistance(), Vec2::Distance({-4, 4}, {-1.25f, 2.25f}) + 2.5f +
                                                Vec2::Distance({1.25f, 2.25f}, {4, -4}), 0.3f);
    // The new path is about 3.3 + 2.5 + 6.8 = 12.6 long and starts downwards, whereas the old one
    // led up to the corner.
    EXPECT_LT(agent->desiredVelocity().y, 0.f);
}

TEST_F(NavAgentTest, MeshSwapReplansTheCorridor) {
    ASSERT_TRUE(agent->SetDestination({4, -4}));
    const float before = agent->remainingDistance();
    surface->ClearShapes();  // the wall goes
    ASSERT_TRUE(surface->UpdateNow());
    // The destination is not set again: the agent notices the new mesh by itself, and the way is
    // now the straight 8.
    EXPECT_NEAR(agent->remainingDistance(), 8.f, 0.2f);
    EXPECT_LT(agent->remainingDistance(), before);
}

TEST_F(NavAgentTest, AreaMaskKeepsThePathOffExcludedAreas) {
    surface->ClearShapes();
    surface->AddShape(NavShape::Box({-1, -6, 2, 10}, NavAreas::Jump));  // water, not a wall
    ASSERT_TRUE(surface->UpdateNow());
    ASSERT_TRUE(agent->SetDestination({4, -4}));
    EXPECT_NEAR(agent->remainingDistance(), 8.f, 0.2f);  // straight through the water
    // The water reaches up to y = 4, so with its bit cleared from the mask the path must climb
    // over it, which is far longer than 12. The existing destination is replanned under the new
    // mask.
    agent->SetAreaMask(NavAreas::AllAreas & ~NavAreas::Bit(NavAreas::Jump));
    EXPECT_GT(agent->remainingDistance(), 12.f);
}

TEST_F(NavAgentTest, WithoutAPathEverythingIsZero) {
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_EQ(agent->desiredVelocity(), Vec2{});
    // The radius is the surface's, as the mesh is already shrunk by it.
    EXPECT_FLOAT_EQ(agent->radius(), surface->agentRadius);
}

} // namespace
