#pragma once
// A fresh world with the menu's canvas: the screens layer under the popups layer, the popup
// manager with every popup template, the game and save managers, the sprite atlas, and the main
// screen built and hidden. Taps go through the pointer input as a mouse or a finger would.
#include <any>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/UIFactory.h"
#include "ui/UIRoot.h"
#include "ui/popup/PopupManager.h"
#include "ui/screens/MainScreens.h"
#include "ui/screens/ScreenMain.h"

namespace menu_main {

using namespace Quorrel::Frolix;
using General::Common::GameManager;
using General::Common::SaveManager;
using UI::Popup::Popup;
using UI::Popup::PopupManager;
using UI::Popup::Values;
using UI::Screens::ScreenMain;

// A GameManager that runs no launch.
class QuietGameManager : public GameManager {
public:
    void Start() override {}
};

class MenuMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TestWorld::Begin();
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0));
        engine::Input::SetScreenSize({1920, 1080});
        engine::ui::Canvas::ResetSafeArea();
        if (!engine::SpriteAtlas::Shared().Has("icon/coin"))
            engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
        UI::Screens::RegisterMainScreenTemplates();

        game = engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        saves = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();

        auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas = go->AddComponent<engine::ui::Canvas>();
        go->AddComponent<engine::ui::GraphicRaycaster>();
        canvas->UpdateRootTransform();
        screens = UI::UIFactory::Stretch("Screens", &canvas->transform());
        auto* popupsLayer = UI::UIFactory::Stretch("Popups", &canvas->transform());
        popupsLayer->gameObject().SetActive(false);
        popups = popupsLayer->gameObject().AddComponent<PopupManager>();
        popups->body = popupsLayer;
        popups->popupsDataReference = UI::UIRoot::DefaultPopups();
        popupsLayer->gameObject().SetActive(true);
    }
    void TearDown() override {
        engine::ui::Canvas::ResetSafeArea();
        engine::TestWorld::End();
    }

    ScreenMain* MakeMain() {
        auto* go = engine::Templates::Instantiate(ScreenMain::TemplateKey, screens);
        auto* screen = go->GetComponent<ScreenMain>();
        screen->Initialize();
        screen->Hide(true);
        return screen;
    }

    static void Frame(double dt = 1.0 / 60) { engine::World::Tick(dt); }
    static void Run(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) Frame();
    }

    // The latest shown popup of this id that is not hiding, or null.
    template <class T = Popup> T* Active(const std::string& id) const {
        auto list = popups->ActivePopups();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->Id() == id) return dynamic_cast<T*>(*it);
        return nullptr;
    }

    // A press and release at the centre of the control, by the mouse (finger 0) or a finger.
    static void Tap(const engine::ui::Selectable* control, int finger = 0) {
        ASSERT_NE(control, nullptr);
        const auto r = engine::ui::RectTransformUtility::ScreenRect(control->rectTransform(), nullptr);
        const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::Inject({finger, engine::PointerPhase::Down, at});
        Frame();
        engine::Input::Inject({finger, engine::PointerPhase::Up, at});
        Frame();
    }
    // The button of this name under `root`.
    static engine::ui::Button* ButtonNamed(engine::GameObject& root, const std::string& name) {
        for (auto* b : root.GetComponentsInChildren<engine::ui::Button>(true))
            if (b->gameObject().Name() == name) return b;
        return nullptr;
    }

    // The coins of the profile on disk.
    static std::optional<int> SavedCoins() {
        std::ifstream in(SaveManager::PathOf(SaveManager::PersonalFile));
        if (!in) return std::nullopt;
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.contains("coins")) return std::nullopt;
        return j["coins"].get<int>();
    }
    static int PendingPreference() { return engine::Preferences::GetInt(GameManager::RewardedCoins, 0); }
    static void SetPending(int coins) {
        engine::Preferences::SetInt(GameManager::RewardedCoins, coins);
        engine::Preferences::Save();
    }

    GameManager* game = nullptr;
    SaveManager* saves = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::RectTransform* screens = nullptr;
    PopupManager* popups = nullptr;
};

} // namespace menu_main
