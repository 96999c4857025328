#pragma once
// A headless world with a 200 x 100 surface canvas hooked into the frame, and an atlas of
// plain test sprites: "test/square" (1 x 1 unit), "test/wide" (2 x 1), "test/low" (pivot at the bottom),
// "test/frame" (sliced), "test/corner" (green with its top-left quarter red).
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TestWorld.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine_render/RenderTestUtil.h"

namespace engine::test {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

class WorldRenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 200, kHeight = 100;

    void SetUp() override {
        TestWorld::Begin();
        SortingLayers::Reset();
        canvas = SurfaceCanvas::Create(kWidth, kHeight);
        ASSERT_TRUE(canvas);
        Graphics::SetCanvas(canvas.get());
        _hooks[0] = World::AddHook(Phase::Render, [] { if (auto* c = Graphics::canvas()) c->BeginFrame(); }, -1000000);
        _hooks[1] = World::AddHook(Phase::Render, [] { if (auto* c = Graphics::canvas()) c->EndFrame(); }, 1000000);
        ASSERT_TRUE(SpriteAtlas::Shared().LoadJson(nlohmann::ordered_json::parse(R"({
          "sprites": {
            "test/square": { "size": [100, 100], "shape": "rect", "fill": "#FFFFFF" },
            "test/wide":   { "size": [200, 100], "shape": "rect", "fill": "#FFFFFF" },
            "test/low":    { "size": [100, 100], "shape": "rect", "fill": "#FFFFFF", "pivot": [0.5, 0] },
            "test/frame":  { "size": [60, 60], "shape": "rect", "fill": "#FFFFFF", "border": [20, 20, 20, 20], "ppu": 60 },
            "test/corner": { "size": [100, 100], "shape": "rect", "fill": "#00FF00",
                             "layers": [ { "type": "rect", "rect": [0, 0, 0.5, 0.5], "fill": "#FF0000" } ] }
          }
        })"), "world-render-test"));
    }

    void TearDown() override {
        World::RemoveHook(_hooks[0]);
        World::RemoveHook(_hooks[1]);
        TestWorld::End();
        Graphics::SetCanvas(nullptr);
        canvas.reset();
        SortingLayers::Reset();
    }

    GameObject* Make(const char* name, Vec3 position = {}) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        return go;
    }

    // A camera at the origin showing 10 world units of height: 10 pixels per unit, so world
    // (0, 0) is pixel (100, 50) and world (-10..10, -5..5) fills the canvas.
    Camera* MakeCamera(const char* name = "Main", Color background = kBlack, Vec3 position = {0, 0, -10}) {
        GameObject* go = Make(name, position);
        go->SetTag("MainCamera");
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = 5;
        cam->backgroundColor = background;
        return cam;
    }

    SpriteRenderer* MakeSprite(const char* name, Vec3 position, Color color, const char* sprite = "test/square") {
        auto* r = Make(name, position)->AddComponent<SpriteRenderer>();
        r->SetSpriteName(sprite);
        r->color = color;
        return r;
    }

    // One frame of 1/60 s, drawn.
    void Frame(float dt = 1.f / 60.f) {
        canvas->RequestFrame();
        World::Tick(dt);
    }

    Color At(Vec2 world, const Camera& cam) {
        const Vec2 p = cam.WorldToScreenPoint(world);
        return canvas->ReadPixel(int(p.x), int(p.y));
    }

    std::unique_ptr<SurfaceCanvas> canvas;

private:
    int _hooks[2] = {0, 0};
};

} // namespace engine::test
