/*
 * Opens the small popups one at a time through the popup manager and checks how each may be closed
 * and what it hands back. The fixture's Open shows a popup with a callback that records its
 * closing, and the tests then tap buttons or the backdrop and read the records in order. Closings
 * pile up over a test, so an index into them counts every popup opened before. A pause after a
 * closing lets the popup leave before the next is opened.
 */
#include "MenuMainTest.h"
#include "core/AchievementsManager.h"
#include "engine/core/Time.h"
#include "ui/popups/PopupMessage.h"
#include "ui/popups/PopupPrivacy.h"
#include "ui/popups/PopupReview.h"
#include "ui/popups/PopupTutorial.h"

namespace menu_main {
namespace {

using namespace UI::Popup;

class SmallPopupsTest : public MenuMainTest {
protected:
    // Shows the popup and waits for it to come in. The result is null when the popup has closed
    // itself within that half second, as the tutorial does on wrong input, so callers check it
    // before use.
    template <class T> T* Open(const std::string& id, const Values& in = {}) {
        popups->Show(id, in, [this](bool cancelled, const std::optional<Values>& out) {
            closes.push_back({cancelled, out});
        });
        Run(0.5);
        return Active<T>(id);
    }
    struct Close {
        bool cancelled;
        std::optional<Values> out;
    };
    std::vector<Close> closes;

    // A tap beside the panel, on the backdrop.
    static void TapOutside(int finger = 0) {
        const engine::Vec2 at{60, 540};
        // Down and up are injected in separate frames, so the input code sees a press and then a
        // release, as with a real finger.
        engine::Input::Inject({finger, engine::PointerPhase::Down, at});
        Frame();
        engine::Input::Inject({finger, engine::PointerPhase::Up, at});
        Frame();
    }
};

TEST_F(SmallPopupsTest, ReviewLightsStarsAndRatesAtTheMinimum) {
    // Only the last star tapped counts, and four is the least that rates: {5, 3} ends at 3 and
    // does not, {1, 5} ends at 5 and does. Tapping the same star twice keeps it lit instead of
    // switching it off.
    const struct {
        const char* name;
        std::vector<int> taps;
        bool rated;
    } cases[] = {
        {"five then three", {5, 3}, false},
        {"four", {4}, true},
        {"one then five", {1, 5}, true},
        {"four twice", {4, 4}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, because the check below expects exactly one closing.
        closes.clear();
        auto* review = Open<PopupReview>("review");
        ASSERT_NE(review, nullptr);
        EXPECT_FALSE(review->rateButton->interactable());  // no star chosen yet
        // Odd stars are tapped with finger 1 and even ones with finger 0, so the buttons are tried
        // with more than one pointer.
        for (int count : c.taps) Tap(ButtonNamed(review->gameObject(), "Star" + std::to_string(count)), count % 2);
        const int lit = c.taps.back();
        EXPECT_EQ(review->StarCount(), lit);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(review->stars[std::size_t(i)].IsActive, i < lit) << i;
        Run(0.4);
        EXPECT_FLOAT_EQ(review->stars[0].effect->effectFactor, 0.f);  // lit
        // A factor of 0 is a lit star and 1 an unlit one, so the fifth star reaches 0 only when
        // five were chosen.
        EXPECT_FLOAT_EQ(review->stars[4].effect->effectFactor, lit == 5 ? 0.f : 1.f);
        Tap(review->rateButton.Get());
        ASSERT_EQ(closes.size(), 1u);
        ASSERT_TRUE(closes[0].out);
        EXPECT_EQ(std::any_cast<bool>(closes[0].out->at(0)), c.rated);
        Run(0.5);
    }
}

TEST_F(SmallPopupsTest, AQuestionIsAnsweredAndOnlyYesRunsItsAction) {
    int ran = 0;
    // The action counts its calls, which tells an answer of yes from a mere closing: the count
    // stays 0 after No and becomes 1 after Yes.
    const PopupMessage::MessageData question{PopupMessage::Type::Request, "Leave?", "Sure?", [&ran] { ++ran; }};
    auto* popup = Open<PopupMessage>("message", {question});
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->blackButton->interactable());
    EXPECT_TRUE(popup->yesButton->activeSelf());
    EXPECT_FALSE(popup->okButton->activeSelf());
    TapOutside();  // a tap outside does not dismiss a question
    EXPECT_TRUE(closes.empty());
    Tap(ButtonNamed(popup->gameObject(), "No"), 1);
    EXPECT_EQ(ran, 0);
    ASSERT_EQ(closes.size(), 1u);
    Run(0.5);

    popup = Open<PopupMessage>("message", {question});
    Tap(ButtonNamed(popup->gameObject(), "Yes"));
    EXPECT_EQ(ran, 1);
    Run(0.5);

    const PopupMessage::MessageData message{PopupMessage::Type::Message, "Hello", "Text", nullptr};
    popup = Open<PopupMessage>("message", {message});
    EXPECT_TRUE(popup->blackButton->interactable());
    EXPECT_TRUE(popup->okButton->activeSelf());
    EXPECT_FALSE(popup->noButton->activeSelf());
    TapOutside(2);
    // The third closing of this test, after No and Yes. A plain message may be dismissed from
    // outside, and that is reported as cancelled.
    ASSERT_EQ(closes.size(), 3u);
    EXPECT_TRUE(closes[2].cancelled);
}

TEST_F(SmallPopupsTest, PrivacyReportsAgeTwentyOneAndIsDismissedOnlyFromTheSettings) {
    std::vector<int> ages;
    PopupPrivacy::PrivacyData start{PopupPrivacy::Type::OnStart, "Privacy", "Adverts", "OK", [&](int a) { ages.push_back(a); }};
    auto* popup = Open<PopupPrivacy>("privacy", {start});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->confirm->text(), "OK");
    EXPECT_FALSE(popup->ageGroup->activeSelf());
    EXPECT_FALSE(popup->blackButton->interactable());
    EXPECT_FALSE(popup->CanAndroidBackClose());
    // The manager's own way of closing must respect the refusal above, so the popup stays open and
    // nothing is recorded.
    popups->CloseActivePopup();
    EXPECT_TRUE(closes.empty());
    Tap(popup->confirmButton.Get(), 1);
    // The age choice is hidden here, yet confirming still passes an age to the callback, and it is
    // 21.
    EXPECT_EQ(ages, std::vector<int>{21});
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_FALSE(closes[0].cancelled);
    Run(0.5);

