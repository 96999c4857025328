/*
 * Binds one recycled card of the board list to a board and answers its taps. Build creates the
 * card and wires its two buttons; SetData can then be called again as the list reuses the card,
 * and keeps a copy of the record and the click callback. OnClick and OnInfo both read that copy,
 * so a card whose last SetData got null ignores taps. A tap hands the board's id to the callback,
 * while the info button looks the tutorial up in the catalogue and opens it as a popup.
 */
#include "ui/screens/PuzzleItem.h"

#include "core/DataManager.h"
#include "ui/screens/RoadLayout.h"
#include "ui/screens/RoadPopups.h"
#include "ui/UISound.h"

namespace Quorrel::Frolix::UI::Screens {

void PuzzleItem::SetData(int index, const PuzzleData* data, ClickCallback onClick) {
    if (!data) {
        DataId.clear();
        _data.reset();
        _onClick = nullptr;
        return;
    }
    if (iconImage) iconImage->SetSpriteName(data->icon);
    if (labelText) labelText->SetText(data->label);
    if (descriptionText) descriptionText->SetText(data->description);
    if (newBadge) newBadge->SetActive(data->isNew);
    DataIndex = index;
    DataId = data->id;
    _data = *data;
    _onClick = std::move(onClick);
}

void PuzzleItem::OnClick() {
    if (!_data) return;
    Widgets::TapPunch::Play(transform(), animations);
    if (_onClick) _onClick(_data->id);
}

// PuzzleData carries no tutorial text, so the board is looked up by id. If the data manager, the
// catalogue or the board is absent, no popup opens.
void PuzzleItem::OnInfo() {
    if (!_data) return;
    const auto* data = General::Common::DataManager::Existing();
    const auto* puzzles = data ? data->GetPuzzles() : nullptr;
    const auto* puzzle = puzzles ? puzzles->GetPuzzle(_data->id) : nullptr;
    if (!puzzle) return;
    Road::ShowTutorial(puzzle->label.Local(), puzzle->tutorial.Local());
}

PuzzleItem* PuzzleItem::Build(engine::Transform* parent) {
    using namespace Road;
    // A card of the board list: the picture on top, the name and description under it.
    auto* root = F::Rect("PuzzleItem", parent, F::Center, {0, 0}, {420, 640});
    auto* item = root->gameObject().AddComponent<PuzzleItem>();
    auto* card = F::Stretch("Card", root);
    F::Image(card, "ui/panel");
    auto* button = root->gameObject().AddComponent<engine::ui::Button>();
    button->transition = engine::ui::Selectable::Transition::None;
    Bind(button, item, [](PuzzleItem& p) { p.OnClick(); });
    // Offsets run down from the card's top edge: the icon ends at 40 + 300 = 340, the name spans
    // 355 to 435 and the description 445 to 615, inside the card's 640.
    auto* icon = F::Rect("Icon", card, F::Top, {0, -40}, {300, 300}, {0.5f, 1});
    item->iconImage = F::Image(icon, "");
    item->iconImage->preserveAspect = true;
    item->iconImage->raycastTarget = false;
    auto* label = F::Rect("Label", card, F::Top, {0, -355}, {370, 80}, {0.5f, 1});
    item->labelText = F::Label(label, "", 56, F::Ink, engine::HAlign::Center, engine::VAlign::Middle, true);
    auto* description = F::Rect("Description", card, F::Top, {0, -445}, {370, 170}, {0.5f, 1});
    item->descriptionText = F::Label(description, "", 34, F::InkSoft, engine::HAlign::Center, engine::VAlign::Top);
    auto* badge = F::Rect("New", card, {0, 1}, {75, -40}, {110, 50});
    F::Image(badge, "ui/badge_new")->raycastTarget = false;
    F::Label(F::Stretch("Text", badge, 8), engine::LocalText("ScreenPuzzles", "new"), 26, engine::Color::White(),
             engine::HAlign::Center, engine::VAlign::Middle, true)->raycastTarget = false;
    item->newBadge = &badge->gameObject();
    auto* info = RoundButton("Info", card, {1, 1}, {-60, -60}, 100, "icon/info", "ui/button_blue");
    Bind(info, item, [](PuzzleItem& p) { p.OnInfo(); });
    item->infoButton = &info->gameObject();
    return item;
}

} // namespace Quorrel::Frolix::UI::Screens
