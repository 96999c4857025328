/*
 * Lets the player pick a board and sets up the challenge for it. Each showing rebuilds the card
 * data from the catalogue, centres the cards if they fit the view, and reloads the list, which
 * calls back into this class for its rows. A tapped card leads to PuzzleSelect, directly or after
 * a popup asks about minigames, and PuzzleSelect fills the challenge and opens the character
 * screen. The _choosing flag spans that path, so one choice is handled at a time.
 */
#include "puzzles/ScreenPuzzles.h"

#include <algorithm>
#include <cmath>

#include "core/Challenge.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/level/LevelRegistry.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "ui/ScreenManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/screens/PuzzleItem.h"
#include "ui/screens/RoadLayout.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::Challenge;
using General::Common::GameManager;
using namespace Road;

namespace {
// Null while there is no data manager, so callers must check the result.
const General::Data::PuzzlesData* Catalogue() {
    const auto* data = General::Common::DataManager::Existing();
    return data ? data->GetPuzzles() : nullptr;
}
} // namespace

void ScreenPuzzles::Initialize() {
    Screen::Initialize();
    // The list has to know its source before PrepareScroll first asks it to reload.
    if (list) list->SetDataSource(this);
}

void ScreenPuzzles::Show(bool immediate) {
    Screen::Show(immediate);
    // A finished choice leaves this flag set, so without the reset no card would respond after
    // coming back to this screen.
    _choosing = false;
    PrepareScroll();
}

void ScreenPuzzles::Back() {
    if (auto* screens = ScreenManager::Existing()) screens->Show("main");
}

void ScreenPuzzles::PrepareScroll() {
    _data.clear();
    // A board whose scene is not in this build would load nothing: it gets no card.
    const auto inBuild = [](const General::Data::Puzzle& puzzle) {
        // One scene in common with any registered board is enough. A catalogue record with no
        // scenes never passes.
        for (const auto& id : Games::LevelRegistry::BoardIds())
            if (const auto* entry = Games::LevelRegistry::Find(id))
                for (const auto& scene : entry->scenes)
                    if (std::find(puzzle.scenes.begin(), puzzle.scenes.end(), scene) != puzzle.scenes.end()) return true;
        return false;
    };
    if (const auto* puzzles = Catalogue())
        for (const auto& puzzle : puzzles->puzzles)
            if (inBuild(puzzle)) _data.push_back(PuzzleData::FromCatalogue(puzzle, puzzles->daysNewLevel));
    // The padding is set before the reload, so the cards are laid out with it from the start.
    PrepareWidth(int(_data.size()));
    if (list) list->ReloadData(0);
}

// Gives the padding for each side that centres n cells, or -1 when they do not fit along with the
// present padding. With a view of 1760, cells of 400, spacing 40 and padding 80, three cells take
// 440 * 3 - 40 = 1280 and get (1760 - 1280) / 2 = 240. Four take 1720, and 1760 <= 1800 gives -1.
float ScreenPuzzles::CentredPadding(float viewWidth, int n, float cellWidth, float spacing, float padding) {
    const float total = (cellWidth + spacing) * float(n) - spacing;
    if (viewWidth <= total + padding) return -1;
    return std::nearbyint((viewWidth - total) / 2);  // halves to even, the default rounding
}

void ScreenPuzzles::PrepareWidth(int count) {
    if (!list) return;
    list->spacing = spacing;
    const float side = CentredPadding(list->ViewSize(), count, defaultWidth, spacing, list->paddingStart + list->paddingEnd);
    // The cards need scrolling, so the list keeps the padding it has.
    if (side < 0) return;
    list->paddingStart = side;
    list->paddingEnd = side;
}

int ScreenPuzzles::GetNumberOfRows(engine::ui::RecycledList&) { return int(_data.size()); }
// The list runs sideways, so a row's size is its width. It must be the same width PrepareWidth
// uses, or the cards would sit off centre.
float ScreenPuzzles::GetRowSize(engine::ui::RecycledList&, int) { return defaultWidth; }

engine::ui::RecycledRow* ScreenPuzzles::GetRowView(engine::ui::RecycledList& rows, int dataIndex, int) {
    // The cast holds only as long as the factory for this row name builds a PuzzleItem.
    auto* row = static_cast<PuzzleItem*>(rows.GetRow("PuzzleItem", [](engine::Transform& parent) -> engine::ui::RecycledRow* {
        auto* item = PuzzleItem::Build(&parent);
        item->cellIdentifier = "PuzzleItem";
        return item;
    }));
    // An index outside the data gives the row a null record instead of reading past the end.
    const PuzzleData* data = dataIndex >= 0 && dataIndex < int(_data.size()) ? &_data[std::size_t(dataIndex)] : nullptr;
    engine::Ref<ScreenPuzzles> self(this);
    row->SetData(dataIndex, data, [self](const std::string& id) {
        if (self) self->OnPuzzleClick(id);
    });
    return row;
}