    auto settings = start;
    settings.type = PopupPrivacy::Type::OnSettings;
    popup = Open<PopupPrivacy>("privacy", {settings});
    EXPECT_TRUE(popup->blackButton->interactable());
    TapOutside();
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_TRUE(closes[1].cancelled);
    // The settings copy carries the same callback, so a count still at 1 shows that dismissing the
    // popup reports no age.
    EXPECT_EQ(ages.size(), 1u);
}

TEST_F(SmallPopupsTest, WrongInputClosesTheTutorialAtOnce) {
    // A string stands where a TutorialData is expected. The popup closes as cancelled instead of
    // showing an empty panel.
    EXPECT_EQ(Open<PopupTutorial>("tutorial", {std::string("not a record")}), nullptr);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_TRUE(closes[0].cancelled);
    auto* tutorial = Open<PopupTutorial>("tutorial", {PopupTutorial::TutorialData{"Ludo", "Roll the die.", ""}});
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->header->text(), "Ludo");
}

TEST_F(SmallPopupsTest, TheAchievementToastClosesItselfWhileTheGameIsPaused) {
    General::Data::AchievementInfo info;
    info.id = "first_win";
    info.icon = "icon/trophy";
    info.name = {"Achievements", "first_win.name"};
    // With game time stopped, the toast can only come in and leave if it runs on unscaled time.
    engine::Time::SetTimeScale(0);
    // Raised through the achievement event rather than the popup manager, so the link between the
    // two is tested as well.
    General::Common::AchievementsManager::OnShowPopup.Invoke(info);
    Run(0.5);
    auto* toast = Active("achievement");
    ASSERT_NE(toast, nullptr);
    Run(1.2);
    EXPECT_EQ(Active("achievement"), nullptr);
    engine::Time::SetTimeScale(1);

    // Counting starts from zero here, so the warning found below belongs to the wrong value shown
    // next.
    engine::Log::ResetCounts();
    popups->Show("achievement", {std::string("nothing")});
    Run(0.2);
    EXPECT_EQ(Active("achievement"), nullptr);
    EXPECT_GE(engine::Log::Count(engine::LogLevel::Warning), 1);  // "Achievement is null!"
}

} // namespace
} // namespace menu_main
