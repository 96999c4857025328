/*
 * Checks that the screen manager makes, keeps and releases screens as the scene state changes, and
 * switches between them by id. SetUp registers small templates under test keys, lists them per
 * state in screensData and wakes the manager. A test then raises the scene event or calls
 * RefreshScreens and runs a frame, because creations are deferred to the next tick. The game
 * manager's AsyncCount tells how many creations are in flight, so it has to fall back for failed
 * and outdated ones too.
 */
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "core/GameManager.h"
#include "engine/core/Scene.h"
#include "ui/ScreenManager.h"
#include "ui/UIFactory.h"

using namespace screens_test;
using Quorrel::Frolix::General::Common::GameManager;
using Quorrel::Frolix::UI::UIFactory;
using Quorrel::Frolix::UI::Screens::Screen;
using Quorrel::Frolix::UI::Screens::ScreenManager;
using SceneState = GameManager::SceneState;

namespace {

class CountingScreen : public Screen {
public:
    int initialized = 0;
    void Initialize() override {
        Screen::Initialize();
        ++initialized;
    }
};
// This class and the next serve the lookup by type: OtherScreen is made for the game's list alone,
// and MissingScreen is put into no template.
class OtherScreen : public CountingScreen {};
class MissingScreen : public Screen {};

class ScreenManagerTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        for (const char* id : {"loading", "main", "levels", "game"}) {
            const std::string key = std::string("test/") + id;
            // The factory runs later, at creation, so it owns a copy of the id. Its screen gets
            // one part that fades for 0.2 s, which Run(0.3) with its 18 frames outlasts.
            engine::Templates::Register(key, [id = std::string(id)](engine::Transform* parent) {
                auto* rt = UIFactory::Stretch(id, parent);
                Screen* s = id == "game" ? rt->gameObject().AddComponent<OtherScreen>()
                                         : rt->gameObject().AddComponent<CountingScreen>();
                s->id = id;
                auto* part = UIFactory::Rect("Part", rt, UIFactory::Center, {0, 0}, {100, 100});
                Screen::TransitionInfo fade;
                fade.animationType = Screen::TransitionInfo::Type::Fade;
                fade.animationDuration = 0.2f;
                s->transitions.emplace_back(&part->gameObject(), fade, fade);
                return &rt->gameObject();
            });
        }
        // A creation that fails: the factory answers null.
        engine::Templates::Register("test/broken", [](engine::Transform*) -> engine::GameObject* { return nullptr; });

        game = MakeGameManager();
        auto* go = engine::GameObject::Create("Screens", Root());
        go->SetActive(false);  // the designer values go in before it wakes
        manager = go->AddComponent<ScreenManager>();
        manager->body = Root();
        // Loading is in all three lists, so it can outlive a change of state. Puzzle has no entry,
        // which AStateWithoutAListChangesNothing needs.
        manager->screensData = {
            {SceneState::Loader, {{"loading", "test/loading"}}},
            {SceneState::Menu, {{"loading", "test/loading"}, {"main", "test/main"}, {"levels", "test/levels"}}},
            {SceneState::Game, {{"loading", "test/loading"}, {"game", "test/game"}, {"broken", "test/broken"}}},
        };
        go->SetActive(true);
    }

    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (auto* s : manager->ActiveScreens()) out.push_back(s->Id());
        return out;
    }

    GameManager* game = nullptr;
    ScreenManager* manager = nullptr;
};

} // namespace

TEST_F(ScreenManagerTest, CreationsAreCountedAsLoadsInFlight) {
    const int before = game->AsyncCount();
    game->OnSceneLoad.Invoke(SceneState::Menu);
    // Menu lists three screens. They count as in flight from the event on and are made in the next
    // tick, so the list of ids is still empty here.
    EXPECT_EQ(game->AsyncCount(), before + 3);
    EXPECT_TRUE(Ids().empty());
    Frame();
    EXPECT_EQ(game->AsyncCount(), before);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"loading", "main", "levels"}));
    for (auto* s : manager->ActiveScreens()) {
        EXPECT_EQ(static_cast<CountingScreen*>(s)->initialized, 1);
        EXPECT_FALSE(s->gameObject().activeSelf());  // hidden at once after its initialisation
        EXPECT_EQ(s->transitions[0].state(), Screen::Transition::State::Hidden);
    }

    // The same state again does nothing.
    manager->RefreshScreens(SceneState::Menu);
    EXPECT_EQ(game->AsyncCount(), before);
}

TEST_F(ScreenManagerTest, AFailedCreationStillLowersTheCount) {
    // The broken template counts as a load like the other two, which makes 3; the count has to
    // come back to 0 although only two screens arrive.
    manager->RefreshScreens(SceneState::Game);
    const int inFlight = game->AsyncCount();
    EXPECT_EQ(inFlight, 3);
    Frame();
    EXPECT_EQ(game->AsyncCount(), 0);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"loading", "game"}));
}

