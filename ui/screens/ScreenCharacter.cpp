/*
 * Lets players take seats by dragging faces onto them and keeps the current challenge in step.
 * Build lays out seats, face list and drag layer; Initialize then adds one face per character
 * group. Show dresses the faces, seats the stored players and sets the Forward button. From then
 * on the seats' pick and unpick events change the challenge and the stored bot flags, and
 * CheckButtons recounts after each change. The challenge is the lasting record, while zones and
 * faces mirror it and are rebuilt from it by CheckPicked.
 */
#include "ui/screens/ScreenCharacter.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "ui/ScreenManager.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::Challenge;
using General::Common::DataManager;
using General::Common::GameManager;
using General::Enums::Players;

// Null stands both for no game manager and for no challenge under way, so callers need just one
// test.
Challenge* ScreenCharacter::CurrentChallenge() const {
    auto* manager = GameManager::Existing();
    return manager ? manager->GetChallenge() : nullptr;
}

void ScreenCharacter::Initialize() {
    Screen::Initialize();
    const auto* data = DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    if (!characters) return;
    // Face i belongs to group i, which RefreshFaces relies on when it dresses the faces. MakeFace
    // needs scrollContent, so Build has to have set the screen's references before this runs.
    for (std::size_t i = 0; i < characters->Groups().size(); ++i)
        if (auto* face = MakeFace(int(i))) _draggableFaces.emplace_back(face);
}

void ScreenCharacter::Show(bool immediate) {
    Screen::Show(immediate);
    // The order matters: CheckPicked finds faces by the character they wear, so they must be
    // dressed first, and CheckButtons counts the players that CheckPicked leaves in the challenge.
    RefreshFaces();
    CheckPicked();
    CheckButtons(true);
    if (scrollRect) scrollRect->SetNormalizedPosition({0.5f, 1});
}

void ScreenCharacter::Hide(bool immediate) {
    Screen::Hide(immediate);
    _buttonState = ButtonState::None;
}

void ScreenCharacter::RefreshFaces() {
    const auto* data = DataManager::Existing();
    const auto* characters = data ? data->GetCharacters() : nullptr;
    // One arm of the conditional is a temporary, so the result is one as well, and binding it to
    // the reference keeps it alive to the end of the method. With no catalogue the list is empty
    // and each face is prepared with null.
    const auto& groups = characters ? characters->Groups() : std::vector<General::Data::CharacterGroup>{};
    for (std::size_t i = 0; i < _draggableFaces.size(); ++i) {
        auto* face = _draggableFaces[i].Get();
        if (!face) continue;
        const General::Data::Character* look = nullptr;
        if (i < groups.size()) {
            look = characters->GetCharacterByGroup(groups[i].id);
            // A stored pick the catalogue no longer holds: the group's default look stands in.
            if (!look) look = characters->GetDefaultCharacterByGroup(groups[i].id);
        }
        face->Prepare(look);
    }
}

// Rebuilds the seats from the challenge in two passes: first each seat is emptied and its bot flag
// read again, then the stored players are placed. With no challenge the seats are still cleared.
void ScreenCharacter::CheckPicked() {
    auto* challenge = CurrentChallenge();
    // Bot entries are removed because CheckButtons takes the size of this list as the number of
    // people and adds the active bots separately.
    if (challenge)
        std::erase_if(challenge->players, [](const Challenge::Player& p) { return p.ai; });
    // Faces cut short in flight by a hide go home first.
    for (auto& face : _draggableFaces)
        if (face && !face->SelectedDropZone) face->Settle();
    for (auto& zone : dropZones) {
        if (!zone) continue;
        // The face lets go of the seat while the seat still refers to it; the seat's own
        // references are cleared after that.
        if (auto* face = zone->PickedFace.Get()) face->InstantBreak(zone.Get());
        zone->Picked.Reset();
        zone->PickedFace.Reset();
        // BotEnabled with one argument reads the flag of a seat; with two it writes it.
        zone->SetIsAI(Challenge::BotEnabled(zone->Player()));
    }
    if (!challenge) return;
    for (const auto& player : challenge->players) {
        auto* zone = ZoneOf(player.player);
        auto* face = FaceOf(player.id);
        // The tests for an empty seat and an unseated face make the first entry win when two
        // players name the same seat or the same character.
        if (zone && face && !zone->Picked && !face->SelectedDropZone) face->InstantPlace(zone);
    }
}

