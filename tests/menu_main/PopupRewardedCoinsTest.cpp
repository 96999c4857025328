/*
 * Checks that coins owed to the player are paid exactly once, or twice over after an advert,
 * however the popup closes. The fixture swaps the advert service for callbacks that count showings
 * and keep the grant, so a test decides when the reward arrives, even after the popup has gone.
 * OpenWith stores a pending amount and lets the main screen's own delayed check bring up the
 * popup. The tests then compare three places that must agree: the balance in memory, the profile
 * on disk and the pending preference.
 */
#include <functional>

#include "MenuMainTest.h"
#include "engine/core/World.h"
#include "ui/popups/PopupRewardedCoins.h"

namespace menu_main {
namespace {

using UI::Popup::PopupRewardedCoins;

TEST(PopupRewardedCoinsDoubling, TenRoundsOfATenthThenTwiceTheCount) {
    // The tenth is a whole number: 25 / 10 = 2, so ten rounds climb from 27 to 45 and the eleventh
    // entry jumps to the exact double, 50.
    EXPECT_EQ(PopupRewardedCoins::DoublingSteps(25), (std::vector<int>{27, 29, 31, 33, 35, 37, 39, 41, 43, 45, 50}));
    // Below ten the tenth is 0, so the count stands still for ten rounds and only the last entry
    // doubles it.
    EXPECT_EQ(PopupRewardedCoins::DoublingSteps(7), (std::vector<int>{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 14}));
    EXPECT_EQ(PopupRewardedCoins::DoublingSteps(100).back(), 200);
    // With 100 the tenth round already reaches 100 + 10 * 10 = 200, and the final entry repeats
    // it.
    EXPECT_EQ(PopupRewardedCoins::DoublingSteps(100)[9], 200);
}

// The main screen with pending coins, its daily reward already taken today.
class RewardedCoinsTest : public MenuMainTest {
protected:
    void SetUp() override {
        MenuMainTest::SetUp();
        // The same delayed check can offer the daily reward, so today's pick is recorded to leave
        // the way free for the pending coins.
        SaveManager::Personal().LastDailyRewardPicked(engine::Clock::Today());
        PopupRewardedCoins::advert = {};
        // The flag is read at each call, so a test can change it before opening the popup.
        PopupRewardedCoins::advert.isLoaded = [this] { return advertLoaded; };
        PopupRewardedCoins::advert.show = [this](std::function<void()> granted) {
            ++advertsShown;
            // The grant is kept instead of being run, which leaves the popup waiting as it would
            // while an advert plays.
            grant = std::move(granted);
            return true;
        };
    }
    void TearDown() override {
        PopupRewardedCoins::advert = {};
        MenuMainTest::TearDown();
    }
    // The pending amount has to be stored before the screen is shown, because the popup comes from
    // the check that runs CheckDelay later; the extra 0.1 s carries the run past it. Returns null
    // if no such popup is active.
    PopupRewardedCoins* OpenWith(int pending) {
        SetPending(pending);
        main = MakeMain();
        main->Show(true);
        Run(ScreenMain::CheckDelay + 0.1);
        return Active<PopupRewardedCoins>("rewarded-coins");
    }

