#include "MenuMainTest.h"
#include "ui/popups/PopupDaily.h"

namespace menu_main {
namespace {

using engine::DateTime;
using UI::Popup::PopupDaily;

TEST(PopupDailyDay, TodayFollowsTheDateOfTheLastPick) {
    const DateTime today = DateTime::FromParts(2026, 3, 10, 9, 30);
    const struct {
        const char* name;
        DateTime lastPicked;
        int storedDay;
        int expected;
    } cases[] = {
        {"never picked", DateTime::MinValue(), 3, 0},
        {"yesterday evening", DateTime::FromParts(2026, 3, 9, 23, 59), 2, 2},
        {"yesterday, fifth day", DateTime::FromParts(2026, 3, 9), 4, 4},
        {"yesterday, stored past the chain", DateTime::FromParts(2026, 3, 9), 7, 2},
        {"earlier today", DateTime::FromParts(2026, 3, 10, 0, 1), 2, 0},
        {"a day missed", DateTime::FromParts(2026, 3, 8), 3, 0},
        {"a week missed", DateTime::FromParts(2026, 3, 3), 1, 0},
        {"tomorrow (clock moved back)", DateTime::FromParts(2026, 3, 11), 2, 0},
        {"over the month's end", DateTime::FromParts(2026, 2, 28), 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PopupDaily::DayOf(c.lastPicked, c.storedDay, today), c.expected) << c.name;
    // Across a month and a year end the day before still counts.
    EXPECT_EQ(PopupDaily::DayOf(DateTime::FromParts(2026, 2, 28), 3, DateTime::FromParts(2026, 3, 1)), 3);
    EXPECT_EQ(PopupDaily::DayOf(DateTime::FromParts(2026, 12, 31), 1, DateTime::FromParts(2027, 1, 1)), 1);
}

class PopupDailyTest : public MenuMainTest {
protected:
    // Shows the main screen on the clock's day and waits for its daily popup.
    PopupDaily* OpenDaily(ScreenMain* main) {
        main->Hide(true);
        main->Show(true);
        Run(ScreenMain::CheckDelay + 0.1);
        return Active<PopupDaily>("daily-reward");
    }
};

TEST_F(PopupDailyTest, ConsecutiveDaysWalkTheChainAndAGapStartsItAgain) {
    auto* main = MakeMain();
    const int coinsOfDay[] = {25, 50, 75, 100, 200};
    // Five days in a row, then the sixth starts again at the first panel; then two days missed.
    const struct { int advanceDays; int expectedDay; } days[] = {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 0},
                                                                 {1, 1}, {3, 0}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.expectedDay);
        engine::Clock::Advance(d.advanceDays * 86400.0);
        auto* popup = OpenDaily(main);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->Day(), d.expectedDay);
        const int before = SaveManager::Personal().coins;
        Tap(popup->pickButton.Get(), d.expectedDay % 2);  // the mouse and a finger in turn
        // Credited and saved when the coins start to fly, before any has landed.
        EXPECT_EQ(SaveManager::Personal().coins, before + coinsOfDay[d.expectedDay]);
        EXPECT_EQ(SavedCoins(), SaveManager::Personal().coins);
        EXPECT_EQ(SaveManager::Personal().dailyRewardDay, (d.expectedDay + 1) % 5);
        EXPECT_FALSE(SaveManager::Personal().IsDailyReward());
        Run(2.5);
        // The same day does not offer it again.
        main->Hide(true);
        main->Show(true);
        Run(ScreenMain::CheckDelay + 0.1);
        EXPECT_EQ(Active<PopupDaily>("daily-reward"), nullptr);
    }
}

TEST_F(PopupDailyTest, TheCounterClimbsWithTheCoinsAndShowsTheExactBalanceAtTheEnd) {
    auto* main = MakeMain();
    auto* popup = OpenDaily(main);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->flight.Coins().size(), 10u);
    const int start = SaveManager::Personal().coins;
    popup->Pick();
    EXPECT_EQ(main->coins->text(), std::to_string(start));
    Run(popup->flight.flyTime + 0.02);  // the first coin has landed: 25 / 10 coins
    EXPECT_EQ(main->coins->text(), std::to_string(start + 2));
    Run(2.5);
    EXPECT_EQ(main->coins->text(), std::to_string(start + 25));
    EXPECT_EQ(popups->ActivePopups().size(), 0u);
}

TEST_F(PopupDailyTest, ACancelledCloseTakesNoCoinsAndGivesThePanelBack) {
    auto* main = MakeMain();
    auto* pane = main->coinsPaneRT.Get();
    auto* parent = pane->parent();
    const int index = pane->GetSiblingIndex();
    auto* popup = OpenDaily(main);
    ASSERT_NE(popup, nullptr);
    EXPECT_NE(pane->parent(), parent);  // lent to the popups layer
    const int before = SaveManager::Personal().coins;
    EXPECT_TRUE(popups->CloseActivePopup());
    EXPECT_EQ(pane->parent(), parent);
    EXPECT_EQ(pane->GetSiblingIndex(), index);
    Run(1);
    EXPECT_EQ(SaveManager::Personal().coins, before);
    EXPECT_TRUE(SaveManager::Personal().IsDailyReward());
}

} // namespace
} // namespace menu_main
