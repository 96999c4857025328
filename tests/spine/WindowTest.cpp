// The app as a player sees it on a 1920 x 1080 surface: every menu screen and popup in English and
// Russian, with texts that fit their boxes and follow a language change, and frames that start
// from a clean target.
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SpineFixture.h"
#include "engine/base/Assets.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessCanvas.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupMessage.h"
#include "ui/popups/PopupPrivacy.h"
#include "ui/popups/PopupTutorial.h"
#include "ui/ScreenManager.h"

namespace spine {
namespace {

using UI::Popup::PopupManager;
using UI::Popup::Values;
using UI::Screens::ScreenManager;

// Every text of a locale's tables that has no placeholder.
std::set<std::string> TableTexts(const std::string& locale) {
    std::set<std::string> out;
    // A std::function, because the lambda has to call itself for nested objects.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (const auto& [k, v] : j.items()) walk(v);
        } else if (j.is_string()) {
            const std::string s = j.get<std::string>();
            // A text with a placeholder is shown with the value filled in and would never equal
            // its table entry, so it is of no use for telling the languages apart.
            if (s.find('{') == std::string::npos) out.insert(s);
        }
    };
    const auto root = engine::Assets::Path("strings");
    std::vector<std::filesystem::path> files{root / (locale + ".json")};
    // The locale's own file comes first, then whatever lies in its directory. A missing directory
    // throws here.
    for (const auto& e : std::filesystem::directory_iterator(root / locale)) files.push_back(e.path());
    for (const auto& f : files) {
        std::ifstream in(f);
        // Parsing without exceptions turns a malformed file into a discarded value, which is
        // neither object nor string and so adds nothing.
        if (in) walk(nlohmann::json::parse(in, nullptr, false));
    }
    return out;
}

// Texts of one locale that the other does not have, with a letter in them.
std::set<std::string> OnlyIn(const std::set<std::string>& a, const std::set<std::string>& b) {
    // A text that both languages share says nothing about which one is shown. The length is in
    // bytes: "OK" has 2 and is dropped, while two Cyrillic letters take 4 in UTF-8 and stay.
    std::set<std::string> out;
    for (const auto& s : a)
        if (!b.count(s) && s.size() > 2) out.insert(s);
    return out;
}

// Splits at spaces and line breaks, and runs of them count as one, so "a  b" gives two words.
std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> out;
    std::string word;
    for (char c : s) {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) out.push_back(std::move(word));
            // A string that has been moved from may hold anything, so it is cleared before the
            // next word is collected.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
    return out;
}

// The lines of a layout, read one after another, hold the words of the text whole.
bool KeepsWords(const engine::TextLayout& layout, std::string_view text) {
    // Pieces on one line are joined directly and a change of line adds a space. "big cat" broken
    // after "big" reads "big cat" again and passes. Broken inside the word it reads "big ca t",
    // which has three words and fails.
    std::string joined;
    int line = -1;
    for (const auto& p : layout.pieces) {
        // An empty piece must not count as a change of line, or it could put a space where the
        // text has none.
        if (p.text.empty()) continue;
        if (line >= 0 && p.line != line) joined += ' ';
        joined += p.text;
        line = p.line;
    }
    return Words(joined) == Words(text);
}

