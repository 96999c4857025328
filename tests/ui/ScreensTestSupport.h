#pragma once
// A fresh world with a 1920 x 1080 overlay canvas for every case, and frame stepping.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "engine/base/Log.h"
#include "engine/core/Input.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace screens_test {

// A GameManager that runs no launch: the tests drive the scene states themselves.
class QuietGameManager : public Quorrel::Frolix::General::Common::GameManager {
public:
    void Start() override {}
};

inline Quorrel::Frolix::General::Common::GameManager* MakeGameManager() {
    return engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
}

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TestWorld::Begin();
        engine::Input::SetScreenSize({1920, 1080});
        engine::ui::Canvas::ResetSafeArea();
        engine::Log::ResetCounts();
        auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas = go->AddComponent<engine::ui::Canvas>();
        go->AddComponent<engine::ui::GraphicRaycaster>();
        canvas->UpdateRootTransform();
    }
    void TearDown() override {
        engine::ui::Canvas::ResetSafeArea();
        engine::TestWorld::End();
    }

    static void Frame(double dt = 1.0 / 60) { engine::World::Tick(dt); }
    // Runs frames of 1/60 s for about `seconds`.
    static void Run(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) Frame();
    }
    static int Errors() { return engine::Log::Count(engine::LogLevel::Error); }

    engine::Transform* Root() const { return &canvas->transform(); }

    engine::ui::Canvas* canvas = nullptr;
};

} // namespace screens_test
