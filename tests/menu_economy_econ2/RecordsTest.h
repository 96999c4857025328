/*
 * Builds the world that the record-screen tests run in and offers the helpers they drive it with.
 * SetUp resets the simulated platform, creates the managers and layers and runs a few frames until
 * sign-in is done; a test then makes a screen from its template, shows it and steps time by
 * frames. Derived fixtures must call this SetUp before using any of the pointers. Static builders
 * supply catalogue entries and stored records, also to tests that do not use the fixture.
 */
#pragma once
// A fresh world with the menu's canvas (screens under popups), the popup manager with every
// popup template, the save and achievements managers and a signed-in game-services account on
// the simulated platform. Taps go through the pointer input as a mouse or a finger would.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/AchievementsManager.h"
#include "core/SaveManager.h"
#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Preferences.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "platform/games/GameServicesPlatform.h"
#include "services/GameServicesManager.h"
#include "ui/UIFactory.h"
#include "ui/UIRoot.h"
#include "ui/popup/PopupManager.h"
#include "ui/screens/MainScreens.h"
#include "ui/screens/RecordsScreens.h"

namespace records {

using namespace Quorrel::Frolix;
using General::Common::Achievement;
using General::Common::AchievementsManager;
using General::Common::AchievementStatus;
using General::Common::SaveManager;
using General::Data::AchievementInfo;
using General::Data::AchievementType;
using Quorrel::MobileTools::GameServicesManager;
using platform::GameServicesPlatform;
using UI::Popup::Popup;
using UI::Popup::PopupManager;

class RecordsTest : public ::testing::Test {
protected:
    // The manager's default board and the scores set by the tests share this id; with different
    // ids the screen would find no scores.
    static constexpr const char* Board = "board";

    void SetUp() override {
        engine::TestWorld::Begin();
        GameServicesPlatform::Reset();
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0));
        // Taps are injected in screen coordinates, so a fixed size keeps the layout and tap
        // positions the same on each run.
        engine::Input::SetScreenSize({1920, 1080});
        engine::ui::Canvas::ResetSafeArea();
        // The shared atlas can outlast a test, so it is loaded when a known sprite is missing
        // rather than each time.
        if (!engine::SpriteAtlas::Shared().Has("icon/coin"))
            engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
        UI::Screens::RegisterMainScreenTemplates();
        UI::Screens::RegisterRecordsScreenTemplates();

        saves = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        achievements = engine::GameObject::Create("Achievements")->AddComponent<AchievementsManager>();
        // The sign-in answer is set before the manager exists, so it is ready when the manager
        // first asks.
        GameServicesPlatform::SetSignIn(true, true);
        services = engine::GameObject::Create("GameServices")->AddComponent<GameServicesManager>();
        services->defaultLeaderBoardId = Board;

        auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas = go->AddComponent<engine::ui::Canvas>();
        go->AddComponent<engine::ui::GraphicRaycaster>();
        canvas->UpdateRootTransform();
        screens = UI::UIFactory::Stretch("Screens", &canvas->transform());
        auto* popupsLayer = UI::UIFactory::Stretch("Popups", &canvas->transform());
        // The layer is inactive while the manager is added, so body and the popup templates are
        // set before it is switched on.
        popupsLayer->gameObject().SetActive(false);
        popups = popupsLayer->gameObject().AddComponent<PopupManager>();
        popups->body = popupsLayer;
        popups->popupsDataReference = UI::UIRoot::DefaultPopups();
        popupsLayer->gameObject().SetActive(true);
        Run(0.2);
        // A fatal failure leaves this function alone: a derived SetUp that called it carries on
        // with its next line.
        ASSERT_TRUE(services->IsInitialized());
    }
    void TearDown() override {
        engine::ui::Canvas::ResetSafeArea();
        GameServicesPlatform::Reset();
        engine::TestWorld::End();
    }

    // Returns the screen initialized but hidden at once, so the test chooses when to show it. T
    // needs a TemplateKey registered in SetUp. The world owns the object.
    template <class T> T* Make() {
        auto* go = engine::Templates::Instantiate(T::TemplateKey, screens);
        auto* screen = go->template GetComponent<T>();
        screen->Initialize();
        screen->Hide(true);
        return screen;
    }

    static void Frame(double dt = 1.0 / 60) { engine::World::Tick(dt); }
    static void Run(double seconds) {
        // Adding a half rounds to the nearest frame, so a product just under a whole number does
        // not lose one: 0.2 seconds is 12 frames.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) Frame();
    }

    // A press and release at the centre of the control, by the mouse (finger 0) or a finger.
    static void Tap(const engine::ui::Selectable* control, int finger = 0) {
        // On null this fails the test but returns from Tap alone; the test body goes on.
        ASSERT_NE(control, nullptr);
        const auto r = engine::ui::RectTransformUtility::ScreenRect(control->rectTransform(), nullptr);
        const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::Inject({finger, engine::PointerPhase::Down, at});
        // Press and release get a frame each, so the input handling sees them as two separate
        // steps.
        Frame();
        engine::Input::Inject({finger, engine::PointerPhase::Up, at});
        Frame();
    }
    // Returns the first button whose object has this name, or null, which Tap then reports.
    static engine::ui::Button* ButtonNamed(engine::GameObject& root, const std::string& name) {
        for (auto* b : root.GetComponentsInChildren<engine::ui::Button>(true))
            if (b->gameObject().Name() == name) return b;
        return nullptr;
    }

    // The latest shown popup of this id, or null.
    Popup* Active(const std::string& id) const {
        // Kept in a local so that both reverse iterators below belong to the same list.
        auto list = popups->ActivePopups();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->Id() == id) return *it;
        return nullptr;
    }

public:
    // Public and static, so parameter tables outside the fixture can call it. The amount here is
    // the target to reach.
    static AchievementInfo Info(const std::string& id, AchievementType type, int amount, int prize,
                                const std::string& icon = "icon/star") {
        AchievementInfo info;
        info.id = id;
        info.icon = icon;
        info.name = {"Achievements", id + ".name"};
        info.description = {"Achievements", id + ".description"};
        info.type = type;
        info.amount = amount;
        info.prize = prize;
        return info;
    }
    // For easter eggs the amount is the number of values already paid and ids lists those found.
    static Achievement Record(const std::string& id, AchievementStatus status, int amount = 0,
                              std::vector<std::string> ids = {}) {
        Achievement a;
        a.id = id;
        a.status = status;
        a.amount = amount;
        a.ids = std::move(ids);
        return a;
    }

protected:
    // These point to objects in the test world, which SetUp creates; the fixture does not delete
    // them, and they must not be used after TearDown.
    SaveManager* saves = nullptr;
    AchievementsManager* achievements = nullptr;
    GameServicesManager* services = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::RectTransform* screens = nullptr;
    PopupManager* popups = nullptr;
};

} // namespace records