class WindowTest : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        // The surface and the sprites are ready before Boot, so the screens are created with both
        // in place. Where no surface can be made the test is skipped, and the pointers below stay
        // null.
        surface = std::make_unique<engine::test::HeadlessCanvas>(1920, 1080);
        if (!*surface) GTEST_SKIP() << "no software surface";
        ASSERT_TRUE(engine::SpriteAtlas::Load(engine::Assets::Path("sprites.json").string()));
        manager = Boot();
        ASSERT_NE(manager, nullptr);
        screens = ScreenManager::Existing();
        popups = PopupManager::Existing();
        ASSERT_TRUE(screens && popups);
        Frames(120);
        CloseAll();  // the first day's reward greets the player
    }
    void TearDown() override {
        // The surface goes first and the world after it, the reverse of SetUp.
        surface.reset();
        SpineTest::TearDown();
    }

    void CloseAll() {
        for (auto* popup : popups->ActivePopups()) popup->Hide(true, std::nullopt, true);
        // Half a second for the popups to finish closing, so that their texts are not checked
        // along with the next screen.
        Frames(30);
    }
    std::vector<engine::ui::Text*> ShownTexts() const {
        std::vector<engine::ui::Text*> out;
        for (auto* t : engine::World::FindObjectsOfType<engine::ui::Text>())
            if (t->isActiveAndEnabled() && !t->text().empty()) out.push_back(t);
        return out;
    }
    // Every shown text keeps its words whole and stays inside its rectangle.
    void ExpectTextsFit(const std::string& where) const {
        // Each text is laid out again with its own style and the size of its rectangle, and the
        // result is compared with that rectangle. A text without a width has no box to fit and is
        // passed over, and one without a height is checked for width only. The extra 1 allows for
        // rounding.
        for (auto* t : ShownTexts()) {
            const engine::Rect r = t->rectTransform().rect();
            if (r.width <= 0) continue;
            const engine::TextLayout layout = engine::LayoutText(t->text(), t->Style(), {r.width, r.height});
            const std::string name = where + " / " + t->gameObject().Name() + " \"" + t->text() + "\"";
            EXPECT_FALSE(layout.cut) << name;
            EXPECT_LE(layout.size.x, r.width + 1) << name;
            if (r.height > 0) {
                EXPECT_LE(layout.size.y, r.height + 1) << name;
            }
            // The tags of rich text are stripped first, because the layout's pieces hold only what
            // is drawn.
            EXPECT_TRUE(KeepsWords(layout, engine::StripRichText(t->text()))) << name << ": a line breaks inside a word";
        }
    }
    // No shown text is one that only the other language has.
    void ExpectTextsIn(const std::string& locale, const std::string& where) const {
        // Only texts that belong to the other language alone count as wrong. Shared texts, and
        // those with values filled in, are in neither set and pass.
        const auto& foreign = locale == "ru" ? englishOnly : russianOnly;
        for (auto* t : ShownTexts())
            EXPECT_EQ(foreign.count(engine::StripRichText(t->text())), 0u)
                << where << " in " << locale << ": \"" << t->text() << "\" (" << t->gameObject().Name() << ")";
    }
    void Check(const std::string& where, const std::string& locale) {
        // Two frames let a change of language reach the texts and their layout before they are
        // measured.
        Frames(2);
        if (std::getenv("FROLIX_SCREENSHOT_DIR")) {  // for a person to look at
            surface->get()->RequestFrame();
            Frames(1);
            surface->get()->SavePNG(engine::test::HeadlessCanvas::Out(("window_" + where + "_" + locale + ".png").c_str()).string());
        }
        ExpectTextsIn(locale, where);
        ExpectTextsFit(where + " " + locale);
    }
    std::string Other(const std::string& locale) const { return locale == "en" ? "ru" : "en"; }

    std::unique_ptr<engine::test::HeadlessCanvas> surface;
    GameManager* manager = nullptr;
    ScreenManager* screens = nullptr;
    PopupManager* popups = nullptr;
    const std::set<std::string> english = TableTexts("en"), russian = TableTexts("ru");
    // Members are initialised in the order they are declared, so these two have to stay below the
    // tables they are built from.
    const std::set<std::string> englishOnly = OnlyIn(english, russian), russianOnly = OnlyIn(russian, english);
};

const char* const kMenuScreens[] = {"main", "characters", "levels", "settings", "leaders", "achievements",
                                    "wardrobe", "shop"};

TEST_F(WindowTest, EveryMenuScreenFollowsTheLanguageWhileShownAndWhenShownNext) {
    // The language flips once on each screen. "main" opens in English and changes to Russian,
    // "characters" opens in Russian and changes back. Neighbouring screens therefore cover both
    // directions, for texts created in a language and for texts changed while visible.
    std::string locale = "en";
    for (const char* id : kMenuScreens) {
        screens->ShowInstant(id);
        Frames(60);
        ASSERT_EQ(screens->CurrentScreenId(), id);
        Check(id, locale);  // in the language picked on the last screen
        locale = Other(locale);
        ASSERT_TRUE(engine::Localization::SelectLocale(locale));
        Check(id, locale);  // while shown
        // Popups opened by the screen are checked and then hidden, or they would still be there
        // when the next screen is checked.
        for (auto* popup : popups->ActivePopups()) {  // what the screen opened, such as an offline notice
            Check(std::string(id) + " popup", locale);
            popup->Hide(true, std::nullopt, true);
        }
    }
}

