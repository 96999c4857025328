// Avatars and their decorations: placing, trails, the upright compass, the garland and the laser.
#include "core/avatar/Animator.h"
#include "core/avatar/Avatar.h"
#include "core/avatar/AvatarTemplates.h"
#include "core/avatar/AvatarTrail.h"
#include "core/avatar/CompassController.h"
#include "core/avatar/GarlandController.h"
#include "core/avatar/LaserController.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/core/CoreTest.h"
#include "tests/core/TestCatalogues.h"

namespace {

using namespace Quorrel::Frolix::General::Common;

// Helpers for building small scenes by hand, so most tests can check one component without a full
// avatar template.
class AvatarTest : public CoreTest {
protected:
    static engine::GameObject* Make(const char* name, engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(name, parent);
    }
    // The box is one unit wide and centred on the given point, so its near face lies half a unit
    // before it: a box at x 10 is met at 9.5.
    static engine::BoxCollider2D* Box(const char* name, engine::Vec2 at, bool trigger) {
        auto* go = Make(name);
        go->transform().SetPosition({at.x, at.y, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize({1, 1});
        box->SetTrigger(trigger);
        return box;
    }
};

TEST_F(AvatarTest, EveryLookWithAKeyGetsAnAvatarThatPosesFromItsAnimator) {
    auto characters = MakeCharacters(2);
    // Entry 1 is the look g0-b. Emptying its key leaves a gap in the middle, and the g1-b lookup
    // below shows that registration goes on past it.
    characters.characters[1].avatarReference.clear();  // no key: no template, nothing else breaks
    AvatarTemplates::Register(characters);
    EXPECT_TRUE(engine::Templates::IsRegistered("avatar/g0-a"));
    EXPECT_FALSE(engine::Templates::IsRegistered("avatar/g0-b"));

    auto* go = engine::Templates::Instantiate("avatar/g1-b");
    ASSERT_NE(go, nullptr);
    auto* avatar = go->GetComponent<Avatar>();
    ASSERT_TRUE(avatar && avatar->Body() && avatar->GetAnimator());
    auto* head = avatar->Body()->Find("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_NE(head->gameObject().GetComponent<engine::SpriteRenderer>(), nullptr);

    // Lets the pose settle before the standing height is taken as the reference for sitting and
    // running.
    Frames(5);
    const float standing = head->localPosition().y;
    avatar->GetAnimator()->SetBool("Sit", true);
    Frames(2);
    EXPECT_LT(head->localPosition().y, standing);
    avatar->GetAnimator()->SetBool("Sit", false);
    avatar->GetAnimator()->SetBool("Run", true);
    float highest = 0;
    // The bob rises and falls, so a single frame could catch it low. The highest of 30 frames is
    // compared instead.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        highest = std::max(highest, head->localPosition().y);
    }
    EXPECT_GT(highest, standing + 0.05f);  // the run bobs
}

TEST_F(AvatarTest, RunAloneRunsRunSpeedPacesItAndAPunchLungesOnce) {
    AvatarTemplates::Register(MakeCharacters(1));
    auto* go = engine::Templates::Instantiate("avatar/g0-a");
    ASSERT_NE(go, nullptr);
    auto* avatar = go->GetComponent<Avatar>();
    auto* animator = avatar->GetAnimator();
    auto* head = avatar->Body()->Find("Head");
    // Runs the given number of frames and returns the largest head tilt seen. The run sways
    // through zero, so one sample could miss it.
    const auto tilts = [&](int frames) {
        float most = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            most = std::max(most, std::abs(head->localEulerAngles().z));
        }
        return most;
    };
    // A pace without "Run" is no run: a slowed pawn that stands keeps standing.
    animator->SetFloat("RunSpeed", 0.5f);
    EXPECT_EQ(tilts(30), 0);
    animator->SetBool("Run", true);
    EXPECT_GT(tilts(30), 1);
    animator->SetBool("Run", false);
    // One frame takes the pose back from the run before the standing height is read again.
    Frames(1);
    // The punch lifts the head for a short while and is over by its own.
    const float standing = head->localPosition().y;
    animator->SetFloat("PunchSpeed", 3);
    animator->SetTrigger("Punch");
    // Checked after three frames, while the punch is still under way.
    Frames(3);
    EXPECT_GT(head->localPosition().y, standing + 0.03f);
    // The animator has to use up the trigger; if it stayed set, the punch would start over and the
    // head would not come back to rest.
    EXPECT_FALSE(animator->parameters.IsTriggerSet("Punch"));
    Frames(30);
    // The margin equals the lift demanded above, so a head still raised by the punch would fail
    // here.
    EXPECT_NEAR(head->localPosition().y, standing, 0.03f);
}

TEST_F(AvatarTest, PlacingResetsTheBodyAndOnlyATrailAvatarClearsOnTeleport) {
    auto* root = Make("avatar");
    auto* body = Make("body", &root->transform());
    // Position, rotation and scale are all moved off their defaults, so a reset that forgets one
    // of them is caught.
    body->transform().SetLocalPosition({1, 2, 0});
    body->transform().SetLocalEulerAngles({0, 0, 30});
    body->transform().SetLocalScale({2, 2, 1});
    auto* avatar = root->AddComponent<Avatar>();
    // The avatar is wired by hand: the body is a child of the root, and ResetBody clears the
    // child's local values, back to scale 1 and not 0.
    avatar->body = &body->transform();
    avatar->animator = body->AddComponent<Animator>();
    avatar->ResetBody();
    EXPECT_EQ(avatar->Body()->localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(avatar->Body()->localEulerAngles(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(avatar->Body()->localScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(avatar->GetAnimator(), body->GetComponent<Animator>());
    avatar->Teleport();  // nothing to clear

    auto* trailRoot = Make("trail avatar");
    auto* trail = trailRoot->AddComponent<engine::TrailRenderer>();
    auto* withTrail = trailRoot->AddComponent<AvatarTrail>();
    withTrail->trailRenderer = trail;
    trail->AddPosition({0, 0, 0});
    trail->AddPosition({5, 0, 0});
    // Called through the base pointer to show that Teleport is virtual. Code that holds a plain
    // Avatar must still clear the trail, or a line would be drawn from the old place to the new
    // one.
    Avatar* asBase = withTrail;
    asBase->Teleport();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(AvatarTest, CompassStaysUprightUnderATurningParent) {
    auto* root = Make("avatar");
    auto* needle = Make("needle", &root->transform());
    auto* compass = root->AddComponent<CompassController>();
    compass->center = &needle->transform();
    // The needle is a child and would inherit the 75 degrees, so the compass has to turn it back
    // by as much for its world rotation to be 0.
    root->transform().SetLocalEulerAngles({0, 0, 75});
    Frames(1);
    EXPECT_NEAR(needle->transform().rotationZ(), 0, 1e-3);
}

TEST_F(AvatarTest, GarlandWithOneOpacitySettlesThereAndKeepsThatTarget) {
    auto* go = Make("garland");
    auto* garland = go->AddComponent<GarlandController>();
    for (int i = 0; i < 3; ++i) {
        auto* bulb = Make("bulb", &go->transform())->AddComponent<engine::SpriteRenderer>();
        // The bulbs start at full opacity, away from the target, so they really have to travel to
        // 0.4.
        bulb->color.a = 1;
        garland->lights.emplace_back(bulb);
    }
    // Equal limits leave a range of no width: any target picked from it is 0.4 again, and a light
    // that has arrived must stay there.
    garland->minAlpha = garland->maxAlpha = 0.4f;
    Frames(200);
    for (const auto& light : garland->lights) EXPECT_NEAR(light->color.a, 0.4f, 1e-3);
    for (float t : garland->TargetAlphas()) EXPECT_FLOAT_EQ(t, 0.4f);
}

TEST_F(AvatarTest, LaserStopsAtSolidsButRunsFullLengthThroughATriggerInFront) {
    auto* go = Make("laser");
    auto* start = Make("start");
    start->transform().SetPosition({0, 0, 0});
    start->transform().SetEulerAngles({0, 0, -90});  // up points along +x
    auto* laser = go->AddComponent<LaserController>();
    laser->laser = go->AddComponent<engine::LineRenderer>();
    laser->laserBody = &Make("holder")->transform();
    laser->laserStartBody = &start->transform();
    laser->laserMaxDistance = 20;
    auto* fuse = Make("fuse");
    // The fuse marks the point where the beam ends on a solid; it is shown and hidden with the
    // hit.
    laser->fuseGo = fuse;
    laser->fuseBody = &fuse->transform();

    auto* solid = Box("wall", {10, 0}, false);
    Frames(1);
    // The beam is a line of two points, start and end. Stops the test here if the end is missing,
    // since GetPosition(1) is read next.
    ASSERT_EQ(laser->laser->positionCount(), 2);
    // The wall is centred at 10 and one unit wide, so the beam ends on its near face at 9.5.
    EXPECT_NEAR(laser->laser->GetPosition(1).x, 9.5f, 1e-3);
    EXPECT_TRUE(fuse->activeSelf());
    EXPECT_NEAR(fuse->transform().position().x, 9.5f, 1e-3);
    EXPECT_NEAR(laser->laserBody->rotationZ(), start->transform().rotationZ(), 1e-3);

    // The mist lies in front of the wall. The nearest hit alone decides, and since that is a
    // trigger, the beam runs its full 20 units, past the wall behind it, with no fuse shown.
    Box("mist", {5, 0}, true);
    Frames(1);
    EXPECT_NEAR(laser->laser->GetPosition(1).x, 20, 1e-3) << "the trigger is hit first";
    EXPECT_FALSE(fuse->activeSelf());
    (void)solid;
}

} // namespace
