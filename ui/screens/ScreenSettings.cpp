/*
 * Lets the player change sound, vibration, reminders, bot difficulty and language, and reach the
 * privacy consent. Refresh copies the stored settings into the controls without raising their
 * events; a change by the player runs the other way, through the Set methods into
 * SaveManager::Settings. Those methods change only the settings object, and Back asks for it to be
 * saved. Build records each fixed caption with its key, and Relabel fills them again whenever the
 * locale changes while the screen is shown. The locale subscription lasts from Show to Hide or
 * OnDestroy.
 */
#include "ui/screens/ScreenSettings.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "core/audio/BackgroundMusic.h"
#include "engine/base/Localization.h"
#include "engine/core/Scene.h"
#include "services/ToolsManager.h"
#include "ui/ScreenManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupPrivacy.h"
#include "ui/screens/EconomyScreens.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::Localization;
using engine::Ref;
using engine::Vec2;
using General::Common::BackgroundMusic;
using General::Common::GameManager;
using General::Common::SaveManager;
using General::Enums::Difficult;
using Widgets::ExtensionsToggle;
using Widgets::PunchSlider;
using namespace Road;
using Dir = Screen::TransitionInfo::Move;

namespace {

// These names go into the tracked event, so they stay the same in every language. The return after
// the switch covers a value outside the three cases.
const char* DifficultName(Difficult d) {
    switch (d) {
    case Difficult::Easy: return "Easy";
    case Difficult::Medium: return "Medium";
    case Difficult::Hard: return "Hard";
    }
    return "Medium";
}

// Hands over no value, so SetMusic and SetSound write their flag first and call this afterwards.
void Mute() {
    if (auto* music = BackgroundMusic::Existing()) music->SetMute();
}

} // namespace

// ---- Showing -------------------------------------------------------------------------------

void ScreenSettings::Show(bool immediate) {
    Screen::Show(immediate);
    // A language change that did not run to its end must not leave the language button blocked.
    _localeChanging = false;
    // Show may come twice without a Hide between. Without this the first subscription's id would
    // be overwritten, and its handler could no longer be removed.
    Unsubscribe();
    Ref<ScreenSettings> self(this);
    // The handler holds a Ref and tests it, so an event that arrives after the screen is gone does
    // nothing. It ignores the locale passed in, as Relabel asks for the selected one itself.
    _localeSub = Localization::OnLocaleChanged.Subscribe([self](const std::string&) {
        if (!self) return;
        self->_localeChanging = false;
        self->Relabel();
    });
    Refresh();
    // Needed at every showing: the locale may have changed while the screen was hidden and not
    // subscribed.
    Relabel();
}

void ScreenSettings::Hide(bool immediate) {
    Screen::Hide(immediate);
    Unsubscribe();
}

void ScreenSettings::OnDestroy() {
    // Covers a screen destroyed without being hidden first; after a Hide this finds no
    // subscription and does nothing.
    Unsubscribe();
    Screen::OnDestroy();
}

// An id of 0 stands for no subscription, so repeated calls are harmless.
void ScreenSettings::Unsubscribe() {
    if (_localeSub) Localization::OnLocaleChanged.Unsubscribe(_localeSub);
    _localeSub = 0;
}

// Makes the controls match the stored settings. The sliders are set without notification, so the
// Set methods do not run and nothing is muted, scheduled or cancelled by merely opening the
// screen.
void ScreenSettings::Refresh() {
    const auto& settings = SaveManager::Settings();
    const std::pair<PunchSlider*, bool> switches[] = {{musicSlider.Get(), settings.music},
                                                      {soundSlider.Get(), settings.sound},
                                                      {vibrationSlider.Get(), settings.vibration},
                                                      {notificationSlider.Get(), settings.notification}};
    for (const auto& [slider, on] : switches)
        if (slider) slider->SetValueWithoutNotify(on ? 1.f : 0.f);
    // Quietly: showing the screen is no choice of the player's.
    const std::pair<ExtensionsToggle*, Difficult> toggles[] = {
        {toggleEasy.Get(), Difficult::Easy}, {toggleMedium.Get(), Difficult::Medium}, {toggleHard.Get(), Difficult::Hard}};
    // Two passes, first off and then on. With Hard stored and Easy lit, this pass turns Easy off
    // and the next one lights Hard, so two toggles are not lit at once on the way.
    for (const auto& [toggle, difficult] : toggles)
        if (toggle && toggle->IsOn() != (settings.difficult == difficult)) toggle->Set(false, false);
    for (const auto& [toggle, difficult] : toggles)
        if (toggle && settings.difficult == difficult) toggle->Set(true, false);
}

