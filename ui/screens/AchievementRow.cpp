/*
 * Turns a catalogue entry and its saved record into a view record and shows it as a row that
 * expands, collapses and pays out a prize. `Make` derives the status before the progress that can
 * depend on it. `SetData` stores the record, then `RefreshCellView` paints it and measures the
 * expanded height that `MakeSequence` animates with, so a row must be bound before it animates.
 * The callbacks given to `SetData` tell the owner of a tap's start, its height changes and its
 * end.
 */
#include "ui/screens/AchievementRow.h"

#include <algorithm>

#include "ui/UISound.h"
#include "ui/popups/CoinWallet.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::Achievement;
using General::Common::AchievementsManager;
using General::Common::AchievementStatus;
using General::Data::AchievementInfo;
using General::Data::AchievementType;

float AchievementData::Height() const { return expanded ? expandedHeight : AchievementRow::CollapsedHeight; }
// Meaningful only once the row is bound, as `expandedHeight` is 0 until `RefreshCellView` measures
// it. An expanded height of 198 gives 198 - 120 = 78.
float AchievementData::HeightDifference() const { return expandedHeight - AchievementRow::CollapsedHeight; }

// For easter eggs `ids` holds the values and `amount` tells how many of them are paid, so the
// stored status is ignored. With a target of 5, 3 ids and amount 1 give Unlocked, 3 ids and amount
// 3 give Locked, and amount 5 gives Collected.
AchievementStatus AchievementData::Status(const AchievementInfo& info, const Achievement& record) {
    if (info.type != AchievementType::EasterEggs) return record.status;
    if (record.amount == info.amount) return AchievementStatus::Collected;
    if (int(record.ids.size()) > record.amount) return AchievementStatus::Unlocked;
    return AchievementStatus::Locked;
}

float AchievementData::Progress(const AchievementInfo& info, const Achievement& record, AchievementStatus status) {
    // A target of 0 would divide by zero: such a goal counts as reached once anything counts.
    const auto ratio = [&](int have) {
        if (info.amount <= 0) return have > 0 ? 1.f : 0.f;
        return float(have) / float(info.amount);
    };
    switch (info.type) {
    case AchievementType::Incredible:
    case AchievementType::Value: return ratio(record.amount);
    case AchievementType::Unique:
    case AchievementType::EasterEggs: return ratio(int(record.ids.size()));
    default: return status == AchievementStatus::Unlocked ? 1.f : 0.f;
    }
}

int AchievementData::Prize(const AchievementInfo& info, const Achievement& record) {
    if (info.type != AchievementType::EasterEggs) return info.prize;
    const int unpaid = int(record.ids.size()) - record.amount;
    // Several unpaid values are paid together: at a prize of 50, 5 ids and amount 2 give 3 * 50 =
    // 150. With none unpaid the row still shows a single prize.
    return info.prize * (unpaid >= 2 ? unpaid : 1);
}

AchievementData AchievementData::Make(const AchievementInfo& info, Achievement* saved) {
    AchievementData data;
    if (saved) {
        // The derived status goes into the saved record before the copy is taken, so the row and
        // the stored record agree.
        if (info.type == AchievementType::EasterEggs) saved->status = Status(info, *saved);
        data.achievement = *saved;
    } else {
        data.achievement.id = info.id;
        if (info.type == AchievementType::EasterEggs) data.achievement.status = Status(info, data.achievement);
    }
    data.achievementInfo = info;
    data.status = data.achievement.status;
    data.progress = Progress(info, data.achievement, data.status);
    data.prize = Prize(info, data.achievement);
    return data;
}

// The step is an integer division, so a remainder stays on the label: a prize of 25 in 10 steps
// loses 2 a step and ends at 25 - 20 = 5, while a prize below the step count doesn't move at all.
int AchievementData::CountDown(int prize, int steps, int i) {
    if (steps <= 0) return prize;
    return std::clamp(prize - (prize / steps) * i, 0, std::max(0, prize));
}

