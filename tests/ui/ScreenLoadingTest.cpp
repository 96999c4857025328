/*
 * Drives a loading screen by hand through its states and checks which of its three parts (bar,
 * description, tap prompt) are on after a show or a hide. The fixture supplies its own small
 * catalogues and a game manager that counts match starts. The tests take a hidden screen, set its
 * state and ids, call Show or Hide, then step frames until the animations are over. State and ids
 * have to be set before the call, since the call picks its parts from them. A derived fixture
 * draws the same screen into a software surface and samples pixels.
 */
#include <filesystem>
#include <memory>
#include <string>

#include "ScreensTestSupport.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "engine/base/Assets.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"
#include "ui/UIFactory.h"
#include "ui/screens/ScreenLoading.h"

using namespace screens_test;
using Quorrel::Frolix::General::Common::DataManager;
using Quorrel::Frolix::General::Common::GameManager;
using Quorrel::Frolix::General::Common::LocalizedString;
using Quorrel::Frolix::UI::Screens::ScreenLoading;
using LS = ScreenLoading::LoadingState;

namespace {

// Counts match starts instead of running them, so a test can tell one tap from two.
class CountingGameManager : public GameManager {
public:
    int starts = 0;
    void Start() override {}  // no launch: the test drives the screen
    void StartGame() override { ++starts; }
};

class ScreenLoadingTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        game = engine::GameObject::Create("GameManager")->AddComponent<CountingGameManager>();

        auto* dataGo = engine::GameObject::Create("Data");
        // The object is inactive while the component goes on, so that the flag below is set before
        // the manager wakes.
        dataGo->SetActive(false);
        auto* data = dataGo->AddComponent<DataManager>();
        data->dontDestroyOnLoad = false;  // no loads from the assets: the catalogues are the test's
        dataGo->SetActive(true);
        Quorrel::Frolix::General::Data::LevelsData levels;
        Quorrel::Frolix::General::Data::Level level;
        // The level borrows the ludo texts, so the level and the puzzle cases can share one
        // expected label, "Ludo".
        level.id = "bombers";
        level.icon = "icon/star";
        level.label = LocalizedString("Puzzles", "ludo.label");
        level.description = LocalizedString("Puzzles", "ludo.description");
        levels.levels.push_back(level);
        data->SetLevels(levels);
        Quorrel::Frolix::General::Data::PuzzlesData puzzles;
        Quorrel::Frolix::General::Data::Puzzle puzzle;
        puzzle.id = "ludo";
        puzzle.icon = "icon/dice";
        puzzle.label = LocalizedString("Puzzles", "ludo.label");
        puzzle.description = LocalizedString("Puzzles", "ludo.description");
        puzzles.puzzles.push_back(puzzle);
        data->SetPuzzles(puzzles);

        ScreenLoading::RegisterTemplate();
    }

    // A new loading screen as the screen manager leaves it: initialised and hidden.
    ScreenLoading* Make() {
        auto* go = engine::Templates::Instantiate(ScreenLoading::TemplateKey, Root());
        auto* screen = go->GetComponent<ScreenLoading>();
        screen->Initialize();
        screen->Hide(true);
        return screen;
    }
    // Looks at the part's own flag and not at its parents', so a part can count as on while the
    // whole screen is off; the hide table relies on that. A transition without an object counts as
    // off.
    static bool On(ScreenLoading::Transition& t) { return t.go && t.go->activeSelf(); }

    CountingGameManager* game = nullptr;
};

struct ShowCase {
    const char* name;
    LS state;
    const char* levelId;
    const char* puzzleId;
    bool immediate;
    bool animatingAfterCall;
    bool bar, description, prompt;  // visible once the animations are over
};

// The screen is shown in one state and hidden in another, because Hide goes by the state set when
// it is called.
struct HideCase {
    const char* name;
    LS shownIn;
    LS hiddenIn;
    bool bar, description, prompt;
    LS stateAfter;
};

} // namespace

