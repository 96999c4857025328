/*
 * Shows the result rows and the exit buttons once a minigame ends. Show picks the buttons from the
 * challenge's type, centres them, starts their animation, and in an animated show lets FillRows
 * copy the seats of the last game into the rows built by Build. Hide plays the matching exits.
 * Both keep their running animation in _sequence and kill the old one first, so a quick show after
 * a hide does not leave two animations pulling at the same buttons. Home, Restart and Next share
 * the _acted flag, which Show must reset before any of them works again.
 */
#include "ui/screens/ScreenFinishers.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "core/level/Level.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::Challenge;
using General::Common::Game;
using General::Common::GameManager;
using General::Enums::Players;

// The type is often a rank cast straight to MedalType, so values outside the three places do
// arrive and get an empty name. Rank 1 for player 2 gives silver[2], "medal/silver_red"; rank 3
// has no picture. The seat check keeps a player value outside 0 to 3 from reading past the arrays.
std::string ScreenFinishers::Medals::GetMedal(MedalType type, Players player) const {
    const int seat = int(player);
    if (seat < 0 || seat >= 4) return {};
    switch (type) {
    case MedalType::Gold: return gold[seat];
    case MedalType::Silver: return silver[seat];
    case MedalType::Bronze: return bronze[seat];
    default: return {};
    }
}

// Null when there is no manager or it has no challenge; callers have to check.
Challenge* ScreenFinishers::CurrentChallenge() const {
    auto* manager = GameManager::Existing();
    return manager ? manager->GetChallenge() : nullptr;
}

// The order of the list does not place the buttons, LayOutButtons does that; only its size and
// members count. A finished tournament leaves Next alone, as there is nothing to repeat.
std::vector<ScreenFinishers::Button> ScreenFinishers::ButtonsFor(Challenge::Type type, bool tournamentFinished) {
    switch (type) {
    case Challenge::Type::Quick: return {Button::Home, Button::Repeat};
    case Challenge::Type::Tournament:
        if (tournamentFinished) return {Button::Next};
        return {Button::Home, Button::Repeat, Button::Next};
    case Challenge::Type::Puzzle: return {Button::Next};
    }
    // Reached only by a value outside the enum; no button is shown then.
    return {};
}

Screen::Transition& ScreenFinishers::TransitionOf(Button button) {
    switch (button) {
    case Button::Home: return homeTransitions;
    case Button::Repeat: return repeatTransitions;
    case Button::Next: break;
    }
    return nextTransitions;
}

namespace {
// Moves a rising button along the bottom edge, its animation with it.
void PlaceAt(Screen::Transition& t, float x) {
    // Both ends of both animations get the same x, so the button moves only up and down. If only
    // the rect were moved, the next animation would pull it back to the x it was built with.
    for (auto* info : {&t.showInfo, &t.hideInfo}) {
        info->animationMoveFrom.x = x;
        info->animationMoveTo.x = x;
    }
    if (auto* rect = t.Rect()) rect->SetAnchoredPositionX(x);
}
} // namespace

void ScreenFinishers::LayOutButtons(const std::vector<Button>& shown) {
    // The buttons shown stand centred; the others keep clear of them (a hide may still move them).
    constexpr float kStep = 440;
    // Two buttons are always Home and Repeat, at -220 and 220. Next waits at 660, a full step to
    // the right of Repeat.
    if (shown.size() == 2) {
        PlaceAt(homeTransitions, -kStep / 2);
        PlaceAt(repeatTransitions, kStep / 2);
        PlaceAt(nextTransitions, 1.5f * kStep);
    } else if (shown.size() == 1) {
        // A single button is always Next, so it takes the middle and the other two stand a step to
        // each side.
        PlaceAt(homeTransitions, -kStep);
        PlaceAt(nextTransitions, 0);
        PlaceAt(repeatTransitions, kStep);
    } else {
        PlaceAt(homeTransitions, -kStep);
        PlaceAt(repeatTransitions, 0);
        PlaceAt(nextTransitions, kStep);
    }
}

