/*
 * Gives wardrobe tests a simulated world that they step by hand. SetUp builds it in a fixed order:
 * clock and screen size, screen templates, managers ticked until their loads finish, then the
 * canvas with its two layers, and last the menu scene event. Tests open the wardrobe, inject taps
 * and advance time through Frame, then look at the recorded economy events, the catalogue or the
 * profile on disk. A derived fixture that overrides SetUp or TearDown has to call the ones here as
 * well.
 */
#pragma once
// A fresh world with the menu's canvas and the wardrobe: the screen manager with the main,
// shop and wardrobe screens, the game, save and data managers with the real catalogue.
#include <any>
#include <fstream>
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
#include "engine/base/Preferences.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/TestWorld.h"
#include "engine/core/World.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/ScreenManager.h"
#include "ui/UIFactory.h"
#include "ui/UIRoot.h"
#include "ui/popup/PopupManager.h"
#include "ui/screens/EconomyScreens.h"
#include "ui/screens/MainScreens.h"
#include "ui/screens/ScreenWardrobe.h"
#include "ui/screens/WardrobePreview.h"
#include "ui/screens/WardrobeScreens.h"

namespace wardrobe {

using namespace Quorrel::Frolix;
using General::Common::DataManager;
using General::Common::GameManager;
using General::Common::SaveManager;
using UI::Screens::EconomyServices;
using UI::Screens::ScreenManager;
using UI::Screens::ScreenWardrobe;
using UI::Screens::WardrobeCharacterPreview;

// A GameManager that runs no launch.
class QuietGameManager : public GameManager {
public:
    void Start() override {}
};

class WardrobeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TestWorld::Begin();
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0));
        engine::Input::SetScreenSize({1920, 1080});
        engine::ui::Canvas::ResetSafeArea();
        // The atlas is shared, so one known sprite name decides whether the file still has to be
        // loaded.
        if (!engine::SpriteAtlas::Shared().Has("WardrobePreview/ground"))
            engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string());
        UI::Screens::RegisterMainScreenTemplates();
        UI::Screens::RegisterEconomyScreenTemplates();
        UI::Screens::RegisterWardrobeTemplates();
        EconomyServices::Reset();
        // The callback captures the fixture, so it must not be called once the fixture is gone;
        // TearDown resets the services before that.
        EconomyServices::track = [this](const std::string& name, const EconomyServices::Parameters& parameters) {
            events.push_back({name, parameters});
        };

        game = engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        engine::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
        data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        // Loads progress only as the world ticks. The wait ends as soon as none is in flight, and
        // after 600 frames of 1/60 s, or 10 simulated seconds, at the latest.
        for (int i = 0; i < 600 && game->AsyncCount() > 0; ++i) Frame();
        // A failure here leaves SetUp with canvas and screens still null; GoogleTest then skips
        // the test body but still runs TearDown.
        ASSERT_TRUE(data->GetCharacters());

        auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas = go->AddComponent<engine::ui::Canvas>();
        go->AddComponent<engine::ui::GraphicRaycaster>();
        canvas->UpdateRootTransform();
        auto* screensLayer = UI::UIFactory::Stretch("Screens", &canvas->transform());
        auto* popupsLayer = UI::UIFactory::Stretch("Popups", &canvas->transform());
        // Both layers stay inactive while their managers are added, so body and the screen or
        // popup data are already set when the layers are switched on below.
        screensLayer->gameObject().SetActive(false);
        popupsLayer->gameObject().SetActive(false);
        screens = screensLayer->gameObject().AddComponent<ScreenManager>();
        screens->body = screensLayer;
        screens->screensData = UI::UIRoot::DefaultScreens();
        auto* popups = popupsLayer->gameObject().AddComponent<UI::Popup::PopupManager>();
        popups->body = popupsLayer;
        popups->popupsDataReference = UI::UIRoot::DefaultPopups();
        screensLayer->gameObject().SetActive(true);
        popupsLayer->gameObject().SetActive(true);
        // Dated today, before the menu event, so that no daily reward is due when the menu starts.
        SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today());
        // The quiet manager's Start does nothing, so the fixture raises the menu event itself.
        game->OnSceneLoad.Invoke(GameManager::SceneState::Menu);
        Run(0.5);
    }
    void TearDown() override {
        EconomyServices::Reset();
        engine::ui::Canvas::ResetSafeArea();
        engine::TestWorld::End();
    }

    static void Frame(double dt = 1.0 / 60) { engine::World::Tick(dt); }
    static void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.8 s gives int(48.5) = 48 frames.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) Frame();
    }

    ScreenWardrobe* OpenWardrobe() {
        screens->Show("wardrobe");
        Run(0.8);
        // Null when the screen is absent or of another type, so callers check the result before
        // using it.
        return dynamic_cast<ScreenWardrobe*>(screens->GetScreenById("wardrobe"));
    }

    static void TapAt(const engine::ui::RectTransform& rect, int finger = 0) {
        const auto r = engine::ui::RectTransformUtility::ScreenRect(rect, nullptr);
        const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        // Press and release each get their own tick, so the interface sees two separate pointer
        // states at the centre of the rectangle.
        engine::Input::Inject({finger, engine::PointerPhase::Down, at});
        Frame();
        engine::Input::Inject({finger, engine::PointerPhase::Up, at});
        Frame();
    }

    const General::Data::CharactersData& Catalogue() const { return *data->GetCharacters(); }

    static std::optional<nlohmann::json> SavedPersonal() {
        std::ifstream in(SaveManager::PathOf(SaveManager::PersonalFile));
        if (!in) return std::nullopt;
        // With exceptions turned off, malformed text gives a discarded value, which is reported
        // below as nullopt, just like a file that cannot be opened.
        auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    }

    std::vector<std::pair<std::string, EconomyServices::Parameters>> events;
    // Plain pointers that the fixture never deletes; SetUp fills them, and they are of no use
    // after TearDown has ended the world.
    GameManager* game = nullptr;
    DataManager* data = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    ScreenManager* screens = nullptr;
};

} // namespace wardrobe