void ScreenSettings::Relabel() {
    for (auto& caption : _captions)
        if (caption.text) caption.text->SetText(Localization::Get(Strings, caption.key));
    // Kept apart from the captions because its key depends on the locale: for a locale "en" it is
    // "language.en".
    if (languageText) languageText->SetText(Localization::Get(Strings, "language." + Localization::SelectedLocale()));
}

// ---- Controls ------------------------------------------------------------------------------

void ScreenSettings::SetMusic(float value) {
    auto& settings = SaveManager::Settings();
    // The slider's number becomes a flag, 1 for on and 0 for off. If the flag already has that
    // value, the music is left untouched.
    if (settings.music == (value > 0)) return;
    settings.music = value > 0;
    Mute();
}

void ScreenSettings::SetSound(float value) {
    auto& settings = SaveManager::Settings();
    // The same pattern as SetMusic with its own flag; both end in the same Mute call.
    if (settings.sound == (value > 0)) return;
    settings.sound = value > 0;
    Mute();
}

// Nothing else has to react to this flag here, so it is stored without a comparison.
void ScreenSettings::SetVibration(float value) { SaveManager::Settings().vibration = value > 0; }

// Keeps the scheduled reminders in step with the flag: switching on schedules them at once,
// switching off cancels them and clears the remembered day.
void ScreenSettings::SetNotification(float value) {
    auto& settings = SaveManager::Settings();
    const bool on = value > 0;
    if (settings.notification == on) return;
    // Stored before the manager is called, so anything that reads the setting during scheduling
    // already sees the new value.
    settings.notification = on;
    auto* manager = GameManager::Instance();
    if (on) {
        if (manager) manager->ScheduleNotifications();
        return;
    }
    // cancelNotifications is a replaceable function and may be unset, so it is tested as well as
    // the manager.
    if (manager && manager->services.cancelNotifications) manager->services.cancelNotifications(true);
    // No reminders count as scheduled, so the next first start of a day schedules them again.
    SaveManager::Personal().NotificationScheduledDay(engine::DateTime::MinValue());
}

void ScreenSettings::SetDifficult(ExtensionsToggle* toggle) {
    // Changing the choice also turns the former toggle off, and that toggle may report too. Going
    // from Easy to Hard, a report from Easy stops here and only Hard's is stored.
    if (!toggle || !toggle->IsOn()) return;
    // A tap on the toggle already on bounces it back on: no new choice, no event.
    auto& settings = SaveManager::Settings();
    if (settings.difficult == toggle->GetDifficult()) return;
    settings.difficult = toggle->GetDifficult();
    EconomyServices::Track("set_difficult", {{"difficult", std::string(DifficultName(toggle->GetDifficult()))}});
}

// Both buttons on the right come through here with their id; an id that matches no branch does
// nothing.
void ScreenSettings::SettingsButton(const std::string& id) {
    if (id == "privacy") {
        Popup::PopupPrivacy::PrivacyData data;
        data.type = Popup::PopupPrivacy::Type::OnSettings;
        data.header = privacyHeader.Local();
        data.description = privacyDescription.Local();
        data.confirm = privacyConfirm.Local();
        // Runs when the popup calls it with the age. It captures nothing from the screen, so it
        // does not matter whether the screen still exists by then.
        data.action = [](int age) {
            if (auto* ads = MobileTools::MobileAdsManager::Instance())
                ads->SetConsentStatus(MobileTools::ConsentType::Personalized, age);
        };
        if (auto* popups = Popup::PopupManager::Existing()) popups->Show("privacy", {data});
    } else if (id == "history") {
        MobileTools::ToolsManager::LogWarning(LogTag, "history");
    } else if (id == "language") {
        // ChangeLocale waits a frame before it selects, and the flag keeps a second tap in that
        // time from starting another change.
        if (!_localeChanging) StartRoutine(ChangeLocale());
    }
}