void ScreenFinishers::Show(bool immediate) {
    Screen::Show(immediate);
    // A new show arms the buttons again; without this the screen would ignore every tap after its
    // first use.
    _acted = false;
    _sequence.Kill();
    auto* challenge = CurrentChallenge();
    if (challenge) {
        // The tournament may be null even with a challenge present, for instance in a quick game,
        // so it is tested before it is asked.
        const bool finished = challenge->tournament && challenge->tournament->IsFinished();
        const auto buttons = ButtonsFor(challenge->type, finished);
        // Must come before the transitions start, since it rewrites the positions they animate
        // between.
        LayOutButtons(buttons);
        if (immediate) {
            for (auto b : buttons) SetVisibility(TransitionOf(b), true);
        } else {
            auto sequence = engine::Tween::NewSequence();
            // All buttons are inserted at time 0; any stagger between them comes from their own
            // transitions.
            for (auto b : buttons) sequence.Insert(0, TransitionShow(TransitionOf(b)));
            sequence.SetUnscaled().SetLink(&gameObject());
            _sequence = sequence;
            _sequence.Play();
        }
    }
    if (immediate) {
        for (auto& row : finisherData) SetVisibility(row.finisherTransition, true);
        return;
    }
    FillRows();
}

// Fills one row per occupied seat, in the order the game holds its players; nothing is sorted
// here. All rows are switched off first, so rows left from a game with more people do not stay on
// screen.
void ScreenFinishers::FillRows() {
    for (auto& row : finisherData)
        if (row.position) row.position->SetActive(false);
    auto* challenge = CurrentChallenge();
    // The last entry of games is the one just played. Without a challenge or a recorded game, the
    // game of the running level is used instead; if that is missing too, the rows stay off.
    const Game* game = challenge && !challenge->games.empty() ? &challenge->games.back() : nullptr;
    if (!game)
        if (auto* level = Games::Level::Existing()) game = &level->GetGame();
    if (!game) return;
    // Without a challenge the type is Quick, so the tournament branch below can use the challenge
    // pointer without a check of its own.
    const auto type = challenge ? challenge->type : Challenge::Type::Quick;
    int i = 0;
    for (const auto& seat : game->players) {
        // An empty seat takes no row: i grows only for filled seats, so with seats 0 and 2 taken,
        // rows 0 and 1 are used without a gap.
        if (seat.id.empty()) continue;
        // More seats than rows: the rest has no row to fill.
        if (i >= int(finisherData.size())) {
            engine::Log::Warning("ScreenFinishers: more seats than result rows");
            break;
        }
        auto& row = finisherData[i];
        if (row.position) row.position->SetActive(true);
        auto* finisher = row.finisher.Get();
        // The rank counts from 0 and doubles as the medal type: 0 is gold, 1 silver, 2 bronze, and
        // the fourth place gets no medal.
        const auto medal = medals.GetMedal(MedalType(seat.rank), seat.player);
        if (finisher) switch (type) {
            case Challenge::Type::Quick: finisher->FillQuick(seat.id, seat.rank, seat.result, medal); break;
            case Challenge::Type::Tournament: {
                // A seat with no tournament entry shows no cups rather than somebody else's.
                int wins = 0;
                // Wins are matched by seat and not by position, because the tournament's list need
                // not be in the order of the game's players.
                if (challenge->tournament)
                    for (const auto& p : challenge->tournament->GetPlayers())
                        if (p.player == seat.player) {
                            wins = p.wins;
                            break;
                        }
                // The gold picture is passed whatever the rank, since it stands for each game won;
                // the rank is handed over separately.
                finisher->FillTournament(seat.id, seat.rank, wins, seat.result,
                                         medals.GetMedal(MedalType::Gold, seat.player));
                break;
            }
            case Challenge::Type::Puzzle:
                finisher->FillPuzzle(seat.id, seat.rank, i, seat.result,
                                     General::Enums::Global::ColorOf(seat.player), medal);
                break;
            }
        TransitionShow(row.finisherTransition);
        ++i;
    }
}