// Bots count only once a person has joined: no people and three bots give a total of 0, which
// hides the button. One person alone is enough for Quick (1 > 0) but not for other types (1 > 1
// fails), where a bot or a second person is needed.
bool ScreenCharacter::ForwardVisible(Challenge::Type type, int people, int activeBots) {
    const int total = people > 0 ? people + activeBots : 0;
    const int threshold = type == Challenge::Type::Quick ? 0 : 1;
    return total > threshold;
}

// The instant form sets the button whatever its state was. The animated form acts only when
// visibility differs from _buttonState, so picking a third player does not restart the rise of a
// button already up. The zones are told in both cases whether any person has joined.
void ScreenCharacter::CheckButtons(bool instant) {
    auto* challenge = CurrentChallenge();
    const int people = challenge ? int(challenge->players.size()) : 0;
    const int bots = challenge ? challenge->ActiveBots() : 0;
    const bool visible = challenge && ForwardVisible(challenge->type, people, bots);
    if (instant) {
        SetVisibility(forwardButtonTransition, visible);
        _buttonState = visible ? ButtonState::Forward : ButtonState::None;
    } else if (visible && _buttonState == ButtonState::None) {
        TransitionShow(forwardButtonTransition);
        _buttonState = ButtonState::Forward;
    } else if (!visible && _buttonState == ButtonState::Forward) {
        TransitionHide(forwardButtonTransition);
        _buttonState = ButtonState::None;
    }
    for (auto& zone : dropZones)
        if (zone) zone->SetVisible(people > 0);
}

void ScreenCharacter::PickCharacter(const std::string& id, Players player) {
    auto* challenge = CurrentChallenge();
    if (!challenge) return;
    challenge->AddPlayer(id, player, false);
    // A person taking a bot's seat switches the stored flag off, so the bot is no longer counted.
    // The zone's IsAI is not changed here; UnPickCharacter reads it to give the seat back to the
    // bot.
    if (auto* zone = ZoneOf(player); zone && zone->IsAI()) Challenge::BotEnabled(player, false);
    CheckButtons(false);
}

void ScreenCharacter::UnPickCharacter(const std::string& id, Players player) {
    auto* challenge = CurrentChallenge();
    if (!challenge) return;
    challenge->RemovePlayer(id, player);
    if (auto* zone = ZoneOf(player); zone && zone->IsAI()) Challenge::BotEnabled(player, true);
    CheckButtons(false);
}

// The flag is kept through a static call and so is written even without a challenge, in which case
// CheckButtons finds nobody and keeps the button hidden.
void ScreenCharacter::AddAI(Players player) {
    Challenge::BotEnabled(player, true);
    CheckButtons(false);
}

void ScreenCharacter::RemoveAI(Players player) {
    Challenge::BotEnabled(player, false);
    CheckButtons(false);
}

void ScreenCharacter::Back() {
    auto* screens = ScreenManager::Existing();
    if (!screens) return;
    auto* challenge = CurrentChallenge();
    // A board challenge returns to the board list it was chosen from, other types to the main
    // menu.
    screens->Show(challenge && challenge->type == Challenge::Type::Puzzle ? "puzzles" : "main");
}

void ScreenCharacter::Forward() {
    auto* challenge = CurrentChallenge();
    // A board without mini-games has no levels to choose, so the challenge starts straight away
    // and the level screen is skipped.
    if (challenge && challenge->type == Challenge::Type::Puzzle && challenge->puzzle &&
        challenge->puzzle->withOutMiniGames) {
        if (auto* manager = GameManager::Existing()) manager->StartChallenge();
        return;
    }
    if (auto* screens = ScreenManager::Existing()) screens->Show("levels");
}

// Searches in the order Build added the seats: blue, green, red, pink. Only a picked face makes a
// seat taken, so one held by a bot still counts as free.
DropZone* ScreenCharacter::FreeDropZone() const {
    for (auto& zone : dropZones)
        if (zone && !zone->Picked) return zone.Get();
    return nullptr;
}

DropZone* ScreenCharacter::ZoneOf(Players player) const {
    for (auto& zone : dropZones)
        if (zone && zone->Player() == player) return zone.Get();
    return nullptr;
}

DraggableFace* ScreenCharacter::FaceOf(const std::string& characterId) const {
    // HasCharacter is tested before Id because RefreshFaces may have prepared a face with no
    // character.
    for (auto& face : _draggableFaces)
        if (face && face->HasCharacter() && face->Id() == characterId) return face.Get();
    return nullptr;
}

// ---- Layout ------------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::Vec2;
using Dir = Screen::TransitionInfo::Move;
using namespace Road;

constexpr float kCell = 170;        // a face's slot in the list
constexpr float kCellSpace = 26;
constexpr int kColumns = 4;
constexpr Vec2 kSeatSize{360, 350};
constexpr Vec2 kSeatGap{40, 30};
constexpr Vec2 kListAt{1000, 265};  // the face list's lower-left corner
constexpr float kHole = 220;