void ScreenSettings::Back() {
    // The Set methods do not save by themselves, so this is where the changes of the whole visit
    // are handed over for saving, before the menu is shown.
    if (auto* saves = SaveManager::Instance()) saves->SaveSettings();
    if (auto* screens = ScreenManager::Existing()) screens->Show("main");
}

// ---- Language ------------------------------------------------------------------------------

std::optional<std::string> ScreenSettings::NextLocale(const std::vector<std::string>& locales,
                                                      const std::string& selected) {
    const int n = int(locales.size());
    const auto at = std::find(locales.begin(), locales.end(), selected);
    // An unknown locale gives -1, so the first step below lands on index 0 and the search starts
    // with the first entry.
    int index = at == locales.end() ? -1 : int(at - locales.begin());
    // One round at most: a list of nothing but skipped locales ends with none.
    for (int step = 0; step < n; ++step) {
        // Wraps round at the end. With A, B, C, where B is the skipped one, A leads over index 1
        // to C, and C leads by (2 + 1) % 3 = 0 back to A. An empty list never enters the loop, so
        // there is no division by zero.
        index = (index + 1) % n;
        if (locales[index] != SkippedLocale) return locales[index];
    }
    return std::nullopt;
}

// Selects the next locale one frame after the tap. The captions are not touched here: the handler
// subscribed in Show does that when the locale changes.
engine::Routine ScreenSettings::ChangeLocale() {
    _localeChanging = true;
    co_await engine::NextFrame();
    const std::string selected = Localization::SelectedLocale();
    const auto next = NextLocale(Localization::AvailableLocales(), selected);
    // NextLocale can come round to the selected locale when it is the only one that can be chosen,
    // hence the comparison.
    if (next && *next != selected) Localization::SelectLocale(*next);
    // Nothing else to choose, or the choice was refused: the button works again.
    _localeChanging = false;
}

// ---- Template ------------------------------------------------------------------------------

namespace {

// Width and height of a switch; the knob's size and travel are worked out from the height.
constexpr Vec2 kSwitch{190, 84};

// A two-position slider: a green fill grows over the grey track and the knob rides on it.
PunchSlider* Switch(engine::Transform* parent, Vec2 at) {
    auto* rect = F::Rect("Switch", parent, {1, 0.5f}, at, kSwitch, {1, 0.5f});
    F::Image(rect, "ScreenSettings/switch_back");
    auto* slider = rect->gameObject().AddComponent<PunchSlider>();
    slider->transition = engine::ui::Selectable::Transition::None;
    auto* fillArea = F::Stretch("FillArea", rect);
    auto* fill = F::Stretch("Fill", fillArea);
    F::Image(fill, "ScreenSettings/switch_fill")->raycastTarget = false;
    slider->fillRect = fill;
    auto* handleArea = F::Stretch("HandleArea", rect);
    // The area is inset by half the height, 42 on each side, so the knob's centre moves between 42
    // and 148 of the 190. The knob is 74 wide and so stays 5 clear of either end.
    handleArea->SetOffsetMin({kSwitch.y / 2, 0});
    handleArea->SetOffsetMax({-kSwitch.y / 2, 0});
    auto* knob = F::Rect("Knob", handleArea, F::Center, {0, 0}, {kSwitch.y - 10, kSwitch.y - 10});
    F::Image(knob, "ui/slider_knob")->raycastTarget = false;
    // The slider anchors the knob to the full height of its area.
    knob->SetSizeDelta({kSwitch.y - 10, -10});
    slider->handleRect = knob;
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    // With a range of 0 to 1, whole numbers leave just two positions, which is why the Set methods
    // can simply test for a value above 0.
    slider->wholeNumbers = true;
    // Only a starting position; Refresh puts in the stored value when the screen is shown.
    slider->SetValueWithoutNotify(1);
    return slider;
}

} // namespace

