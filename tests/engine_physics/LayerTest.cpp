// Layer names, the collision matrix and per-pair ignores.
#include "PhysicsTestSupport.h"
#include "engine/physics/LayerMask.h"

namespace engine::testing_physics {
namespace {

// Checks layer names and masks, and which pairs of layers or single colliders may meet, including
// changes made while a contact is running. LayerMask turns names into numbers and bits, Physics2D
// holds the matrix and the per-pair ignores, and the callback log shows whether two objects met.
// World::Reset clears the matrix, so a rule has to be set after it and before the steps it should
// affect.
TEST(LayerMask, NamesAndMasks) {
    const char* names[] = {"Default", "Water", "Walkable", "Arrow", "Road", "Active", "Always Top", "Road Ignore"};
    for (const char* n : names) {
        int layer = LayerMask::NameToLayer(n);
        ASSERT_GE(layer, 0) << n;
        EXPECT_EQ(LayerMask::LayerToName(layer), n);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("no such layer"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    int mask = LayerMask::GetMask({"Default", "Water"});
    // Each layer is one bit, so the mask is the bits of both layers together; an unknown name adds
    // none.
    EXPECT_EQ(mask, 1 | (1 << LayerMask::NameToLayer("Water")));
    EXPECT_EQ(LayerMask::GetMask({"no such layer"}), 0);
    EXPECT_TRUE(LayerMask(mask).Contains(0));
    EXPECT_FALSE(LayerMask(mask).Contains(LayerMask::NameToLayer("Road")));
    // Names are static state and this test has no fixture to reset them, so the name is taken off
    // again below.
    ASSERT_TRUE(LayerMask::SetLayerName(30, "Test Only"));
    EXPECT_EQ(LayerMask::NameToLayer("Test Only"), 30);
    LayerMask::SetLayerName(30, "");
    // Layer numbers end at 31, the last bit of a 32-bit mask.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "x"));
}

// Adds a pair of balls on a collision course. Their edges are 3 units apart and close at 8 units a
// second, so they meet after about 19 steps unless something filters the pair.
class LayerTest : public PhysicsTest {
protected:
    // Two dynamic balls on a course towards each other.
    std::pair<GameObject*, GameObject*> HeadOn(const char* layerA, const char* layerB, bool triggerB = false) {
        GameObject* a = Object("a", {-2, 0});
        a->SetLayer(LayerMask::NameToLayer(layerA));
        With<CircleCollider2D>(a);
        Body(a, RigidbodyType2D::Dynamic)->SetVelocity({4, 0});
        GameObject* b = Object("b", {2, 0});
        b->SetLayer(LayerMask::NameToLayer(layerB));
        With<CircleCollider2D>(b, triggerB);
        Body(b, RigidbodyType2D::Dynamic)->SetVelocity({-4, 0});
        return {a, b};
    }
};

TEST_F(LayerTest, MatrixSwitchesPairsOfLayersWorldWide) {
    const int active = LayerMask::NameToLayer("Active");
    struct Case { const char* a; const char* b; bool trigger; bool meet; };
    const Case cases[] = {
        {"Active", "Active", false, false},
        {"Active", "Active", true, false},  // triggers follow the matrix too
        {"Active", "Default", false, true},
        {"Default", "Default", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b + (c.trigger ? " trigger" : ""));
        // Repeats the fixture's set-up for each case, so that no object, log line or matrix entry
        // of the case before is left over.
        World::Reset();
        Time::SetFixedDeltaTime(Dt);
        Physics2D::SetGravity({0, 0});
        log.clear();
        // Set in each case, because the reset above cleared it; the cases that should meet show
        // that other pairs are not affected.
        Physics2D::IgnoreLayerCollision(active, active);
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(active, active));
        auto [a, b] = HeadOn(c.a, c.b, c.trigger);
        Step(50);
        EXPECT_EQ(!log.empty(), c.meet);
        if (!c.meet) {
            // Unhindered, the ball covers 50 x 0.08 = 4 units and ends at x = 2; a bounce would
            // have kept it on the left.
            EXPECT_GT(a->transform().position().x, 1.f);  // passed straight through
        }
    }
}

TEST_F(LayerTest, ScopedSwitchRestoresTheMatrixAndResetClearsIt) {
    const int active = LayerMask::NameToLayer("Active");
    const int water = LayerMask::NameToLayer("Water");
    {
        ScopedLayerCollision scope(active, water, true);
        // Asked with the layers swapped: the matrix has no direction.
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(water, active));
        {
            ScopedLayerCollision inner(active, water, false);
            EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(water, active));
        }
        // The inner scope puts back the value it found, true, and not a fixed default.
        EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(water, active));
    }
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(water, active));
    // Set without a scope, so that only the reset can clear it.
    Physics2D::IgnoreLayerCollision(active, water);
    World::Reset();
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(water, active));
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(active), Physics2D::AllLayers);
}

