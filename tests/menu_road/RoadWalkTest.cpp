// The whole road in the headless app with fingers only: main, seats (one person, three bots),
// the level, the loading tap, the game to its end, results, replay and home; a tournament to
// its podium; and a podium with nobody ahead, which sends the players home.
#include <algorithm>

#include "RoadTest.h"
#include "core/AchievementEvents.h"
#include "core/AchievementsManager.h"
#include "engine/core/Scene.h"
#include "core/level/LevelRegistry.h"
#include "puzzles/ScreenPuzzles.h"
#include "ui/screens/PuzzleItem.h"
#include "tests/spine/SpineFixture.h"
#include "ui/ScreenManager.h"
#include "ui/UIFactory.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupPuzzleMiniGames.h"
#include "ui/screens/ScreenCharacter.h"
#include "ui/screens/ScreenFinishers.h"
#include "ui/screens/ScreenLevels.h"
#include "ui/screens/ScreenLoading.h"
#include "ui/screens/ScreenPedestal.h"

namespace road {
namespace {

using UI::Screens::ScreenCharacter;
using UI::Screens::ScreenFinishers;
using UI::Screens::ScreenLevels;
using UI::Screens::ScreenLoading;
using UI::Screens::ScreenManager;
using UI::Screens::ScreenPedestal;

// Stands in for the main menu when its own screen is not built.
class StubMain : public UI::Screens::Screen {};

class RoadWalkTest : public spine::SpineTest, protected Fingers {
protected:
    void SetUp() override {
        spine::SpineTest::SetUp();
        engine::Input::SetScreenSize({1920, 1080});
        engine::ui::Canvas::ResetSafeArea();
        UI::Screens::RegisterRoadScreenTemplates();
        if (!engine::Templates::IsRegistered("screens/main"))
            engine::Templates::Register("screens/main", [](engine::Transform* parent) {
                auto* rt = UI::UIFactory::Stretch("StubMain", parent);
                rt->gameObject().AddComponent<StubMain>()->id = "main";
                return &rt->gameObject();
            });
        AllBots(false);
        m = Boot();
        ASSERT_TRUE(m);
        ASSERT_TRUE(RunUntil([] { return Screens() && Screens()->CurrentScreenId() == "main"; }, 10));
    }

    static ScreenManager* Screens() { return ScreenManager::Existing(); }
    template <class T> static T* Get() { return Screens() ? Screens()->GetScreen<T>() : nullptr; }
    static std::string Current() { return Screens() ? Screens()->CurrentScreenId() : std::string(); }
    static void AllBots(bool on) {
        for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, on);
    }
    // Popups that the road opens by itself (an achievement) are closed as a player would.
    static void ClosePopups() {
        auto* popups = UI::Popup::PopupManager::Existing();
        for (int i = 0; popups && i < 8 && popups->CloseActivePopup(); ++i) Wait(0.5);
    }
    static bool WaitFor(const std::string& screen, double seconds = 30) {
        if (!RunUntil([&] { return Current() == screen; }, seconds)) return false;
        Wait(1.2);  // its parts are in place
        return Current() == screen;
    }

    // Main menu to the level choice: the first face to the first seat, the bots switched on.
    void Seats(Challenge::Type type, const std::vector<Players>& bots) {
        Challenge challenge(type);
        if (type == Challenge::Type::Tournament) challenge.CreateTournament(General::Common::Tournament::Type::Classic);
        m->SetChallenge(std::move(challenge));
        Screens()->Show("characters");
        ASSERT_TRUE(WaitFor("characters"));
        ClosePopups();
        auto* seats = Get<ScreenCharacter>();
        ASSERT_TRUE(seats);
        Tap(*seats->Faces()[0]->rectTransform);
        Wait(1.5);
        for (auto p : bots) {
            Tap(seats->ZoneOf(p)->botImage->rectTransform());
            Wait(0.3);
        }
        ASSERT_EQ(m->GetChallenge()->players.size(), 1u);
        EXPECT_EQ(m->GetChallenge()->ActiveBots(), int(bots.size()));
        Wait(0.6);
        Tap(*seats->forwardButtonTransition.Rect());
        ASSERT_TRUE(WaitFor("levels"));
    }

