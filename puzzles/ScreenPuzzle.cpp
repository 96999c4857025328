/*
 * Drives the in-game overlay by one current state: SetState plays the old state's hide
 * transitions, then the new state's show transitions. Build lays out the widgets and fills dices,
 * Initialize creates the single die and hides the controls, and Show looks up the board's record
 * for the pause card. In a turn ShowDice brings in the seat's button, OnDice spins the die with
 * that entry's wanted face and callback, and HideDice takes the button away. The shown dice are
 * also kept in a list that the state code reads, so a pause can hide them and a resume can bring
 * them back.
 */
#include "puzzles/ScreenPuzzle.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "core/VibrationManager.h"
#include "core/water/WaterManager.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Effects.h"
#include "ui/popup/PopupManager.h"
#include "ui/popups/PopupTutorial.h"
#include "ui/screens/RoadLayout.h"
#include "ui/widgets/DragPanel.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::GameManager;
using General::Common::WaterManager;

// The result points into dices, and ShowDice stores it in _activeDices, so dices must not grow or
// shrink once a die has been shown. A colour without an entry gives null, which the callers below
// treat as nothing to do.
ScreenPuzzle::Dice* ScreenPuzzle::operator[](Players player) {
    for (auto& d : dices)
        if (d.player == player) return &d;
    return nullptr;
}

void ScreenPuzzle::Initialize() {
    Screen::Initialize();
    // The die is created only once, even if Initialize runs again. The buttons start disabled, so
    // no tap can roll before ShowDice enables one.
    if (!_diceController && diceControllerPrefab) {
        _diceController = diceControllerPrefab(&transform());
        if (auto* die = _diceController.Get()) {
            die->Initialize(0);
            for (auto& d : dices) {
                if (d.diceButton) d.diceButton->SetInteractable(false);
                if (d.diceImage) d.diceImage->texture = die->DiceTexture();
            }
        }
    }
    // Everything starts hidden without an animation; from here on the states and ShowDice decide
    // what appears.
    for (auto& d : dices) SetVisibility(d.transition, false);
    for (auto& t : pauseButtons) SetVisibility(t, false);
    for (auto& t : pauseControls) SetVisibility(t, false);
    SetVisibility(playButtonTransition, false);
    SetVisibility(homeButtonTransition, false);
}

void ScreenPuzzle::Show(bool immediate) {
    Screen::Show(immediate);
    _acted = false;
    auto* manager = GameManager::Existing();
    const auto* challenge = manager ? manager->GetChallenge() : nullptr;
    const auto* data = General::Common::DataManager::Existing();
    const auto* puzzles = data ? data->GetPuzzles() : nullptr;
    const std::string id = challenge && challenge->puzzle ? challenge->puzzle->id : std::string();
    // Looked up at each showing, because the challenge may name another board than last time. The
    // screen keeps a plain pointer and does not own the record.
    _puzzle = puzzles ? puzzles->GetPuzzle(id) : nullptr;
    // A board the catalogue lacks plays on with empty texts.
    if (!_puzzle) engine::Log::Warning("ScreenPuzzle: the board '" + id + "' is not in the catalogue");
    if (icon) {
        const std::string sprite = _puzzle ? _puzzle->icon : std::string();
        icon->SetSpriteName(sprite);
        // With no sprite name, or one the atlas lacks, the icon object is switched off instead of
        // being drawn without a picture.
        icon->gameObject().SetActive(!sprite.empty() && engine::SpriteAtlas::Shared().Has(sprite));
    }
    if (label) label->SetText(_puzzle ? _puzzle->label.GetLocalizedString() : std::string());
    if (description) description->SetText(_puzzle ? _puzzle->description.GetLocalizedString() : std::string());
    // Clears away the controls of whatever state the screen was left in. Nothing else appears
    // until a caller sets a state.
    SetState(State::None);
}

void ScreenPuzzle::Hide(bool immediate) {
    Screen::Hide(immediate);
    SetState(State::None);
}

void ScreenPuzzle::Update() {
    // The die's texture exists once a canvas draws; the buttons take it when it appears.
    auto* die = _diceController.Get();
    if (!die) return;
    auto texture = die->DiceTexture();
    for (auto& d : dices)
        if (d.diceImage && d.diceImage->texture != texture) d.diceImage->texture = texture;
}