void AchievementRow::Start() { Element(); }

engine::ui::LayoutElement* AchievementRow::Element() {
    if (!_layoutElement) {
        _layoutElement = GetComponent<engine::ui::LayoutElement>();
        if (!_layoutElement) _layoutElement = gameObject().AddComponent<engine::ui::LayoutElement>();
    }
    return _layoutElement;
}

void AchievementRow::SetData(std::shared_ptr<AchievementData> data, int index, StartCallback start,
                             UpdateCallback update, EndCallback end) {
    _data = std::move(data);
    _index = index;
    _start = std::move(start);
    _update = std::move(update);
    _end = std::move(end);
    RefreshCellView();
}

void AchievementRow::RefreshCellView() {
    // A reused row may still be counting down for its former record. Ending that first lets the
    // lines below overwrite what it leaves in the label, and the scale reset undoes a punch cut
    // short.
    if (_collectSequence.IsActive()) _collectSequence.Complete();
    if (collectedRectTransform) collectedRectTransform->SetLocalScale({1, 1, 1});
    if (!_data) return;
    const auto& info = _data->achievementInfo;
    if (iconImage) iconImage->SetSpriteName(info.icon);
    if (nameLabel) nameLabel->SetText(info.name.Local());
    if (descriptionLabel) descriptionLabel->SetText(info.description.Local());
    if (progressBar) progressBar->SetFillAmount(_data->progress);
    if (prizeLabel) prizeLabel->SetText(std::to_string(_data->prize));
    ApplyStatus();
    // The label must already hold the new text, since its height is measured here. With the
    // default `bottomOffset`, a text 48 high gives 30 + 48 + 120 = 198; a label without a width
    // counts as 0 and gives 150.
    const float width = descriptionLabel ? descriptionLabel->rectTransform().rect().width : 0;
    const float text = descriptionLabel && width > 0 ? descriptionLabel->GetPreferredHeight(width) : 0;
    _data->expandedHeight = bottomOffset + text + CollapsedHeight;
    for (auto& panel : panelImages)
        if (panel) panel->color = _data->expanded ? expandedColor : collapsedColor;
    if (arrowRectTransform)
        arrowRectTransform->SetLocalEulerAngles(_data->expanded ? ExpandedArrowRotation : CollapsedArrowRotation);
    active = true;
}

void AchievementRow::ApplyStatus() {
    const bool collected = _data->status == AchievementStatus::Collected;
    if (collectButtonGo) collectButtonGo->SetActive(!collected);
    if (collectedPanelGo) collectedPanelGo->SetActive(collected);
    if (coinEffect) coinEffect->SetEffectFactor(collected ? 1.f : 0.f);
    if (prizeLabel) prizeLabel->color = collected ? coinsDisabledColor : coinsEnabledColor;
    if (collected) return;
    const bool unlocked = _data->status == AchievementStatus::Unlocked;
    if (collectButton) collectButton->SetInteractable(unlocked);
    if (collectButtonImage) collectButtonImage->color = unlocked ? unlockedColor : lockedColor;
}

engine::Sequence AchievementRow::MakeSequence(bool expand) {
    auto seq = engine::Tween::NewSequence();
    const engine::Color to = expand ? expandedColor : collapsedColor;
    for (auto& panel : panelImages)
        if (panel) seq.Insert(0, engine::Tween::Color(panel.Get(), to, animateTime));
    if (arrowRectTransform)
        seq.Insert(0, engine::Tween::LocalRotate(arrowRectTransform.Get(),
                                            expand ? ExpandedArrowRotation : CollapsedArrowRotation, animateTime));
    const float from = expand ? CollapsedHeight : _data->expandedHeight;
    const float end = expand ? _data->expandedHeight : CollapsedHeight;
    // Kept between calls of the tween callback to turn absolute heights into steps: 120, 150, 198
    // are reported as deltas of 30 and 48, which add up to the whole height difference.
    auto previous = std::make_shared<float>(from);
    engine::Ref<AchievementRow> self(this);
    seq.Insert(0, engine::Tween::Float(from, end, animateTime, [self, previous](float value) {
        auto* row = self.Get();
        if (!row) return;
        row->Element()->SetMinHeight(value);
        // The list places rows by its own sizes: the row's rectangle follows the animation.
        auto& rt = row->rectTransform();
        rt.SetSizeDelta({rt.sizeDelta().x, value});
        const float delta = value - *previous;
        *previous = value;
        if (row->_update) row->_update(value, delta);
    }));
    seq.SetUnscaled().SetLink(&gameObject());
    return seq;
}

