/*
 * Renders small scenes into a 480 x 270 software surface and reads pixels back to check that the
 * scene is captured and that water is drawn over it by its own pass; a further test checks how a
 * sled passes its turn to its particles. A test places its objects, then Draw requests a frame on
 * the surface and runs one. The fixture's tests are skipped where no software surface can be
 * created.
 */
#include <cmath>
#include <memory>

#include "ScreensTestSupport.h"
#include "core/water/WaterSled.h"
#include "core/water/WaterSurfaceFeature.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace screens_test;
using Quorrel::Frolix::General::Common::WaterSurfaceFeature;

namespace {

// A square of two world units in its colour.
class Box : public engine::Renderer {
public:
    // The square is centred on its object, so a box at x = 2 covers x from 1 to 3 when unscaled.
    void Draw(engine::RenderContext& ctx) override {
        ctx.canvas.SetTransform(ctx.view * transform().localToWorld());
        ctx.canvas.FillRect({-1, -1, 2, 2}, color);
    }
};

class WaterSurfaceTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        surface = engine::SurfaceCanvas::Create(480, 270);
        if (!surface) GTEST_SKIP() << "no software surface";
        engine::Input::SetScreenSize({480, 270});
        engine::Graphics::SetCanvas(surface.get());
        // The far-apart order numbers put BeginFrame before and EndFrame after the drawing that
        // the camera and the feature do in the same phase.
        hooks[0] = engine::World::AddHook(engine::Phase::Render, [] { engine::Graphics::canvas()->BeginFrame(); }, -1000000);
        hooks[1] = engine::World::AddHook(engine::Phase::Render, [] { engine::Graphics::canvas()->EndFrame(); }, 1000000);
        auto* cameraGo = engine::GameObject::Create("Camera");
        camera = cameraGo->AddComponent<engine::Camera>();
        camera->cullingMask = ~(1u << 4);  // the water layer is the feature's alone
        camera->backgroundColor = engine::Color::Black();
    }
    void TearDown() override {
        for (int id : hooks) engine::World::RemoveHook(id);
        // Graphics was given a raw pointer, so it has to let go before the fixture's unique_ptr
        // destroys the surface.
        engine::Graphics::SetCanvas(nullptr);
        ScreensTest::TearDown();
    }
    Box* MakeBox(const char* name, engine::Vec3 at, engine::Color c, int layer, const char* tag = "Untagged") {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        go->SetLayer(layer);
        go->SetTag(tag);
        auto* box = go->AddComponent<Box>();
        box->color = c;
        return box;
    }
    void Draw() {
        surface->RequestFrame();
        Frame();
    }

    std::unique_ptr<engine::SurfaceCanvas> surface;
    engine::Camera* camera = nullptr;
    // Zero until SetUp adds the hooks. TearDown also runs after a skip and then finds these zeros.
    int hooks[2] = {0, 0};
};

} // namespace

TEST_F(WaterSurfaceTest, CapturesTheSceneAndDrawsTheWaterOverIt) {
    // The rock is on a layer the camera draws. The pool sits on layer 4, which the camera's mask
    // leaves out, and carries the tag the feature looks for.
    MakeBox("Rock", {-2, 0, 0}, {1, 0, 0, 1}, 0);
    MakeBox("Pool", {2, 0, 0}, {0, 0, 1, 1}, 4, "Water");
    auto* feature = engine::GameObject::Create("Water")->AddComponent<WaterSurfaceFeature>();
    feature->settings.downSample = 2;
    feature->settings.waterTags = {"Water"};
    Draw();

    auto capture = WaterSurfaceFeature::GetCapture("_GrabTex");
    ASSERT_NE(capture, nullptr);
    // A downsample of 2 halves both sides of the surface: 480 / 2 = 240 and 270 / 2 = 135.
    EXPECT_EQ(capture->Width(), 240);
    EXPECT_EQ(capture->Height(), 135);
    // The rock is drawn by the camera; the pool only by the water pass, on top.
    const float unitsToPx = 270.f / 10.f;  // orthographic size 5
    // 270 pixels over 10 units is 27 per unit, so the boxes' centres lie 54 pixels either side of
    // the middle, at x = 186 and x = 294.
    const engine::Color rock = surface->ReadPixel(240 - int(2 * unitsToPx), 135);
    const engine::Color pool = surface->ReadPixel(240 + int(2 * unitsToPx), 135);
    EXPECT_GT(rock.r, 0.9f);
    EXPECT_GT(pool.b, 0.9f);
    EXPECT_EQ(feature->Renderers(true).size(), 1u);
    EXPECT_EQ(feature->Renderers(false).size(), 1u);

    // Without water tags the water pass draws nothing.
    feature->settings.waterTags.clear();
    camera->backgroundColor = engine::Color::Black();
    Draw();
    // The pool box still exists, but with the camera skipping its layer and no tag to match, the
    // black background shows through.
    EXPECT_LT(surface->ReadPixel(240 + int(2 * unitsToPx), 135).b, 0.1f);
    EXPECT_TRUE(feature->Renderers(true).empty());
}

TEST_F(WaterSurfaceTest, SledKeepsItsEmitterUprightAndHandsTheTurnToTheParticles) {
    auto* sledGo = engine::GameObject::Create("Sled");
    auto* emitterGo = engine::GameObject::Create("Splash", &sledGo->transform());
    auto* particles = emitterGo->AddComponent<engine::ParticleSystem>();
    auto* sled = sledGo->AddComponent<Quorrel::Frolix::General::Common::WaterSled>();
    sled->particles = particles;
    // A turn of -30 is read back as 360 - 30 = 330. The emitter is a child of the sled and would
    // inherit that turn, so it has to be set upright again while the particles start at 330.
    sledGo->transform().SetEulerAngles({0, 0, -30});
    Frame();
    EXPECT_NEAR(sled->RotationZ(), 330, 1e-3f);
    EXPECT_NEAR(particles->main.startRotation.min, 330, 1e-3f);
    EXPECT_TRUE(particles->main.startRotation.IsConstant());
    // The remainder makes a full turn of 360 count as 0.
    EXPECT_NEAR(std::fmod(emitterGo->transform().eulerAngles().z + 360.f, 360.f), 0, 1e-3f);
}
