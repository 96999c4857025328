// A world whose bodies have all fallen asleep: contacts keep reporting their stays, and what the
// game moves, builds or refilters still reaches the sleepers.
#include "PhysicsTestSupport.h"

namespace engine::testing_physics {
namespace {

class RestTest : public PhysicsTest {
protected:
    // A dynamic box dropped onto a plain floor, stepped until it sleeps.
    void SetUp() override {
        PhysicsTest::SetUp();
        Physics2D::SetGravity({0, -10});
        floor = With<BoxCollider2D>(Object("floor", {0, 0}));
        floor->SetSize({20, 1});
        box = Object("box", {0, 0.9f});
        With<BoxCollider2D>(box)->SetSize({1, 1});
        body = Body(box, RigidbodyType2D::Dynamic);
        for (int i = 0; i < 300 && body->IsAwake(); ++i) Step();
        ASSERT_FALSE(body->IsAwake());
        log.clear();
    }

    BoxCollider2D* floor = nullptr;
    GameObject* box = nullptr;
    Rigidbody2D* body = nullptr;
};

TEST_F(RestTest, StaysArriveEveryStepWhileAsleep) {
    Step(5);
    EXPECT_EQ(Count("box collision-stay floor"), 5);
    EXPECT_EQ(Count("floor collision-stay box"), 5);
    const auto& seen = box->GetComponent<Recorder>()->collisions;
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().contacts.size(), 2u);  // the box's bottom edge on the floor
    EXPECT_FALSE(body->IsAwake());
}

TEST_F(RestTest, KinematicBodyMovedIntoTheSleeperWakesAndPushesIt) {
    GameObject* pusher = Object("pusher", {-3, 0.9f});
    With<BoxCollider2D>(pusher)->SetSize({1, 1});
    auto* kin = Body(pusher, RigidbodyType2D::Kinematic);
    Step(3);  // the kinematic body at rest in the world, the box still asleep
    EXPECT_FALSE(body->IsAwake());
    for (int i = 0; i < 60; ++i) {
        kin->MovePosition({-3 + 0.05f * float(i + 1), 0.9f});
        Step();
    }
    EXPECT_EQ(Count("box collision-enter pusher"), 1);
    EXPECT_GT(Count("box collision-stay pusher"), 0);
    EXPECT_GT(box->transform().position().x, 0.2f);
}

TEST_F(RestTest, TriggerMovedOntoTheSleeperEntersStaysAndExits) {
    GameObject* zone = Object("zone", {5, 0.9f});
    With<BoxCollider2D>(zone, true)->SetSize({1, 1});
    Step(3);
    EXPECT_TRUE(Lines("zone").empty());
    zone->transform().SetPosition({0, 0.9f, 0});
    Step(3);
    EXPECT_EQ(Count("zone trigger-enter box"), 1);
    EXPECT_EQ(Count("box trigger-enter zone"), 1);
    EXPECT_EQ(Count("box trigger-stay zone"), 2);
    zone->transform().SetPosition({5, 0.9f, 0});
    Step();
    EXPECT_EQ(Count("box trigger-exit zone"), 1);
}

// Changes that touch no awake body: a static body teleported under the sleeper, a pair ignored.
TEST_F(RestTest, TeleportAndRefilterWhileAllSleepReachTheContacts) {
    GameObject* slab = Object("slab", {8, 0.9f});
    With<BoxCollider2D>(slab)->SetSize({1, 1});
    auto* slabBody = Body(slab, RigidbodyType2D::Static);
    Step(3);
    slabBody->SetPosition({0.5f, 0.9f});
    Step(2);
    EXPECT_EQ(Count("box collision-enter slab"), 1);
    Physics2D::IgnoreCollision(*box->GetComponent<BoxCollider2D>(), *floor);
    Step(2);
    EXPECT_EQ(Count("box collision-exit floor"), 1);
}

} // namespace
} // namespace engine::testing_physics