TEST_F(ScreenLoadingTest, ShowByState) {
    // Unknown ids and the states Game and None still switch the screen on, but leave its parts
    // off. An immediate show reports no animation: "menu at once" and "menu animated" end with the
    // same bar and differ in what IsAnimating says right after the call.
    const ShowCase cases[] = {
        {"menu at once", LS::Menu, "", "", true, false, true, false, false},
        {"menu animated", LS::Menu, "", "", false, true, true, false, false},
        {"level animated", LS::Level, "bombers", "", false, true, true, true, false},
        {"level at once", LS::Level, "bombers", "", true, false, true, true, false},
        {"unknown level", LS::Level, "nope", "", false, false, false, false, false},
        {"puzzle animated", LS::Puzzle, "", "ludo", false, true, true, true, false},
        {"unknown puzzle", LS::Puzzle, "", "nope", false, false, false, false, false},
        {"wait", LS::Wait, "", "", false, false, false, false, true},
        {"game", LS::Game, "", "", false, false, false, false, false},
        {"none at once", LS::None, "", "", true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenLoading* screen = Make();
        screen->SetState(c.state);
        screen->SetLevelId(c.levelId);
        screen->SetPuzzleId(c.puzzleId);
        screen->Show(c.immediate);
        EXPECT_TRUE(screen->gameObject().activeSelf());
        EXPECT_EQ(screen->IsAnimating(), c.animatingAfterCall);
        Run(1.0);
        EXPECT_FALSE(screen->IsAnimating());
        EXPECT_EQ(On(screen->progressBar), c.bar);
        EXPECT_EQ(On(screen->levelDescription), c.description);
        EXPECT_EQ(On(screen->tapToStart), c.prompt);
        if (c.description) {
            EXPECT_EQ(screen->label->text(), "Ludo");
            EXPECT_FALSE(screen->description->text().empty());
        }
        EXPECT_EQ(screen->State(), c.state);
        engine::Templates::ReleaseInstance(&screen->gameObject());
        Frame();
    }
}

TEST_F(ScreenLoadingTest, HideByState) {
    // Hiding in Menu, Game or Puzzle clears the parts and resets the state to None. Level and Wait
    // are steps within a minigame's course and keep their state: Level leaves bar and description
    // on, Wait drops the bar and keeps the description.
    const HideCase cases[] = {
        {"menu", LS::Menu, LS::Menu, false, false, false, LS::None},
        {"level keeps its description", LS::Level, LS::Level, true, true, false, LS::Level},
        {"wait takes the bar away", LS::Level, LS::Wait, false, true, false, LS::Wait},
        {"game", LS::Wait, LS::Game, false, false, false, LS::None},
        {"puzzle", LS::Puzzle, LS::Puzzle, false, false, false, LS::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenLoading* screen = Make();
        screen->SetLevelId("bombers");
        screen->SetPuzzleId("ludo");
        // Wait on a fresh screen shows the prompt alone, so Level is shown first; hiding in Game
        // then has the description to clear as well.
        if (c.shownIn == LS::Wait) {  // the course of a minigame up to its prompt
            screen->SetState(LS::Level);
            screen->Show(false);
            Run(1.0);
        }
        screen->SetState(c.shownIn);
        screen->Show(false);
        Run(1.0);
        screen->SetState(c.hiddenIn);
        screen->Hide(false);
        Run(1.0);
        EXPECT_FALSE(screen->gameObject().activeSelf());
        EXPECT_EQ(On(screen->progressBar), c.bar);
        EXPECT_EQ(On(screen->levelDescription), c.description);
        EXPECT_EQ(On(screen->tapToStart), c.prompt);
        EXPECT_EQ(screen->State(), c.stateAfter);
        engine::Templates::ReleaseInstance(&screen->gameObject());
        Frame();
    }
}

TEST_F(ScreenLoadingTest, TheMinigameCourseEndsWithOneTapStartingTheMatch) {
    ScreenLoading* screen = Make();
    screen->SetState(LS::Level);
    screen->SetLevelId("bombers");
    screen->Show(false);
    Run(1.0);

    // Ready: the bar goes, a frame later the prompt comes; the screen must stay on.
    screen->SetState(LS::Wait);
    // Hiding alone would end with the screen off, as the Wait row of HideByState shows. The Show
    // one frame later has to cancel that pending switch-off.
    screen->Hide(false);
    Frame();
    screen->Show(false);
    Run(1.0);
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_TRUE(On(screen->tapToStart));
    EXPECT_TRUE(On(screen->levelDescription));
    EXPECT_FALSE(On(screen->progressBar));

    // The whole screen is the button.
    engine::Input::Tap({300, 200});
    Frame();
    EXPECT_EQ(game->starts, 1);

    // The counting manager changes no state, so the test moves the screen to Game itself before
    // the second tap.
    screen->SetState(LS::Game);
    screen->TapToStart();  // a second tap after the start does nothing
    EXPECT_EQ(game->starts, 1);
    screen->Hide(false);
    Run(1.0);
    EXPECT_EQ(screen->State(), LS::None);
    EXPECT_FALSE(On(screen->tapToStart));
}

TEST_F(ScreenLoadingTest, TapOutsideWaitIsIgnored) {
    ScreenLoading* screen = Make();
    // The screen is still hidden and the direct call skips the input path, so the state alone
    // decides here.
    for (LS s : {LS::None, LS::Menu, LS::Level, LS::Game, LS::Puzzle}) {
        screen->SetState(s);
        screen->TapToStart();
    }
    EXPECT_EQ(game->starts, 0);
    screen->SetState(LS::Wait);
    screen->TapToStart();
    EXPECT_EQ(game->starts, 1);
}

TEST_F(ScreenLoadingTest, AnInterruptedShowEndsTheAnimatingState) {
    ScreenLoading* screen = Make();
    screen->SetState(LS::Menu);
    screen->Show(false);
    Frame();
    EXPECT_TRUE(screen->IsAnimating());
    screen->Hide(false);  // home was ready before the bar had come in
    // Read with no frame in between: Hide has to clear the flag itself, since the show it cuts
    // short does not reach its end. The hide now running does not raise the flag.
    EXPECT_FALSE(screen->IsAnimating());

    screen->SetState(LS::Puzzle);
    screen->SetPuzzleId("ludo");
    screen->Show(false);
    EXPECT_TRUE(screen->IsAnimating());
    screen->SetState(LS::Wait);
    screen->Show(false);  // a new show replaces the running one
    // The Wait show raises no flag of its own, so a true here would be left over from the replaced
    // puzzle show.
    EXPECT_FALSE(screen->IsAnimating());
}

TEST_F(ScreenLoadingTest, ProgressIsClamped) {
    ScreenLoading* screen = Make();
    screen->SetProgress(1.3f);
    // A clamped value is the bound itself, so the ends are compared exactly: 1.3 gives 1 and -0.2
    // gives 0.
    EXPECT_EQ(screen->Progress(), 1);
    screen->SetProgress(-0.2f);
    EXPECT_EQ(screen->Progress(), 0);
    screen->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(screen->Progress(), 0.4f);
}

namespace {

// Renders the UI into a 1920 x 1080 software surface, as the headless app does.
class LoadingScreenshotTest : public ScreenLoadingTest {
protected:
    void SetUp() override {
        ScreenLoadingTest::SetUp();
        surface = engine::SurfaceCanvas::Create(1920, 1080);
        // A skip leaves SetUp here, yet TearDown still runs, with both hook ids at 0.
        if (!surface) GTEST_SKIP() << "no software surface";
        ASSERT_TRUE(engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string()));
        engine::Graphics::SetCanvas(surface.get());
        // The extreme order values put BeginFrame ahead of the UI's drawing in the render phase
        // and EndFrame behind it.
        hooks[0] = engine::World::AddHook(engine::Phase::Render, [] {
            if (auto* c = engine::Graphics::canvas()) c->BeginFrame();
        }, -1000000);
        hooks[1] = engine::World::AddHook(engine::Phase::Render, [] {
            if (auto* c = engine::Graphics::canvas()) c->EndFrame();
        }, 1000000);
    }
    void TearDown() override {
        // The hooks go and the canvas pointer is cleared while the surface still exists; the
        // unique_ptr frees it only with the fixture.
        for (int id : hooks) engine::World::RemoveHook(id);
        engine::Graphics::SetCanvas(nullptr);
        ScreenLoadingTest::TearDown();
    }
    // The frame drawn and written as a PNG file, which is then removed.
    bool Shoot(const std::string& name) {
        // The frame has to be requested before the tick that draws it. ReadPixel calls after Shoot
        // see this same picture.
        surface->RequestFrame();
        Frame();
        const auto path = (std::filesystem::path(::testing::TempDir()) / name).string();
        EXPECT_TRUE(surface->SavePNG(path));
        const bool saved = std::filesystem::exists(path);
        std::filesystem::remove(path);
        return saved;
    }
    // Compares red, green and blue and leaves alpha out. A tolerance of 0.06 is about 15 steps of
    // 255.
    static bool Near(engine::Color a, engine::Color b, float tolerance = 0.06f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
    }

    std::unique_ptr<engine::SurfaceCanvas> surface;
    int hooks[2] = {0, 0};
};

} // namespace

TEST_F(LoadingScreenshotTest, BoardLoadingAndTheTapPrompt) {
    using Quorrel::Frolix::UI::UIFactory;
    ScreenLoading* screen = Make();
    screen->SetState(LS::Puzzle);
    screen->SetPuzzleId("ludo");
    screen->SetProgress(0.6f);
    screen->Show(false);
    Run(1.0);
    EXPECT_TRUE(Shoot("frolix-loading-board.png"));

    EXPECT_TRUE(Near(surface->ReadPixel(20, 20), UIFactory::Night)) << "backdrop";
    EXPECT_TRUE(Near(surface->ReadPixel(1560, 690), engine::Color::FromRGBA8(0xFB, 0xF6, 0xEC))) << "card";
    // With progress 0.6 the end of the fill must lie between x = 600 and x = 1300 on this row.
    const engine::Color filled = surface->ReadPixel(600, 954);
    EXPECT_GT(filled.r, 0.8f) << "bar filled part";
    EXPECT_GT(filled.g, 0.6f);
    const engine::Color empty = surface->ReadPixel(1300, 954);
    EXPECT_LT(empty.r, 0.2f) << "bar empty part";

    // Ready: the prompt replaces the bar.
    screen->SetState(LS::Wait);
    screen->Hide(false);
    Frame();
    screen->Show(false);
    Run(1.0);
    EXPECT_TRUE(Shoot("frolix-loading-prompt.png"));
    // The point is (660, 930). The bar's fill could not pass for the prompt: with its red above
    // 0.8, green would have to exceed 1.
    const engine::Color pill = surface->ReadPixel(960 - 300, 1080 - 150);
    EXPECT_GT(pill.g, pill.r + 0.2f) << "green prompt";
    EXPECT_TRUE(Near(surface->ReadPixel(1420, 954), UIFactory::Night, 0.1f)) << "bar gone";
}
