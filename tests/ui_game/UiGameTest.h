#pragma once
// A fresh world for each case with a 1920 x 1080 overlay canvas, the sprite atlas and the
// string tables; helpers for fingers and frames.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uigame {

using namespace engine;

class UiGameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!SpriteAtlas::Shared().Has("joystick/base")) SpriteAtlas::Load(Assets::Path("sprites.json").string());
    }
    void SetUp() override {
        TestWorld::Begin();
        Input::SetScreenSize({1920, 1080});
        ui::Canvas::ResetSafeArea();
        auto* go = GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvas = go->AddComponent<ui::Canvas>();
        go->AddComponent<ui::GraphicRaycaster>();
        canvas->UpdateRootTransform();
    }
    void TearDown() override {
        TestWorld::End();
        ui::Canvas::ResetSafeArea();
    }

    static void Frame(double dt = 1.0 / 60) { World::Tick(dt); }
    // Runs frames of 1/60 s until `seconds` of unscaled time have passed.
    static void Run(double seconds) {
        const int frames = int(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    static void Down(int finger, Vec2 p) { Input::Inject({finger, PointerPhase::Down, p}); }
    static void Move(int finger, Vec2 p) { Input::Inject({finger, PointerPhase::Move, p}); }
    static void Up(int finger, Vec2 p) { Input::Inject({finger, PointerPhase::Up, p}); }
    static void Tap(int finger, Vec2 p) {
        Down(finger, p);
        Frame();
        Up(finger, p);
        Frame();
    }

    // An orthographic game camera tagged as the main one.
    static Camera* MakeCamera(Vec2 centre, float orthoSize, const std::string& tag = "MainCamera") {
        auto* go = GameObject::Create("Camera");
        go->SetTag(tag);
        go->transform().SetPosition({centre.x, centre.y, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = orthoSize;
        return cam;
    }

    Transform* Root() const { return &canvas->transform(); }

    ui::Canvas* canvas = nullptr;
};

} // namespace uigame
