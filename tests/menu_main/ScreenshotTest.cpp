// Headless pictures of the main screen and of each of its popups on a 1920 x 1080 surface, for a
// person to look at. They are written into the test's data folder, or into FROLIX_SCREENSHOT_DIR
// when that is set.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "MenuMainTest.h"
#include "core/data/AchievementsData.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Graphics.h"
#include "ui/popups/PopupDaily.h"
#include "ui/popups/PopupMessage.h"
#include "ui/popups/PopupPrivacy.h"
#include "ui/popups/PopupReview.h"
#include "ui/popups/PopupRewardedCoins.h"
#include "ui/popups/PopupTutorial.h"

namespace menu_main {
namespace {

using namespace UI::Popup;

// Draws the menu into a surface in memory. Two render hooks open and finish each frame around
// whatever the screen draws, and the helpers save the result as PNG files.
class MenuScreenshotTest : public MenuMainTest {
protected:
    void SetUp() override {
        MenuMainTest::SetUp();
        surface = engine::SurfaceCanvas::Create(1920, 1080);
        // Skipping leaves SetUp early, but TearDown still runs. It then meets hook ids of 0 and an
        // empty surface.
        if (!surface) GTEST_SKIP() << "no software surface";
        engine::Graphics::SetCanvas(surface.get());
        // A sky stands for the menu scene behind the screen.
        hooks[0] = engine::World::AddHook(engine::Phase::Render, [] {
            auto* c = engine::Graphics::canvas();
            if (c->BeginFrame()) c->Clear(engine::Color::FromRGBA8(0x7F, 0xC8, 0xF8));
        }, -1000000);
        hooks[1] = engine::World::AddHook(engine::Phase::Render, [] { engine::Graphics::canvas()->EndFrame(); }, 1000000);
        // Today's reward counts as picked, so no daily popup covers the pictures unless a test
        // asks for it.
        SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today());
        SaveManager::Personal().score = 1240;
        main = MakeMain();
        main->Show(true);
        Run(1);
    }
    void TearDown() override {
        // The hooks go first because they use the current canvas without a null check. The canvas
        // is then detached before the surface it points to is freed.
        for (int id : hooks) engine::World::RemoveHook(id);
        engine::Graphics::SetCanvas(nullptr);
        surface.reset();
        MenuMainTest::TearDown();
    }
    std::filesystem::path Out(const std::string& name) const {
        const char* dir = std::getenv("FROLIX_SCREENSHOT_DIR");
        // An empty variable counts as unset, so the pictures then go to the test's data folder.
        return (dir && *dir ? std::filesystem::path(dir) : engine::TestWorld::DataDir()) / name;
    }
    void Shot(const std::string& name) {
        // A new frame is asked for and drawn before saving, so the file shows the present state
        // and not an earlier picture.
        surface->RequestFrame();
        Frame();
        const auto file = Out(name);
        ASSERT_TRUE(surface->SavePNG(file.string()));
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    // Opens the popup, lets it come in, takes its picture and closes it.
    void ShotOf(const std::string& id, const Values& in, const std::function<void(Popup&)>& prepare = {}) {
        popups->Show(id, in);
        Run(0.7);
        auto* popup = Active(id);
        // A failed assertion leaves only this helper, so the calling test goes on to its next
        // popup.
        ASSERT_NE(popup, nullptr) << id;
        // The change is made once the popup is in, and the 0.4 seconds that follow let its
        // animation play out before the picture.
        if (prepare) prepare(*popup);
        Run(0.4);
        Shot("menu_popup_" + id + ".png");
        // Closed before the helper returns, so the next popup does not appear on top of this one.
        popup->Hide(true, std::nullopt, true);
        Run(0.2);
    }

    std::unique_ptr<engine::SurfaceCanvas> surface;
    int hooks[2] = {0, 0};
    ScreenMain* main = nullptr;
};

TEST_F(MenuScreenshotTest, TheMainScreen) {
    Shot("menu_main.png");
    // The quick game's green at the right, the coin panel's dark at the top left.
    const auto quick = surface->ReadPixel(1500, 345);
    EXPECT_GT(quick.g, quick.r);
    const auto pane = surface->ReadPixel(300, 90);
    // The channels run from 0 to 1, so a sum below 1.2 means an average below 0.4, which is dark.
    EXPECT_LT(pane.r + pane.g + pane.b, 1.2f);
}

TEST_F(MenuScreenshotTest, TheDailyCoinsInFlight) {
    SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today().AddDays(-1));
    SaveManager::Personal().dailyRewardDay = 4;
    // The fixture has already shown the screen with today's reward taken. The check runs on a
    // showing, so the screen is hidden and shown again after the date has changed.
    main->Hide(true);
    main->Show(true);
    Run(ScreenMain::CheckDelay + 0.8);
    auto* daily = Active<PopupDaily>("daily-reward");
    ASSERT_NE(daily, nullptr);
    Tap(daily->pickButton.Get());
    // Long enough for the coins to have left the popup, short enough to catch them on their way to
    // the panel.
    Run(0.55);
    Shot("menu_daily_flight.png");
    Run(2);
    // Once the flight is over, the panel must read the same balance as the save.
    EXPECT_EQ(main->coins->text(), std::to_string(SaveManager::Personal().coins));
}

TEST_F(MenuScreenshotTest, EachPopup) {
    SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today().AddDays(-1));
    SaveManager::Personal().dailyRewardDay = 2;
    // The popup is opened without the screen's own check, so the balance and the panel parts it
    // animates towards are handed over here.
    ShotOf("daily-reward", {SaveManager::Personal().coins, main->coins, main->coinsPaneRT, main->coinsRT});