    bool advertLoaded = true;
    int advertsShown = 0;
    std::function<void()> grant;
    ScreenMain* main = nullptr;
};

TEST_F(RewardedCoinsTest, ThePendingCoinsAreCreditedOnEveryCloseAndOnlyThenCleared) {
    enum class Close { Pick, BackAction, DoubledByAdvert };
    const struct {
        const char* name;
        Close close;
        int pending;
        int credited;
    } cases[] = {
        {"pick", Close::Pick, 25, 25},
        {"back action", Close::BackAction, 40, 40},
        {"doubled by the advert", Close::DoubledByAdvert, 25, 50},
        {"doubled, odd count", Close::DoubledByAdvert, 7, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp once, so each case first ends that world and then
        // builds another; the last one is left to the framework's own TearDown.
        TearDown();
        SetUp();
        const int before = SaveManager::Personal().coins;
        auto* popup = OpenWith(c.pending);
        ASSERT_NE(popup, nullptr);
        // Shown, and still owed: the counter waits for the credit.
        EXPECT_EQ(PendingPreference(), c.pending);
        EXPECT_EQ(SaveManager::Personal().coins, before);
        switch (c.close) {
        case Close::Pick:
            Tap(popup->pickButton.Get(), 1);
            break;
        case Close::BackAction:
            EXPECT_TRUE(popups->CloseActivePopup());
            break;
        case Close::DoubledByAdvert:
            Tap(popup->adsButton.Get());
            ASSERT_TRUE(grant);
            // The grant starts the climbing count but pays nothing yet. The balance is still
            // unchanged after 0.5 s, and the whole doubled sum has been credited by the end of the
            // next second.
            grant();
            EXPECT_TRUE(popup->IsDoubling());
            Run(0.5);  // the count climbs while the balance waits
            EXPECT_EQ(SaveManager::Personal().coins, before);
            Run(1);
            break;
        }
        // Checked before the coins have finished flying: the credit, the cleared preference and
        // the saved file do not wait for the animation, while the counter text is compared only
        // after the 2.5 s below.
        EXPECT_EQ(SaveManager::Personal().coins, before + c.credited);
        EXPECT_EQ(PendingPreference(), 0);
        EXPECT_EQ(SavedCoins(), before + c.credited);
        Run(2.5);
        EXPECT_EQ(popups->ActivePopups().size(), 0u);
        EXPECT_EQ(main->coins->text(), std::to_string(before + c.credited));
    }
}

// With 30 pending, backing out pays 30 at once and the late grant adds only the missing 30, so the
// total gain is 60 and not 90.
TEST_F(RewardedCoinsTest, AGrantArrivingAfterThePopupIsGoneIsStillCredited) {
    const int before = SaveManager::Personal().coins;
    auto* popup = OpenWith(30);
    ASSERT_NE(popup, nullptr);
    popup->Reward();
    ASSERT_TRUE(grant);
    // The player backs out while the advert plays; the single amount is paid at once.
    EXPECT_TRUE(popups->CloseActivePopup());
    EXPECT_EQ(SaveManager::Personal().coins, before + 30);
    Run(1.5);
    EXPECT_EQ(Active("rewarded-coins"), nullptr);
    // The stored callback outlives the popup, so the credit has to work without it being on
    // screen.
    grant();
    EXPECT_EQ(SaveManager::Personal().coins, before + 60);
    EXPECT_EQ(SavedCoins(), before + 60);
    EXPECT_EQ(PendingPreference(), 0);
}

TEST_F(RewardedCoinsTest, TheAdvertButtonWaitsForALoadedAdvertAndDoublesOnce) {
    advertLoaded = false;
    auto* popup = OpenWith(20);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->adsButtonGo->activeSelf());
    EXPECT_FALSE(popup->adsButton->interactable());
    // advertLoaded is still false here, so it is this notification, and not a new query, that
    // switches the button on.
    popup->OnRewardAdLoaded();
    EXPECT_TRUE(popup->adsButton->interactable());
    Tap(popup->adsButton.Get(), 2);
    EXPECT_EQ(advertsShown, 1);
    EXPECT_FALSE(popup->adsButton->interactable());
    // A refused or closed advert leaves the button off until the next load.
    Tap(popup->adsButton.Get(), 2);
    EXPECT_EQ(advertsShown, 1);
    grant();
    grant();  // a repeated report grants nothing more
    Run(2);
    // The profile starts with 500 coins; the first grant turns 20 into 40 and the second adds
    // nothing.
    EXPECT_EQ(SaveManager::Personal().coins, 500 + 40);
}

// While the popup is open the coins panel sits under another parent. Each way out must return it
// to TopBar, at its first position and visible, with the 10 coins paid once.
TEST_F(RewardedCoinsTest, TheCoinsPanelGoesBackOnEveryWayOut) {
    enum class Way { Pick, BackAction, Destroyed };
    for (Way way : {Way::Pick, Way::BackAction, Way::Destroyed}) {
        SCOPED_TRACE(int(way));
        TearDown();
        SetUp();
        auto* popup = OpenWith(10);
        ASSERT_NE(popup, nullptr);
        auto* pane = main->coinsPaneRT.Get();
        auto* top = main->transform().Find("TopBar");
        ASSERT_NE(top, nullptr);
        EXPECT_NE(pane->parent(), top);
        switch (way) {
        case Way::Pick:
            popup->Pick();
            Run(0.3);
            EXPECT_NE(pane->parent(), top);  // it stays above the backdrop while the coins fly
            Run(2.5);
            break;
        case Way::BackAction:
            // No frame runs before the checks below, so the panel and the coins must both be
            // settled within this call.
            popups->CloseActivePopup();
            break;
        case Way::Destroyed:
            popup->Pick();
            Run(0.3);
            // Destroyed 0.3 s after the pick, with the coins still in the air, so the panel's
            // return cannot depend on the flight ending; the extra frame lets the destruction take
            // effect.
            engine::World::Destroy(&popup->gameObject());
            Frame();
            break;
        }
        EXPECT_EQ(pane->parent(), top);
        EXPECT_EQ(pane->GetSiblingIndex(), 0);
        EXPECT_TRUE(pane->gameObject().activeInHierarchy());
        EXPECT_EQ(SaveManager::Personal().coins, 510);
    }
}

TEST_F(RewardedCoinsTest, TheShopsCoinsShowNoAdvertButton) {
    main = MakeMain();
    auto data = std::make_shared<PopupRewardedCoins::CoinsData>();
    data->type = PopupRewardedCoins::Type::RewardFromAds;
    data->count = 15;
    data->endCount = 500;
    data->countText = main->coins;
    data->coinsRect = main->coinsRT;
    // Shown directly with its own data, so no pending amount is stored. The advert button must
    // stay hidden for this type even though the fixture reports an advert as loaded.
    popups->Show("rewarded-coins", {data});
    Frame();
    auto* popup = Active<PopupRewardedCoins>("rewarded-coins");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->adsButtonGo->activeSelf());
    EXPECT_EQ(popup->count->text(), "15");
    EXPECT_NE(popup->messageText->text().find("15"), std::string::npos);
}

} // namespace
} // namespace menu_main