    // The loading screen's prompt, once it asks for the tap; then the game to its results.
    void TapToStartAndPlay() {
        ASSERT_TRUE(RunUntil([] {
            auto* loading = Get<ScreenLoading>();
            return loading && loading->State() == ScreenLoading::LoadingState::Wait && loading->tapToStart.go &&
                   loading->tapToStart.go->activeSelf() && !loading->IsAnimating();
        }, 30));
        Wait(0.5);
        Tap({960, 540});
        ASSERT_TRUE(WaitFor("finishers", 30));
        ClosePopups();
    }

    void TapButton(ScreenFinishers::Transition& t) {
        ASSERT_TRUE(t.go && t.go->activeSelf());
        Tap(*t.Rect());
    }

    bool Unlocked(const char* id) const {
        auto* achievements = General::Common::AchievementsManager::Existing();
        const auto* save = achievements ? achievements->GetAchievementsSave() : nullptr;
        const auto* a = save ? save->Get(id) : nullptr;
        return a && a->status != General::Common::AchievementStatus::Locked;
    }

    GameManager* m = nullptr;
};

TEST_F(RoadWalkTest, AQuickGameFromTheSeatsToTheResultsReplayAndHome) {
    spine::TestLevel::scores = {4, 1, 2, 3};  // the person in blue wins
    Seats(Challenge::Type::Quick, {Players::Green, Players::Red, Players::Pink});
    auto* levels = Get<ScreenLevels>();
    ASSERT_TRUE(levels && levels->ItemOf("TestLevel"));
    Tap(levels->ItemOf("TestLevel")->rectTransform());
    TapToStartAndPlay();

    auto* results = Get<ScreenFinishers>();
    ASSERT_TRUE(results);
    const auto& challenge = *m->GetChallenge();
    ASSERT_EQ(challenge.players.size(), 4u);
    EXPECT_EQ(std::count_if(challenge.players.begin(), challenge.players.end(), [](auto& p) { return p.ai; }), 3);
    ASSERT_EQ(challenge.games.size(), 1u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(results->finisherData[i].position->activeSelf()) << i;
    EXPECT_EQ(results->finisherData[0].finisher->count->text(), "4");
    EXPECT_EQ(results->finisherData[0].finisher->result->text(), "Place 1");
    EXPECT_TRUE(results->homeTransitions.go->activeSelf());
    EXPECT_TRUE(results->repeatTransitions.go->activeSelf());
    EXPECT_FALSE(results->nextTransitions.go->activeSelf());
    EXPECT_TRUE(Unlocked(General::Common::AchievementEvents::FirstGame));
    EXPECT_TRUE(Unlocked(General::Common::AchievementEvents::FirstWin));

    TapButton(results->repeatTransitions);
    TapToStartAndPlay();
    EXPECT_EQ(m->GetChallenge()->games.size(), 1u);  // the replay starts the quick game afresh
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins, 0), 30);

    TapButton(Get<ScreenFinishers>()->homeTransitions);
    ASSERT_TRUE(WaitFor("main", 30));
    EXPECT_EQ(m->CurrentScene(), General::Common::AppScenes::Home);
    EXPECT_EQ(engine::Preferences::GetInt(GameManager::RewardedCoins, 0), 60);
}