struct SeatLook {
    Players player;
    const char* card;
    const char* name;
};
// The index in this table decides both the place on the table and the search order of
// FreeDropZone, so moving an entry changes both.
constexpr SeatLook kSeats[] = {
    {Players::Blue, "ui/button_blue", "seat.blue"},
    {Players::Green, "ui/button_green", "seat.green"},
    {Players::Red, "ui/button_red", "seat.red"},
    {Players::Pink, "ui/button_pink", "seat.pink"},
};

} // namespace

// Makes a slot with a face inside it. The slot stays in the grid and holds the place while the
// face travels through the drag layer, and it is handed to Init as the face's home. Its position
// is left at zero because the grid layout arranges it.
DraggableFace* ScreenCharacter::MakeFace(int index) {
    if (!scrollContent) return nullptr;
    auto* slotRect = F::Rect("Slot" + std::to_string(index), scrollContent.Get(), {0, 1}, {0, 0}, {kCell, kCell});
    auto* slot = slotRect->gameObject().AddComponent<DraggableParent>();
    slot->rectTransform = slotRect;

    auto* faceRect = F::Rect("Face", slotRect, F::Center, {0, 0}, {kCell, kCell});
    // The disc behind the face takes the pointer; the face picture itself does not.
    F::Image(faceRect, "shape/circle", Color::White().WithAlpha(0.16f));
    auto* face = faceRect->gameObject().AddComponent<DraggableFace>();
    face->rectTransform = faceRect;
    face->canvasGroup = faceRect->gameObject().AddComponent<engine::ui::CanvasGroup>();
    auto* iconRect = F::Rect("Icon", faceRect, F::Center, {0, 0}, {150, 150});
    auto* icon = iconRect->gameObject().AddComponent<Widgets::FaceImage>();
    icon->ratio = 1.2f;
    icon->raycastTarget = false;
    face->faceImage = icon;
    face->uiEffect = iconRect->gameObject().AddComponent<engine::ui::UIEffect>();
    auto* lockRect = F::Rect("Locked", faceRect, {1, 0}, {-28, 28}, {64, 64});
    F::Image(lockRect, "icon/lock")->raycastTarget = false;
    face->locked = &lockRect->gameObject();
    face->Init(this, scrollRect.Get(), slotRect, tempDragZone.Get());
    return face;
}

