/*
 * Checks how the shop's free-coins row turns a watched advert into coins and then makes the player
 * wait. Two plain tests cover the caption and next-time calculations; the fixture tests open the
 * real screen, tap the watch button and call the advert callbacks themselves, so each test decides
 * when a reward or a close is reported. Every payment is checked twice, in memory and on disk. The
 * cool-down lives in a preference as a time, so tests that depend on it must move the clock as
 * well as run frames.
 */
#include "EconomyTest.h"
#include "ui/popups/PopupRewardedCoins.h"
#include "ui/screens/ScreenShop.h"
#include "ui/screens/ShopFreeCoinsItem.h"

namespace menu_economy {
namespace {

using engine::DateTime;
using UI::Popup::PopupRewardedCoins;
using UI::Screens::ScreenShop;
using UI::Screens::ShopFreeCoinsItem;

// Fractions of a second are cut off, not rounded: 1799.4 gives 29:59. Anything below one second,
// negative values included, gives all zeros.
TEST(ShopCooldownCaption, HoursMinutesSecondsWithTheHoursModuloADay) {
    const struct {
        double seconds;
        const char* caption;
    } cases[] = {
        {1800, "00:30:00"},  {1799.4, "00:29:59"}, {59, "00:00:59"},      {3600 * 5 + 61, "05:01:01"},
        {3600 * 25 + 1, "01:00:01"},  // a cool-down of more than a day shows the hours modulo 24
        {0.5, "00:00:00"},   {-3, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopFreeCoinsItem::CooldownCaption(c.seconds), c.caption) << c.seconds;
}

// The result is the earlier of the stored time and now plus the delay in minutes. With now at
// 12:00 and a delay of 30, 12:10 is kept while a time in 2099 becomes 12:30. Text that is no valid
// time gives MinValue, which lies in the past and so blocks nothing.
TEST(ShopCooldownTime, AStoredTimeNeverBlocksLongerThanOneDelay) {
    const DateTime now = DateTime::FromParts(2026, 3, 10, 12, 0, 0);
    const struct {
        const char* name;
        const char* stored;
        DateTime expected;
    } cases[] = {
        {"absent", "", DateTime::MinValue()},
        {"not a time", "soon", DateTime::MinValue()},
        {"no such day", "2026-02-30 10:00:00", DateTime::MinValue()},
        {"past", "2026-03-10 11:00:00", DateTime::FromParts(2026, 3, 10, 11, 0, 0)},
        {"within the delay", "2026-03-10 12:10:00", DateTime::FromParts(2026, 3, 10, 12, 10, 0)},
        {"exactly one delay", "2026-03-10 12:30:00", DateTime::FromParts(2026, 3, 10, 12, 30, 0)},
        // A clock set back after an advert, or an edited file: held to one delay from now.
        {"far future", "2099-01-01 00:00:00", DateTime::FromParts(2026, 3, 10, 12, 30, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(ShopFreeCoinsItem::NextWatchTime(c.stored, now, 30), c.expected) << c.name;
}

// BackScreen is static and outlives each shop, so it is put back both before and after a test;
// otherwise one test's opener would leak into the next.
class ShopTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        ScreenShop::BackScreen = "main";
    }
    void TearDown() override {
        ScreenShop::BackScreen = "main";
        EconomyTest::TearDown();
    }
    ScreenShop* OpenShop() {
        auto* shop = Open<ScreenShop>("shop");
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // Finds the free-coins row by its type among the list's active rows. A missing shop or list
    // gives null, so callers can assert on the row alone.
    static ShopFreeCoinsItem* Row(ScreenShop* shop) {
        if (!shop || !shop->list) return nullptr;
        for (auto* row : shop->list->activeRows())
            if (auto* coins = dynamic_cast<ShopFreeCoinsItem*>(row)) return coins;
        return nullptr;
    }
    static std::string Caption(ShopFreeCoinsItem* row) { return row->watchButtonText->text(); }
    static std::string Stored() { return engine::Preferences::GetString(ShopFreeCoinsItem::LastWatchKey, ""); }
    // The wall clock moves on with the frames.
    static void Wait(double seconds) {
        // The half rounds to the nearest frame: 1.05 seconds is 63 frames, just over one caption
        // tick. The clock moves before each frame, so the frame already sees the new time.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) {
            engine::Clock::Advance(1.0 / 60);
            Frame();
        }
    }
};

TEST_F(ShopTest, AGrantedAdvertPaysTheCoinsToDiskAndStartsTheCoolDown) {
    auto* shop = OpenShop();
    ASSERT_NE(shop, nullptr);
    auto* row = Row(shop);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->countText->text(), "+" + std::to_string(shop->freeCoinsItem->count));
    EXPECT_EQ(Caption(row), engine::Localization::Get(ScreenShop::Strings, "watch"));
    EXPECT_TRUE(row->watchButton->interactable());

    const int before = SaveManager::Personal().coins;
    Tap(row->watchButton.Get());
    EXPECT_EQ(advertsShown, 1);
    EXPECT_FALSE(row->watchButton->interactable());
    // The fixture keeps the advert's reward callback, and no coins are due until the test calls
    // it.
    ASSERT_TRUE(grant);
    grant();
    grant();  // a second report of the same advert pays nothing more
    EXPECT_EQ(SaveManager::Personal().coins, before + shop->freeCoinsItem->count);
    EXPECT_EQ(SavedCoins(), before + shop->freeCoinsItem->count);
    // Despite the key's name, the stored value is when the next advert is allowed: 12:00 plus
    // thirty minutes.
    EXPECT_EQ(Stored(), "2026-03-10 12:30:00");
    EXPECT_EQ(Caption(row), "00:30:00");
    EXPECT_FALSE(row->watchButton->interactable());

    // The coins fly in from the popup; the balance label ends on the new balance.
    Run(0.6);
    auto* popup = Active<PopupRewardedCoins>("rewarded-coins");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Data()->type, PopupRewardedCoins::Type::RewardFromAds);
    // The popup's endCount is the balance from before the reward, although the save already holds
    // the new one.
    EXPECT_EQ(popup->Data()->endCount, before);
    popup->Pick();
    Run(2);
    EXPECT_EQ(shop->coins->text(), std::to_string(before + shop->freeCoinsItem->count));

    // The caption ticks once a second, and the row is ready again once the time is reached.
    Wait(1.05);
    EXPECT_EQ(Caption(row), "00:29:59");
    // Jumps the clock without running frames, so the caption is stale until the next tick during
    // Wait notices that the time has passed.
    engine::Clock::Advance(30 * 60);
    Wait(1.05);
    EXPECT_EQ(Caption(row), engine::Localization::Get(ScreenShop::Strings, "watch"));
    EXPECT_TRUE(row->watchButton->interactable());
    EXPECT_FALSE(row->IsTimerActive());
}

TEST_F(ShopTest, TheStoredTimeSurvivesLeavingAndIsHeldToOneDelay) {
    const struct {
        const char* name;
        const char* stored;
        const char* caption;  // null: ready
    } cases[] = {
        {"ten minutes left", "2026-03-10 12:10:00", "00:10:00"},
        {"unreadable", "tomorrow", nullptr},
        {"far future", "2099-01-01 00:00:00", "00:30:00"},
        {"passed", "2026-03-10 11:59:00", nullptr},
    };
    for (const auto& c : cases) {
        // The preference must be written before the shop opens, because the caption is checked as
        // soon as OpenShop returns.
        engine::Preferences::SetString(ShopFreeCoinsItem::LastWatchKey, c.stored);
        auto* shop = OpenShop();
        auto* row = Row(shop);
        ASSERT_NE(row, nullptr) << c.name;
        if (c.caption) {
            EXPECT_EQ(Caption(row), c.caption) << c.name;
            EXPECT_FALSE(row->watchButton->interactable()) << c.name;
        } else {
            EXPECT_EQ(Caption(row), engine::Localization::Get(ScreenShop::Strings, "watch")) << c.name;
            EXPECT_TRUE(row->watchButton->interactable()) << c.name;
        }
        // Leaves the shop and lets the change of screen finish, so the next case starts from a
        // fresh opening.
        screens->Show("main");
        Run(0.8);
    }
}

TEST_F(ShopTest, WithoutALoadedAdvertTheButtonWaitsForOne) {
    advertLoaded = false;
    auto* row = Row(OpenShop());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->watchButton->interactable());
    // Calls the handler directly, past the disabled button, to show that the handler itself
    // refuses when no advert is loaded.
    row->OnWatch();
    EXPECT_EQ(advertsShown, 0);
    advertLoaded = true;
    EconomyServices::advert.loaded.Invoke();
    EXPECT_TRUE(row->watchButton->interactable());
}

TEST_F(ShopTest, AnAdvertClosedWithoutTheRewardPaysNothing) {
    auto* shop = OpenShop();
    auto* row = Row(shop);
    ASSERT_NE(row, nullptr);
    const int before = SaveManager::Personal().coins;
    Tap(row->watchButton.Get());
    ASSERT_TRUE(close);
    close();
    EXPECT_EQ(SaveManager::Personal().coins, before);
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(row->watchButton->interactable());
}

TEST_F(ShopTest, AGrantThatArrivesAfterTheShopIsGoneStillPays) {
    auto* shop = OpenShop();
    auto* row = Row(shop);
    ASSERT_NE(row, nullptr);
    const int before = SaveManager::Personal().coins;
    // Copied now because shop and row must not be touched once the shop is destroyed below.
    const int count = shop->freeCoinsItem->count;
    Tap(row->watchButton.Get());
    engine::World::Destroy(&shop->gameObject());
    Frame();
    ASSERT_TRUE(grant);
    grant();
    close();
    EXPECT_EQ(SaveManager::Personal().coins, before + count);
    EXPECT_EQ(SavedCoins(), before + count);
    EXPECT_EQ(Stored(), "2026-03-10 12:30:00");
    EXPECT_EQ(Active("rewarded-coins"), nullptr);
}

TEST_F(ShopTest, BackReturnsToTheOpenerThenToTheMainScreen) {
    ScreenShop::BackScreen = "characters";
    auto* shop = OpenShop();
    Tap(ButtonNamed(shop->gameObject(), "Back"));
    Run(0.8);
    EXPECT_EQ(screens->CurrentScreenId(), "characters");
    // The main screen opens the shop without naming itself.
    shop = OpenShop();
    // Nothing in the test sets BackScreen again, yet this goes to the main screen: the opener
    // named earlier holds for one visit.
    shop->Back();
    Run(0.8);
    EXPECT_EQ(screens->CurrentScreenId(), "main");
}

} // namespace
} // namespace menu_economy