TEST_F(RoadWalkTest, ATournamentOfTicksAndNextsToThePodiumAndHome) {
    spine::TestLevel::scores = {3, 1};
    Seats(Challenge::Type::Tournament, {Players::Green});
    static_cast<General::Common::TournamentClassic*>(m->GetChallenge()->tournament.get())->winCups = 2;
    auto* levels = Get<ScreenLevels>();
    ASSERT_TRUE(levels && levels->ItemOf("TestLevel"));
    Tap(levels->ItemOf("TestLevel")->rectTransform());
    Wait(0.8);
    EXPECT_EQ(levels->buttonState, ScreenLevels::ButtonState::Play);
    Tap(*levels->playButtonTransition.Rect());
    TapToStartAndPlay();

    auto* results = Get<ScreenFinishers>();
    EXPECT_TRUE(results->nextTransitions.go->activeSelf());
    EXPECT_TRUE(results->homeTransitions.go->activeSelf());
    EXPECT_EQ(results->finisherData[0].finisher->count->text(), "x1");
    TapButton(results->nextTransitions);
    TapToStartAndPlay();

    // The cup is won: only Next, which leads to the podium.
    results = Get<ScreenFinishers>();
    ASSERT_TRUE(m->GetChallenge()->tournament->IsFinished());
    EXPECT_FALSE(results->homeTransitions.go->activeSelf());
    TapButton(results->nextTransitions);
    ASSERT_TRUE(WaitFor("pedestal"));
    Wait(3);
    auto* podium = Get<ScreenPedestal>();
    ASSERT_TRUE(podium);
    EXPECT_EQ(podium->LastCount(), 2);
    EXPECT_TRUE(podium->firstPedestal.players[0].faceRT->gameObject().activeSelf());
    EXPECT_TRUE(podium->secondPedestal.players[0].faceRT->gameObject().activeSelf());
    EXPECT_FALSE(podium->thirdPedestal.transition.go->activeSelf());
    EXPECT_TRUE(Unlocked(General::Common::AchievementEvents::TournamentWon));
    ClosePopups();

    Tap(*podium->transitions[2].Rect());  // Home
    ASSERT_TRUE(WaitFor("main", 30));
}

TEST_F(RoadWalkTest, APodiumWithEveryoneEqualGoesHomeAndTakesTheLoadingScreenAway) {
    spine::TestLevel::scores = {3, 1};
    Seats(Challenge::Type::Tournament, {Players::Green});
    static_cast<General::Common::TournamentClassic*>(m->GetChallenge()->tournament.get())->winCups = 1;
    auto* levels = Get<ScreenLevels>();
    Tap(levels->ItemOf("TestLevel")->rectTransform());
    Wait(0.8);
    Tap(*levels->playButtonTransition.Rect());
    TapToStartAndPlay();
    ASSERT_TRUE(m->GetChallenge()->tournament->IsFinished());
    for (auto& p : m->GetChallenge()->tournament->GetPlayers()) p.wins = 1;

    TapButton(Get<ScreenFinishers>()->nextTransitions);
    ASSERT_TRUE(WaitFor("main", 30));
    Wait(2);
    auto* loading = Get<ScreenLoading>();
    ASSERT_TRUE(loading);
    EXPECT_FALSE(loading->gameObject().activeSelf());
    EXPECT_EQ(Current(), "main");
}

TEST(BoardList, CardsStandCentredWhenAllFitWithHalvesToEven) {
    using UI::Screens::ScreenPuzzles;
    struct Case {
        float view;
        int cards;
        float padding;  // already set, start + end
        float side;     // -1: left as it was
    };
    for (const Case& c : {Case{1760, 2, 0, 440}, Case{1760, 3, 0, 210}, Case{1761, 2, 0, 440}, Case{1763, 2, 0, 442},
                          Case{1000, 3, 0, -1}, Case{900, 2, 40, -1}, Case{900, 2, 0, 10}})
        EXPECT_EQ(ScreenPuzzles::CentredPadding(c.view, c.cards, 420, 40, c.padding), c.side) << c.view << " " << c.cards;
}

