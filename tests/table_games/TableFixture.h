#pragma once
// A turn-table level in a bare world: a 1920 x 1080 canvas with the pointing hand, a game
// camera, and a game manager that runs no launch but holds the challenge whose seats the level
// takes. The level's scene (or the test's own level) is made by the test; Begin() runs the
// frame in which the level starts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Challenge.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "core/level/Level.h"
#include "core/level/LevelRegistry.h"
#include "engine/base/Assets.h"
#include "engine/base/Random.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/game/Hand.h"

namespace table_test {

using namespace Quorrel::Frolix;
using General::Enums::Difficult;
using General::Enums::Players;

class QuietGameManager : public General::Common::GameManager {
public:
    void Start() override {}
};

class TableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The sprites of the level's scene, for the names the cards and pieces show.
        if (!engine::SpriteAtlas::Shared().Has("memory/apple"))
            engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
    }
    void SetUp() override {
        engine::TestWorld::Begin();
        engine::Random::Seed(1234);
        engine::Input::SetScreenSize({1920, 1080});
        engine::ui::Canvas::ResetSafeArea();
        auto* canvasGo = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        auto* canvas = canvasGo->AddComponent<engine::ui::Canvas>();
        canvasGo->AddComponent<engine::ui::GraphicRaycaster>();
        canvas->UpdateRootTransform();
        auto* body = engine::GameObject::CreateWith<engine::ui::RectTransform>("Body", &canvas->transform());
        auto* bodyRT = body->transformAs<engine::ui::RectTransform>();
        bodyRT->SetAnchors({0, 0}, {1, 1});
        bodyRT->SetSizeDelta({0, 0});
        hand = UI::Hand::Build(bodyRT)->GetComponent<UI::Hand>();
        manager = engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        manager->SetChallenge(General::Common::Challenge(General::Common::Challenge::Type::Quick));
        General::Common::SaveManager::Settings().difficult = Difficult::Medium;
    }
    void TearDown() override {
        engine::ui::Canvas::ResetSafeArea();
        engine::TestWorld::End();
    }

    void Seat(Players colour, bool ai) {
        manager->GetChallenge()->AddPlayer(ai ? "bot" : "person", colour, ai);
    }
    // A camera of its own for a level without a scene.
    static void MakeCamera() {
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({0, 0, -10});
        go->AddComponent<engine::Camera>()->orthographicSize = 5.4f;
    }
    // Loads a level's scene beside the fixture's objects.
    static void LoadScene(const std::string& scene, engine::SceneBuilder builder) {
        engine::SceneManager::Register(scene, std::move(builder));
        engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive);
    }

    static void Frame() { engine::World::Tick(1.0 / 60.0); }
    static void Run(double seconds) {
        const int frames = int(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Frames until `done`, at most `seconds`; true when it held.
    template <class F> static bool RunUntil(F&& done, double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    UI::Hand* hand = nullptr;
    QuietGameManager* manager = nullptr;
};

} // namespace table_test