void AchievementRow::OnSelect() {
    if (!_data) return;
    if (_sequence.IsActive()) _sequence.Kill();
    // The direction is taken before `_start` runs, so a callback that flips `expanded` doesn't
    // reverse the animation. The row only reads that flag: its owner has to flip it, or the next
    // tap would play the same way again.
    const bool expanding = !_data->expanded;
    if (_start) _start(_index, expanding);
    _sequence = MakeSequence(expanding);
    engine::Ref<AchievementRow> self(this);
    _sequence.OnComplete([self] {
        auto* row = self.Get();
        if (row && row->_end) row->_end(row->_index, row->rowIndex);
    });
}

void AchievementRow::Expanded(bool expand) {
    if (!_data) return;
    if (_sequence.IsActive()) _sequence.Kill();
    _sequence = MakeSequence(expand);
}

void AchievementRow::OnCollect() {
    if (!_data) return;
    auto* manager = AchievementsManager::Existing();
    const int coins = manager ? manager->Collect(_data->achievementInfo.id) : 0;
    // Without a manager or a payout the row stays as it was: no credit, no status change, no
    // animation.
    if (coins <= 0) return;
    Popup::CoinWallet::Credit(coins);
    // The record turns Collected at once, while the button and colours wait for the last callback;
    // a rebind during the count-down thus paints the final state.
    _data->achievement.status = AchievementStatus::Collected;
    _data->status = AchievementStatus::Collected;
    // After the collection an easter egg has paid every value it holds.
    if (manager)
        if (const auto* save = manager->GetAchievementsSave())
            if (const auto* record = save->Get(_data->achievementInfo.id)) _data->achievement.amount = record->amount;

    if (_collectSequence.IsActive()) _collectSequence.Complete();
    const int prize = _data->prize;
    const int steps = std::max(1, collectSteps);
    engine::Ref<AchievementRow> self(this);
    auto seq = engine::Tween::NewSequence();
    for (int i = 1; i <= steps; ++i)
        seq.InsertCallback(collectTime / float(steps) * float(i), [self, prize, steps, i] {
            auto* row = self.Get();
            if (!row) return;
            if (row->prizeLabel) row->prizeLabel->SetText(std::to_string(AchievementData::CountDown(prize, steps, i)));
            UISound::Play(General::Common::SoundType::Coin, 1);
        });
    seq.AppendInterval(0.1f);
    seq.AppendCallback([self, prize] {
        auto* row = self.Get();
        if (!row || !row->_data) return;
        row->ApplyStatus();
        // The count-down leaves a low number, so the full prize is put back, now in the disabled
        // colour set by `ApplyStatus`.
        if (row->prizeLabel) row->prizeLabel->SetText(std::to_string(prize));
        UISound::Play(General::Common::SoundType::Positive, 1);
    });
    if (collectedRectTransform)
        seq.Append(engine::Tween::PunchScale(collectedRectTransform.Get(), {0.1f, 0.1f, 0.1f}, 0.15f, 5, 0.5f));
    seq.SetUnscaled().SetLink(&gameObject());
    _collectSequence = seq;
}

} // namespace Quorrel::Frolix::UI::Screens