// The board list from the main menu's button: a card per board; a board with both modes asks
// first (a cancel changes nothing, a double tap asks once), a board with minigames only goes
// straight to the seats; Back leads home.
TEST_F(RoadWalkTest, TheBoardListAsksTheModeAndStartsABoardChallenge) {
    using UI::Screens::ScreenPuzzles;
    // Island and the Cosmos board stand in the build (as scenes of the tests' own where they are
    // not built yet); Ludo's record names a scene no build has, so it gets no card.
    std::vector<std::string> registered;
    for (const char* scene : {"Island", "CosmosBoard"})
        if (!Games::LevelRegistry::Find(scene)) {
            Games::LevelRegistry::Register(scene, {{scene, [](engine::Scene&) {}}}, true);
            registered.push_back(scene);
        }
    auto puzzles = *DataManager::Existing()->GetPuzzles();
    for (auto& p : puzzles.puzzles)
        if (p.id == "ludo") p.scenes = {"NoSuchScene"};
    DataManager::Existing()->SetPuzzles(puzzles);
    Screens()->Show("puzzles");
    ASSERT_TRUE(WaitFor("puzzles"));
    auto* list = Get<ScreenPuzzles>();
    ASSERT_TRUE(list && list->list);
    ASSERT_EQ(list->Data().size(), 2u);
    EXPECT_EQ(list->Data()[0].id, "island");
    EXPECT_EQ(list->Data()[1].id, "cosmos");
    ASSERT_EQ(list->list->activeRows().size(), 2u);
    // Centred: as far from the view's left edge as the last card is from its right.
    float left = 1e9f, right = -1e9f;
    for (auto* row : list->list->activeRows()) {
        const auto r = engine::ui::RectTransformUtility::ScreenRect(row->rectTransform(), nullptr);
        left = std::min(left, r.x);
        right = std::max(right, r.x + r.width);
    }
    const auto view = engine::ui::RectTransformUtility::ScreenRect(*list->scrollViewRectTransform, nullptr);
    EXPECT_NEAR(left - view.x, view.x + view.width - right, 2.f);

    const auto card = [&](const std::string& id) -> UI::Screens::PuzzleItem* {
        for (auto* row : list->list->activeRows())
            if (auto* item = dynamic_cast<UI::Screens::PuzzleItem*>(row); item && item->DataId == id) return item;
        return nullptr;
    };
    const auto question = [] {
        int shown = 0;
        UI::Popup::PopupPuzzleMiniGames* found = nullptr;
        for (auto* popup : UI::Popup::PopupManager::Existing()->ActivePopups())
            if (auto* p = dynamic_cast<UI::Popup::PopupPuzzleMiniGames*>(popup)) {
                ++shown;
                found = p;
            }
        return std::pair{shown, found};
    };
    m->SetChallenge(Challenge(Challenge::Type::Quick));
    ASSERT_TRUE(card("island"));
    // Two taps before the popup covers the card ask once.
    card("island")->OnClick();
    card("island")->OnClick();
    Wait(1);
    ASSERT_EQ(question().first, 1);
    UI::Popup::PopupManager::Existing()->CloseActivePopup();
    Wait(1);
    EXPECT_EQ(Current(), "puzzles");
    EXPECT_EQ(m->GetChallenge()->type, Challenge::Type::Quick);
    EXPECT_FALSE(m->GetChallenge()->puzzle);

    Tap(card("island")->rectTransform());
    Wait(1);
    ASSERT_TRUE(question().second);
    question().second->Select(true);
    ASSERT_TRUE(WaitFor("characters"));
    const auto* c = m->GetChallenge();
    EXPECT_EQ(c->type, Challenge::Type::Puzzle);
    ASSERT_TRUE(c->puzzle);
    EXPECT_EQ(c->puzzle->id, "island");
    EXPECT_TRUE(c->puzzle->withOutMiniGames);
    EXPECT_TRUE(c->levels.empty());

    Get<ScreenCharacter>()->Back();
    ASSERT_TRUE(WaitFor("puzzles"));
    m->GetChallenge()->levels = {"Race"};
    list->OnPuzzleClick("no-such-board");  // logged, nothing else
    Wait(0.5);
    EXPECT_EQ(question().first, 0);
    Tap(card("cosmos")->rectTransform());
    ASSERT_TRUE(WaitFor("characters"));
    EXPECT_EQ(question().first, 0);
    EXPECT_EQ(m->GetChallenge()->puzzle->id, "cosmos");
    EXPECT_FALSE(m->GetChallenge()->puzzle->withOutMiniGames);
    EXPECT_TRUE(m->GetChallenge()->levels.empty());

    Get<ScreenCharacter>()->Back();
    ASSERT_TRUE(WaitFor("puzzles"));
    list->Back();
    EXPECT_TRUE(WaitFor("main"));
    for (const auto& scene : registered) Games::LevelRegistry::Unregister(scene);
}

} // namespace
} // namespace road
