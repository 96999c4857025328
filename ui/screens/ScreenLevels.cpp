/*
 * Lets the player pick levels for the current challenge from a scrolling grid, or have them picked
 * at random, and then starts the game. Show works out how many tiles fit in a row, rebuilds the
 * entries from the level data and the challenge's own list, and reloads the scroller, which calls
 * back for row count, height and views. A tap on a tile comes back through LevelSelected: in a
 * quick challenge it starts at once, otherwise it ticks or unticks the level and swaps the Play
 * and Random buttons. The chosen ids live in the challenge, not here, so ticks can be restored on
 * the next Show.
 */
#include "ui/screens/ScreenLevels.h"

#include <algorithm>
#include <cmath>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "ui/ScreenManager.h"
#include "ui/screens/LevelsRow.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::Challenge;
using General::Common::DataManager;
using General::Common::GameManager;

// Fetched afresh on every use instead of being cached, and null when there is no manager or no
// challenge, so each caller has to handle null.
Challenge* ScreenLevels::CurrentChallenge() const {
    auto* manager = GameManager::Existing();
    return manager ? manager->GetChallenge() : nullptr;
}

void ScreenLevels::Initialize() {
    Screen::Initialize();
    if (_scroller) _scroller->SetDataSource(this);
}

void ScreenLevels::Show(bool immediate) {
    // Reopens the screen for input: StartOnce sets this flag and nothing else here clears it.
    _starting = false;
    RefreshHeader();
    Screen::Show(immediate);
    const float width = _scrollViewRectTransform ? _scrollViewRectTransform->size().x : 1920.f;
    // Must be set before RefreshLevels, because the reload there asks for rows, and both the row
    // count and each row's first level are computed from this number.
    _numberOfItemsPerRow = CalculateNumberItems(width, _itemWidth, _itemSpace);
    RefreshLevels();
    RefreshButtons();
}

void ScreenLevels::RefreshHeader() {
    if (!header) return;
    auto* challenge = CurrentChallenge();
    // Without a challenge the header falls back to the quick title.
    const auto type = challenge ? challenge->type : Challenge::Type::Quick;
    const auto& title = type == Challenge::Type::Puzzle       ? puzzleLocalizedString
                        : type == Challenge::Type::Tournament ? tournamentLocalizedString
                                                              : quickLocalizedString;
    header->SetText(title.Local());
}

// Solves n * child + (n - 1) * spacing + 2 * side <= parent for n. With a parent of 1000, child
// 300, spacing 20 and side space 10 this is 1000 / 320, so 3 tiles, which take 960. The result is
// held between 1 and 4, so a view too narrow for one tile, or even a negative quotient, still
// yields one column.
int ScreenLevels::CalculateNumberItems(float parentWidth, float childWidth, float spacing) const {
    const int n = int(std::floor((parentWidth + spacing - 2 * _sideSpace) / (childWidth + spacing)));
    if (n > 4) return 4;
    if (n < 2) return 1;
    return n;
}

// Only a quick challenge restricts levels: it needs two people, or one person with at least one
// active bot, unless the level can be played alone. One person and no bots gets canAlone, and so
// does an empty seat list, whatever the bot count.
bool ScreenLevels::IsAvailable(Challenge::Type type, int people, int activeBots, bool canAlone) {
    if (type != Challenge::Type::Quick || people > 1 || (people == 1 && activeBots > 0)) return true;
    return canAlone;
}

bool ScreenLevels::IsAvailable(const General::Data::Level& level) const {
    auto* challenge = CurrentChallenge();
    // With no challenge to count seats from, the level is treated as if for a lone player.
    if (!challenge) return level.canAlone;
    return IsAvailable(challenge->type, int(challenge->players.size()), challenge->ActiveBots(), level.canAlone);
}

bool ScreenLevels::IsNew(const General::Common::SerializableDate& date) const {
    const auto* data = DataManager::Existing();
    const auto* levels = data ? data->GetLevels() : nullptr;
    // The release window falls back to 30 when the level data is not loaded.
    return General::Common::IsNewRelease(date, levels ? levels->DaysNewLevel() : 30);
}