// Plays one state's transitions in either direction. None and PlayerMove have no controls of their
// own, so entering them only leaves the old state's controls hidden.
void ScreenPuzzle::ShowState(State state, bool show) {
    const auto apply = [show](Transition& t) {
        if (show) TransitionShow(t).Play();
        else TransitionHide(t).Play();
    };
    switch (state) {
    case State::NextGame:
        apply(playButtonTransition);
        apply(homeButtonTransition);
        break;
    case State::Pause:
        for (auto& t : pauseControls) apply(t);
        break;
    case State::PlayerDice:
        // The pause button belongs to this state alone, so it goes away during a move, between
        // rounds and while the pause menu is up.
        for (auto& t : pauseButtons) apply(t);
        for (auto* d : _activeDices) apply(d->transition);
        break;
    default: break;
    }
}

// The hide must run before the show: setting the same state twice then ends with its controls
// visible, not hidden. Only one earlier state is remembered, which is what Pause returns to.
void ScreenPuzzle::SetState(State state) {
    ShowState(_currentState, false);
    ShowState(state, true);
    _previousState = _currentState;
    _currentState = state;
}

void ScreenPuzzle::ShowDice(Players player, bool immediate, bool isAi) {
    auto* d = (*this)[player];
    if (!d) return;
    // A bot's die is visible but cannot be pressed; its roll comes through a direct call to
    // OnDice.
    if (d->diceButton) d->diceButton->SetInteractable(!isAi);
    if (immediate) SetVisibility(d->transition, true);
    else TransitionShow(d->transition).Play();
    // The die is already being shown by the lines above. Listing it lets later state changes hide
    // and show it along with the pause button, for example from PlayerDice to Pause and back.
    _activeDices.push_back(d);
}

void ScreenPuzzle::HideDice(Players player, bool immediate) {
    auto* d = (*this)[player];
    if (!d) return;
    if (d->diceButton) d->diceButton->SetInteractable(false);
    if (immediate) SetVisibility(d->transition, false);
    else TransitionHide(d->transition).Play();
    // Once off the list, the die stays hidden when PlayerDice is entered again.
    if (auto it = std::find(_activeDices.begin(), _activeDices.end(), d); it != _activeDices.end()) _activeDices.erase(it);
}

void ScreenPuzzle::OnDiceTap(Players player) {
    if (auto* vibration = General::Common::VibrationManager::Existing())
        vibration->Vibrate(General::Common::VibrationType::Tap);
    OnDice(player);
}

void ScreenPuzzle::OnDice(Players player) {
    auto* d = (*this)[player];
    if (!d) return;
    // Disabled before the spin starts, so a second tap cannot start another roll. The button stays
    // off until ShowDice enables it for a person's next turn.
    if (d->diceButton) d->diceButton->SetInteractable(false);
    if (!d->OnDice)
        engine::Log::Warningf("OnDice callback for dice {} is null!", General::Enums::PlayersName(player));
    // The wanted face and the callback are read from the entry at this moment, so the board must
    // set both before the roll. A missing callback is only logged above and does not stop the
    // spin.
    if (auto* die = _diceController.Get()) die->StartSpin(d->WantSide, d->OnDice);
}

void ScreenPuzzle::SetDiceType(DiceController::DiceType type) {
    if (auto* die = _diceController.Get()) die->SetType(type);
}

void ScreenPuzzle::SetDiceDefault(int side) {
    if (auto* die = _diceController.Get()) die->SetSide(side);
}

void ScreenPuzzle::Pause(bool isPause) {
    if (isPause) {
        // A second pause must not reach SetState: it would record Pause as the previous state, and
        // resuming would then lead back into the menu.
        if (_currentState == State::Pause) return;
        SetState(State::Pause);
        if (auto* water = WaterManager::Existing()) water->MoveWater(WaterManager::Move::BottomToUp, false);
        // Listeners are told last, so one that reads CurrentState already sees Pause. Resuming
        // keeps the same order.
        OnPause.Invoke(true);
        return;
    }
    if (_currentState != State::Pause) return;
    // Pausing from PlayerDice stored PlayerDice here, so this call hides the menu and shows the
    // pause button and the listed dice again. The argument is passed by value, so SetState may
    // overwrite _previousState with Pause meanwhile.
    SetState(_previousState);
    if (auto* water = WaterManager::Existing()) water->MoveWater(WaterManager::Move::UpToBottom, false);
    OnPause.Invoke(false);
}

// The first call after Show gets true and later ones get false, so a double tap, or Play followed
// by Home, leaves the board only once. Show resets the flag.
bool ScreenPuzzle::TakeAction() {
    if (_acted) return false;
    _acted = true;
    // Home can be pressed from the pause menu, so listeners are told the pause is over before the
    // board is left.
    if (_currentState == State::Pause) OnPause.Invoke(false);
    // Works on a copy of the list, so a change to _activeDices during the loop cannot upset the
    // iteration.
    for (auto* d : std::vector<Dice*>(_activeDices)) SetVisibility(d->transition, false);
    return true;
}