TEST_F(WindowTest, EveryPopupFollowsTheLanguageAndItsTextsFit) {
    using UI::Popup::PopupMessage;
    using UI::Popup::PopupTutorial;
    // Each popup with the input it is shown with. An empty list means that it is shown without
    // any.
    const struct { const char* id; Values in; } shown[] = {
        {"message-app-update", {}},
        {"review", {}},
        {"share", {}},
        {"puzzle-mini-games", {}},
        {"tournament-cups", {}},
        {"character-open", {std::string("cat-white")}},
        {"tutorial", {PopupTutorial::TutorialData{{"Race", "label"}, {"Race", "tutorial"}, ""}}},
        {"privacy", {UI::Popup::PopupPrivacy::PrivacyData{UI::Popup::PopupPrivacy::Type::OnSettings,
                                                          {"PopupPrivacy", "privacy_header"},
                                                          {"PopupPrivacy", "privacy_message"},
                                                          {"PopupPrivacy", "privacy_confirm"},
                                                          nullptr}}},
    };
    for (const std::string locale : {"en", "ru"}) {
        ASSERT_TRUE(engine::Localization::SelectLocale(locale));
        for (const auto& p : shown) {
            popups->Show(p.id, p.in);
            Frames(60);
            Check(p.id, locale);
            // Each popup is checked in the language it opens in and again after a switch while
            // open. The first language is then restored, so the next popup opens in it as well.
            // The outer loop repeats this the other way round.
            engine::Localization::SelectLocale(Other(locale));
            Check(p.id, Other(locale));
            engine::Localization::SelectLocale(locale);
            for (auto* popup : popups->ActivePopups()) popup->Hide(true, std::nullopt, true);
            Frames(30);
        }
    }
}

TEST_F(WindowTest, TheGameScreenAndItsPauseFollowTheLanguage) {
    // Blue is the person's seat, and bots are enabled for the other colours only.
    for (auto p : General::Enums::AllPlayers) Challenge::BotEnabled(p, p != General::Enums::Players::Blue);
    // The level must not end while it is being checked, and the skip button is shown so that its
    // text is checked too.
    TestLevel::endAfter = 1000;
    TestLevel::offerSkip = true;
    Challenge c(Challenge::Type::Quick);
    c.AddPlayer(General::Common::DataManager::Existing()->GetCharacters()->Characters().front().id, General::Enums::Players::Blue, false);
    c.levels = {"TestLevel"};
    manager->SetChallenge(std::move(c));
    manager->StartChallenge();
    ASSERT_TRUE(LoadAndTap(manager));
    Frames(60);
    auto* screen = TestLevel::Existing()->GetScreenGame();
    ASSERT_NE(screen, nullptr);
    Check("game", "en");
    screen->Pause(true);
    Frames(30);
    Check("game paused", "en");
    // The language changes while the pause is open. The last check then looks at the game screen
    // that was behind it during the change.
    ASSERT_TRUE(engine::Localization::SelectLocale("ru"));
    Check("game paused", "ru");
    screen->Pause(false);
    Frames(30);
    Check("game", "ru");
}

TEST_F(WindowTest, TheMainMenuKeepsNothingOfAClosedPopup) {
    screens->ShowInstant("main");
    Frames(120);
    auto shot = [&] {
        // The frame is requested before the step that draws it, and the capture reads that frame.
        surface->get()->RequestFrame();
        Frames(1);
        return surface->get()->Capture();
    };
    const auto fresh = shot();
    popups->Show("review", {});
    Frames(60);
    const auto withPopup = shot();
    for (auto* popup : popups->ActivePopups()) popup->Hide(true, std::nullopt, true);
    Frames(60);
    const auto after = shot();
    // The captures are used through pointers below, so a failed one has to stop the test here.
    ASSERT_TRUE(fresh && withPopup && after);
    if (std::getenv("FROLIX_SCREENSHOT_DIR")) {
        fresh->SavePNG(engine::test::HeadlessCanvas::Out("window_fresh.png").string());
        withPopup->SavePNG(engine::test::HeadlessCanvas::Out("window_popup.png").string());
        after->SavePNG(engine::test::HeadlessCanvas::Out("window_after.png").string());
    }
    // Every fourth pixel in both directions is compared, which makes 480 x 270 = 129600 samples on
    // this surface. A sample counts as left over if the popup changed it and it did not return to
    // its first colour. Samples that the popup did not touch are not judged, so movement elsewhere
    // in the menu does no harm.
    int changedByPopup = 0, left = 0;
    for (int y = 0; y < fresh->Height(); y += 4)
        for (int x = 0; x < fresh->Width(); x += 4) {
            const bool popupHere = !(fresh->GetPixel(x, y) == withPopup->GetPixel(x, y));
            changedByPopup += popupHere;
            left += popupHere && !(fresh->GetPixel(x, y) == after->GetPixel(x, y));
        }
    // Shows that the popup really was drawn. Without this the check for leftovers would also pass
    // if nothing had appeared.
    EXPECT_GT(changedByPopup, 1000);
    EXPECT_EQ(left, 0);
}

} // namespace
} // namespace spine