void ScreenFinishers::Hide(bool immediate) {
    Screen::Hide(immediate);
    _sequence.Kill();
    if (immediate) {
        SetVisibility(homeTransitions, false);
        SetVisibility(repeatTransitions, false);
        SetVisibility(nextTransitions, false);
        for (auto& row : finisherData) SetVisibility(row.finisherTransition, false);
        return;
    }
    // The animated exit names the buttons by type and not by what was shown. A tournament hides
    // all three, because it may have shown one or three depending on whether it was finished.
    auto* challenge = CurrentChallenge();
    auto sequence = engine::Tween::NewSequence();
    const auto type = challenge ? challenge->type : Challenge::Type::Quick;
    if (type == Challenge::Type::Puzzle) {
        sequence.Insert(0, TransitionHide(nextTransitions));
    } else if (type == Challenge::Type::Tournament) {
        sequence.Insert(0, TransitionHide(homeTransitions));
        sequence.Insert(0, TransitionHide(repeatTransitions));
        sequence.Insert(0, TransitionHide(nextTransitions));
    } else {
        sequence.Insert(0, TransitionHide(homeTransitions));
        sequence.Insert(0, TransitionHide(repeatTransitions));
    }
    for (auto& row : finisherData) sequence.Insert(0, TransitionHide(row.finisherTransition));
    sequence.SetUnscaled().SetLink(&gameObject());
    _sequence = sequence;
    _sequence.Play();
}

// True for the first caller after a show, false for every later one until the next Show.
bool ScreenFinishers::TakeAction() {
    if (_acted) return false;
    _acted = true;
    return true;
}

void ScreenFinishers::Home() {
    if (!TakeAction()) return;
    if (auto* manager = GameManager::Existing()) manager->BackToHome();
}

void ScreenFinishers::Restart() {
    if (!TakeAction()) return;
    if (auto* manager = GameManager::Existing()) manager->RestartGame();
}

// The checks come before TakeAction, so a tap that cannot lead anywhere does not use up the one
// action and the other buttons keep working.
void ScreenFinishers::Next() {
    auto* challenge = CurrentChallenge();
    auto* manager = GameManager::Existing();
    if (!challenge || !manager || challenge->type == Challenge::Type::Quick) return;
    if (!TakeAction()) return;
    if (challenge->type == Challenge::Type::Puzzle) manager->LoadPuzzle(false);
    else manager->NextGame(false);
}

// ---- Layout ------------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::Vec2;
using Dir = Screen::TransitionInfo::Move;
using namespace Road;

constexpr Vec2 kRow{1300, 150};
constexpr float kRowStep = 166;
constexpr int kMedalSlots = 7;

// Row centres are 166 apart, at y 250, 84, -82 and -248, which leaves 16 between rows of height
// 150. The outer "Row" object stays in place and is what FillRows switches on and off; only the
// inner "Finisher" slides.
ScreenFinishers::FinisherData BuildRow(engine::Transform* parent, int index) {
    const float y = 250 - index * kRowStep;
    auto* position = F::Rect("Row" + std::to_string(index), parent, F::Center, {0, y}, kRow);
    auto* part = F::Stretch("Finisher", position);
    F::Image(part, "ui/panel");
    auto* finisher = part->gameObject().AddComponent<FinisherAnimated>();
    finisher->rectTransform = part;

    auto* faceRect = F::Rect("Face", part, {0, 0.5f}, {100, 0}, {130, 130});
    F::Image(faceRect, "shape/circle", Color::FromRGBA8(0x2B, 0x2D, 0x42, 0x20))->raycastTarget = false;
    auto* face = F::Rect("Icon", faceRect, F::Center, {0, 0}, {128, 128});
    auto* icon = face->gameObject().AddComponent<Widgets::FaceImage>();
    icon->ratio = 1.f;
    icon->raycastTarget = false;
    finisher->icon = icon;

    auto* result = F::Rect("Result", part, {0, 0.5f}, {200, 0}, {440, 110}, {0, 0.5f});
    finisher->result = F::Label(result, "", 54, F::Ink, engine::HAlign::Left, engine::VAlign::Middle, true);
    auto* count = F::Rect("Count", part, {0, 0.5f}, {650, 0}, {270, 110}, {0, 0.5f});
    finisher->count = F::Label(count, "", 48, F::InkSoft, engine::HAlign::Center, engine::VAlign::Middle, true);

    // The cups of a tournament, overlapping a little like coins in a row.
    auto* cups = F::Rect("Medals", part, {0, 0.5f}, {930, 0}, {340, 90}, {0, 0.5f});
    auto* layout = cups->gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    // The group may place the cups but not resize them: with control and expansion off, each slot
    // keeps its 70 by 70.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->childControlWidth = false;
    layout->childControlHeight = false;
    layout->childAlignment = engine::ui::TextAnchor::MiddleLeft;
    finisher->horizontalLayoutGroup = layout;
    // The slots are made ahead and start switched off. Seven of them need 490 side by side in a
    // strip of 340, hence the overlap.
    for (int m = 0; m < kMedalSlots; ++m) {
        auto* slot = F::Rect("Medal" + std::to_string(m), cups, F::Center, {0, 0}, {70, 70});
        auto* medal = slot->gameObject().AddComponent<MedalAnimated>();
        medal->rectTransform = slot;
        auto* picture = F::Rect("Picture", slot, F::Center, {0, 0}, {70, 70});
        medal->image = F::Image(picture, "");
        medal->image->raycastTarget = false;
        finisher->medals.emplace_back(medal);
        slot->gameObject().SetActive(false);
    }

    // The holder fixes the place at the right edge, so the medal inside can be moved or scaled
    // without losing it.
    auto* sideHolder = F::Rect("SideMedal", part, {1, 0.5f}, {-90, 0}, {120, 120});
    auto* side = F::Rect("Medal", sideHolder, F::Center, {0, 0}, {120, 120});
    finisher->medalSide = F::Image(side, "");
    finisher->medalSide->raycastTarget = false;
    finisher->rectTransformMedal = side;
    side->gameObject().SetActive(false);

    ScreenFinishers::FinisherData data;
    data.position = &position->gameObject();
    data.finisher = finisher;
    // The fourth value grows with the index, from 0 to 0.24 on the way in and to 0.12 on the way
    // out, so the rows follow one another from top to bottom.
    data.finisherTransition = Screen::Transition(&part->gameObject(), MoveFrom({1700, 0}, {0, 0}, 0.45f, 0.08f * index, engine::Ease::OutCubic),
                                                 MoveFrom({0, 0}, {-1700, 0}, 0.3f, 0.04f * index, engine::Ease::InCubic));
    return data;
}

} // namespace

