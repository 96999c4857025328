// The camera rigs: the wanted size and point, easing and jumps, shakes, limits, targets that were
// destroyed, and the aspect fit of OrthoGameBounds.
#include "core/camera/Bounds2D.h"
#include "core/camera/CameraFollow.h"
#include "core/camera/CameraVelocityFollow.h"
#include "core/camera/OrthoGameBounds.h"
#include "engine/core/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/core/CoreTest.h"

namespace {

using namespace Quorrel::Framework;

// Shared by both rigs, which have the same fields. The rig type is a parameter so that each alias
// below gets its own set of tests.
template <class Rig>
class RigFixture : public CoreTest {
protected:
    Rig* MakeRig() {
        auto* go = engine::GameObject::Create("rig");
        auto* camera = go->AddComponent<engine::Camera>();
        // The aspect ratio fixes the half width of the view at size * 16 / 9, a figure the limit
        // tests rely on.
        camera->SetTargetTexture(1600, 900);  // 16:9
        camera->orthographicSize = 5;
        auto* rig = go->AddComponent<Rig>();
        rig->body = &go->transform();
        rig->cam = camera;
        // With Off, frames do not move the rig, so a test can call Calculate, Follow or
        // ShakeUpdate itself with exact time steps.
        rig->updateType = Rig::UpdateType::Off;
        rig->minMaxSize = {3, 10};
        rig->useLimit = false;
        return rig;
    }
    static engine::Transform* Target(engine::Vec2 at) {
        auto* go = engine::GameObject::Create("target");
        go->transform().SetPosition({at.x, at.y, 0});
        return &go->transform();
    }
};

using CameraFollowTest = RigFixture<CameraFollow>;
using CameraVelocityFollowTest = RigFixture<CameraVelocityFollow>;

TEST(Bounds2DTest, BoxArithmetic) {
    // The arguments are centre and full size, so the box reaches 1 to each side and 2 up and down:
    // from (0, -1) to (2, 3).
    Bounds2D b({1, 1}, {2, 4});
    EXPECT_EQ(b.min(), (engine::Vec2{0, -1}));
    EXPECT_EQ(b.max(), (engine::Vec2{2, 3}));
    // Growing to a point moves just the sides it lies beyond: x 5 pushes the right edge, while y 0
    // is already inside.
    b.Encapsulate(engine::Vec2{5, 0});
    EXPECT_EQ(b.max(), (engine::Vec2{5, 3}));
    // The second box spans (-1, -5) to (1, 5), and the union with the first runs from (-1, -5) to
    // (5, 5).
    b.Encapsulate(Bounds2D({0, 0}, {2, 10}));
    EXPECT_EQ(b.min(), (engine::Vec2{-1, -5}));
    EXPECT_EQ(b.ClosestPoint({9, -9}), (engine::Vec2{5, -5}));
    Bounds2D c;
    c.SetMinMax({-1, -5}, {5, 5});
    EXPECT_EQ(b, c);
    EXPECT_EQ(b.Hash(), c.Hash());
    // The text shows extents, which are half the size: (2, 2) prints as (1.00, 1.00).
    EXPECT_EQ(Bounds2D({1, 2}, {2, 2}).ToString(), "Center: (1.00, 2.00), Extents: (1.00, 1.00)");
}

TEST_F(CameraFollowTest, OneTargetClampsItsSizeAndIsCentred) {
    auto* rig = MakeRig();
    rig->AddTarget(Target({10, 0}));
    float size = 5;
    engine::Vec3 p{0, 0, -10};
    ASSERT_TRUE(rig->Calculate(size, p));
    // A single target has no spread, so the wanted size falls to the minimum of minMaxSize, 3,
    // whatever size came in.
    EXPECT_FLOAT_EQ(size, 3);
    EXPECT_FLOAT_EQ(p.x, 10);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, -10) << "z stays";
}

TEST_F(CameraFollowTest, FollowEasesBySpeedTimesFrameAndJumpsOnceWhenInstant) {
    auto* rig = MakeRig();
    // Equal limits pin the size, so the cases below watch the position alone.
    rig->minMaxSize = {5, 5};
    rig->AddTarget(Target({10, 0}));
    struct Case {
        float dt;
        float expectedX;
    };
    // A step of 0.1 covers 3 of 10 units, a share of 0.3. At 0.5 the share would be 1.5, so it has
    // to be capped at 1, or the camera would overshoot to 15.
    for (auto c : {Case{0.1f, 3}, Case{0.5f, 10}}) {
        rig->body->SetPosition({0, 0, 0});
        rig->Follow(c.dt);
        EXPECT_NEAR(rig->body->position().x, c.expectedX, 1e-4) << c.dt;
    }
    rig->body->SetPosition({0, 0, 0});
    rig->SetInstant(true);
    // Easing with a step of 0.01 would reach just 0.3, so arriving at 10 proves the jump. The flag
    // clears itself and the next Follow eases again.
    rig->Follow(0.01f);
    EXPECT_NEAR(rig->body->position().x, 10, 1e-4);
    EXPECT_FALSE(rig->Instant());
    rig->body->SetPosition({0, 0, 0});
    rig->Follow(0.1f);
    EXPECT_NEAR(rig->body->position().x, 3, 1e-4) << "eases again";
}