    auto coins = std::make_shared<PopupRewardedCoins::CoinsData>();
    coins->count = 45;
    coins->endCount = SaveManager::Personal().coins;
    coins->countText = main->coins;
    coins->coinsRect = main->coinsRT;
    coins->coinsPanelRect = main->coinsPaneRT;
    coins->coinsPanelRectParent = main->coinsPaneRT->parent();
    // The hook is static. It pretends an advert is loaded for this one picture and is cleared
    // right after, so later tests do not inherit it.
    PopupRewardedCoins::advert.isLoaded = [] { return true; };
    ShotOf("rewarded-coins", {coins});
    PopupRewardedCoins::advert = {};

    PopupMessage::MessageData question{PopupMessage::Type::Request, "Leave the board?",
                                       "The board is saved: you can come back to it from the main menu.", nullptr};
    ShotOf("message", {question});
    ShotOf("message-app-update", {});
    PopupPrivacy::PrivacyData privacy;
    privacy.header = engine::Localization::Get("PopupPrivacy", "privacy_header");
    privacy.description = engine::Localization::Get("PopupPrivacy", "privacy_message");
    privacy.confirm = engine::Localization::Get("PopupPrivacy", "privacy_confirm");
    ShotOf("privacy", {privacy});
    // Four stars are lit first, so the picture shows chosen and unchosen stars together.
    ShotOf("review", {}, [](Popup& p) { static_cast<PopupReview&>(p).OnStar(4); });
    ShotOf("share", {});
    ShotOf("tutorial", {PopupTutorial::TutorialData{"Ludo", "Roll the die and move one of your pieces. A six lets you "
                                                            "bring a new piece out and roll again. Land on another "
                                                            "player's piece to send it home. First to bring all four "
                                                            "pieces home wins.",
                                                    ""}});
    General::Data::AchievementInfo achievement;
    achievement.id = "first_win";
    achievement.icon = "icon/trophy";
    achievement.name = {"Achievements", "first_win.name"};
    // This one cannot go through ShotOf, which expects to close the popup itself. It is
    // photographed at 0.5 seconds and must be gone by 2.
    popups->Show("achievement", {achievement});
    Run(0.5);
    Shot("menu_popup_achievement.png");
    Run(1.5);
    EXPECT_EQ(Active("achievement"), nullptr);  // it closed itself
    ShotOf("puzzle-mini-games", {});
}

} // namespace
} // namespace menu_main
