// The two record screens in the headless app, by taps only: from the main menu to the
// achievements, collecting one (its coins reach "/personal.json"), back; then
// to the leaderboard once the account is signed in, through its spans, back.
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/AchievementsManager.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "platform/games/GameServicesPlatform.h"
#include "engine/core/World.h"
#include "services/GameServicesManager.h"
#include "tests/spine/SpineFixture.h"
#include "ui/ScreenManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/screens/RecordsScreens.h"
#include "ui/screens/ScreenAchievements.h"
#include "ui/screens/ScreenLeaders.h"

namespace records {
namespace {

using namespace Quorrel::Frolix;
using General::Common::AchievementsManager;
using General::Common::AchievementStatus;
using General::Common::GameManager;
using General::Common::SaveManager;
using Quorrel::MobileTools::GameServicesManager;
using platform::GameServicesPlatform;
using UI::Screens::ScreenAchievements;
using UI::Screens::ScreenLeaders;
using UI::Screens::ScreenManager;

// Boots the whole app for each test and drives it with injected finger events, the way a player
// would. SetUp brings the app to an uncovered main screen; Named finds a button by screen and
// object name, Tap presses it, and RunUntil with Current waits for the screen it leads to. Results
// are checked on the screens and in the state behind them: the achievements record, the personal
// save in memory and on disk, and the stored time span. Platform accounts and scores sit behind
// static calls, so they are reset on both sides of each test.
class RecordsWalkTest : public spine::SpineTest {
protected:
    void SetUp() override {
        spine::SpineTest::SetUp();
        GameServicesPlatform::Reset();
        engine::Input::SetScreenSize({1920, 1080});
        // Screen size and safe area are set by static calls, so they are put in a known state
        // before Boot builds the screens.
        engine::ui::Canvas::ResetSafeArea();
        // The screens join the app's screen list when their templates are known at boot.
        UI::Screens::RegisterRecordsScreenTemplates();
        m = Boot();
        // A failed ASSERT here leaves SetUp at once; gtest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(m);
        ASSERT_TRUE(RunUntil([] { return Current() == "main"; }, 10));
        // Today's reward is taken, so its popup does not cover the screens under test.
        SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today());
        // The reward date is set only after boot, when the popup may already be on its way. These
        // frames let it appear, so that the loop below can find and hide it.
        Frames(60);
        for (auto* popup : UI::Popup::PopupManager::Existing()->ActivePopups())
            if (popup->Id() == "daily-reward") popup->Hide(true, std::nullopt, true);
        Frames(10);
    }
    void TearDown() override {
        GameServicesPlatform::Reset();
        spine::SpineTest::TearDown();
    }