void ScreenPuzzle::Play() {
    if (!TakeAction()) return;
    if (auto* manager = GameManager::Existing()) manager->NextGame(false);
}

void ScreenPuzzle::Home() {
    if (!TakeAction()) return;
    if (auto* manager = GameManager::Existing()) manager->BackToHome();
}

// Reads the record found by Show. Without one the popup still opens, with an empty header and
// text.
void ScreenPuzzle::Rules() {
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) return;
    Popup::PopupTutorial::TutorialData data;
    data.header = _puzzle ? _puzzle->label.GetLocalizedString() : std::string();
    data.description = _puzzle ? _puzzle->tutorial.GetLocalizedString() : std::string();
    popups->Show("tutorial", {data});
}

// This and the next three methods pass the map panel's events on to the board, and do nothing
// while nobody has subscribed.
void ScreenPuzzle::OnStartDrag() {
    if (!OnStartDragMap.Empty()) OnStartDragMap.Invoke();
}
void ScreenPuzzle::OnDrag(engine::Vec2 drag) {
    if (!OnDragMap.Empty()) OnDragMap.Invoke(drag);
}
void ScreenPuzzle::OnEndDrag() {
    if (!OnEndDragMap.Empty()) OnEndDragMap.Invoke();
}
void ScreenPuzzle::OnClick(engine::Vec2 point, engine::Vec2 screen) {
    if (!OnClickMap.Empty()) OnClickMap.Invoke(point, screen);
}

// ---- Layout ---------------------------------------------------------------------------------

namespace {

using namespace Road;
using Dir = Screen::TransitionInfo::Move;
using engine::Vec2;

constexpr float kDiceSize = 240;
constexpr Vec2 kDiceInset{170, 170};  // centre of a die button from its seat's corner

struct DiceSeat {
    Players player;
    Vec2 corner;  // as the in-game screen places the seats
    const char* ring;
};
// Build makes one die button per row, so a colour missing here would have no entry in dices and
// ShowDice would ignore it.
constexpr DiceSeat kDiceSeats[] = {
    {Players::Blue, {1, 0}, "ScreenPuzzle/dice_blue"},
    {Players::Green, {0, 0}, "ScreenPuzzle/dice_green"},
    {Players::Red, {0, 1}, "ScreenPuzzle/dice_red"},
    {Players::Pink, {1, 1}, "ScreenPuzzle/dice_pink"},
};

} // namespace

