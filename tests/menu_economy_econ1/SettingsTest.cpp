/*
 * Drives the settings screen by taps and some direct calls, then compares what it changed: the
 * settings in memory, the saved file, the labels, and the events and notification calls recorded
 * by the base fixture. The language step is first checked alone as a table of cases, since it
 * needs no world. The other tests share a fixture that opens the screen in English, so each begins
 * from the same labels and switch positions.
 */
#include <filesystem>
#include <fstream>

#include "EconomyTest.h"
#include "core/audio/BackgroundMusic.h"
#include "ui/popups/PopupPrivacy.h"
#include "ui/screens/ScreenSettings.h"

namespace menu_economy {
namespace {

using General::Common::BackgroundMusic;
using General::Enums::Difficult;
using UI::Screens::ScreenSettings;

// The step moves to the next listed locale, wraps at the end and passes over zh-Hans. From "ru" in
// {en, ru, zh-Hans} it passes zh-Hans and wraps to "en"; a single "en" comes round to itself.
TEST(SettingsLanguageCycle, OneStepSkippingTheSkippedLocaleWithinOneRound) {
    using Locales = std::vector<std::string>;
    const struct {
        const char* name;
        Locales locales;
        const char* selected;
        // Empty when a whole round finds no locale that may be selected.
        std::optional<std::string> next;
    } cases[] = {
        {"Russian to English past Chinese", {"en", "ru", "zh-Hans"}, "ru", "en"},
        {"English to Russian", {"en", "ru", "zh-Hans"}, "en", "ru"},
        {"Chinese selected", {"en", "ru", "zh-Hans"}, "zh-Hans", "en"},
        {"not listed starts at the first", {"en", "ru"}, "fr", "en"},
        {"one locale stays", {"en"}, "en", "en"},
        {"only the skipped locale", {"zh-Hans"}, "zh-Hans", std::nullopt},
        {"nothing", {}, "en", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ScreenSettings::NextLocale(c.locales, c.selected), c.next) << c.name;
}

class SettingsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Selected before the screen opens, so its texts start in English whatever an earlier test
        // chose.
        engine::Localization::SelectLocale("en");
        settings = Open<ScreenSettings>("settings");
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        // One test points the assets at a folder of its own; the setting is cleared here so later
        // tests do not read from it.
        engine::Localization::SetAssetsDir({});
        EconomyTest::TearDown();
    }
    // Taps the switch at its left end (off) or its right end (on).
    static void Flip(const engine::Ref<UI::Widgets::PunchSlider>& slider, bool on) {
        ASSERT_TRUE(slider);
        const float half = slider->rectTransform().rect().width / 2;
        // The offset counts from the centre and stops 12 short of the end, keeping the tap inside:
        // a width of 120 gives half 60, so on taps at +48 and off at -48.
        TapAt(slider->rectTransform(), 0, {on ? half - 12 : -half + 12, 0});
    }