    // Gives an empty string while there is no screen manager, so it can be polled at any moment;
    // an empty string equals none of the ids waited for.
    static std::string Current() {
        auto* screens = ScreenManager::Existing();
        return screens ? screens->CurrentScreenId() : std::string();
    }
    // The first button with exactly this object name wins. A missing manager, screen or button
    // gives null, which Tap turns into a test failure.
    static engine::ui::Button* Named(const std::string& screenId, const std::string& name) {
        auto* screens = ScreenManager::Existing();
        auto* screen = screens ? screens->GetScreenById(screenId) : nullptr;
        if (!screen) return nullptr;
        for (auto* b : screen->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
            if (b->gameObject().Name() == name) return b;
        return nullptr;
    }
    // A finger's press and release at the centre of the control.
    static void Tap(const engine::ui::Selectable* control, int finger = 1) {
        // ASSERT returns from Tap only, not from the calling test, so after a null control the
        // test goes on and fails again at its next wait.
        ASSERT_NE(control, nullptr);
        const auto r = engine::ui::RectTransformUtility::ScreenRect(control->rectTransform(), nullptr);
        // A rect at (860, 500) of 200 x 80 is touched at (960, 540).
        const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
        engine::Input::Inject({finger, engine::PointerPhase::Down, at});
        // Press and release go into separate frames, so the press has been handled before the
        // release arrives.
        Frames(1);
        engine::Input::Inject({finger, engine::PointerPhase::Up, at});
        Frames(1);
    }
    static int SavedCoins() {
        std::ifstream in(SaveManager::PathOf(SaveManager::PersonalFile));
        // With exceptions turned off, a missing or broken file gives a discarded value instead of
        // a throw. That case and a file without coins both return -1, which cannot be mistaken for
        // a real balance.
        const auto j = nlohmann::json::parse(in, nullptr, false);
        return j.is_discarded() || !j.contains("coins") ? -1 : j["coins"].get<int>();
    }

    GameManager* m = nullptr;
};

TEST_F(RecordsWalkTest, AchievementsByTapCollectAndBack) {
    auto* achievements = AchievementsManager::Existing();
    ASSERT_NE(achievements, nullptr);
    // Both the catalogue and the player's record must be there before the first entry is read and
    // unlocked.
    ASSERT_TRUE(RunUntil([&] { return achievements->GetAchievementsData() && achievements->GetAchievementsSave(); }, 5));
    const auto& first = achievements->GetAchievementsData()->AchievementInfos().front();
    achievements->Unlock(first.id);
    // Read after the unlock, so that the later difference is the prize of collecting alone.
    const int coins = SaveManager::Personal().coins;

    Tap(Named("main", "Achievements"));
    ASSERT_TRUE(RunUntil([] { return Current() == "achievements"; }, 3));
    Frames(60);
    auto* screen = dynamic_cast<ScreenAchievements*>(ScreenManager::Existing()->GetScreenById("achievements"));
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->Data().empty());
    // The unlocked but uncollected achievement must head the list, since the test collects from
    // row 0 below.
    EXPECT_EQ(screen->Data().front()->achievementInfo.id, first.id);
    auto* row = screen->RowOf(0);
    ASSERT_NE(row, nullptr);
    engine::ui::Button* collect = nullptr;
    // If the row offers no such button, collect stays null and Tap reports it.
    for (auto* b : row->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (b->gameObject().Name() == "Collect") collect = b;
    Tap(collect);
    // The balance in memory must have risen by the time the tap is over: 50 coins and a prize of
    // 20 make 70 here, with no further frames run.
    EXPECT_EQ(SaveManager::Personal().coins, coins + first.prize);
    EXPECT_EQ(achievements->GetAchievementsSave()->Get(first.id)->status, AchievementStatus::Collected);
    Frames(60);

    // Coins shown as paid are on disk at once.
    EXPECT_EQ(SavedCoins(), coins + first.prize);

    Tap(Named("achievements", "Back"));
    EXPECT_TRUE(RunUntil([] { return Current() == "main"; }, 3));
}

TEST_F(RecordsWalkTest, LeaderboardByTapThroughTheSpansAndBack) {
    GameServicesPlatform::SetSignIn(true, true);
    // Player 1 leads both boards, with 999 for all time and 99 for the day; player 12 ends them
    // with 988 and 88. No weekly score is set, and the last part of the test relies on that.
    for (int i = 1; i <= 12; ++i) {
        GameServicesPlatform::AddPlayer({"p" + std::to_string(i), "Player " + std::to_string(i)});
        GameServicesPlatform::SetScore("board", GameServicesPlatform::Span::AllTime, "p" + std::to_string(i), 1000 - i);
        GameServicesPlatform::SetScore("board", GameServicesPlatform::Span::Daily, "p" + std::to_string(i), 100 - i);
    }
    // The app's own account tried to sign in at boot, before the test allowed it: start afresh.
    if (auto* booted = GameServicesManager::Instance()) engine::World::DestroyImmediate(&booted->gameObject());
    // The booted instance was destroyed immediately, not at the end of a frame, so the two never
    // exist side by side.
    auto* services = engine::GameObject::Create("GameServices")->AddComponent<GameServicesManager>();
    // Must be the same id the scores were stored under, and is set before any further frame runs.
    services->defaultLeaderBoardId = "board";
    ASSERT_TRUE(RunUntil([&] { return services->IsInitialized(); }, 3));
    // The main screen offers the leaderboard once the account is signed in.
    ScreenManager::Existing()->Show("main", true);
    Frames(30);

    Tap(Named("main", "Leaders"));
    ASSERT_TRUE(RunUntil([] { return Current() == "leaders"; }, 3));
    auto* screen = dynamic_cast<ScreenLeaders*>(ScreenManager::Existing()->GetScreenById("leaders"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(RunUntil([&] { return screen->Data().size() == 12; }, 3));
    // Twelve entries give ten rows, so a row index is not an entry index on this screen.
    EXPECT_EQ(screen->scroller->NumberOfRows(), 10);

    Tap(Named("leaders", "Calendar"));
    // The span changes with the tap itself, while its scores may arrive later; hence the wait that
    // follows.
    EXPECT_EQ(screen->CurrentSpan(), ScreenLeaders::TimeSpan::Daily);
    // Both spans hold twelve entries, so the size cannot tell them apart. The top score can: it
    // goes from 999 to 99. The check for an empty list comes first because the list may be empty
    // while loading.
    ASSERT_TRUE(RunUntil([&] { return !screen->Data().empty() && screen->Data()[0]->score == 99; }, 3))
        << screen->Data().size() << " " << (screen->Data().empty() ? -1 : screen->Data()[0]->score);
    // The default passed here is 0, so a choice that was not stored cannot pass as 1.
    EXPECT_EQ(engine::Preferences::GetInt(ScreenLeaders::CurrentTimeSpan, 0), 1);
    // Weekly: nobody scored there; the message's OK leads back to the main screen.
    Tap(Named("leaders", "Calendar"));
    UI::Popup::Popup* message = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        auto* popups = UI::Popup::PopupManager::Existing();
        // Without a popup manager the loop runs over an empty list. Waiting for the Shown state
        // keeps the tap on OK from landing while the popup is still opening.
        for (auto* p : popups ? popups->ActivePopups() : std::vector<UI::Popup::Popup*>{})
            if (p->Id() == "message" && p->GetState() == UI::Popup::Popup::State::Shown) message = p;
        return message != nullptr;
    }, 5));
    // The empty span alone does not leave the screen; only the OK tap below does.
    EXPECT_EQ(Current(), "leaders");
    engine::ui::Button* ok = nullptr;
    for (auto* b : message->gameObject().GetComponentsInChildren<engine::ui::Button>(false))
        if (b->gameObject().Name() == "Ok") ok = b;
    Tap(ok);
    EXPECT_TRUE(RunUntil([] { return Current() == "main"; }, 5));
}

} // namespace
} // namespace records
