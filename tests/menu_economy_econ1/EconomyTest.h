/*
 * Builds a running menu under a fixed clock and replaces the outside services with recorders.
 * Adverts, analytics events and notification calls end up in the fixture's fields, where a test
 * reads them or, for an advert, answers by calling the stored callbacks. Tests drive the interface
 * with injected taps, and time passes only through Frame and Run, so whatever follows a tap needs
 * frames before it can be checked. Results are read from the live objects or from the profile file
 * on disk.
 */
#pragma once
// A fresh world with the menu's canvas for the coin and settings pages: the screen manager with
// the main, settings and shop screens, the popup manager with every popup, the game, save and
// data managers, and a rewarded advert of the test's own that answers when the test says so.
#include <any>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/base/Assets.h"
#include "engine/base/Clock.h"
#include "engine/base/Localization.h"
#include "engine/base/Preferences.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/ScreenManager.h"
#include "ui/UIFactory.h"
#include "ui/UIRoot.h"
#include "ui/popup/PopupManager.h"
#include "ui/screens/EconomyScreens.h"
#include "ui/screens/MainScreens.h"
#include "ui/screens/RoadScreens.h"

namespace menu_economy {

using namespace Quorrel::Frolix;
using General::Common::DataManager;
using General::Common::GameManager;
using General::Common::SaveManager;
using UI::Popup::Popup;
using UI::Popup::PopupManager;
using UI::Popup::Values;
using UI::Screens::EconomyServices;
using UI::Screens::ScreenManager;

// A GameManager that runs no launch.
class QuietGameManager : public GameManager {
public:
    void Start() override {}
};

class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TestWorld::Begin();
        // Time stands still at noon however many frames run, so a test can work out an expected
        // time from the clock and compare it exactly.
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0));
        engine::Input::SetScreenSize({1920, 1080});
        engine::ui::Canvas::ResetSafeArea();
        // The atlas is shared and may already be filled by an earlier test; one known sprite tells
        // whether loading is still needed.
        if (!engine::SpriteAtlas::Shared().Has("ScreenSettings/switch_back"))
            engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
        UI::Screens::RegisterMainScreenTemplates();
        UI::Screens::RegisterRoadScreenTemplates();
        UI::Screens::RegisterEconomyScreenTemplates();
        // These services are static and outlive the fixture, so leftovers are cleared before the
        // test's own hooks go in.
        EconomyServices::Reset();
        // Reads the field on each call, so a test can change advertLoaded halfway through.
        EconomyServices::advert.isLoaded = [this] { return advertLoaded; };
        // Keeps both callbacks instead of calling them. Nothing is granted or closed until the
        // test calls grant or close, in the order it wants to try.
        EconomyServices::advert.show = [this](std::function<void()> closed, std::function<void()> granted) {
            ++advertsShown;
            close = std::move(closed);
            grant = std::move(granted);
            return true;
        };
        EconomyServices::track = [this](const std::string& name, const EconomyServices::Parameters& parameters) {
            events.push_back({name, parameters});
        };

        game = engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        game->services.sendNotification = [this](const std::string&, const std::string&, const std::string&,
                                                 const std::string&, engine::DateTime at) { scheduled.push_back(at); };
        // Counts just the calls that cancel everything; a call with false leaves the number
        // unchanged.
        game->services.cancelNotifications = [this](bool all) { cancels += all ? 1 : 0; };
        saves = engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        // Waits for the managers' asynchronous work, at most 600 frames or ten simulated seconds,
        // so a load that never ends fails the next assertion instead of hanging.
        for (int i = 0; i < 600 && game->AsyncCount() > 0; ++i) Frame();
        ASSERT_TRUE(data->GetCharacters());

        auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas = go->AddComponent<engine::ui::Canvas>();
        go->AddComponent<engine::ui::GraphicRaycaster>();
        canvas->UpdateRootTransform();
        auto* screensLayer = UI::UIFactory::Stretch("Screens", &canvas->transform());
        auto* popupsLayer = UI::UIFactory::Stretch("Popups", &canvas->transform());
        // Both layers stay inactive while the managers are added and given their body and data.
        // They are switched on once everything is set, so neither manager becomes active half
        // configured.
        screensLayer->gameObject().SetActive(false);
        popupsLayer->gameObject().SetActive(false);
        screens = screensLayer->gameObject().AddComponent<ScreenManager>();
        screens->body = screensLayer;
        screens->screensData = UI::UIRoot::DefaultScreens();
        popups = popupsLayer->gameObject().AddComponent<PopupManager>();
        popups->body = popupsLayer;
        popups->popupsDataReference = UI::UIRoot::DefaultPopups();
        screensLayer->gameObject().SetActive(true);
        popupsLayer->gameObject().SetActive(true);
        // The main screen's daily reward is taken: its chain stays quiet.
        SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today());
        // The quiet game manager runs no launch, so the menu scene's load event is raised by hand.
        // The half second after it, 30 frames, lets listeners finish before the test body starts.
        game->OnSceneLoad.Invoke(GameManager::SceneState::Menu);
        Run(0.5);
    }
    void TearDown() override {
        // The hooks installed in SetUp capture this fixture, so they must be dropped before it is
        // destroyed.
        EconomyServices::Reset();
        engine::ui::Canvas::ResetSafeArea();
        engine::TestWorld::End();
    }

    static void Frame(double dt = 1.0 / 60) { engine::World::Tick(dt); }
    static void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, where plain truncation could lose one to
        // floating point error: 0.8 s gives 48.5, cut to 48 frames, and 0.1 s gives 6.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) Frame();
    }

    // Switches to the screen and lets it come in.
    template <class T> T* Open(const std::string& id) {
        screens->Show(id);
        Run(0.8);
        // Null when the screen has a type other than T, so callers that use the result should
        // assert it first.
        return dynamic_cast<T*>(screens->GetScreenById(id));
    }

    // The latest shown popup of this id that is not hiding, or null.
    template <class T = Popup> T* Active(const std::string& id) const {
        // The first match from the back decides: if that popup is not a T the result is null, and
        // older ones with the same id are not tried.
        auto list = popups->ActivePopups();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if ((*it)->Id() == id) return dynamic_cast<T*>(*it);
        return nullptr;
    }

    // A press and release at the centre of the rectangle, by the mouse (finger 0) or a finger.
    static void TapAt(const engine::ui::RectTransform& rect, int finger = 0, engine::Vec2 offset = {}) {
        const auto r = engine::ui::RectTransformUtility::ScreenRect(rect, nullptr);
        // The offset is in screen pixels from the centre: a rectangle at x 100, 40 wide, with
        // offset 5 is tapped at x 125.
        const engine::Vec2 at{r.x + r.width / 2 + offset.x, r.y + r.height / 2 + offset.y};
        engine::Input::Inject({finger, engine::PointerPhase::Down, at});
        // A frame between press and release lets the world handle them as two separate steps.
        Frame();
        engine::Input::Inject({finger, engine::PointerPhase::Up, at});
        Frame();
    }
    static void Tap(const engine::ui::Selectable* control, int finger = 0) {
        // A failed assertion leaves this helper alone; the calling test carries on with the
        // failure recorded.
        ASSERT_NE(control, nullptr);
        TapAt(control->rectTransform(), finger);
    }
    static engine::ui::Button* ButtonNamed(engine::GameObject& root, const std::string& name) {
        for (auto* b : root.GetComponentsInChildren<engine::ui::Button>(true))
            if (b->gameObject().Name() == name) return b;
        // Null when no button has the name; with duplicates the first one found wins.
        return nullptr;
    }

    // The profile on disk.
    static std::optional<nlohmann::json> SavedPersonal() {
        std::ifstream in(SaveManager::PathOf(SaveManager::PersonalFile));
        if (!in) return std::nullopt;
        // Parsing without exceptions turns a malformed file into a discarded value, so a missing
        // and a broken profile both come back as an empty optional.
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    }
    // An empty optional never equals a number, so comparing the result with an int also fails when
    // the file or the key is missing.
    static std::optional<int> SavedCoins() {
        const auto j = SavedPersonal();
        if (!j || !j->contains("coins")) return std::nullopt;
        return (*j)["coins"].get<int>();
    }

    // The events sent under this name.
    std::vector<EconomyServices::Parameters> Events(const std::string& name) const {
        // Copies the parameters in the order the events were sent, so index 0 is the earliest
        // since the list was last cleared.
        std::vector<EconomyServices::Parameters> out;
        for (const auto& [n, p] : events)
            if (n == name) out.push_back(p);
        return out;
    }
    // Matches values stored as std::string; a missing key and a value of another type both give an
    // empty string.
    static std::string TextOf(const EconomyServices::Parameters& p, const std::string& key) {
        for (const auto& [k, v] : p)
            if (k == key)
                if (const auto* s = std::any_cast<std::string>(&v)) return *s;
        return {};
    }

    bool advertLoaded = true;
    int advertsShown = 0;
    // Empty until an advert is shown, so a test checks grant before calling it.
    std::function<void()> close, grant;
    std::vector<std::pair<std::string, EconomyServices::Parameters>> events;
    std::vector<engine::DateTime> scheduled;
    int cancels = 0;

    // Non-owning pointers to components of the test world, filled in by SetUp; they must not be
    // used once TearDown has ended that world.
    GameManager* game = nullptr;
    SaveManager* saves = nullptr;
    DataManager* data = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    ScreenManager* screens = nullptr;
    PopupManager* popups = nullptr;
};

} // namespace menu_economy