// Creates the controls, ties each to its method and stores those that Refresh and Relabel need in
// the screen's fields.
engine::GameObject* ScreenSettings::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenSettings", parent);
    auto* screen = root->gameObject().AddComponent<ScreenSettings>();
    screen->id = "settings";
    // Captured by the slider and toggle handlers below, which test it before they call into the
    // screen.
    Ref<ScreenSettings> self(screen);
    // Each text passed through here is translated again by Relabel; a text left out would keep the
    // language it was built in.
    auto caption = [screen](engine::ui::Text* text, const char* key) { screen->_captions.push_back({text, key}); };

    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night.WithAlpha(0.94f));
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.25f), Fade(0.25f, 0.1f));

    auto* header = F::Rect("Header", root, F::Top, {0, 0}, {1920, 200}, {0.5f, 1});
    caption(Title(header, Text(Strings, "title"), {0, -40}), "title");
    auto* back = RoundButton("Back", header, {0, 1}, {120, -100}, 130, "icon/back");
    Bind(back, screen, [](ScreenSettings& s) { s.Back(); });
    screen->transitions.emplace_back(&header->gameObject(), Swipe(Dir::Down, 0.35f, 0.05f),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    // Left: the four switches, one a row.
    // Each column swipes in its own full-width layer: a swipe moves its part about x = 0.
    auto* left = F::Stretch("Left", root);
    // The two panels mirror each other: 800 wide at -450 and 450, they span -850 to -50 and 50 to
    // 850.
    auto* switches = F::Rect("Switches", left, F::Center, {-450, -70}, {800, 700});
    F::Image(switches, "ui/panel");
    // Describes one switch row. The two member pointers name the method to call and the field to
    // fill, so a single loop can build all the rows.
    struct Row {
        const char* name;
        const char* icon;
        const char* key;
        void (ScreenSettings::*set)(float);
        engine::Ref<PunchSlider> ScreenSettings::*slider;
    };
    const Row rows[] = {
        {"Music", "icon/music", "music", &ScreenSettings::SetMusic, &ScreenSettings::musicSlider},
        {"Sound", "icon/sound", "sound", &ScreenSettings::SetSound, &ScreenSettings::soundSlider},
        {"Vibration", "icon/vibration", "vibration", &ScreenSettings::SetVibration, &ScreenSettings::vibrationSlider},
        {"Notification", "icon/bell", "notification", &ScreenSettings::SetNotification,
         &ScreenSettings::notificationSlider},
    };
    for (int i = 0; i < 4; ++i) {
        const Row& r = rows[i];
        // Rows are 130 high at steps of 150, so 20 lies between them. The last starts at -510 and
        // ends at -640, leaving the same 60 below as above the first in the panel of 700.
        auto* line = F::Rect(r.name, switches, F::Top, {0, -60.f - 150.f * i}, {720, 130}, {0.5f, 1});
        F::Image(line, "ui/panel_header")->raycastTarget = false;
        auto* mark = F::Rect("Icon", line, {0, 0.5f}, {70, 0}, {90, 90});
        F::Image(mark, r.icon)->raycastTarget = false;
        auto* label = F::Rect("Label", line, {0, 0.5f}, {136, 0}, {360, 100}, {0, 0.5f});
        caption(F::Label(label, Text(Strings, r.key), 46, engine::Color::White(), engine::HAlign::Left,
                         engine::VAlign::Middle, true),
                r.key);
        label->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -3};
        auto* slider = Switch(line, {-30, 0});
        // Copied out because `rows` ends with Build while the handler lives on; capturing the row
        // by reference would leave it dangling.
        auto set = r.set;
        slider->onValueChanged.Subscribe([self, set](float v) {
            if (self) (self.Get()->*set)(v);
        });
        screen->*(r.slider) = slider;
    }
    screen->transitions.emplace_back(&left->gameObject(), Swipe(Dir::Right, 0.4f, 0.05f, engine::Ease::OutBack),
                                     Swipe(Dir::Left, 0.25f, 0, engine::Ease::InQuad));

    // Right: the bot difficulty, then the language and the privacy consent.
    auto* right = F::Stretch("Right", root);
    auto* more = F::Rect("More", right, F::Center, {450, -70}, {800, 700});
    F::Image(more, "ui/panel");
    auto* botsTitle = F::Rect("BotsTitle", more, F::Top, {0, -40}, {720, 80}, {0.5f, 1});
    caption(F::Label(botsTitle, Text(Strings, "difficulty"), 50, F::Ink, engine::HAlign::Center,
                     engine::VAlign::Middle, true),
            "difficulty");
    auto* choices = F::Rect("Difficulty", more, F::Top, {0, -140}, {720, 170}, {0.5f, 1});
    auto* group = choices->gameObject().AddComponent<Widgets::ExtensionsToggleGroup>();
    // Same idea as Row: each level carries its value and the field that receives its toggle, so
    // that Refresh can find it later.
    const struct {
        const char* name;
        const char* key;
        Difficult difficult;
        engine::Ref<ExtensionsToggle> ScreenSettings::*toggle;
    } levels[] = {{"Easy", "easy", Difficult::Easy, &ScreenSettings::toggleEasy},
                  {"Medium", "medium", Difficult::Medium, &ScreenSettings::toggleMedium},
                  {"Hard", "hard", Difficult::Hard, &ScreenSettings::toggleHard}};
    for (int i = 0; i < 3; ++i) {
        // Centres at -240, 0 and 240 with a width of 220 leave gaps of 20 and fill -350 to 350 of
        // the 720.
        auto* choice = F::Rect(levels[i].name, choices, F::Center, {-240.f + 240.f * i, 0}, {220, 160});
        F::Image(choice, "ui/button_blue");
        auto* toggle = choice->gameObject().AddComponent<ExtensionsToggle>();
        toggle->transition = engine::ui::Selectable::Transition::None;
        toggle->difficult = levels[i].difficult;
        auto* ring = F::Stretch("Selected", choice, -10);
        toggle->graphic = F::Image(ring, "ui/frame", F::Gold);
        ring->gameObject().GetComponent<engine::ui::Image>()->raycastTarget = false;
        auto* bot = F::Rect("Bot", choice, F::Top, {0, -12}, {70, 70}, {0.5f, 1});
        F::Image(bot, "icon/bot")->raycastTarget = false;
        auto* name = F::Rect("Label", choice, F::Bottom, {0, 10}, {200, 70}, {0.5f, 0});
        caption(F::Label(name, Text(Strings, levels[i].key), 40, engine::Color::White(), engine::HAlign::Center,
                         engine::VAlign::Middle, true),
                levels[i].key);
        // Joined to the group before the handler is added, so a state change caused by joining
        // cannot reach SetDifficult and overwrite the stored choice.
        toggle->SetGroup(group);
        toggle->onToggleChanged.Subscribe([self](ExtensionsToggle* t) {
            if (self) self->SetDifficult(t);
        });
        screen->*(levels[i].toggle) = toggle;
    }

    // Built with an empty label, since Relabel writes the name of the current language into it.
    auto* language = LabelButton("Language", more, F::Center, {0, -120}, {600, 130}, "ui/button_green", "",
                                 "icon/cloud", 52);
    // Depends on LabelButton naming its text child "Label"; the result is used without a check,
    // here and for the privacy button, so the name must stay in step.
    screen->languageText = language->transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>();
    Bind(language, screen, [](ScreenSettings& s) { s.SettingsButton("language"); });
    auto* privacy = LabelButton("Privacy", more, F::Center, {0, -270}, {600, 130}, "ui/button_yellow",
                                Text(Strings, "privacy"), "icon/info", 52);
    caption(privacy->transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>(), "privacy");
    Bind(privacy, screen, [](ScreenSettings& s) { s.SettingsButton("privacy"); });
    screen->transitions.emplace_back(&right->gameObject(), Swipe(Dir::Left, 0.4f, 0.1f, engine::Ease::OutBack),
                                     Swipe(Dir::Right, 0.25f, 0, engine::Ease::InQuad));
    return &root->gameObject();
}

void ScreenSettings::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenSettings::Build); }

} // namespace Quorrel::Frolix::UI::Screens