TEST_F(CameraFollowTest, DestroyedTargetsAreLeftOutOfTheMeanAndTheBox) {
    auto* rig = MakeRig();
    auto* kept = Target({0, 0});
    auto* gone = Target({10, 0});
    rig->AddTarget(kept);
    rig->AddTarget(gone);
    // No frame runs before Calculate, so the dead target has to be skipped at once. Counted in, it
    // would pull the mean to 5.
    engine::World::Destroy(&gone->gameObject());
    float size = 5;
    engine::Vec3 p{};
    ASSERT_TRUE(rig->Calculate(size, p));
    EXPECT_EQ(rig->AveragePosition(), (engine::Vec2{0, 0}));
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(size, 3);

    engine::World::Destroy(&kept->gameObject());
    Frames(1);
    size = 5;
    p = {1, 2, 3};
    // With no target left, the caller's position must come back untouched, so the camera stays
    // where it is.
    EXPECT_FALSE(rig->Calculate(size, p)) << "nothing left to look at";
    EXPECT_EQ(p, (engine::Vec3{1, 2, 3}));
}

TEST_F(CameraFollowTest, RefusesANonPositiveSize) {
    auto* rig = MakeRig();
    rig->AddTarget(Target({1, 1}));
    for (float bad : {0.0f, -2.0f}) {
        // Reset in each round, so the count of 1 below belongs to this call alone.
        engine::Log::ResetCounts();
        float size = bad;
        engine::Vec3 p{4, 4, 0};
        EXPECT_FALSE(rig->Calculate(size, p));
        EXPECT_EQ(size, bad);
        EXPECT_EQ(p, (engine::Vec3{4, 4, 0}));
        EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1);
    }
}

TEST_F(CameraFollowTest, LockedViewLimitsAndAxes) {
    auto* rig = MakeRig();
    rig->AddTarget(Target({0, 0}));
    rig->SetUseLocked(true);
    rig->SetLockedSize(4);
    // The locked point lies outside the limit, so one call shows two rules: the lock overrides the
    // target at the origin, and the limit still clamps the lock.
    rig->SetLockedPosition({30, 30, 0});
    rig->useLimit = true;
    rig->limit = {-20, 20, -10, 10};
    float size = 5;
    engine::Vec3 p{};
    ASSERT_TRUE(rig->Calculate(size, p));
    EXPECT_FLOAT_EQ(size, 4);
    // Half the view is 4 * 16 / 9, about 7.11, so the centre can go no further than 12.89 in x and
    // 6 in y.
    const float w = 4 * 16.0f / 9.0f;
    EXPECT_NEAR(p.x, 20 - w, 1e-4) << "inside the rectangle by half the view";
    EXPECT_NEAR(p.y, 10 - 4, 1e-4);

    rig->moveAxis = CameraFollow::MoveAxis::AxisX;
    p = {0, -7, 0};
    ASSERT_TRUE(rig->Calculate(size, p));
    EXPECT_NEAR(p.x, 20 - w, 1e-4);
    EXPECT_FLOAT_EQ(p.y, -7) << "AxisX leaves y alone";
}

TEST_F(CameraFollowTest, ShakeFadesOutAndResets) {
    auto* rig = MakeRig();
    rig->Shake(3, 0.2f);
    int steps = 0;
    // The cap of 100 steps makes a shake that does not end fail the test instead of hanging it.
    while (rig->isShaking && steps < 100) {
        rig->ShakeUpdate(1.0f / 60.0f);
        ++steps;
    }
    EXPECT_FALSE(rig->isShaking);
    // 0.2 s is 12 steps of 1/60, and 13 to 15 are accepted: the shake ends slightly after its
    // nominal time.
    EXPECT_NEAR(steps, 14, 1) << "about 0.2 s";
    EXPECT_FLOAT_EQ(rig->ActualShakeTimer(), 0.2f);
    // Without useReturnFromShake the last offset stays on the body; the part below switches it on
    // and expects the body to drift back.
    EXPECT_NE(rig->body->localPosition(), (engine::Vec3{0, 0, 0}));

    rig->useReturnFromShake = true;
    rig->SetLockedPosition({0, 0, 0});
    for (int i = 0; i < 120; ++i) rig->ShakeUpdate(1.0f / 60.0f);
    const auto back = rig->body->localPosition();
    // Compares squared distances: the return may stop within 0.1 units of the rest point and need
    // not reach it exactly.
    EXPECT_LE(back.x * back.x + back.y * back.y, 0.1f * 0.1f + 1e-6f);
}