engine::GameObject* ScreenPuzzle::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenPuzzle", parent);
    auto* screen = root->gameObject().AddComponent<ScreenPuzzle>();
    screen->id = "puzzle";
    // Build only stores this factory; the die itself is made in Initialize, under the screen's own
    // transform.
    screen->diceControllerPrefab = [](engine::Transform* under) { return DiceController::Create(under); };
    // The callbacks hold this reference and test it before use, so an event that arrives after the
    // screen is gone does nothing.
    engine::Ref<ScreenPuzzle> self(screen);

    // The map panel fills the screen behind every button.
    auto* map = F::Stretch("MapPanel", root);
    F::Image(map, "", engine::Color::Clear());
    auto* drag = map->gameObject().AddComponent<Widgets::DragPanel>();
    drag->onPointerDownEvent.Subscribe([self] { if (self) self->OnStartDrag(); });
    drag->onPointerDragEvent.Subscribe([self](float x, float y) { if (self) self->OnDrag({x, y}); });
    drag->onPointerUpEvent.Subscribe([self] { if (self) self->OnEndDrag(); });
    drag->onClickEvent.Subscribe([self](float px, float py, float sx, float sy) {
        if (self) self->OnClick({px, py}, {sx, sy});
    });

    for (const DiceSeat& seat : kDiceSeats) {
        // The inset points inwards from the corner. Blue at {1, 0} gets {-170, 170}, and Pink at
        // {1, 1} gets {-170, -170}.
        const Vec2 at{seat.corner.x > 0.5f ? -kDiceInset.x : kDiceInset.x, seat.corner.y > 0.5f ? -kDiceInset.y : kDiceInset.y};
        auto* rect = F::Rect("Dice" + std::string(General::Enums::PlayersName(seat.player)), root, seat.corner, at,
                             {kDiceSize, kDiceSize});
        F::Image(rect, seat.ring);
        // The picture is 240 - 36 = 204 units wide and centred, which leaves 18 units of the ring
        // visible on each side.
        auto* picture = F::Rect("Die", rect, F::Center, {0, 0}, {kDiceSize - 36, kDiceSize - 36});
        auto* raw = picture->gameObject().AddComponent<engine::ui::RawImage>();
        // The picture covers most of the button, so it must let taps through to it.
        raw->raycastTarget = false;
        auto* button = rect->gameObject().AddComponent<engine::ui::Button>();
        // A bot's die is not pressable, and must not look greyed for it.
        button->transition = engine::ui::Selectable::Transition::None;
        const Players player = seat.player;
        button->onClick.Subscribe([self, player] { if (self) self->OnDiceTap(player); });
        Dice d;
        d.player = seat.player;
        d.diceImage = raw;
        d.diceButton = button;
        // Only y changes in the move: Blue's button travels between 170 * 3.2 = 544 and 170, with
        // x staying at -170.
        d.transition = Transition(&rect->gameObject(), MoveFrom({at.x, at.y * 3.2f}, at, 0.3f),
                                  MoveFrom(at, {at.x, at.y * 3.2f}, 0.25f, 0, engine::Ease::InQuad));
        screen->dices.push_back(std::move(d));
    }

    // Pause at the top centre, where no seat's die sits.
    auto* pause = RoundButton("Pause", root, F::Top, {0, -95}, 130, "icon/pause");
    Bind(pause, screen, [](ScreenPuzzle& s) { s.Pause(true); });
    screen->pauseButtons.emplace_back(&pause->gameObject(), Fade(0.25f), Fade(0.2f));

    // Between rounds: Home at the top, Play at the bottom centre.
    auto* home = RoundButton("Home", root, F::Top, {0, -95}, 130, "icon/home");
    Bind(home, screen, [](ScreenPuzzle& s) { s.Home(); });
    // Home takes the same spot as the pause button. They do not clash, because this one belongs to
    // NextGame and the other to PlayerDice.
    screen->homeButtonTransition = Transition(&home->gameObject(), Fade(0.25f), Fade(0.2f));
    auto* play = LabelButton("Play", root, F::Bottom, {0, 120}, {420, 150}, "ui/button_green", Text(Strings, "play"),
                             "icon/play", 60);
    Bind(play, screen, [](ScreenPuzzle& s) { s.Play(); });
    screen->playButtonTransition = RisingButton(&play->rectTransform(), 0.1f);

    // Pause menu: a shade, and a card with the board, its rules, Home and Resume.
    auto* shade = F::Stretch("PauseShade", root);
    F::Image(shade, "", F::Night.WithAlpha(0.55f));
    // The shade and the card are separate entries of pauseControls, so the Pause state runs both
    // while each keeps its own animation.
    screen->pauseControls.emplace_back(&shade->gameObject(), Fade(0.25f), Fade(0.2f));
    auto* card = F::Rect("PauseCard", root, F::Center, {0, 0}, {1200, 640});
    F::Image(card, "ui/panel");
    auto* iconRect = F::Rect("Icon", card, {0, 1}, {150, -150}, {180, 180});
    screen->icon = F::Image(iconRect, "");
    screen->icon->raycastTarget = false;
    auto* titleRect = F::Rect("Title", card, F::Top, {90, -60}, {760, 110}, {0.5f, 1});
    screen->label = F::Label(titleRect, "", 84, F::Ink, engine::HAlign::Left, engine::VAlign::Middle, true);
    auto* textRect = F::Rect("Description", card, F::Top, {90, -175}, {760, 150}, {0.5f, 1});
    screen->description = F::Label(textRect, "", 40, F::InkSoft, engine::HAlign::Left, engine::VAlign::Top);
    // The three menu buttons are 350 wide with centres 370 apart, which leaves 20 units between
    // neighbours.
    auto* homeMenu = LabelButton("MenuHome", card, F::Bottom, {-370, 110}, {350, 130}, "ui/button_blue",
                                 Text(Strings, "home"), "icon/home", 40);
    Bind(homeMenu, screen, [](ScreenPuzzle& s) { s.Home(); });
    auto* rules = LabelButton("Rules", card, F::Bottom, {0, 110}, {350, 130}, "ui/button_yellow",
                              Text(Strings, "rules"), "icon/question", 40);
    Bind(rules, screen, [](ScreenPuzzle& s) { s.Rules(); });
    auto* resume = LabelButton("Resume", card, F::Bottom, {370, 110}, {350, 130}, "ui/button_green",
                               Text(Strings, "resume"), "icon/play", 40);
    Bind(resume, screen, [](ScreenPuzzle& s) { s.Pause(false); });
    screen->pauseControls.emplace_back(&card->gameObject(), MoveFrom({0, -1100}, {0, 0}, 0.45f, 0.05f),
                                       MoveFrom({0, 0}, {0, -1100}, 0.3f, 0, engine::Ease::InQuad));
    return &root->gameObject();
}

void ScreenPuzzle::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenPuzzle::Build); }

} // namespace Quorrel::Frolix::UI::Screens
