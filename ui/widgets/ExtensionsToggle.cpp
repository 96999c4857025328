/*
 * Keeps a toggle's on state, its check mark and its radio group in step. Clicks and submits go
 * through InternalToggle to Set, which settles the state with the group before it fades the mark
 * and raises the toggle's events. Toggles belong to the group's list only while enabled. The group
 * in turn calls Set on the other members, so one switch can run Set on several toggles.
 */
#include "ui/widgets/ExtensionsToggle.h"

#include <algorithm>

#include "ui/widgets/PunchButton.h"

namespace Quorrel::Frolix::UI::Widgets {

void ExtensionsToggle::SetGroup(ExtensionsToggleGroup* group) {
    if (m_Group) m_Group->UnregisterToggle(this);
    m_Group = group;
    // A disabled toggle only remembers the group; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (m_IsOn) group->NotifyToggleOn(this);
    }
}

void ExtensionsToggle::Set(bool value, bool sendCallback) {
    if (m_IsOn == value) return;
    // Stored before the group is told: with A on and B turned on, A's nested Set(false) finds B
    // already on and may go off, even without allowSwitchOff.
    m_IsOn = value;
    if (m_Group && isActiveAndEnabled()) {
        if (m_IsOn) {
            m_Group->NotifyToggleOn(this);
        } else if (!m_Group->AnyTogglesOn() && !m_Group->allowSwitchOff) {
            // The last member on is put back on; with sendCallback its events still fire, carrying
            // true.
            m_IsOn = true;
            m_Group->NotifyToggleOn(this);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    // sendCallback silences only this toggle's events; the group's event and those of the members
    // it switches off are raised regardless.
    if (sendCallback) {
        onValueChanged.Invoke(m_IsOn);
        onValueChangedFloat.Invoke(m_IsOn ? 0.f : 1.f);
        onToggleChanged.Invoke(this);
    }
}

void ExtensionsToggle::PlayEffect(bool instant) {
    if (!graphic) return;
    const float alpha = m_IsOn ? 1.f : 0.f;
    if (instant) graphic->color = graphic->color.WithAlpha(alpha);
    else engine::Tween::Fade(graphic.Get(), alpha, 0.1f).SetUnscaled();
}

void ExtensionsToggle::InternalToggle() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Set(!m_IsOn, true);
}

void ExtensionsToggle::OnPointerDown(engine::ui::PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (MayPunch(*this, e)) TapPunch::Play(transform(), animations);
}

void ExtensionsToggle::OnPointerClick(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::InputButton::Left) return;
    InternalToggle();
}

void ExtensionsToggle::OnSubmit() { InternalToggle(); }

void ExtensionsToggle::OnEnable() {
    Selectable::OnEnable();
    if (m_Group) m_Group->RegisterToggle(this);
    PlayEffect(true);
}

void ExtensionsToggle::OnDisable() {
    if (m_Group) m_Group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void ExtensionsToggle::Start() { PlayEffect(true); }

void ExtensionsToggleGroup::RegisterToggle(ExtensionsToggle* toggle) {
    if (std::none_of(_toggles.begin(), _toggles.end(), [&](auto& t) { return t.Get() == toggle; }))
        _toggles.emplace_back(toggle);
}

void ExtensionsToggleGroup::UnregisterToggle(ExtensionsToggle* toggle) {
    // Dead references are swept out along with the leaving toggle.
    std::erase_if(_toggles, [&](auto& t) { return !t || t.Get() == toggle; });
    if (_selected == toggle) _selected.Reset();
}

void ExtensionsToggleGroup::NotifyToggleOn(ExtensionsToggle* toggle) {
    auto members = _toggles;  // members' handlers may change the list
    for (auto& t : members)
        if (t && t.Get() != toggle) t->Set(false, true);
    // Set once the others are off, so their handlers still see the earlier _selected.
    _selected = toggle;
    onToggleGroupChanged.Invoke(AnyTogglesOn());
}

bool ExtensionsToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](auto& t) { return t && t->IsOn(); });
}

ExtensionsToggle* ExtensionsToggleGroup::SelectedToggle() const {
    // _selected is kept when its toggle goes off, hence the IsOn check.
    return _selected && _selected->IsOn() ? _selected.Get() : nullptr;
}

} // namespace Quorrel::Frolix::UI::Widgets
