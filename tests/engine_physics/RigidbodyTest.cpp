// Body motion: gravity, drag, forces, moves, mass and switching kinds.
#include <chrono>
#include <cmath>
#include <thread>

#include <box2d/b2_timer.h>

#include "PhysicsTestSupport.h"

namespace engine::testing_physics {
namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    Rigidbody2D* Ball(Vec2 at, RigidbodyType2D type = RigidbodyType2D::Dynamic, float radius = 0.5f) {
        GameObject* go = Object("ball", at, false);
        With<CircleCollider2D>(go)->SetRadius(radius);
        return Body(go, type);
    }
};

TEST_F(RigidbodyTest, GravityScaleAndDrag) {
    Physics2D::SetGravity({0, -10});
    auto* falling = Ball({0, 0});
    auto* floating = Ball({5, 0});
    floating->SetGravityScale(0);
    auto* heavyDrag = Ball({10, 0});
    heavyDrag->SetDrag(5);
    Step(50);  // one second
    EXPECT_NEAR(falling->velocity().y, -10, 0.01f);
    EXPECT_NEAR(falling->position().y, -5, 0.15f);  // semi-implicit Euler lands a step's worth lower
    EXPECT_EQ(floating->position().y, 0);
    EXPECT_GT(heavyDrag->velocity().y, -2.5f);
    // The transform follows the body.
    EXPECT_EQ(falling->transform().position().y, falling->position().y);
}