    ScreenSettings* settings = nullptr;
};

// Relies on the starting settings: music on and medium difficulty.
TEST_F(SettingsTest, TheSwitchesShowAndWriteTheSettings) {
    auto& s = SaveManager::Settings();
    EXPECT_EQ(settings->musicSlider->value(), 1.f);
    EXPECT_TRUE(settings->toggleMedium->IsOn());
    EXPECT_FALSE(settings->toggleEasy->IsOn());
    Flip(settings->vibrationSlider, false);
    EXPECT_FALSE(s.vibration);
    Flip(settings->soundSlider, false);
    EXPECT_FALSE(s.sound);
    Flip(settings->soundSlider, true);
    EXPECT_TRUE(s.sound);

    // Leaving by the back button writes the file.
    Tap(ButtonNamed(settings->gameObject(), "Back"));
    Run(0.8);
    EXPECT_EQ(screens->CurrentScreenId(), "main");
    std::ifstream in(SaveManager::PathOf(SaveManager::SettingsFile));
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    // Each fallback is the opposite of the expected value, so a key missing from the file fails
    // the check.
    EXPECT_EQ(j.value("vibration", true), false);
    EXPECT_EQ(j.value("sound", false), true);
}

TEST_F(SettingsTest, TheSamePositionDoesNothing) {
    auto* music = BackgroundMusic::Instance();
    ASSERT_NE(music, nullptr);
    auto& s = SaveManager::Settings();
    settings->SetMusic(0);
    EXPECT_FALSE(s.music);
    EXPECT_EQ(music->Mute(), 0.f);
    // Changed behind the screen's back: the same position refreshes no mute.
    s.music = true;
    settings->SetMusic(1);
    // Still 0 although the setting now says on: the slider had not moved from 1 as far as the
    // settings go, so the call returned before touching the music.
    EXPECT_EQ(music->Mute(), 0.f);

    // Reminders are already on, so neither the direct call nor the tap at the same end may
    // schedule or cancel anything.
    settings->SetNotification(1);
    Flip(settings->notificationSlider, true);
    EXPECT_TRUE(scheduled.empty());
    EXPECT_EQ(cancels, 0);
}

TEST_F(SettingsTest, RemindersOffCancelAndOnScheduleTheThreeAnew) {
    // Marks reminders as already scheduled, so the later check for the minimum date proves that
    // switching off clears the mark.
    SaveManager::Personal().NotificationScheduledDay(engine::Clock::NowLocal());
    Flip(settings->notificationSlider, false);
    EXPECT_FALSE(SaveManager::Settings().notification);
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(scheduled.empty());
    EXPECT_EQ(SaveManager::Personal().NotificationScheduledDay(), engine::DateTime::MinValue());

    Flip(settings->notificationSlider, true);
    EXPECT_TRUE(SaveManager::Settings().notification);
    const auto now = engine::Clock::NowLocal();
    // Reminders fall one, three and seven days after now. Reading the clock after the tap still
    // matches exactly because it is fixed.
    EXPECT_EQ(scheduled, (std::vector<engine::DateTime>{now.AddHours(24), now.AddHours(72), now.AddHours(168)}));
    // Still the one cancellation from switching off; switching on adds none.
    EXPECT_EQ(cancels, 1);
}

TEST_F(SettingsTest, ADifficultyTurningOnSendsOneEvent) {
    // Drops what was recorded while the screen opened, so the counts below start from zero.
    events.clear();
    Tap(settings->toggleHard.Get());
    EXPECT_EQ(SaveManager::Settings().difficult, Difficult::Hard);
    EXPECT_TRUE(settings->toggleHard->IsOn());
    EXPECT_FALSE(settings->toggleMedium->IsOn());
    auto sent = Events("set_difficult");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(TextOf(sent[0], "difficult"), "Hard");

    Tap(settings->toggleHard.Get());  // the one on stays on
    Tap(settings->toggleEasy.Get());
    sent = Events("set_difficult");
    // Two events after three taps: Hard, nothing for the repeated Hard, then Easy at index 1.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(TextOf(sent[1], "difficult"), "Easy");
    EXPECT_EQ(SaveManager::Settings().difficult, Difficult::Easy);

    // Showing the screen again sets the toggles quietly.
    screens->Show("main");
    Run(0.8);
    settings = Open<ScreenSettings>("settings");
    EXPECT_TRUE(settings->toggleEasy->IsOn());
    // Restoring the toggles from the settings must not look like a choice by the player, so the
    // count stays at 2.
    EXPECT_EQ(Events("set_difficult").size(), 2u);
}

TEST_F(SettingsTest, TheLanguageButtonCyclesEnglishAndRussian) {
    auto* language = ButtonNamed(settings->gameObject(), "Language");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(settings->languageText->text(), "English");
    Tap(language);
    Frame();
    EXPECT_EQ(engine::Localization::SelectedLocale(), "ru");
    // The choice is also stored in the preferences, not just applied to the running game.
    EXPECT_EQ(engine::Preferences::GetString(engine::Localization::PreferenceKey, ""), "ru");
    EXPECT_EQ(settings->languageText->text(), "Русский");
    EXPECT_FALSE(settings->IsLocaleChanging());
    Tap(language);
    Frame();
    EXPECT_EQ(engine::Localization::SelectedLocale(), "en");
}

// The history action opens no popup, which leaves the list empty before the privacy button is
// tapped.
TEST_F(SettingsTest, ThePrivacyButtonAsksForTheConsentFromTheSettings) {
    settings->SettingsButton("history");  // logged only
    EXPECT_TRUE(popups->ActivePopups().empty());
    Tap(ButtonNamed(settings->gameObject(), "Privacy"));
    Run(0.6);
    auto* privacy = Active<UI::Popup::PopupPrivacy>("privacy");
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(privacy->header->text(), engine::Localization::Get("PopupPrivacy", "privacy_header"));
}

TEST_F(SettingsTest, OnlyASkippedLocaleLeftEndsTheChangeAfterOneRound) {
    const auto dir = engine::TestWorld::DataDir() / "only-skipped";
    std::filesystem::create_directories(dir / "strings");
    // An empty JSON object is enough, as the locale is listed from the file being there.
    std::ofstream(dir / "strings" / "zh-Hans.json") << "{}";
    engine::Localization::SetAssetsDir(dir);
    ASSERT_EQ(engine::Localization::AvailableLocales(), std::vector<std::string>{"zh-Hans"});
    settings->SettingsButton("language");
    // The change is still pending right after the call and finishes in later frames. With zh-Hans
    // alone there is nothing to select, so the search has to give up after one round; six frames
    // are allowed for that.
    EXPECT_TRUE(settings->IsLocaleChanging());
    Run(0.1);
    EXPECT_FALSE(settings->IsLocaleChanging());
}

} // namespace
} // namespace menu_economy
