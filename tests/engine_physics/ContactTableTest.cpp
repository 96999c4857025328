// Which pairs of body kinds get callbacks, collisions and triggers, as a table.
#include "PhysicsTestSupport.h"

namespace engine::testing_physics {
namespace {

enum class Kind { Dynamic, Kinematic, StaticBody, Plain, FullKinematic };

const char* Name(Kind k) {
    switch (k) {
    case Kind::Dynamic: return "dynamic";
    case Kind::Kinematic: return "kinematic";
    case Kind::StaticBody: return "static body";
    case Kind::Plain: return "plain collider";
    case Kind::FullKinematic: return "kinematic with full contacts";
    }
    return "?";
}

struct PairCase {
    Kind mover;      // starts left and travels right through the target
    Kind target;     // rests at the origin
    bool trigger;    // the target is a trigger
    bool expected;   // both sides get an enter
};

class ContactTable : public PhysicsTest {
protected:
    GameObject* Make(const std::string& name, Kind k, Vec2 at, bool trigger) {
        GameObject* go = Object(name, at);
        auto* c = With<BoxCollider2D>(go, trigger);
        c->SetSize({1, 1});
        switch (k) {
        case Kind::Dynamic: Body(go, RigidbodyType2D::Dynamic); break;
        case Kind::Kinematic: Body(go, RigidbodyType2D::Kinematic); break;
        case Kind::FullKinematic: Body(go, RigidbodyType2D::Kinematic)->SetUseFullKinematicContacts(true); break;
        case Kind::StaticBody: Body(go, RigidbodyType2D::Static); break;
        case Kind::Plain: break;
        }
        return go;
    }
    // Moves the mover the way its kind moves: by velocity, or by its transform.
    void Travel(GameObject* mover, Kind k) {
        auto* rb = mover->GetComponent<Rigidbody2D>();
        for (int i = 0; i < 40; ++i) {
            if (rb && (k == Kind::Dynamic || k == Kind::Kinematic || k == Kind::FullKinematic)) {
                rb->SetVelocity({5, 0});
            } else {
                Vec3 p = mover->transform().position();
                mover->transform().SetPosition({p.x + 0.1f, p.y, 0});
            }
            Step();
        }
    }
};

TEST_F(ContactTable, EnterBetweenBodyKinds) {
    const PairCase cases[] = {
        // Collisions need a dynamic body (or a kinematic one asking for full contacts).
        {Kind::Dynamic, Kind::Dynamic, false, true},
        {Kind::Dynamic, Kind::Kinematic, false, true},
        {Kind::Dynamic, Kind::StaticBody, false, true},
        {Kind::Dynamic, Kind::Plain, false, true},
        {Kind::Kinematic, Kind::Dynamic, false, true},
        {Kind::Kinematic, Kind::Kinematic, false, false},
        {Kind::Kinematic, Kind::StaticBody, false, false},
        {Kind::Kinematic, Kind::Plain, false, false},
        {Kind::Plain, Kind::Plain, false, false},
        {Kind::StaticBody, Kind::Plain, false, false},
        {Kind::FullKinematic, Kind::Plain, false, true},
        {Kind::FullKinematic, Kind::StaticBody, false, true},
        {Kind::FullKinematic, Kind::Kinematic, false, true},
        // Triggers fire whenever something moves through them.
        {Kind::Dynamic, Kind::Plain, true, true},
        {Kind::Dynamic, Kind::Kinematic, true, true},
        {Kind::Dynamic, Kind::Dynamic, true, true},
        {Kind::Kinematic, Kind::Plain, true, true},
        {Kind::Kinematic, Kind::Kinematic, true, true},
        {Kind::Kinematic, Kind::StaticBody, true, true},
        {Kind::Plain, Kind::Plain, true, true},
        {Kind::StaticBody, Kind::Plain, true, true},
        {Kind::Plain, Kind::Dynamic, true, true},
        {Kind::Plain, Kind::Kinematic, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(Name(c.mover)) + " into " + Name(c.target) + (c.trigger ? " trigger" : ""));
        World::Reset();
        Time::SetFixedDeltaTime(Dt);
        Physics2D::SetGravity({0, 0});
        log.clear();
        GameObject* mover = Make("mover", c.mover, {-2, 0}, false);
        Make("target", c.target, {0, 0}, c.trigger);
        Travel(mover, c.mover);
        const std::string kind = c.trigger ? "trigger" : "collision";
        EXPECT_EQ(Count("mover " + kind + "-enter target"), c.expected ? 1 : 0);
        EXPECT_EQ(Count("target " + kind + "-enter mover"), c.expected ? 1 : 0);
        // A trigger is crossed completely: one exit each.
        if (c.trigger && c.expected) {
            EXPECT_EQ(Count("mover trigger-exit target"), 1);
            EXPECT_EQ(Count("target trigger-exit mover"), 1);
        }
        const std::string other = c.trigger ? "collision" : "trigger";
        EXPECT_TRUE(Lines(other).empty());
    }
}

TEST_F(ContactTable, TwoDynamicTriggerCirclesMeetingBothGetTheEnter) {
    // Two flying saucers of a game: dynamic bodies that only ever meet as triggers.
    Physics2D::SetGravity({0, 0});
    GameObject* a = Object("a", {-2, 0});
    With<CircleCollider2D>(a, true)->SetRadius(0.45f);
    auto* ra = Body(a, RigidbodyType2D::Dynamic);
    GameObject* b = Object("b", {2, 0});
    With<CircleCollider2D>(b, true)->SetRadius(0.45f);
    auto* rb = Body(b, RigidbodyType2D::Dynamic);
    for (int i = 0; i < 40; ++i) {
        ra->SetVelocity({3, 0});
        rb->SetVelocity({-3, 0});
        Step();
    }
    EXPECT_EQ(Count("a trigger-enter b"), 1);
    EXPECT_EQ(Count("b trigger-enter a"), 1);
    EXPECT_TRUE(Lines("collision").empty());
}

TEST_F(ContactTable, OverlapsOfUntouchedStaticsStaySilent) {
    // Two triggers placed on top of each other and never moved are scenery, not an event.
    Make("a", Kind::Plain, {0, 0}, true);
    Make("b", Kind::Plain, {0.2f, 0}, true);
    Step(5);
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace engine::testing_physics