void ScreenLevels::RefreshLevels() {
    // Listeners are dropped from the old entries first, since the entries are shared and a tile
    // may still hold one after the list is cleared; a later change to it then reaches nobody.
    for (auto& entry : _data) entry->selectedChanged.Clear();
    _data.clear();
    const auto* data = DataManager::Existing();
    const auto* levels = data ? data->GetLevels() : nullptr;
    auto* challenge = CurrentChallenge();
    if (levels)
        for (const auto& level : levels->Levels()) {
            auto entry = std::make_shared<LevelData>();
            entry->id = level.id;
            entry->icon = level.icon;
            entry->label = level.label.Local();
            entry->time = level.time;
            entry->available = IsAvailable(level);
            entry->isNew = IsNew(level.release);
            // The tick is derived from the challenge's list, so a selection made earlier survives
            // a rebuild of the entries.
            const bool ticked = challenge && std::find(challenge->levels.begin(), challenge->levels.end(), level.id) !=
                                                 challenge->levels.end();
            // Set silently because this restores a known state and is not a choice by the player.
            entry->SetSelectedWithoutCallback(ticked);
            _data.push_back(std::move(entry));
        }
    if (_scroller) _scroller->ReloadData(0);
}

// Quick always offers Random, since a tap on a tile starts it directly. For the other two types
// the outcome depends on the ticks alone, whatever the current state: one or more gives Play, none
// gives Random.
ScreenLevels::ButtonState ScreenLevels::NextButtonState(Challenge::Type type, ButtonState state, int ticked) {
    switch (type) {
    case Challenge::Type::Quick: return ButtonState::Random;
    case Challenge::Type::Tournament:
    case Challenge::Type::Puzzle:
        if (state == ButtonState::None) return ticked > 0 ? ButtonState::Play : ButtonState::Random;
        if (state == ButtonState::Random) return ticked > 0 ? ButtonState::Play : ButtonState::Random;
        return ticked == 0 ? ButtonState::Random : ButtonState::Play;
    }
    return state;
}

void ScreenLevels::RefreshButtons() {
    auto* challenge = CurrentChallenge();
    if (!challenge) return;
    const auto next = NextButtonState(challenge->type, buttonState, int(challenge->levels.size()));
    // Leaving when nothing changes keeps the show and hide transitions from replaying on each
    // further tick, for example going from one ticked level to two.
    if (next == buttonState) return;
    if (next == ButtonState::Play) {
        TransitionShow(playButtonTransition);
        TransitionHide(randomButtonTransition);
    } else {
        TransitionShow(randomButtonTransition);
        TransitionHide(playButtonTransition);
    }
    buttonState = next;
}

// Lets one start through per Show. LevelSelected and PlayOrRandom test the same flag before
// touching the challenge, so a second tap can't alter the level list once the start is under way.
void ScreenLevels::StartOnce() {
    if (_starting) return;
    _starting = true;
    if (auto* manager = GameManager::Existing()) manager->StartChallenge();
}

void ScreenLevels::LevelSelected(LevelItem* levelItem) {
    if (!levelItem || !levelItem->Data() || _starting) return;
    auto* challenge = CurrentChallenge();
    if (!challenge) return;
    const std::string id = levelItem->Data()->id;
    switch (challenge->type) {
    case Challenge::Type::Tournament:
    case Challenge::Type::Puzzle: {
        auto& data = *levelItem->Data();
        data.SetSelected(!data.Selected());
        auto& levels = challenge->levels;
        // The item is read after its data was toggled, so this is the new state. New ids go to the
        // end, which keeps the list in the order of ticking; unticking removes the id and leaves
        // the rest in order.
        if (levelItem->Selected()) levels.push_back(id);
        else if (auto it = std::find(levels.begin(), levels.end(), id); it != levels.end()) levels.erase(it);
        RefreshButtons();
        break;
    }
    case Challenge::Type::Quick:
        challenge->levels.push_back(id);
        StartOnce();
        break;
    }
}

void ScreenLevels::PlayOrRandom(bool random) {
    if (_starting) return;
    auto* challenge = CurrentChallenge();
    if (!challenge) return;
    // Play uses the list as the ticks left it; only Random overwrites it below.
    if (!random) {
        StartOnce();
        return;
    }
    const auto* data = DataManager::Existing();
    const auto* levels = data ? data->GetLevels() : nullptr;
    if (!levels) return;
    const bool alone = challenge->players.size() == 1;
    switch (challenge->type) {
    case Challenge::Type::Quick: {
        auto id = levels->GetRandomOne(alone);
        // Nothing the seats may play: no start rather than an empty challenge.
        if (!id) return;
        challenge->levels = {*id};
        break;
    }
    case Challenge::Type::Tournament:
    case Challenge::Type::Puzzle: {
        auto ids = levels->GetRandomMany(alone);
        // Returning before StartOnce leaves the flag unset, so the buttons go on responding.
        if (ids.empty()) return;
        challenge->levels = std::move(ids);
        break;
    }
    }
    StartOnce();
}

void ScreenLevels::Back() {
    if (auto* screens = ScreenManager::Existing()) screens->Show("characters");
    // Only the quick choice is dropped on leaving. Tournament and puzzle ticks stay in the
    // challenge, and RefreshLevels shows them again.
    if (auto* challenge = CurrentChallenge(); challenge && challenge->type == Challenge::Type::Quick)
        challenge->levels.clear();
}