TEST_F(LayerTest, ChangingAnObjectsLayerRefilters) {
    const int water = LayerMask::NameToLayer("Water");
    Physics2D::IgnoreLayerCollision(0, water);
    GameObject* pawn = Object("pawn", {0, 0});
    With<CircleCollider2D>(pawn);
    Body(pawn, RigidbodyType2D::Dynamic);
    GameObject* floor = Object("floor", {0, 0});
    // As a trigger the floor does not push the pawn, so the two keep overlapping and only the
    // layer decides about callbacks.
    With<BoxCollider2D>(floor, true)->SetSize({4, 4});
    Step();
    EXPECT_EQ(Count("pawn trigger-enter floor"), 1);
    // A fallen pawn goes to "Water" and leaves the floor's trigger.
    pawn->SetLayer(water);
    Step(2);
    // Nothing has moved; the exit comes from the new layer alone.
    EXPECT_EQ(Count("pawn trigger-exit floor"), 1);
    pawn->SetLayer(0);
    Step(2);
    // The log is not cleared in between, so this is the first enter plus one more.
    EXPECT_EQ(Count("pawn trigger-enter floor"), 2);
}

TEST_F(LayerTest, PerPairIgnoresOnAndOff) {
    auto [a, b] = HeadOn("Default", "Default");
    auto* ca = a->GetComponent<Collider2D>();
    auto* cb = b->GetComponent<Collider2D>();
    Physics2D::IgnoreCollision(*ca, *cb);
    // The order of the two colliders does not matter.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(*cb, *ca));
    // A third ball is not part of the ignore.
    GameObject* c = Object("c", {0, 2.2f});
    // The third ball reaches the other two at about step 18, before they meet in the middle, which
    // shows that each of them still collides.
    With<CircleCollider2D>(c);
    Body(c, RigidbodyType2D::Dynamic)->SetVelocity({0, -4});
    Step(25);  // a and b overlap near the middle now
    EXPECT_EQ(Count("a collision-enter b"), 0);
    EXPECT_GE(Count("c collision-enter a") + Count("c collision-enter b"), 1);
    // Switched back on while they overlap: they touch again from the next steps.
    Physics2D::IgnoreCollision(*ca, *cb, false);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(*ca, *cb));
    Step(3);
    // Either event proves the pair is touching again, whichever way the engine reports it.
    EXPECT_GE(Count("a collision-enter b") + Count("a collision-stay b"), 1);
    // Ignoring a touching pair raises its exit.
    Physics2D::IgnoreCollision(*ca, *cb);
    Step(2);
    // An exit needs a running contact, so this relies on the steps before the ignore.
    EXPECT_EQ(Count("a collision-exit b"), 1);
}

TEST_F(LayerTest, AnUnknownLayerCountsAsDefault) {
    auto [a, b] = HeadOn("Default", "Default");
    // The -1 is passed on unchecked, and the ball still has to collide as if on layer 0.
    a->SetLayer(LayerMask::NameToLayer("misspelt"));  // -1
    Step(50);
    EXPECT_EQ(Count("a collision-enter b"), 1);
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}, 20, LayerMask::GetMask({"Default"})));
}

TEST_F(LayerTest, IgnoresEndWithTheCollider) {
    auto [a, b] = HeadOn("Default", "Default");
    auto* ca = a->GetComponent<Collider2D>();
    auto* cb = b->GetComponent<Collider2D>();
    Physics2D::IgnoreCollision(*ca, *cb);
    World::DestroyImmediate(ca);
    auto* fresh = With<CircleCollider2D>(a);
    // A new collider may get the memory of the destroyed one, so an ignore remembered by address
    // alone could wrongly pass to it.
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(*fresh, *cb));
}

} // namespace
} // namespace engine::testing_physics