void ScreenPuzzles::OnPuzzleClick(const std::string& id) {
    const auto* puzzles = Catalogue();
    const auto* puzzle = puzzles ? puzzles->GetPuzzle(id) : nullptr;
    if (!puzzle) {
        engine::Log::Errorf("ScreenPuzzles: the tapped board '{}' is not in the catalogue", id);
        return;
    }
    // A second tap while the question is up (or after a choice) opens nothing more.
    if (_choosing) return;
    // This board cannot be played without minigames, so there is nothing to ask.
    if (!puzzle->canPlayWithoutMiniGames) {
        _choosing = true;
        PuzzleSelect(*puzzle, false);
        return;
    }
    auto* popups = Popup::PopupManager::Existing();
    if (!popups) return;
    _choosing = true;
    engine::Ref<ScreenPuzzles> self(this);
    // The callback keeps the id, not the record, and looks the board up again when the answer
    // comes.
    popups->Show("puzzle-mini-games", {}, [self, id](bool cancelled, const std::optional<Popup::Values>& out) {
        if (!self) return;
        // Released first, so after a cancelled or unusable answer the cards can be tapped again.
        self->_choosing = false;
        // The pointer form of any_cast gives null for a value that is not a bool, where the other
        // form would throw. True means playing without minigames.
        const bool* without = out && !out->empty() ? std::any_cast<bool>(&out->front()) : nullptr;
        if (cancelled || !without) return;
        const auto* catalogue = Catalogue();
        if (const auto* again = catalogue ? catalogue->GetPuzzle(id) : nullptr) {
            // Set again so that no further tap counts while the next screen opens.
            self->_choosing = true;
            self->PuzzleSelect(*again, *without);
        }
    });
}

void ScreenPuzzles::PuzzleSelect(const General::Data::Puzzle& puzzle, bool withOutMiniGames) {
    auto* manager = GameManager::Instance();
    if (!manager) return;
    // An existing challenge is reused and only retyped, so its other settings carry over unless
    // CreatePuzzle changes them.
    if (auto* challenge = manager->GetChallenge()) challenge->type = Challenge::Type::Puzzle;
    else manager->SetChallenge(Challenge(Challenge::Type::Puzzle));
    auto& challenge = *manager->GetChallenge();
    challenge.CreatePuzzle(puzzle, withOutMiniGames);
    // Cleared after CreatePuzzle, so the character screen opens with no levels in the challenge,
    // whatever the reused one held.
    challenge.levels.clear();
    if (auto* screens = ScreenManager::Existing()) screens->Show("characters");
}

engine::GameObject* ScreenPuzzles::Build(engine::Transform* parent) {
    using Dir = Screen::TransitionInfo::Move;
    auto* root = F::Stretch("ScreenPuzzles", parent);
    auto* screen = root->gameObject().AddComponent<ScreenPuzzles>();
    screen->id = "puzzles";

    auto* backdrop = F::Stretch("Backdrop", root);
    F::Image(backdrop, "", F::Night.WithAlpha(0.94f));
    screen->transitions.emplace_back(&backdrop->gameObject(), Fade(0.25f), Fade(0.25f, 0.1f));

    auto* header = F::Rect("Header", root, F::Top, {0, 0}, {1920, 200}, {0.5f, 1});
    Title(header, Text(Strings, "title"), {0, -40});
    auto* back = RoundButton("Back", header, {0, 1}, {120, -100}, 130, "icon/back");
    Bind(back, screen, [](ScreenPuzzles& s) { s.Back(); });
    screen->transitions.emplace_back(&header->gameObject(), Swipe(Dir::Down, 0.35f, 0.05f),
                                     Swipe(Dir::Up, 0.25f, 0, engine::Ease::InQuad));

    // The boards run left to right across the middle.
    auto* rows = HorizontalList(root, {0, -60}, {1760, 700});
    auto* view = rows->gameObject().transformAs<engine::ui::RectTransform>();
    // The same object serves as the list that PrepareScroll fills and as the view that fades in
    // and out.
    screen->list = rows;
    screen->scrollViewRectTransform = view;
    screen->transitions.emplace_back(&view->gameObject(), Fade(0.3f, 0.1f), Fade(0.2f));
    return &root->gameObject();
}

void ScreenPuzzles::RegisterTemplate() { engine::Templates::Register(TemplateKey, &ScreenPuzzles::Build); }

} // namespace Quorrel::Frolix::UI::Screens