TEST_F(ScreenManagerTest, ANewStateReleasesWhatItDoesNotListAndKeepsTheRest) {
    manager->RefreshScreens(SceneState::Menu);
    Frame();
    manager->ShowInstant("loading");
    manager->Show("main");
    Run(0.3);
    Screen* loading = manager->GetScreenById("loading");
    // The manager hid loading when main came, and showing it directly leaves main current. What
    // gets released must follow the new state's list, not what is visible.
    loading->Show(true);  // shown, and not the current screen
    EXPECT_EQ(manager->CurrentScreenId(), "main");

    manager->RefreshScreens(SceneState::Game);
    EXPECT_EQ(manager->CurrentScreenId(), "");  // the current screen was released
    Frame();
    EXPECT_EQ(Ids(), (std::vector<std::string>{"loading", "game"}));
    // The same pointer: a kept screen is not made anew.
    EXPECT_EQ(manager->GetScreenById("loading"), loading);
    EXPECT_TRUE(loading->gameObject().activeSelf());  // kept as it was
    EXPECT_EQ(engine::World::Find("main"), nullptr);

    // Nothing is current, so the next show hides nothing.
    std::vector<std::string> switched;
    manager->OnSwitchingScreens.Subscribe([&](const std::string& a, const std::string& b) { switched.push_back(a + ">" + b); });
    manager->ShowInstant("game");
    EXPECT_TRUE(switched.empty());
    EXPECT_TRUE(loading->gameObject().activeSelf());
}

TEST_F(ScreenManagerTest, AStateWithoutAListChangesNothing) {
    manager->RefreshScreens(SceneState::Menu);
    Frame();
    manager->ShowInstant("main");
    manager->RefreshScreens(SceneState::Puzzle);
    Frame();
    EXPECT_EQ(Ids().size(), 3u);
    EXPECT_EQ(manager->CurrentScreenId(), "main");
}

TEST_F(ScreenManagerTest, AScreenMadeForAStateThatEndedIsReleased) {
    manager->RefreshScreens(SceneState::Menu);
    manager->RefreshScreens(SceneState::Loader);  // before the menu's screens are made
    Frame();
    EXPECT_EQ(Ids(), (std::vector<std::string>{"loading"}));
    // The menu's dropped creations have to lower the count too, not just the one that stays.
    EXPECT_EQ(game->AsyncCount(), 0);
}

TEST_F(ScreenManagerTest, ShowSwitchesScreensAndRaisesItsEvents) {
    manager->RefreshScreens(SceneState::Menu);
    Frame();
    // Both events go into one log, so their order is checked: the switch comes before the show,
    // and the first show has no switch because nothing was current.
    std::vector<std::string> log;
    manager->OnSwitchingScreens.Subscribe([&](const std::string& a, const std::string& b) { log.push_back(a + ">" + b); });
    manager->OnShowingScreen.Subscribe([&](const std::string& id) { log.push_back("show " + id); });

    manager->ShowInstant("main");
    manager->Show("levels");
    Screen* main = manager->GetScreenById("main");
    Screen* levels = manager->GetScreenById("levels");
    EXPECT_TRUE(main->gameObject().activeSelf());  // its hide animates
    Run(0.3);
    EXPECT_FALSE(main->gameObject().activeSelf());
    EXPECT_TRUE(levels->gameObject().activeSelf());
    EXPECT_EQ(log, (std::vector<std::string>{"show main", "main>levels", "show levels"}));

    // The current id is guarded; the direct switch is not, and the screen stays on after it.
    log.clear();
    manager->Show("levels");
    EXPECT_TRUE(log.empty());
    // With false the manager switches levels to itself, a hide and a show of the same screen. The
    // 0.5 s outlast the 0.2 s fade, so a hide left running would have switched it off before the
    // check.
    manager->Show("levels", false);
    Run(0.5);
    EXPECT_TRUE(levels->gameObject().activeSelf());
    EXPECT_EQ(levels->transitions[0].state(), Screen::Transition::State::Shown);
    EXPECT_EQ(log, (std::vector<std::string>{"levels>levels", "show levels"}));
}

TEST_F(ScreenManagerTest, UnknownIdsAndMissingClassesAreErrors) {
    manager->RefreshScreens(SceneState::Menu);
    Frame();
    manager->ShowInstant("main");
    const int errors = Errors();
    manager->Show("nope");
    // One unknown id logs two errors, and the current screen stays.
    EXPECT_EQ(Errors(), errors + 2);
    EXPECT_EQ(manager->CurrentScreenId(), "main");

    // A missing class is logged whatever the tools' debug gate says, and answers null.
    EXPECT_EQ(manager->GetScreen<MissingScreen>(), nullptr);
    EXPECT_EQ(Errors(), errors + 3);
    EXPECT_NE(manager->GetScreen<CountingScreen>(), nullptr);
    EXPECT_EQ(manager->GetScreen<OtherScreen>(), nullptr);
    manager->RefreshScreens(SceneState::Game);
    Frame();
    EXPECT_EQ(manager->GetScreen<OtherScreen>(), manager->GetScreenById("game"));
}

TEST_F(ScreenManagerTest, HideTakesTheCurrentScreenAwayAndKeepsItCurrent) {
    manager->RefreshScreens(SceneState::Menu);
    Frame();
    manager->ShowInstant("main");
    manager->Hide();
    // No frame has run since the call, so this hide takes effect at once.
    EXPECT_FALSE(manager->GetScreenById("main")->gameObject().activeSelf());
    EXPECT_EQ(manager->CurrentScreenId(), "main");
}

TEST_F(ScreenManagerTest, DestroyedManagerLeavesTheSceneEvent) {
    engine::World::Destroy(&manager->gameObject());
    // The frame lets the destruction happen before the event is raised. A subscription left behind
    // would call into the destroyed manager; the count at 0 shows that no creation was started.
    Frame();
    game->OnSceneLoad.Invoke(SceneState::Menu);
    EXPECT_EQ(game->AsyncCount(), 0);
}
