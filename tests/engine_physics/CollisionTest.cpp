// What a collision callback carries: the other side, points, normals, relative velocity.
#include "PhysicsTestSupport.h"

namespace engine::testing_physics {
namespace {

// Lets objects meet over fixed steps and reads back the collision records their Recorder kept,
// from the receiver's point of view. Object, With and Body set up a pair, Step runs the physics,
// and only then are the log and the records looked at. The fixture starts without gravity, so a
// body keeps the speed it was given until it touches something; the resting test turns gravity on
// for itself.
TEST_F(PhysicsTest, CollisionRecordFromEachSide) {
    GameObject* ball = Object("ball", {0, 3});
    auto* circle = With<CircleCollider2D>(ball);
    auto* rb = Body(ball, RigidbodyType2D::Dynamic);
    rb->SetVelocity({0, -5});
    GameObject* floor = Object("floor", {0, 0});
    auto* box = With<BoxCollider2D>(floor);
    box->SetSize({10, 1});
    // The gap from ball to floor is 3 - 0.5 - 0.5 = 2 units, closed at 0.1 a step, so they touch
    // after about 20 of the 40 steps.
    Step(40);
    ASSERT_EQ(Count("ball collision-enter floor"), 1);
    ASSERT_EQ(Count("floor collision-enter ball"), 1);

    // The first record is the one from the enter, since stays are added behind it. The reference
    // holds only as long as no further step adds records.
    const Collision2D& seenByBall = ball->GetComponent<Recorder>()->collisions.front();
    EXPECT_EQ(seenByBall.collider, box);
    EXPECT_EQ(seenByBall.otherCollider, circle);
    // The floor has no body, so the other side's body is null while the receiver's own is set.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.otherRigidbody, rb);
    EXPECT_EQ(&seenByBall.gameObject(), floor);
    ASSERT_GE(seenByBall.contactCount(), 1);
    // The normal points from the other side towards the receiver: up, for the ball.
    EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1, 1e-4f);
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.5f, 0.05f);
    // Receiver's velocity minus the other's, as it came in.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, -5, 1e-3f);

    const Collision2D& seenByFloor = floor->GetComponent<Recorder>()->collisions.front();
    EXPECT_EQ(seenByFloor.collider, circle);
    EXPECT_EQ(seenByFloor.rigidbody, rb);
    // The same contact seen from the floor: normal and relative velocity change sign.
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1, 1e-4f);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, 5, 1e-3f);
    EXPECT_TRUE(circle->IsTouching(*box));
    // The mask has one bit per layer: 1 is layer 0, where the floor lies, and 2 is layer 1.
    EXPECT_TRUE(circle->IsTouchingLayers(1));
    EXPECT_FALSE(circle->IsTouchingLayers(2));
}

TEST_F(PhysicsTest, BoxesRestingFaceToFaceShareTwoPoints) {
    // The crate needs weight, as the contact points must carry an impulse.
    Physics2D::SetGravity({0, -10});
    GameObject* crate = Object("crate", {0, 0.6f});
    With<BoxCollider2D>(crate);
    Body(crate, RigidbodyType2D::Dynamic);
    GameObject* ground = Object("ground", {0, -0.5f});
    With<BoxCollider2D>(ground)->SetSize({10, 1});
    Step(30);
    // Takes the latest record, from the crate at rest, rather than the one from its landing.
    const auto& seen = crate->GetComponent<Recorder>()->collisions.back();
    EXPECT_EQ(seen.contactCount(), 2);
    for (const auto& p : seen.contacts) {
        EXPECT_NEAR(p.point.y, 0, 0.02f);
        EXPECT_GT(p.normalImpulse, 0);
    }
}

TEST_F(PhysicsTest, CallbacksGoToTheBodyObjectOfAChildCollider) {
    GameObject* car = Object("car", {-2, 0});
    Body(car, RigidbodyType2D::Dynamic)->SetVelocity({5, 0});
    GameObject* bumper = GameObject::Create("bumper", &car->transform());
    With<BoxCollider2D>(bumper)->SetSize({0.5f, 0.5f});
    // The child is created without Object, so its recorder is attached by hand.
    bumper->AddComponent<Recorder>()->log = &log;
    GameObject* wall = Object("wall", {1, 0});
    With<BoxCollider2D>(wall);
    Step(30);
    EXPECT_EQ(Count("bumper collision-enter wall"), 1);
    // The car has no collider of its own; it hears of the contact through its body, in addition to
    // the bumper.
    EXPECT_EQ(Count("car collision-enter wall"), 1);
}

TEST_F(PhysicsTest, FullKinematicContactsCarryPoints) {
    GameObject* mover = Object("mover", {-2, 0});
    With<BoxCollider2D>(mover);
    auto* rb = Body(mover, RigidbodyType2D::Kinematic);
    // Without this a kinematic body gets no collisions with a collider that has no body.
    rb->SetUseFullKinematicContacts(true);
    rb->SetVelocity({5, 0});
    GameObject* wall = Object("wall", {0, 0});
    With<BoxCollider2D>(wall);
    // The faces are 1 unit apart and close by 0.1 a step, so 12 steps go just past the first
    // touch.
    Step(12);
    ASSERT_EQ(Count("mover collision-enter wall"), 1);
    const auto& seen = mover->GetComponent<Recorder>()->collisions.front();
    ASSERT_GE(seen.contactCount(), 1);
    EXPECT_NEAR(seen.GetContact(0).normal.x, -1, 1e-3f);
    EXPECT_NEAR(seen.relativeVelocity.x, 5, 1e-3f);
}

// A collider without a body, moved by its transform, comes in at the speed of its moves since the
// step before: a step without a move shows it standing, moves between two steps add up.
TEST_F(PhysicsTest, ColliderMovedByItsTransformBringsItsVelocity) {
    GameObject* crate = Object("crate", {0, 0});
    With<BoxCollider2D>(crate);
    // The crate must be dynamic to get collisions, but frozen it stays put, so the relative
    // velocity is the pusher's alone.
    Body(crate, RigidbodyType2D::Dynamic)->SetConstraints(FreezeAll);
    GameObject* pusher = Object("pusher", {-1.1f, 0});
    auto* box = With<BoxCollider2D>(pusher);
    auto moveBy = [&](float dx) { pusher->transform().Translate({dx, 0, 0}); };
    auto seen = [&] {
        const auto& all = pusher->GetComponent<Recorder>()->collisions;
        // With no record yet it gives -1, which none of the checks below expects.
        return all.empty() ? -1.f : all.back().relativeVelocity.x;
    };
    // Gives the pusher a step at its starting place, from which the next move is measured.
    Step();
    moveBy(0.15f);
    Step();
    ASSERT_EQ(Count("pusher collision-enter crate"), 1);
    // The move closes the 0.1 gap and counts as 0.15 / 0.02 = 7.5 units a second.
    EXPECT_NEAR(seen(), 0.15f / Dt, 1e-3f);
    Step();
    EXPECT_EQ(seen(), 0);
    moveBy(0.02f);
    (void)box->bounds();  // synced in the middle of the frame
    moveBy(0.03f);
    Step();
    // Both moves count, 0.05 / 0.02 = 2.5, although the bounds were read between them.
    EXPECT_NEAR(seen(), 0.05f / Dt, 1e-3f);
    Step();
    EXPECT_EQ(seen(), 0);
    // The contact never broke, so the later readings come from stay records.
    EXPECT_EQ(Count("pusher collision-exit crate"), 0);
}

} // namespace
} // namespace engine::testing_physics
