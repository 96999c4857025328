/*
 * Drives the loading display from a state set from outside: Show and Hide read that state, choose
 * which of three parts (description card, progress bar, tap prompt) move, and hand their tweens to
 * PlayParts as one sequence. The state has to be set before Show or Hide is called, because the
 * same call does different things in different states. The running sequence is kept so that the
 * next Show or Hide can kill it before starting its own. Build makes the object tree in code and
 * fills the members the other methods work on.
 */
#include "ui/screens/ScreenLoading.h"

#include <algorithm>
#include <vector>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "engine/base/Localization.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Effects.h"
#include "ui/UIFactory.h"

namespace Quorrel::Frolix::UI::Screens {

using engine::Tween;
using engine::Vec2;
using Type = Screen::TransitionInfo::Type;
using Dir = Screen::TransitionInfo::Move;

float ScreenLoading::Progress() const { return progressImage ? progressImage->fillAmount() : 0.f; }

// With the 984 by 44 fill area that Build lays out, 0.5 gives a width of 492, while 0.01 would
// give 9.84 and is raised to 44 so that both round ends fit. Exactly 0 switches the image off. The
// width is worked out at the call, so a later change of the area's size shows only at the next
// one.
void ScreenLoading::SetProgress(float value) {
    if (!progressImage) return;
    const float amount = std::clamp(value, 0.f, 1.f);
    progressImage->SetFillAmount(amount);
    // Drawn as a growing capsule, never narrower than it is high.
    auto& rt = progressImage->rectTransform();
    auto* area = rt.parentRect();
    const float width = area ? area->size().x : 0.f;
    const float height = area ? area->size().y : 0.f;
    rt.SetSizeDelta({amount > 0 ? std::max(amount * width, height) : 0.f, 0});
    progressImage->SetEnabled(amount > 0);
}

// Looks up the record by _levelId or _puzzleId, so the matching id has to be set before Show. The
// manager, the catalogue and the record are checked in turn; on false nothing has been written and
// the card still holds its previous texts.
bool ScreenLoading::FillDescription(bool puzzle) {
    auto* data = General::Common::DataManager::Existing();
    std::string iconKey;
    engine::LocalText title, text;
    if (puzzle) {
        const auto* puzzles = data ? data->GetPuzzles() : nullptr;
        const auto* record = puzzles ? puzzles->GetPuzzle(_puzzleId) : nullptr;
        if (!record) return false;
        iconKey = record->icon;
        title = record->label.Local();
        text = record->description.Local();
    } else {
        const auto* levels = data ? data->GetLevels() : nullptr;
        const auto* record = levels ? levels->GetLevel(_levelId) : nullptr;
        if (!record) return false;
        iconKey = record->icon;
        title = record->label.Local();
        text = record->description.Local();
    }
    if (icon) icon->SetSpriteName(iconKey);
    if (label) label->SetText(std::move(title));
    if (description) description->SetText(std::move(text));
    return true;
}

void ScreenLoading::PlayParts(engine::Sequence sequence, bool tracksAnimating) {
    // Runs on unscaled time, so a paused or slowed game does not hold the animation up, and is
    // linked to this object so that it does not outlive it.
    sequence.SetUnscaled().SetLink(&gameObject());
    if (tracksAnimating) {
        // Killed or finished, the show is over: GameManager must never wait on a dead sequence.
        engine::Ref<ScreenLoading> self(this);
        sequence.OnKill([self] {
            if (self) self->_isAnimating = false;
        });
    }
    _sequence = sequence;
    _sequence.Play();
}

// Immediate shows of Menu, Level and Puzzle set their parts visible at once and leave the list
// empty, so no sequence is made. The animated path raises _isAnimating first and leaves it to the
// sequence's kill callback to lower it.
void ScreenLoading::Show(bool immediate) {
    Screen::Show(immediate);
    // Killed before the switch: its callback clears _isAnimating, and later on it would clear the
    // flag just raised for the new show.
    _sequence.Kill();
    // The description card is not reset here, so in the step from Level to Wait it stays up while
    // the prompt comes in.
    SetVisibility(progressBar, false);
    SetVisibility(tapToStart, false);

    std::vector<Tween> parts;
    bool tracks = false;
    switch (_state) {
    case LoadingState::None:
        if (immediate) {
            SetVisibility(progressBar, false);
            SetVisibility(levelDescription, false);
            SetVisibility(tapToStart, false);
        }
        break;
    case LoadingState::Menu:
        _isAnimating = true;
        if (immediate) {
            SetVisibility(progressBar, true);
            _isAnimating = false;
        } else {
            parts.push_back(TransitionShow(progressBar));
            tracks = true;
        }
        break;
    case LoadingState::Level:
    case LoadingState::Puzzle:
        // An id the catalogue does not know shows neither card nor bar, and _isAnimating is not
        // raised, so nobody waits for an animation that does not start.
        if (!FillDescription(_state == LoadingState::Puzzle)) break;
        _isAnimating = true;
        if (immediate) {
            SetVisibility(levelDescription, true);
            SetVisibility(progressBar, true);
            _isAnimating = false;
        } else {
            parts.push_back(TransitionShow(levelDescription));
            parts.push_back(TransitionShow(progressBar));
            tracks = true;
        }
        break;
    // The prompt is animated even for an immediate show, and it is not tracked, so IsAnimating
    // does not report it.
    case LoadingState::Wait:
        parts.push_back(TransitionShow(tapToStart));
        break;
    case LoadingState::Game:
        break;
    }
    if (parts.empty()) return;
    auto sequence = Tween::NewSequence();
    // Inserted at time 0, the parts run side by side; a stagger between them can come only from
    // their own delays.
    for (auto& t : parts) sequence.Insert(0, t);
    PlayParts(sequence, tracks);
}

// Menu, Game and Puzzle fall back to None here; Level and Wait keep the state until SetState moves
// it on. For Level none of the three parts is hidden: card and bar stay up until a later state
// takes them away. The immediate flag matters in the switch just for None; the other states
// animate their parts either way.
void ScreenLoading::Hide(bool immediate) {
    Screen::Hide(immediate);
    _sequence.Kill();

    std::vector<Tween> parts;
    switch (_state) {
    case LoadingState::None:
        if (immediate) {
            SetVisibility(progressBar, false);
            SetVisibility(levelDescription, false);
            SetVisibility(tapToStart, false);
        }
        break;
    case LoadingState::Menu:
        parts.push_back(TransitionHide(progressBar));
        _state = LoadingState::None;
        break;
    case LoadingState::Level:
        break;
    case LoadingState::Wait:
        parts.push_back(TransitionHide(progressBar));
        break;
    case LoadingState::Game:
        parts.push_back(TransitionHide(levelDescription));
        parts.push_back(TransitionHide(tapToStart));
        _state = LoadingState::None;
        break;
    case LoadingState::Puzzle:
        parts.push_back(TransitionHide(levelDescription));
        parts.push_back(TransitionHide(progressBar));
        _state = LoadingState::None;
        break;
    }
    if (parts.empty()) return;
    auto sequence = Tween::NewSequence();
    for (auto& t : parts) sequence.Insert(0, t);
    PlayParts(sequence, false);
}

void ScreenLoading::TapToStart() {
    // The button covers the screen and can still be hit while the prompt fades out; by then the
    // state is no longer Wait and the tap does nothing.
    if (_state != LoadingState::Wait) return;
    if (auto* manager = General::Common::GameManager::Instance()) manager->StartGame();
}

namespace {

Screen::TransitionInfo Fade(float duration, float delay = 0, engine::Ease ease = engine::Ease::OutQuad) {
    Screen::TransitionInfo info;
    info.animationType = Type::Fade;
    info.animationDuration = duration;
    info.animationDelay = delay;
    info.animationEase = ease;
    return info;
}

Screen::TransitionInfo Swipe(Dir direction, float duration, float delay, engine::Ease ease) {
    Screen::TransitionInfo info;
    info.animationType = Type::Swipe;
    info.animationMove = direction;
    info.animationDuration = duration;
    info.animationDelay = delay;
    info.animationEase = ease;
    return info;
}

engine::LocalText Text(const char* key) { return {"UI", key}; }

} // namespace

// The backdrop goes into the base class's transitions list and so follows the screen, while card,
// bar and prompt are separate Transition members that Show and Hide move by state.
engine::GameObject* ScreenLoading::Build(engine::Transform* parent) {
    using F = UIFactory;
    using engine::Color;

    auto* root = F::Stretch("ScreenLoading", parent);
    auto* screen = root->gameObject().AddComponent<ScreenLoading>();
    screen->id = "loading";

    // Backdrop: deep night blue with a few soft bubbles and the game's name on top; it comes
    // and goes with the screen itself.
    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night);
    struct Bubble { Vec2 at; float size; float alpha; };
    for (const Bubble& b : {Bubble{{-760, 330}, 260, 0.06f}, Bubble{{820, 380}, 180, 0.08f},
                            Bubble{{-860, -300}, 140, 0.07f}, Bubble{{700, -260}, 320, 0.05f},
                            Bubble{{-420, 470}, 90, 0.10f}, Bubble{{420, -470}, 110, 0.09f}}) {
        auto* bubble = F::Rect("Bubble", backdrop, F::Center, b.at, {b.size, b.size});
        F::Image(bubble, "ui/button_round", Color::White().WithAlpha(b.alpha))->raycastTarget = false;
    }
    auto* logo = F::Rect("Logo", backdrop, F::Top, {0, -36}, {1200, 160}, {0.5f, 1.f});
    F::Label(logo, "Frolix", 132, F::Gold, engine::HAlign::Center, engine::VAlign::Middle, true);
    logo->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -8};
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.25f), Fade(0.3f, 0.15f, engine::Ease::InQuad));

    // The game being loaded: a paper card with its icon, title and description.
    auto* card = F::Rect("LevelDescription", root, F::Center, {0, 70}, {1320, 500});
    auto* cardShadow = F::Rect("Shadow", card, F::Center, {0, -14}, {1340, 510});
    F::Image(cardShadow, "ui/shadow")->raycastTarget = false;
    F::Image(F::Stretch("Panel", card), "ui/panel");
    auto* iconFrame = F::Rect("IconFrame", card, {0, 0.5f}, {60, 0}, {360, 360}, {0, 0.5f});
    F::Image(iconFrame, "ui/panel_header");
    auto* iconRect = F::Rect("Icon", iconFrame, F::Center, {0, 0}, {300, 300});
    screen->icon = F::Image(iconRect, "");
    screen->icon->preserveAspect = true;
    auto* title = F::Rect("Label", card, {0, 1}, {470, -60}, {790, 110}, {0, 1});
    screen->label = F::Label(title, "", 76, F::Ink, engine::HAlign::Left, engine::VAlign::Middle, true);
    auto* text = F::Rect("Description", card, {0, 1}, {470, -190}, {790, 250}, {0, 1});
    screen->description = F::Label(text, "", 44, F::InkSoft, engine::HAlign::Left, engine::VAlign::Top);
    screen->levelDescription = Transition(&card->gameObject(), Fade(0.35f, 0.05f), Fade(0.25f, 0, engine::Ease::InQuad));

    // The progress bar: a strip at the bottom that rises in and sinks away.
    auto* barPart = F::Rect("ProgressBar", root, F::Bottom, {0, 0}, {1920, 260}, {0.5f, 0});
    auto* caption = F::Rect("Caption", barPart, F::Bottom, {0, 170}, {1000, 60}, {0.5f, 0});
    F::Label(caption, Text("loading.progress"), 44, Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
    auto* barBack = F::Rect("Back", barPart, F::Bottom, {0, 96}, {1000, 60}, {0.5f, 0});
    // The capsule's ends take its whole height: borders sized to the bar leave no middle row.
    F::Image(barBack, "ui/bar_back")->pixelsPerUnitMultiplier = 20.f / 30.f;
    // The fill keeps its rounded ends: it grows in width instead of being cut.
    auto* fillArea = F::Stretch("FillArea", barBack, 8);
    auto* barFill = F::Rect("Fill", fillArea, {0, 0.5f}, {0, 0}, {0, 44}, {0, 0.5f});
    // Pinned to the left edge and stretched from bottom to top: the size delta's x is then the
    // real width and y an addition to the area's height, which is why SetProgress writes y as 0.
    barFill->SetAnchors({0, 0}, {0, 1});
    barFill->SetSizeDelta({0, 0});
    screen->progressImage = F::Image(barFill, "ui/bar_fill", F::Gold);
    // 22 is half the fill's height of 44, as 30 above is half of the bar's 60.
    screen->progressImage->pixelsPerUnitMultiplier = 20.f / 22.f;
    screen->SetProgress(0);
    screen->progressBar = Transition(&barPart->gameObject(), Swipe(Dir::Up, 0.4f, 0.1f, engine::Ease::OutQuad),
                                     Swipe(Dir::Down, 0.3f, 0, engine::Ease::InQuad));

    // The prompt: the whole screen is the button, so any player can start from any seat.
    auto* prompt = F::Stretch("TapToStart", root);
    prompt->gameObject().AddComponent<engine::ui::InvisibleGraphic>();
    auto* button = prompt->gameObject().AddComponent<engine::ui::Button>();
    button->transition = engine::ui::Selectable::Transition::None;
    engine::Ref<ScreenLoading> self(screen);
    button->onClick.Subscribe([self] {
        if (self) self->TapToStart();
    });
    auto* pill = F::Rect("Prompt", prompt, F::Bottom, {0, 110}, {820, 160}, {0.5f, 0});
    F::Image(pill, "ui/button_green");
    auto* play = F::Rect("Play", pill, {0, 0.5f}, {95, 4}, {110, 110});
    F::Image(play, "icon/play");
    auto* tap = F::Rect("Text", pill, F::Center, {50, 4}, {640, 140});
    F::Label(tap, Text("loading.tap"), 68, Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
    tap->gameObject().AddComponent<engine::ui::Shadow>()->effectDistance = {0, -4};
    auto* hint = F::Rect("Hint", prompt, F::Bottom, {0, 296}, {1200, 60}, {0.5f, 0});
    F::Label(hint, Text("loading.hint"), 40, Color::White().WithAlpha(0.8f));
    // A slow beat of the play mark draws the eye to the prompt.
    Tween::Scale(play, 1.15f, 0.6f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine).SetUnscaled();
    screen->tapToStart = Transition(&prompt->gameObject(), Fade(0.3f, 0.05f), Fade(0.2f, 0, engine::Ease::InQuad));

    return &root->gameObject();
}

void ScreenLoading::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenLoading::Build); }

} // namespace Quorrel::Frolix::UI::Screens