engine::GameObject* ScreenCharacter::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenCharacter", parent);
    auto* screen = root->gameObject().AddComponent<ScreenCharacter>();
    screen->id = "characters";

    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night.WithAlpha(0.94f));
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.25f), Fade(0.25f, 0.1f));

    auto* header = F::Rect("Header", root, F::Top, {0, 0}, {1920, 200}, {0.5f, 1});
    Title(header, Text(Strings, "title"), {0, -40});
    auto* back = RoundButton("Back", header, {0, 1}, {120, -100}, 130, "icon/back");
    Bind(back, screen, [](ScreenCharacter& s) { s.Back(); });
    screen->transitions.emplace_back(&header->gameObject(), Swipe(Dir::Down, 0.35f, 0.05f),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    // The four seats in colour order, two by two at the left as they sit round the table. The
    // faces wait at the right, level with them, so a drag from any face to any seat runs more
    // across than up or down and moves the face rather than the list.
    auto* seats = F::Rect("Seats", root, {0, 0.5f}, {80, -35}, {2 * kSeatSize.x + kSeatGap.x, 2 * kSeatSize.y + kSeatGap.y},
                          {0, 0.5f});
    // Offsets from the centre are 200 across, (360 + 40) / 2, and 190 up or down, (350 + 30) / 2.
    // Index 0 lands at (-200, 190), 1 at (200, 190), 2 at (-200, -190) and 3 at (200, -190).
    for (int i = 0; i < 4; ++i) {
        const auto& look = kSeats[i];
        const float x = (i % 2 == 0 ? -1.f : 1.f) * (kSeatSize.x + kSeatGap.x) / 2;
        const float y = (i < 2 ? 1.f : -1.f) * (kSeatSize.y + kSeatGap.y) / 2;
        auto* card = F::Rect(std::string("Seat") + std::to_string(i), seats, F::Center, {x, y}, kSeatSize);
        F::Image(card, look.card);
        auto* zone = card->gameObject().AddComponent<DropZone>();
        zone->player = look.player;
        zone->screenCharacter = screen;
        auto* name = F::Rect("Name", card, F::Top, {0, -14}, {320, 56}, {0.5f, 1});
        F::Label(name, Text(Strings, look.name), 40, Color::White(), engine::HAlign::Center, engine::VAlign::Middle, true);
        auto* hole = F::Rect("Hole", card, F::Center, {0, 10}, {kHole, kHole});
        F::Image(hole, "ui/face_hole");
        // The zone's rectangle is the 220-wide hole, not the whole 360 x 350 card.
        zone->rectTransform = hole;
        auto* bot = F::Rect("Bot", card, F::Bottom, {28, 22}, {128, 64}, {0.5f, 0});
        zone->botImage = F::Image(bot, "ui/toggle_off");
        auto* botIcon = F::Rect("Icon", bot, {0, 0.5f}, {-46, 0}, {64, 64});
        F::Image(botIcon, "icon/bot")->raycastTarget = false;
        // The handlers hold a checked reference, so an event arriving after the screen is
        // destroyed is ignored.
        engine::Ref<ScreenCharacter> self(screen);
        zone->onPickEvent.Subscribe([self](const std::string& id, Players p) {
            if (self) self->PickCharacter(id, p);
        });
        zone->onUnPickEvent.Subscribe([self](const std::string& id, Players p) {
            if (self) self->UnPickCharacter(id, p);
        });
        screen->dropZones.emplace_back(zone);
    }
    screen->transitions.emplace_back(&seats->gameObject(), Fade(0.3f, 0.1f), Fade(0.2f));

    // The faces: a grid scrolling up and down beside the seats, two rows in view, one face per group.
    const float listWidth = kColumns * kCell + (kColumns - 1) * kCellSpace + 60;
    // The width is 4 * 170 + 3 * 26 + 60 = 818. The 60 covers the viewport's inset of 24 and the
    // grid's padding of 6 on both sides, so four columns fit exactly.
    auto* list = F::Rect("Faces", root, {0, 0}, kListAt, {listWidth, 500}, {0, 0});
    F::Image(list, "ui/panel_dark");
    auto* hint = F::Rect("Hint", list, F::Top, {0, -14}, {listWidth - 48, 48}, {0.5f, 1});
    F::Label(hint, Text(Strings, "hint"), 34, Color::White().WithAlpha(0.8f));
    auto* viewport = F::Stretch("Viewport", list, 24);
    // The larger top inset clears the hint, which ends at 14 + 48 = 62. It leaves 500 - 24 - 66 =
    // 410 in height, enough for two rows with gap and padding, 378.
    viewport->SetOffsetMax({-24, -66});
    viewport->gameObject().AddComponent<engine::ui::RectMask2D>();
    viewport->gameObject().AddComponent<engine::ui::InvisibleGraphic>();
    auto* content = F::Rect("Content", viewport, F::Top, {0, 0}, {0, 0}, {0.5f, 1});
    content->SetAnchors({0, 1}, {1, 1});
    content->SetSizeDelta({0, 0});
    auto* grid = content->gameObject().AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = {kCell, kCell};
    grid->spacing = {kCellSpace, kCellSpace};
    grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = kColumns;
    grid->padding = {6, 6, 6, 6};
    // The content takes its height from the grid's rows, which gives the scroll rect its range as
    // faces are added.
    auto* fitter = content->gameObject().AddComponent<engine::ui::ContentSizeFitter>();
    fitter->verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->movementType = engine::ui::ScrollRect::MovementType::Clamped;
    screen->scrollRect = scroll;
    screen->scrollContent = content;
    // The list is 500 high with its pivot at the bottom, so at y = -520 its top edge lies at -20,
    // just below the screen.
    screen->transitions.emplace_back(&list->gameObject(), MoveFrom({kListAt.x, -520}, kListAt, 0.4f, 0.1f),
                                     MoveFrom(kListAt, {kListAt.x, -520}, 0.25f, 0, engine::Ease::InQuad));

    auto* forward = LabelButton("Forward", root, {1, 0}, {-230, 130}, {380, 150}, "ui/button_green",
                                Text(Strings, "forward"), "icon/next", 60);
    Bind(forward, screen, [](ScreenCharacter& s) { s.Forward(); });
    // Kept apart from the transitions list because CheckButtons alone decides when this button
    // rises or sinks. RisingButton reads the current position as the resting place, so the button
    // must be positioned first.
    screen->forwardButtonTransition = RisingButton(&forward->rectTransform(), 0.05f);

    // Faces travel on the top layer, above the seats and the list.
    auto* dragZone = F::Stretch("DragZone", root);
    screen->tempDragZone = dragZone;
    return &root->gameObject();
}

} // namespace Quorrel::Frolix::UI::Screens
