// The achievements screen: the view records' progress, status and prize by type, the display
// order, the collect count-down and its coins, and one expanded row at a time.
#include <algorithm>

#include "RecordsTest.h"
#include "ui/screens/ScreenAchievements.h"

namespace records {
namespace {

using UI::Screens::AchievementData;
using UI::Screens::AchievementRow;
using UI::Screens::ScreenAchievements;

// One row of the table: the catalogue entry and stored record that go in, then the progress,
// status and prize expected to come out.
struct RecordCase {
    // Also becomes the last part of the gtest name, so it must be unique in the table and valid
    // inside a test name.
    const char* name;
    AchievementType type;
    int target;
    int prize;
    std::optional<Achievement> saved;  // none: nothing stored yet
    float progress;
    AchievementStatus status;
    int shownPrize;
};

class AchievementDataTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(AchievementDataTest, ProgressStatusAndPrize) {
    const auto& c = GetParam();
    auto info = RecordsTest::Info("a", c.type, c.target, c.prize);
    // Make takes a pointer it may write through, while the parameter is const and shared, so the
    // test works on its own copy. A null pointer stands for an achievement with no record.
    std::optional<Achievement> saved = c.saved;
    const auto data = AchievementData::Make(info, saved ? &*saved : nullptr);
    EXPECT_FLOAT_EQ(data.progress, c.progress);
    EXPECT_EQ(data.status, c.status);
    EXPECT_EQ(data.prize, c.shownPrize);
    EXPECT_FALSE(data.expanded);
    EXPECT_EQ(data.achievement.id, "a");
    // An easter egg's derived status is written into the stored record.
    if (saved && c.type == AchievementType::EasterEggs) {
        EXPECT_EQ(saved->status, c.status);
    }
}

using T = AchievementType;
using S = AchievementStatus;
// For easter eggs, ids holds the found values and amount how many of them are paid. Five ids with
// amount 2 leave 3 unpaid, so the prize is 3 x 10 = 30 and the status Unlocked, whatever was
// stored. With nothing unpaid the prize shown falls back to a single 10, and the status is
// Collected at the target or Locked below it. Value and Incredible divide amount by target, Unique
// divides the number of ids, and an unlocked record with a zero target shows a full bar.
INSTANTIATE_TEST_SUITE_P(
    Types, AchievementDataTest,
    ::testing::Values(
        RecordCase{"SimpleNothingStored", T::Simple, 0, 50, std::nullopt, 0, S::Locked, 50},
        RecordCase{"SimpleUnlockedShowsAFullBar", T::Simple, 0, 50, RecordsTest::Record("a", S::Unlocked), 1,
                   S::Unlocked, 50},
        RecordCase{"SimpleCollectedShowsAnEmptyBar", T::Simple, 0, 50, RecordsTest::Record("a", S::Collected), 0,
                   S::Collected, 50},
        RecordCase{"ValueCountsItsAmount", T::Value, 10, 100, RecordsTest::Record("a", S::Locked, 7), 0.7f, S::Locked,
                   100},
        RecordCase{"IncredibleCountsItsAmount", T::Incredible, 4, 30, RecordsTest::Record("a", S::Unlocked, 4), 1,
                   S::Unlocked, 30},
        RecordCase{"UniqueCountsItsValues", T::Unique, 4, 40, RecordsTest::Record("a", S::Locked, 0, {"x"}), 0.25f,
                   S::Locked, 40},
        RecordCase{"EggsWithTwoUnpaidPayBoth", T::EasterEggs, 8, 10,
                   RecordsTest::Record("a", S::Locked, 2, {"a", "b", "c", "d", "e"}), 5.f / 8, S::Unlocked, 30},
        RecordCase{"EggsWithOneUnpaid", T::EasterEggs, 8, 10, RecordsTest::Record("a", S::Locked, 2, {"a", "b", "c"}),
                   3.f / 8, S::Unlocked, 10},
        RecordCase{"EggsAllPaidAreLocked", T::EasterEggs, 8, 10, RecordsTest::Record("a", S::Unlocked, 3, {"a", "b", "c"}),
                   3.f / 8, S::Locked, 10},
        RecordCase{"EggsAtTheTargetAreCollected", T::EasterEggs, 3, 10,
                   RecordsTest::Record("a", S::Unlocked, 3, {"a", "b", "c"}), 1, S::Collected, 10},
        RecordCase{"EggsNothingStored", T::EasterEggs, 3, 10, std::nullopt, 0, S::Locked, 10},
        RecordCase{"ZeroTargetDividesByNothing", T::Value, 0, 5, RecordsTest::Record("a", S::Unlocked, 3), 1,
                   S::Unlocked, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The arguments are the prize, the number of steps and the current step. Integer division sets the
// size of a step: 25 / 10 is 2, so step 1 shows 23 and step 10 shows 5, not 0. A prize of 100 in 4
// steps would reach -25 at step 5 and is held at 0, and 7 / 10 is 0, so 7 stays 7.
TEST(AchievementCountDown, StepsDownByTheWholePartOfEachStep) {
    std::vector<int> shown;
    for (int i = 1; i <= 10; ++i) shown.push_back(AchievementData::CountDown(25, 10, i));
    EXPECT_EQ(shown, (std::vector<int>{23, 21, 19, 17, 15, 13, 11, 9, 7, 5}));
    // Never below nothing, and a prize smaller than the steps does not move.
    EXPECT_EQ(AchievementData::CountDown(100, 4, 5), 0);
    EXPECT_EQ(AchievementData::CountDown(7, 10, 3), 7);
}

class AchievementsScreenTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        General::Data::AchievementsData catalogue;
        // The catalogue order differs from the expected display order, so a screen that skipped
        // sorting would fail. The entry "never" gets no record in the save below.
        catalogue.achievementInfos = {Info("locked_value", T::Value, 10, 100, "icon/star"),
                                      Info("collected", T::Simple, 0, 50, "icon/medal"),
                                      Info("unlocked", T::Simple, 0, 25, "icon/trophy"),
                                      Info("eggs", T::EasterEggs, 8, 10, "icon/gift"),
                                      Info("locked_more", T::Value, 10, 100, "icon/flag"),
                                      Info("never", T::Unique, 3, 40, "icon/heart")};
        achievements->SetAchievementsData(catalogue);
        AchievementsManager::AchievementsSave save;
        save.achievements = {Record("locked_value", S::Locked, 3), Record("collected", S::Collected),
                             Record("unlocked", S::Unlocked), Record("eggs", S::Locked, 2, {"a", "b", "c", "d", "e"}),
                             Record("locked_more", S::Locked, 8)};
        achievements->SetAchievementsSave(save);
        SaveManager::Personal().coins = 500;
        // The catalogue, the save and the coins are in place before this, since showing the screen
        // builds its records from them.
        screen = Make<ScreenAchievements>();
        screen->Show(true);
        Run(0.5);
    }
    // Reads the screen's data rather than its rows, so the order is complete even for entries
    // scrolled out of view.
    std::vector<std::string> Order() const {
        std::vector<std::string> ids;
        for (const auto& d : screen->Data()) ids.push_back(d->achievementInfo.id);
        return ids;
    }
    // Null means either an unknown id or a row that is not on screen at the moment. Rows are
    // looked up again after the list changes instead of being kept.
    AchievementRow* RowFor(const std::string& id) const {
        for (int i = 0; i < int(screen->Data().size()); ++i)
            if (screen->Data()[i]->achievementInfo.id == id) return screen->RowOf(i);
        return nullptr;
    }
    ScreenAchievements* screen = nullptr;
};

// The progress values behind this order are 1 and 5/8 for the unlocked pair, then 8/10, 3/10 and 0
// for the locked ones.
TEST_F(AchievementsScreenTest, UnlockedFirstThenCollectedThenLockedByProgress) {
    // Ties within a status go by progress, highest first; nothing stored adds no record.
    EXPECT_EQ(Order(), (std::vector<std::string>{"unlocked", "eggs", "collected", "locked_more", "locked_value", "never"}));
    EXPECT_EQ(achievements->GetAchievementsSave()->Get("never"), nullptr);
    // The record was saved as Locked; showing the screen found three unpaid values and wrote
    // Unlocked back into the save.
    EXPECT_EQ(achievements->GetAchievementsSave()->Get("eggs")->status, S::Unlocked);
    // Every record has its row on the list.
    for (const auto& id : Order()) EXPECT_NE(RowFor(id), nullptr) << id;
}

TEST_F(AchievementsScreenTest, StatusLooksOfTheRows) {
    auto* unlocked = RowFor("unlocked");
    ASSERT_NE(unlocked, nullptr);
    EXPECT_TRUE(unlocked->collectButtonGo->activeSelf());
    EXPECT_FALSE(unlocked->collectedPanelGo->activeSelf());
    EXPECT_TRUE(unlocked->collectButton->interactable());
    EXPECT_FLOAT_EQ(unlocked->progressBar->fillAmount(), 1);
    EXPECT_EQ(unlocked->prizeLabel->text(), "25");

    // A locked row keeps its collect button visible but disabled and tinted, whereas a collected
    // row swaps the button for the collected panel.
    auto* locked = RowFor("locked_value");
    EXPECT_TRUE(locked->collectButtonGo->activeSelf());
    EXPECT_FALSE(locked->collectButton->interactable());
    EXPECT_EQ(locked->collectButtonImage->color, locked->lockedColor);
    EXPECT_FLOAT_EQ(locked->progressBar->fillAmount(), 0.3f);

    auto* collected = RowFor("collected");
    EXPECT_FALSE(collected->collectButtonGo->activeSelf());
    EXPECT_TRUE(collected->collectedPanelGo->activeSelf());
    EXPECT_FLOAT_EQ(collected->coinEffect->effectFactor, 1);
    EXPECT_EQ(collected->prizeLabel->color, collected->coinsDisabledColor);

    // Three unpaid values at 10 each.
    EXPECT_EQ(RowFor("eggs")->prizeLabel->text(), "30");
}

TEST_F(AchievementsScreenTest, CollectCountsDownPaysTheCoinsAndSavesTheRecord) {
    auto* row = RowFor("unlocked");
    ASSERT_NE(row, nullptr);
    Tap(ButtonNamed(row->gameObject(), "Collect"));
    // The coins and the status change right after the tap, before the count-down has played, so
    // leaving the screen early would not lose the prize: 500 + 25.
    EXPECT_EQ(SaveManager::Personal().coins, 525);
    EXPECT_EQ(achievements->GetAchievementsSave()->Get("unlocked")->status, S::Collected);
    EXPECT_EQ(row->Data()->status, S::Collected);
    // The label runs down while the sequence plays, then shows the whole prize again.
    std::vector<std::string> labels;
    // Thirty frames of 1/120 second cover a quarter of a second. The shorter frames catch more of
    // the label's steps, and each text is recorded once when it changes.
    for (int i = 0; i < 30; ++i) {
        Frame(1.0 / 120);
        if (labels.empty() || labels.back() != row->prizeLabel->text()) labels.push_back(row->prizeLabel->text());
    }
    EXPECT_GE(labels.size(), 5u);
    // 5 is the last step of a prize of 25 counted down in ten steps of 2.
    EXPECT_NE(std::find(labels.begin(), labels.end(), "5"), labels.end());
    Run(0.5);
    EXPECT_EQ(row->prizeLabel->text(), "25");
    EXPECT_FALSE(row->collectButtonGo->activeSelf());
    EXPECT_TRUE(row->collectedPanelGo->activeSelf());

    // On disk too.
    std::ifstream in(AchievementsManager::FilePath());
    // With exceptions switched off, a broken file gives a discarded value that the next assertion
    // can report.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    bool found = false;
    // The file stores the status as the number of its enum value, so renumbering AchievementStatus
    // would change the meaning of existing saves.
    for (const auto& a : j["achievements"])
        if (a["id"] == "unlocked") found = a["status"].get<int>() == int(S::Collected);
    EXPECT_TRUE(found);
}

TEST_F(AchievementsScreenTest, EggsPayEveryUnpaidValueAndASecondCollectPaysNothing) {
    auto* row = RowFor("eggs");
    ASSERT_NE(row, nullptr);
    row->OnCollect();
    // The first call raised the paid amount from 2 to 5, so this one finds nothing left to pay.
    row->OnCollect();  // a quick second tap
    EXPECT_EQ(SaveManager::Personal().coins, 530);
    EXPECT_EQ(achievements->GetAchievementsSave()->Get("eggs")->amount, 5);
    // Runs the animation to its end to show that finishing it does not pay again.
    Run(0.6);
    EXPECT_EQ(SaveManager::Personal().coins, 530);
    // A fresh showing derives the eggs' status from their counts again: all paid, locked.
    screen->Show(true);
    Run(0.2);
    // All five found values are paid but the target is 8, so the eggs are locked at 5/8 and sort
    // between 8/10 and 3/10.
    EXPECT_EQ(Order(), (std::vector<std::string>{"unlocked", "collected", "locked_more", "eggs", "locked_value", "never"}));
}

TEST_F(AchievementsScreenTest, LockedRowPaysNothing) {
    auto* row = RowFor("locked_value");
    Tap(ButtonNamed(row->gameObject(), "Collect"));
    // The tap tests the disabled button; this direct call tests the handler's own status check.
    row->OnCollect();
    Run(0.5);
    EXPECT_EQ(SaveManager::Personal().coins, 500);
    // The full prize shows that no count-down was started.
    EXPECT_EQ(row->prizeLabel->text(), "100");
}

TEST_F(AchievementsScreenTest, OneRowExpandedAtATime) {
    auto* first = RowFor("unlocked");
    ASSERT_NE(first, nullptr);
    Tap(ButtonNamed(first->gameObject(), "Card"));
    Run(0.5);
    // Bound by reference, so the lambda below sees the screen's current records at each call.
    const auto& data = screen->Data();
    auto expanded = [&] {
        std::vector<std::string> ids;
        for (const auto& d : data)
            if (d->expanded) ids.push_back(d->achievementInfo.id);
        return ids;
    };
    EXPECT_EQ(expanded(), std::vector<std::string>{"unlocked"});
    auto* row = RowFor("unlocked");
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->rectTransform().rect().height, AchievementRow::CollapsedHeight);
    // An exact comparison works here because the half second above lets the arrow finish turning.
    EXPECT_EQ(row->arrowRectTransform->localEulerAngles().z, AchievementRow::ExpandedArrowRotation.z);

    // Another row: the first collapses, the second opens.
    Tap(ButtonNamed(RowFor("locked_more")->gameObject(), "Card"));
    Run(0.5);
    EXPECT_EQ(expanded(), std::vector<std::string>{"locked_more"});
    EXPECT_FLOAT_EQ(RowFor("unlocked")->rectTransform().rect().height, AchievementRow::CollapsedHeight);

    // A tap on the open row closes it.
    Tap(ButtonNamed(RowFor("locked_more")->gameObject(), "Card"));
    Run(0.5);
    EXPECT_TRUE(expanded().empty());
}

TEST_F(AchievementsScreenTest, ShowingAgainRebuildsFromTheSave) {
    RowFor("unlocked")->OnSelect();
    Run(0.5);
    // Changes the save behind the screen's back; the amount stays 3, so progress is still 3/10
    // although the status is now Unlocked.
    achievements->GetAchievementsSave()->Get("locked_value")->status = S::Unlocked;
    screen->Show(true);
    Run(0.2);
    const auto order = Order();
    // Three unlocked now, by progress: the simple one, the eggs (5/8), the value (3/10).
    EXPECT_EQ(order[0], "unlocked");
    EXPECT_EQ(order[2], "locked_value");
    // Row "unlocked" was open before, so this shows that expansion is not carried over to a new
    // showing.
    for (const auto& d : screen->Data()) EXPECT_FALSE(d->expanded);
}

TEST_F(AchievementsScreenTest, CollapsingARowScrolledOutAboveKeepsTheTappedRowInPlace) {
    General::Data::AchievementsData catalogue;
    // Twenty entries make the list long enough for row 0 to be scrolled out of view while row 12
    // is visible.
    for (int i = 0; i < 20; ++i) catalogue.achievementInfos.push_back(Info("a" + std::to_string(i), T::Simple, 0, 10));
    achievements->SetAchievementsData(catalogue);
    achievements->SetAchievementsSave({});
    screen->Show(true);
    Run(0.2);
    auto& list = *screen->scroller;
    screen->RowOf(0)->OnSelect();
    Run(0.5);
    ASSERT_TRUE(screen->Data()[0]->expanded);
    // Row 0 leaves the view above; row 12 is tapped.
    list.SetScrollPosition(1000);
    Frame();
    // Row 0 has no row object now, so collapsing it has to work on its data and the list's sizes.
    ASSERT_EQ(screen->RowOf(0), nullptr);
    const float before = list.ScrollPosition();
    auto* tapped = screen->RowOf(12);
    ASSERT_NE(tapped, nullptr);
    tapped->OnSelect();
    Run(0.5);
    EXPECT_FALSE(screen->Data()[0]->expanded);
    EXPECT_TRUE(screen->Data()[12]->expanded);
    // Row 0 loses its extra height above the view, which would move everything below it up by that
    // amount. The scroll position drops by the same amount to cancel this. Row 12's difference
    // stands in for row 0's, so both must expand equally.
    EXPECT_FLOAT_EQ(list.ScrollPosition(), before - screen->Data()[12]->HeightDifference());
    // Before the tap, row 12 stood at 12 collapsed heights plus row 0's extra height, less the
    // scroll position. The same sum must hold afterwards, so the tapped row has not moved on
    // screen.
    EXPECT_FLOAT_EQ(list.RowOffset(12) - list.ScrollPosition(), 12 * AchievementRow::CollapsedHeight - before +
                                                                  screen->Data()[12]->HeightDifference());
}

} // namespace
} // namespace records
