#pragma once
// A world with the catalogues, a game manager that runs no launch and a 1920 x 1080 canvas, for
// the screens of the menu road built alone; with fingers, frames and screen points of rects.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/core/CoreTest.h"
#include "ui/screens/RoadScreens.h"

namespace road {

using namespace Quorrel::Frolix;
using General::Common::Challenge;
using General::Common::DataManager;
using General::Common::GameManager;
using General::Enums::Players;

// Runs no launch: the tests build and show the screens themselves.
class QuietGameManager : public GameManager {
public:
    void Start() override {}
};

// Where a finger goes to press a rectangle: its centre on screen (pixels, y down).
inline engine::Vec2 CentreOf(const engine::ui::RectTransform& rect) {
    const auto r = engine::ui::RectTransformUtility::ScreenRect(rect, nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

class Fingers {
public:
    static void Frame() { engine::World::Tick(1.0 / 60.0); }
    static void Wait(double seconds) {
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) Frame();
    }
    static void Down(engine::Vec2 p, int finger = 1) { engine::Input::Inject({finger, engine::PointerPhase::Down, p}); }
    static void Move(engine::Vec2 p, int finger = 1) { engine::Input::Inject({finger, engine::PointerPhase::Move, p}); }
    static void Up(engine::Vec2 p, int finger = 1) { engine::Input::Inject({finger, engine::PointerPhase::Up, p}); }
    static void Tap(engine::Vec2 p, int finger = 1) {
        Down(p, finger);
        Frame();
        Up(p, finger);
        Frame();
    }
    static void Tap(const engine::ui::RectTransform& rect, int finger = 1) { Tap(CentreOf(rect), finger); }
    // Presses at `from`, moves first by `lead` (which decides what the drag is) and then in
    // steps to `to`, and lets go there.
    static void Drag(engine::Vec2 from, engine::Vec2 lead, engine::Vec2 to, int finger = 1) {
        Down(from, finger);
        Frame();
        engine::Vec2 at = from + lead;
        Move(at, finger);
        Frame();
        for (int i = 1; i <= 8; ++i) {
            Move(at + (to - at) * (float(i) / 8), finger);
            Frame();
        }
        Up(to, finger);
        Frame();
    }
};

class RoadTest : public CoreTest, protected Fingers {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        engine::Clock::SetFixed(engine::DateTime::FromParts(2026, 3, 10, 12, 0, 0));
        engine::Input::SetScreenSize({1920, 1080});
        engine::ui::Canvas::ResetSafeArea();
        manager = engine::GameObject::Create("GameManager")->AddComponent<QuietGameManager>();
        data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
        for (int i = 0; i < 600 && manager->AsyncCount() > 0; ++i) Frame();
        ASSERT_TRUE(data->GetCharacters());
        auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Canvas");
        canvas = go->AddComponent<engine::ui::Canvas>();
        go->AddComponent<engine::ui::GraphicRaycaster>();
        canvas->UpdateRootTransform();
        UI::Screens::RegisterRoadScreenTemplates();
    }
    void TearDown() override {
        engine::ui::Canvas::ResetSafeArea();
        CoreTest::TearDown();
    }

    engine::Transform* Root() const { return &canvas->transform(); }

    // A level catalogue of the tests' own: ids with whether one person may play them alone.
    void SetLevels(const std::vector<std::pair<std::string, bool>>& levels) {
        General::Data::LevelsData catalogue;
        for (const auto& [id, alone] : levels) {
            General::Data::Level level;
            level.id = id;
            level.canAlone = alone;
            level.icon = "icon/star";
            level.time = {2, 4};
            level.release = {2025, 1, 1};
            catalogue.levels.push_back(level);
        }
        data->SetLevels(catalogue);
    }

    Challenge& NewChallenge(Challenge::Type type) {
        manager->SetChallenge(Challenge(type));
        if (type == Challenge::Type::Tournament) manager->GetChallenge()->CreateTournament(General::Common::Tournament::Type::Classic);
        return *manager->GetChallenge();
    }

    static void AllBots(bool on) {
        for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, on);
    }

    GameManager* manager = nullptr;
    DataManager* data = nullptr;
    engine::ui::Canvas* canvas = nullptr;
};

} // namespace road