// Searches only the rows the scroller has active, so a level scrolled out of view gives null even
// though it exists. Inactive tiles are skipped even if their id matches.
LevelItem* ScreenLevels::ItemOf(const std::string& levelId) const {
    if (!_scroller) return nullptr;
    for (auto* row : _scroller->activeRows())
        if (auto* levels = dynamic_cast<LevelsRow*>(row))
            for (auto& item : levels->levelItems)
                if (item && item->gameObject().activeSelf() && item->DataId == levelId) return item.Get();
    return nullptr;
}

int ScreenLevels::GetNumberOfRows(engine::ui::RecycledList&) {
    // The floor of one avoids a division by zero. The next line rounds up: 9 levels at 4 per row
    // give 12 / 4 = 3 rows, and no levels give 0.
    const int per = std::max(1, _numberOfItemsPerRow);
    return (int(_data.size()) + per - 1) / per;
}

float ScreenLevels::GetRowSize(engine::ui::RecycledList&, int) { return _itemHeight; }

// ---- Layout ------------------------------------------------------------------------------------

namespace {

using engine::Color;
using engine::Vec2;
using Dir = Screen::TransitionInfo::Move;
using namespace Road;

// Size a tile is built with. GetRowView later replaces the width and uses the height as an upper
// limit.
constexpr Vec2 kTile{336, 380};

LevelItem* BuildTile(engine::Transform* row, int index) {
    auto* rect = F::Rect("Tile" + std::to_string(index), row, F::Center, {0, 0}, kTile);
    auto* panel = F::Image(rect, "ui/panel");
    auto* item = rect->gameObject().AddComponent<LevelItem>();
    item->transition = engine::ui::Selectable::Transition::None;
    item->targetGraphic = panel;
    engine::Ref<LevelItem> self(item);
    // The handler holds a Ref and tests it, so a click does nothing once the tile is gone.
    item->onClick.Subscribe([self] {
        if (self) self->OnSelected();
    });
    auto* frame = F::Rect("IconFrame", rect, F::Top, {0, -26}, {220, 220}, {0.5f, 1});
    // The decorative images ignore raycasts so that a tap on them reaches the tile's panel.
    F::Image(frame, "ui/panel_header")->raycastTarget = false;
    auto* icon = F::Rect("Icon", frame, F::Center, {0, 0}, {190, 190});
    item->iconImage = F::Image(icon, "");
    item->iconImage->preserveAspect = true;
    item->iconImage->raycastTarget = false;
    item->iconUIEffect = icon->gameObject().AddComponent<engine::ui::UIEffect>();
    auto* label = F::Rect("Label", rect, F::Bottom, {0, 64}, {310, 64}, {0.5f, 0});
    item->labelText = F::Label(label, "", 42, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
    auto* time = F::Rect("Time", rect, F::Bottom, {0, 20}, {310, 44}, {0.5f, 0});
    item->timeText = F::Label(time, "", 32, F::InkSoft, engine::HAlign::Center, engine::VAlign::Middle);
    auto* badge = F::Rect("New", rect, {0, 1}, {62, -26}, {104, 48});
    F::Image(badge, "ui/badge_new")->raycastTarget = false;
    F::Label(F::Stretch("Text", badge, 8), engine::LocalText("ScreenLevels", "new"), 24, engine::Color::White(),
             engine::HAlign::Center, engine::VAlign::Middle, true)->raycastTarget = false;
    item->newBadge = &badge->gameObject();
    auto* info = RoundButton("Info", rect, {1, 1}, {-44, -44}, 76, "icon/info", "ui/button_blue");
    Bind(info, item, [](LevelItem& tile) { tile.OnInfo(); });
    item->info = &info->gameObject();
    // Sits in the same corner as the info button and is slightly larger, but takes no raycasts
    // itself. It starts switched off.
    auto* mark = F::Rect("Mark", rect, {1, 1}, {-44, -44}, {84, 84});
    F::Image(mark, "ui/seat_green")->raycastTarget = false;
    auto* check = F::Rect("Check", mark, F::Center, {0, 0}, {56, 56});
    F::Image(check, "icon/check")->raycastTarget = false;
    item->mark = &mark->gameObject();
    mark->gameObject().SetActive(false);
    return item;
}

} // namespace

engine::ui::RecycledRow* ScreenLevels::GetRowView(engine::ui::RecycledList& list, int dataIndex, int) {
    // The cast relies on the "levels-row" key being used only with this factory, which makes a
    // LevelsRow with its full set of tiles, however many are shown per row.
    auto* row = static_cast<LevelsRow*>(list.GetRow("levels-row", [](engine::Transform& parent) -> engine::ui::RecycledRow* {
        auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("LevelsRow", &parent);
        auto* levelsRow = go->AddComponent<LevelsRow>();
        for (int i = 0; i < LevelsRow::MaxItems; ++i) levelsRow->levelItems.emplace_back(BuildTile(&go->transform(), i));
        return levelsRow;
    }));
    // The row's tiles sit centred in the list with the designer's gap between them.
    const int per = std::max(1, _numberOfItemsPerRow);
    const float total = per * _itemWidth + (per - 1) * _itemSpace;
    // Placed on every call, not just at creation, because a reused row may have been laid out for
    // another tile count. With 4 tiles of 336 and a gap of 20 the total is 1404, so the centres
    // fall at -534, -178, 178 and 534.
    for (int i = 0; i < int(row->levelItems.size()); ++i)
        if (auto* item = row->levelItems[i].Get()) {
            auto& rt = item->rectTransform();
            rt.SetSizeDelta({_itemWidth, std::min(kTile.y, _itemHeight - 10)});
            rt.SetAnchoredPosition({-total / 2 + _itemWidth / 2 + i * (_itemWidth + _itemSpace), 0});
        }
    engine::Ref<ScreenLevels> self(this);
    // Here dataIndex counts rows, so row 2 at 4 per row starts at level 8. The count is not
    // clipped: with 9 levels that row still asks for four, and SetData gets the whole list to see
    // where it ends.
    row->SetData(_data, dataIndex * per, per, [self](LevelItem* item) {
        if (self) self->LevelSelected(item);
    });
    return row;
}

engine::GameObject* ScreenLevels::Build(engine::Transform* parent) {
    auto* root = F::Stretch("ScreenLevels", parent);
    auto* screen = root->gameObject().AddComponent<ScreenLevels>();
    screen->id = "levels";

    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night.WithAlpha(0.94f));
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.25f), Fade(0.25f, 0.1f));

    auto* top = F::Rect("Header", root, F::Top, {0, 0}, {1920, 180}, {0.5f, 1});
    screen->header = Title(top, "", {0, -36});
    auto* back = RoundButton("Back", top, {0, 1}, {120, -96}, 130, "icon/back");
    Bind(back, screen, [](ScreenLevels& s) { s.Back(); });
    screen->transitions.emplace_back(&top->gameObject(), Swipe(Dir::Down, 0.35f, 0.05f),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    // The list fills the middle: four tiles a row on the full canvas.
    auto* view = F::Stretch("List", root);
    view->SetOffsetMin({40, 190});
    // The top inset clears the 180 high header by 5.
    view->SetOffsetMax({-40, -185});
    view->gameObject().AddComponent<engine::ui::RectMask2D>();
    view->gameObject().AddComponent<engine::ui::InvisibleGraphic>();
    auto* content = F::Rect("Content", view, F::Top, {0, 0}, {0, 0}, {0.5f, 1});
    // Anchored to both sides of the view with no extra size, the content follows the view's width
    // and starts with no height.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetSizeDelta({0, 0});
    auto* scroll = view->gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->content = content;
    scroll->viewport = view;
    scroll->horizontal = false;
    auto* list = view->gameObject().AddComponent<engine::ui::RecycledList>();
    list->scrollRect = scroll;
    list->lookAheadAfter = 200;
    screen->_scroller = list;
    screen->_scrollViewRectTransform = view;
    screen->transitions.emplace_back(&view->gameObject(), Fade(0.3f, 0.1f), Fade(0.2f));

    auto* play = LabelButton("Play", root, {1, 0}, {-230, 100}, {380, 150}, "ui/button_green",
                             Text(Strings, "play"), "icon/play", 60);
    Bind(play, screen, [](ScreenLevels& s) { s.PlayOrRandom(false); });
    screen->playButtonTransition = RisingButton(&play->rectTransform());
    // Both buttons share one spot and start hidden; RefreshButtons then reveals the one that
    // applies. Their transitions stay out of the screen's transitions list because that choice
    // depends on the ticks.
    SetVisibility(screen->playButtonTransition, false);
    auto* random = LabelButton("Random", root, {1, 0}, {-230, 100}, {380, 150}, "ui/button_yellow",
                               Text(Strings, "random"), "icon/dice", 56);
    Bind(random, screen, [](ScreenLevels& s) { s.PlayOrRandom(true); });
    screen->randomButtonTransition = RisingButton(&random->rectTransform());
    SetVisibility(screen->randomButtonTransition, false);
    return &root->gameObject();
}

} // namespace Quorrel::Frolix::UI::Screens
