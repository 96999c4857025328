/*
 * Builds the whole UI from the root's template in a fresh world and checks it from outside: the
 * loader state must bring the loading screen, and the water must sweep over the screen and off
 * again. The managers come with the root and are found through Existing(). The water is judged by
 * pixels of a software surface, which needs a requested frame and a tick before a read gives the
 * current picture.
 */
#include <filesystem>
#include <memory>

#include "ScreensTestSupport.h"
#include "core/GameManager.h"
#include "core/water/WaterManager.h"
#include "engine/base/Assets.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"
#include "ui/UIRoot.h"
#include "ui/screens/ScreenLoading.h"

using namespace screens_test;
using Quorrel::Frolix::General::Common::GameManager;
using Quorrel::Frolix::General::Common::WaterManager;
using Quorrel::Frolix::UI::UIRoot;
using Quorrel::Frolix::UI::Screens::ScreenLoading;
using Quorrel::Frolix::UI::Screens::ScreenManager;

namespace {

class UIRootTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        surface = engine::SurfaceCanvas::Create(1920, 1080);
        if (!surface) GTEST_SKIP() << "no software surface";
        ASSERT_TRUE(engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string()));
        engine::Graphics::SetCanvas(surface.get());
        // No camera clears the surface here: the frame does.
        hooks[0] = engine::World::AddHook(engine::Phase::Render, [] {
            auto* c = engine::Graphics::canvas();
            if (c->BeginFrame()) c->Clear(engine::Color::Black());
        }, -1000000);
        hooks[1] = engine::World::AddHook(engine::Phase::Render, [] { engine::Graphics::canvas()->EndFrame(); }, 1000000);
        engine::World::Destroy(&canvas->gameObject());  // the root brings its own canvas
        UIRoot::RegisterTemplates();
        game = MakeGameManager();
        root = engine::Templates::Instantiate(UIRoot::TemplateKey);
    }
    void TearDown() override {
        // Hooks first: they use the canvas without a null check, so none may run once it is
        // cleared.
        for (int id : hooks) engine::World::RemoveHook(id);
        engine::Graphics::SetCanvas(nullptr);
        ScreensTest::TearDown();
    }
    // Each call moves the world on by one frame, so a running animation advances too.
    engine::Color Pixel(int x, int y) {
        surface->RequestFrame();
        Frame();
        return surface->ReadPixel(x, y);
    }

    std::unique_ptr<engine::SurfaceCanvas> surface;
    int hooks[2] = {0, 0};
    GameManager* game = nullptr;
    engine::GameObject* root = nullptr;
};

// Wants strong blue with little red, which the black of the clear fails.
bool IsWater(engine::Color c) { return c.b > 0.6f && c.r < 0.4f; }

} // namespace

TEST_F(UIRootTest, TheLauncherStateBringsTheLoadingScreen) {
    ASSERT_NE(root, nullptr);
    auto* screens = ScreenManager::Existing();
    ASSERT_NE(screens, nullptr);
    game->OnSceneLoad.Invoke(GameManager::SceneState::Loader);
    // The loader's list asks for one screen, made in the next tick.
    EXPECT_EQ(game->AsyncCount(), 1);
    Frame();
    EXPECT_EQ(game->AsyncCount(), 0);
    auto* loading = screens->GetScreen<ScreenLoading>();
    ASSERT_NE(loading, nullptr);
    loading->SetState(ScreenLoading::LoadingState::Menu);
    loading->SetProgress(0.3f);
    screens->ShowInstant("loading");
    EXPECT_EQ(screens->CurrentScreenId(), "loading");
    EXPECT_FALSE(loading->IsAnimating());
    EXPECT_TRUE(loading->progressBar.go->activeSelf());
}

TEST_F(UIRootTest, TheWaterCoversAndUncoversTheScreen) {
    auto* water = WaterManager::Existing();
    ASSERT_NE(water, nullptr);
    EXPECT_FALSE(IsWater(Pixel(1900, 540)));  // parked off the right edge
    water->MoveWater(WaterManager::Move::RightToLeft, false);
    Run(0.3);
    // The sweep is under way, so one frame serves both reads; a Pixel call for each would compare
    // two moments. Coming from the right, the water is at x = 1900 and not yet at x = 40.
    surface->RequestFrame();
    Frame();
    EXPECT_TRUE(IsWater(surface->ReadPixel(1900, 540)));
    EXPECT_FALSE(IsWater(surface->ReadPixel(40, 540)));
    Run(0.5);
    EXPECT_TRUE(IsWater(Pixel(40, 540)));
    EXPECT_TRUE(IsWater(Pixel(1900, 100)));

    water->MoveWater(WaterManager::Move::UpToBottom, false);
    Run(0.7);
    // Moving down, the water leaves through the bottom edge, so the lowest rows are the last to
    // clear.
    EXPECT_FALSE(IsWater(Pixel(960, 1070)));
    water->MoveWater(WaterManager::Move::BottomToUp, false);
    Run(0.25);
    EXPECT_TRUE(IsWater(Pixel(960, 1070)));
    EXPECT_FALSE(IsWater(Pixel(960, 10)));
}