TEST_F(RigidbodyTest, ForcesAndImpulses) {
    auto* a = Ball({0, 0});
    a->SetMass(2);
    a->AddForce({1, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(a->velocity().x, 0.5f, 1e-6f);
    auto* b = Ball({5, 0});
    for (int i = 0; i < 50; ++i) {
        b->AddForce({1, 0});  // 1 N on 1 kg for one second
        Step();
    }
    EXPECT_NEAR(b->velocity().x, 1, 1e-4f);
    auto* c = Ball({10, 0});
    c->AddForceAtPosition({0, 1}, {10.5f, 0}, ForceMode2D::Impulse);
    EXPECT_GT(c->angularVelocity(), 0);  // pushed up on its right side: turns counter-clockwise
    auto* d = Ball({15, 0});
    d->AddTorque(-1, ForceMode2D::Impulse);
    EXPECT_LT(d->angularVelocity(), 0);
}

TEST_F(RigidbodyTest, AngularVelocityInDegreesAndFreezeRotation) {
    auto* spinner = Ball({0, 0});
    spinner->SetAngularDrag(0);
    spinner->SetAngularVelocity(90);
    Step(50);
    EXPECT_NEAR(spinner->rotation(), 90, 1e-2f);
    EXPECT_NEAR(spinner->transform().rotationZ(), 90, 1e-2f);
    auto* frozen = Ball({5, 0});
    frozen->SetFreezeRotation(true);
    frozen->AddTorque(10, ForceMode2D::Impulse);
    Step(10);
    EXPECT_EQ(frozen->rotation(), 0);
}

TEST_F(RigidbodyTest, MovePositionReachesTheTargetInOneStep) {
    auto* k = Ball({0, 0}, RigidbodyType2D::Kinematic);
    k->SetVelocity({0, 1});
    k->MovePosition({2, 3});
    EXPECT_EQ(k->position().x, 0);  // nothing moves before the step
    Step();
    EXPECT_EQ(k->position().x, 2);
    EXPECT_EQ(k->position().y, 3);
    EXPECT_EQ(k->transform().position().x, 2);
    EXPECT_NEAR(k->velocity().y, 1, 1e-6f);  // its own velocity is kept
    k->MoveRotation(45);
    Step();
    EXPECT_NEAR(k->rotation(), 45, 1e-4f);
    // A kinematic mover pushes a dynamic ball out of its way.
    auto* ball = Ball({4.1f, 3});
    for (int i = 1; i <= 25; ++i) {
        k->MovePosition({2 + 0.1f * float(i), 3});
        Step();
    }
    EXPECT_GT(ball->position().x, 4.4f);
}

TEST_F(RigidbodyTest, SetPositionAndTransformMovesTeleport) {
    auto* b = Ball({0, 0});
    b->SetPosition({3, 4});
    EXPECT_EQ(b->transform().position().x, 3);
    b->transform().SetPosition({-1, -1, 7});
    EXPECT_EQ(b->position().x, -1);  // already where it is going
    Step();
    EXPECT_EQ(b->position().x, -1);
    EXPECT_EQ(b->transform().position().z, 7);  // depth is the game's, physics leaves it
}

TEST_F(RigidbodyTest, MassFromShapesOrSet) {
    auto* fixed = Ball({0, 0}, RigidbodyType2D::Dynamic, 1);
    EXPECT_NEAR(fixed->mass(), 1, 1e-6f);
    auto* autoMass = Ball({5, 0}, RigidbodyType2D::Dynamic, 1);
    autoMass->SetUseAutoMass(true);
    EXPECT_NEAR(autoMass->mass(), 3.14159f, 1e-3f);
    autoMass->gameObject().GetComponent<CircleCollider2D>()->SetDensity(2);
    EXPECT_NEAR(autoMass->mass(), 6.28318f, 2e-3f);
    // Centre of mass: the shapes' centroid, or a set one.
    auto* offset = Ball({10, 0});
    offset->gameObject().GetComponent<CircleCollider2D>()->SetOffset({1, 0});
    EXPECT_NEAR(offset->centerOfMass().x, 1, 1e-5f);
    EXPECT_NEAR(offset->worldCenterOfMass().x, 11, 1e-5f);
    offset->SetCenterOfMass({0, 0});
    EXPECT_NEAR(offset->centerOfMass().x, 0, 1e-6f);
    EXPECT_GT(offset->inertia(), 0);
}

TEST_F(RigidbodyTest, SwitchingBodyTypesAtRunTime) {
    Physics2D::SetGravity({0, -10});
    auto* b = Ball({0, 0}, RigidbodyType2D::Static);
    Step(10);
    EXPECT_EQ(b->position().y, 0);
    b->SetBodyType(RigidbodyType2D::Dynamic);
    Step(10);
    EXPECT_LT(b->position().y, 0);
    b->SetBodyType(RigidbodyType2D::Kinematic);
    b->SetVelocity({0, 0});
    float y = b->position().y;
    Step(10);
    EXPECT_EQ(b->position().y, y);  // no gravity on kinematic bodies
    b->SetSimulated(false);
    b->transform().SetPosition({0, 100, 0});
    Step();
    EXPECT_EQ(b->transform().position().y, 100);
    b->SetSimulated(true);
    Step();
    EXPECT_EQ(b->position().y, 100);
}

TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    auto* b = Ball({0, 0});
    b->SetConstraints(FreezePositionY);
    b->SetVelocity({1, 1});
    Step(50);
    EXPECT_NEAR(b->position().x, 1, 1e-3f);
    EXPECT_EQ(b->position().y, 0);
}

TEST_F(RigidbodyTest, ComingBackKeepsItsVelocity) {
    auto* b = Ball({0, 0});
    b->SetVelocity({2, 0});
    b->gameObject().SetActive(false);
    EXPECT_NEAR(b->velocity().x, 2, 1e-6f);
    b->gameObject().SetActive(true);
    Step(50);
    EXPECT_NEAR(b->position().x, 2, 1e-3f);
}

TEST_F(RigidbodyTest, BouncinessAndFriction) {
    Physics2D::SetGravity({0, -10});
    GameObject* floor = Object("floor", {0, -1}, false);
    auto* box = With<BoxCollider2D>(floor);
    box->SetSize({20, 1});
    box->SetMaterial({0.4f, 1.f});
    auto* ball = Ball({0, 2});
    ball->gameObject().GetComponent<CircleCollider2D>()->SetMaterial({0.4f, 1.f});
    float lowest = 10, highestAfter = -10;
    bool bounced = false;
    for (int i = 0; i < 150; ++i) {
        Step();
        float y = ball->position().y;
        if (ball->velocity().y > 0) bounced = true;
        if (!bounced) lowest = std::min(lowest, y);
        else highestAfter = std::max(highestAfter, y);
    }
    EXPECT_TRUE(bounced);
    EXPECT_GT(highestAfter, 1.5f);  // a full bounce climbs most of the way back
}

// The step's profile timers are the game's no-ops, not the library's clock reads: the library
// still calls them (through its procedure table) on every step and island.
TEST(PhysicsTimers, ReadNoClock) {
    b2Timer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    EXPECT_EQ(timer.GetMilliseconds(), 0.f);
}

} // namespace
} // namespace engine::testing_physics
