/*
 * Checks how cameras turn world positions into pixels and back, how they are ordered, and what
 * they leave on the canvas. The coordinate tests only call conversion methods and need no frame,
 * while the drawing tests build cameras and sprites, call Frame and then read pixels. The
 * arithmetic rests on a 200 x 100 canvas and a default half height of 5 world units, which gives
 * ten pixels to one unit. A change to those defaults shifts the expected pixels.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/RenderPipeline.h"
#include "tests/engine_render/WorldRenderFixture.h"

namespace engine::test {
namespace {

using CameraTest = WorldRenderTest;

void ExpectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

TEST_F(CameraTest, WorldAndScreenPointsMapBothWays) {
    // The view spans 20 x 10 units around (2, 1), so x runs -8..12 and y runs -4..6. Pixel x is (x
    // + 8) * 10 and pixel y is (6 - y) * 10, which takes (3, 1) to (110, 50).
    Camera* cam = MakeCamera("Main", kBlack, {2, 1, -10});
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    struct Case { Vec2 world, screen; };
    const Case cases[] = {
        {{2, 1}, {100, 50}},      // the camera's centre is the canvas's centre
        {{-8, 6}, {0, 0}},        // top-left corner: y runs down on screen
        {{12, -4}, {200, 100}},   // bottom-right corner
        {{3, 1}, {110, 50}},      // one unit is ten pixels
        {{2, 2}, {100, 40}},
    };
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
    ExpectNear(cam->ViewportToWorldPoint({0, 0}), {-8, -4});  // viewport runs up from the lower-left
    ExpectNear(cam->ViewportToWorldPoint({1, 1}), {12, 6});
    ExpectNear(cam->WorldToViewportPoint({2, 1}), {0.5f, 0.5f});
    // z: the distance in front of the camera.
    const Vec3 w = cam->ScreenToWorldPoint3({100, 50, 10});
    // The camera stands at z -10, so a depth of 10 lands on world z 0, and world z 5 is 15 in
    // front of it.
    EXPECT_FLOAT_EQ(w.z, 0.f);
    EXPECT_FLOAT_EQ(cam->WorldToScreenPoint3({2, 1, 5}).z, 15.f);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheHeightInWorldUnits) {
    Camera* cam = MakeCamera();
    for (float size : {1.f, 2.5f, 5.f, 50.f}) {
        cam->orthographicSize = size;
        const Vec2 top = cam->WorldToScreenPoint({0, size}), bottom = cam->WorldToScreenPoint({0, -size});
        EXPECT_NEAR(top.y, 0, 1e-3f) << size;
        EXPECT_NEAR(bottom.y, kHeight, 1e-3f) << size;
        EXPECT_NEAR(cam->ViewRect().width, 2 * size * 2, 1e-3f) << "the width follows the 2:1 aspect";
    }
}

TEST_F(CameraTest, TurnedCameraAndViewportRectStillRoundTrip) {
    Camera* cam = MakeCamera();
    cam->transform().SetEulerAngles({0, 0, 90});
    cam->rect = {0.5f, 0, 0.5f, 1};  // the right half of the canvas
    EXPECT_FLOAT_EQ(cam->aspect(), 1.f);
    // The viewport covers pixels 100..200, a square of 100 x 100, so its centre is (150, 50) and
    // the scale stays ten pixels to a unit.
    ExpectNear(cam->WorldToScreenPoint({0, 0}), {150, 50});
    // Turned a quarter anticlockwise, the camera's up is the world's -x: +x points down on screen.
    ExpectNear(cam->WorldToScreenPoint({1, 0}), {150, 60});
    ExpectNear(cam->WorldToScreenPoint({0, 1}), {160, 50});
    for (Vec2 s : {Vec2{101, 3}, Vec2{199, 97}, Vec2{150, 50}}) ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(s)), s);
}

TEST_F(CameraTest, AspectComesFromTheTarget) {
    Camera* cam = MakeCamera();
    cam->SetTargetTexture(512, 256);
    // The size is known before targetTexture() is first called; repeated calls must then hand out
    // the same object.
    EXPECT_EQ(cam->targetSize(), (Vec2i{512, 256}));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.f);
    auto texture = cam->targetTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 512);
    EXPECT_EQ(cam->targetTexture(), texture) << "made once";
    cam->SetTargetTexture(nullptr);
    EXPECT_FALSE(cam->HasTargetTexture());
    EXPECT_EQ(cam->targetSize(), (Vec2i{kWidth, kHeight}));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* other = MakeCamera("Other");
    other->gameObject().SetTag("Untagged");
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), first);
    // A disabled component and an inactive object both drop out of the search. Other is still
    // enabled at the end, yet main() gives null because its tag does not match.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CamerasDrawInDepthOrderWithTexturesFirstAndStacksAfterTheirBase) {
    Camera* back = MakeCamera("Back");
    back->depth = -1;
    Camera* front = MakeCamera("Front");
    front->depth = 3;
    Camera* ui = MakeCamera("UI");
    ui->renderType = CameraRenderType::Overlay;
    Camera* loose = MakeCamera("Loose");
    loose->renderType = CameraRenderType::Overlay;
    Camera* preview = MakeCamera("Preview");
    preview->depth = 10;
    // Depth 10 would put this camera last, but drawing into a texture moves it to the front, so
    // cameras later in the order can show a finished texture.
    preview->SetTargetTexture(64, 64);
    back->cameraStack.push_back(ui);

    EXPECT_EQ(RenderPipeline::CameraOrder(), (std::vector<Camera*>{preview, back, ui, front}));
    // Loose belongs to no stack, so the draw order leaves it out, yet allCameras still lists it at
    // the end.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{preview, back, ui, front, loose}));
    front->SetEnabled(false);
    EXPECT_EQ(Camera::allCamerasCount(), 4);
    // A stacked overlay shares its base's target.
    back->SetTargetTexture(80, 40);
    EXPECT_EQ(ui->targetSize(), (Vec2i{80, 40}));
}

TEST_F(CameraTest, OverlayStackDrawsOverItsBaseWithoutClearing) {
    Camera* base = MakeCamera("Base", kRed);
    Camera* overlay = MakeCamera("Overlay", kGreen);
    overlay->renderType = CameraRenderType::Overlay;
    // Layer 5 is bit 5 of the mask. The base excludes it and the overlay sees only it, so the hud
    // can reach the canvas through the overlay alone.
    overlay->cullingMask = 1u << 5;
    overlay->orthographicSize = 2.5f;  // twice the zoom of the base
    base->cullingMask = ~(1u << 5);
    base->cameraStack.push_back(overlay);

    MakeSprite("world", {-5, 0, 0}, kBlue);
    SpriteRenderer* hud = MakeSprite("hud", {0, 0, 0}, kWhite);
    hud->gameObject().SetLayer(5);
    Frame();

    EXPECT_TRUE(Near(canvas->ReadPixel(5, 5), kRed)) << "the overlay does not clear";
    EXPECT_TRUE(Near(At({-5, 0}, *base), kBlue));
    EXPECT_TRUE(Near(canvas->ReadPixel(100, 50), kWhite));
    // The overlay's own zoom: its unit square is 20 pixels wide, not 10.
    EXPECT_TRUE(Near(canvas->ReadPixel(100 + 8, 50), kWhite));
    EXPECT_TRUE(Near(canvas->ReadPixel(100 + 12, 50), kRed));
    // An overlay outside every stack draws nothing.
    base->cameraStack.clear();
    Frame();
    EXPECT_TRUE(Near(canvas->ReadPixel(100, 50), kRed));
}

TEST_F(CameraTest, RenderTextureCameraIsShownThroughItsTexture) {
    Camera* screen = MakeCamera("Screen", kBlack);
    screen->cullingMask = 1u << 0;
    Camera* preview = MakeCamera("Preview", kBlue, {100, 0, -10});
    preview->SetTargetTexture(64, 64);
    preview->orthographicSize = 1;
    preview->cullingMask = 1u << 3;
    SpriteRenderer* shown = MakeSprite("dressed", {100, 0, 0}, kRed, "test/square");
    shown->transform().SetLocalScale({0.5f, 0.5f, 1});
    shown->gameObject().SetLayer(3);

    // The raw image's path: draw the camera's texture onto the screen after the world.
    const int id = World::AddHook(Phase::Render, [&] {
        canvas->DrawImage(*preview->targetTexture(), Rect{10, 10, 40, 40});
    }, 500);
    Frame();
    // The hook captures this test's locals by reference, so it has to go before they leave scope.
    World::RemoveHook(id);

    EXPECT_TRUE(Near(canvas->ReadPixel(30, 30), kRed)) << "the sprite in the middle of the texture";
    EXPECT_TRUE(Near(canvas->ReadPixel(12, 12), kBlue)) << "the preview's background";
    EXPECT_TRUE(Near(canvas->ReadPixel(100, 50), kBlack)) << "the screen camera does not see layer 3";
    // ReadPixel reads the current target, so the texture must be bound to look inside it; the null
    // target afterwards returns to the canvas itself.
    canvas->SetTarget(preview->targetTexture().get());
    EXPECT_TRUE(Near(canvas->ReadPixel(32, 32), kRed));
    EXPECT_TRUE(Near(canvas->ReadPixel(2, 2), kBlue));
    canvas->SetTarget(nullptr);
}

TEST_F(CameraTest, HeadlessFramesThatAreNotAskedForDrawNothing) {
    MakeCamera("Main", kRed);
    MakeSprite("s", {0, 0, 0}, kBlue);
    canvas->Clear(kBlack);
    // A bare tick runs the world but asks for no picture, so the black stays and the count is 0;
    // Frame gets one drawn.
    World::Tick(1.f / 60);
    EXPECT_TRUE(Near(canvas->ReadPixel(100, 50), kBlack));
    EXPECT_EQ(RenderPipeline::DrawnLastFrame(), 0);
    Frame();
    EXPECT_TRUE(Near(canvas->ReadPixel(100, 50), kBlue));
    EXPECT_EQ(RenderPipeline::DrawnLastFrame(), 1);
}

} // namespace
} // namespace engine::test