TEST_F(CameraFollowTest, DrivenFromTheChosenCallbackOnly) {
    auto* rig = MakeRig();
    rig->AddTarget(Target({10, 0}));
    Frames(3);
    EXPECT_EQ(rig->body->position().x, 0) << "Off";
    rig->updateType = CameraFollow::UpdateType::LateUpdate;
    Frames(3);
    EXPECT_GT(rig->body->position().x, 0);
}

TEST_F(CameraVelocityFollowTest, LooksAheadAndStaysInsideItsRectangleWithoutUseLimit) {
    auto* rig = MakeRig();
    auto* runner = Target({0, 0});
    auto* body = runner->gameObject().AddComponent<engine::Rigidbody2D>();
    // Without gravity the velocity stays at (4, 0), and the point looked at is 4 * 0.5 = 2 ahead.
    body->SetGravityScale(0);
    body->SetVelocity({4, 0});
    rig->AddTarget(runner, body);
    // Wide enough not to clamp anything, so the first result shows the look-ahead alone.
    rig->limit = {-100, 100, -100, 100};
    float size = 5;
    engine::Vec3 p{};
    ASSERT_TRUE(rig->Calculate(size, p));
    EXPECT_NEAR(p.x, 2, 1e-4) << "half a second ahead";

    // Now 8 by 6 units. Height would allow a size of 3, but then the half width would be 5.33. To
    // keep both side edges inside, the size must drop to 2.25 or less, so the rectangle outranks
    // the minimum of 3 in minMaxSize. MakeRig left useLimit off, yet this rig obeys the limit.
    rig->limit = {-4, 4, -3, 3};
    size = 5;
    ASSERT_TRUE(rig->Calculate(size, p));
    EXPECT_LE(size, 3.0f) << "never larger than the rectangle";
    EXPECT_GE(p.x - size * 16.0f / 9.0f, -4 - 1e-4);
    EXPECT_LE(p.x + size * 16.0f / 9.0f, 4 + 1e-4);

    engine::World::Destroy(&runner->gameObject());
    Frames(1);
    size = 5;
    EXPECT_FALSE(rig->Calculate(size, p));
}

TEST_F(CameraFollowTest, OrthoGameBoundsKeepsTheReferenceWidthOnNarrowScreens) {
    struct Case {
        engine::Vec2 screen;
        float size;
    };
    // At 4:3 the size grows to 5 / 0.75, about 6.67, which keeps the half width of 8.89 that size
    // 5 has at 16:9. The wider 2:1 screen keeps size 5 and simply shows more at the sides.
    for (auto c : {Case{{1024, 768}, 5 / ((4.0f / 3.0f) / (16.0f / 9.0f))}, Case{{2000, 1000}, 5}, Case{{1920, 1080}, 5}}) {
        engine::Input::SetScreenSize(c.screen);
        auto* go = engine::GameObject::Create("camera");
        // Kept inactive while it is put together, so the fit runs on activation, with the camera
        // present and the screen size set.
        go->SetActive(false);
        auto* camera = go->AddComponent<engine::Camera>();
        auto* bounds = go->AddComponent<OrthoGameBounds>();
        go->SetActive(true);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-3) << c.screen.x;
        EXPECT_EQ(bounds->GetCamera(), camera);
        // GetSize scales a length by the current size over 5: at 4:3, 2 becomes about 2.67.
        EXPECT_NEAR(bounds->GetSize(2), 2 * c.size / 5, 1e-3);
    }
}

TEST_F(CameraFollowTest, OrthoGameBoundsStacksTheUICameraOnce) {
    auto* ui = engine::GameObject::Create("ui");
    // The tag is how the bounds find the UI camera, so it is in place before they are added.
    ui->SetTag(OrthoGameBounds::UICameraTag);
    auto* uiCamera = ui->AddComponent<engine::Camera>();
    auto* go = engine::GameObject::Create("camera");
    auto* camera = go->AddComponent<engine::Camera>();
    auto* bounds = go->AddComponent<OrthoGameBounds>();
    // Switching off and on again repeats the stacking step; a second entry for the same camera
    // would make the count 2.
    bounds->SetEnabled(false);
    bounds->SetEnabled(true);
    ASSERT_EQ(camera->cameraStack.size(), 1u);
    EXPECT_EQ(camera->cameraStack[0].Get(), uiCamera);
}

} // namespace
