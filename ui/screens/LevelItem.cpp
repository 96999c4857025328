/*
 * Binds a reusable tile to one LevelData and keeps its tick in step with it. SetData fills the
 * visuals, moves the subscription from the old data to the new and applies the current tick; later
 * changes arrive through SelectedChanged. Taps never set the tick here: OnSelected passes an
 * available tile to the delegate and otherwise opens a message.
 */
#include "ui/screens/LevelItem.h"

#include "core/DataManager.h"
#include "core/utils/LocalizeExtension.h"
#include "ui/screens/RoadPopups.h"
#include "ui/widgets/PunchButton.h"

namespace Quorrel::Frolix::UI::Screens {

namespace {
const General::Data::Level* CatalogueLevel(const std::string& id) {
    const auto* data = General::Common::DataManager::Existing();
    const auto* levels = data ? data->GetLevels() : nullptr;
    return levels ? levels->GetLevel(id) : nullptr;
}
} // namespace

void LevelItem::StopListening() {
    if (_data && _listening) _data->selectedChanged.Unsubscribe(_listening);
    _listening = 0;
}

void LevelItem::SetData(int dataIndex, std::shared_ptr<LevelData> data, SelectedDelegate selected) {
    _selected = std::move(selected);
    gameObject().SetActive(data != nullptr);
    if (data) {
        if (iconImage) iconImage->SetSpriteName(data->icon);
        if (iconUIEffect) iconUIEffect->SetEffectFactor(data->available ? 0.f : 1.f);
        if (labelText) labelText->SetText(data->label);
        if (timeText) {
            engine::SmartArgs args;
            args.Set("0", data->time.x).Set("1", data->time.y);
            timeText->SetText({timeLocalizedString.table, timeLocalizedString.entry, args});
        }
        if (newBadge) newBadge->SetActive(data->isNew);
    }
    // Must come before _data is replaced, since it unsubscribes from the data still held there.
    StopListening();
    DataId.clear();
    DataIndex = dataIndex;
    _data = std::move(data);
    if (!_data) return;
    DataId = _data->id;
    // The data is shared and may outlive the tile, so the listener holds a checked Ref instead of
    // a bare this.
    engine::Ref<LevelItem> self(this);
    _listening = _data->selectedChanged.Subscribe([self](bool on) {
        if (self) self->SelectedChanged(on);
    });
    // The subscription reports only later changes, so the present tick is applied by hand.
    SelectedChanged(_data->Selected());
}

void LevelItem::SelectedChanged(bool selected) {
    if (mark) mark->SetActive(selected);
    if (info) info->SetActive(!selected);
}

void LevelItem::OnSelected() {
    if (!_data) return;
    if (_data->available) {
        if (_selected) _selected(this);
        return;
    }
    const auto* level = CatalogueLevel(_data->id);
    // A level absent from the catalogue still gets a title, taken from the tile's own label.
    Road::ShowMessage(level ? level->label.Local() : _data->label, aloneMessageLocalizedString.Local());
}

void LevelItem::OnInfo() {
    if (!_data) return;
    const auto* level = CatalogueLevel(_data->id);
    if (!level) return;
    Road::ShowMessage(level->label.Local(), level->tutorial.Local());
}

void LevelItem::OnPointerClick(engine::ui::PointerEventData& e) {
    const bool punch = Widgets::MayPunch(*this, e);
    Button::OnPointerClick(e);
    if (punch && isActiveAndEnabled()) Widgets::TapPunch::Play(transform(), animations);
}

void LevelItem::OnDestroy() {
    // Unsubscribes while _data is still held, before the base class tears down.
    StopListening();
    Button::OnDestroy();
}

} // namespace Quorrel::Frolix::UI::Screens