engine::GameObject* ScreenFinishers::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenFinishers", parent);
    auto* screen = root->gameObject().AddComponent<ScreenFinishers>();
    screen->id = "finishers";

    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night.WithAlpha(0.9f));
    auto* title = F::Rect("Header", root, F::Top, {0, 0}, {1920, 180}, {0.5f, 1});
    Title(title, Text(Strings, "title"), {0, -36});
    // Only the backdrop and the header go into the shared list. Buttons and rows keep their own
    // transitions, as which of them appear depends on the challenge.
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.3f), Fade(0.25f, 0.1f));
    screen->transitions.emplace_back(&title->gameObject(), Swipe(Dir::Down, 0.35f, 0.05f),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    auto* rows = F::Stretch("Rows", root);
    // One row for each of the four seats; FillRows drops any seat beyond them.
    for (int i = 0; i < 4; ++i) screen->finisherData.push_back(BuildRow(rows, i));

    // The x of the three buttons here is just a start; Show sets it anew through LayOutButtons.
    auto* home = LabelButton("Home", root, F::Bottom, {-440, 100}, {360, 140}, "ui/button_blue",
                             Text(Strings, "home"), "icon/home", 54);
    Bind(home, screen, [](ScreenFinishers& s) { s.Home(); });
    screen->homeTransitions = RisingButton(&home->rectTransform(), 0.3f);
    auto* repeat = LabelButton("Repeat", root, F::Bottom, {0, 100}, {360, 140}, "ui/button_yellow",
                               Text(Strings, "repeat"), "icon/replay", 54);
    Bind(repeat, screen, [](ScreenFinishers& s) { s.Restart(); });
    screen->repeatTransitions = RisingButton(&repeat->rectTransform(), 0.35f);
    auto* next = LabelButton("Next", root, F::Bottom, {440, 100}, {360, 140}, "ui/button_green",
                             Text(Strings, "next"), "icon/next", 54);
    Bind(next, screen, [](ScreenFinishers& s) { s.Next(); });
    screen->nextTransitions = RisingButton(&next->rectTransform(), 0.4f);
    // Buttons start hidden because Show only reveals those it needs and never hides the rest.
    for (auto* t : {&screen->homeTransitions, &screen->repeatTransitions, &screen->nextTransitions})
        SetVisibility(*t, false);
    return &root->gameObject();
}

} // namespace Quorrel::Frolix::UI::Screens
