/*
 * Switches toggles on and off and keeps the members of a group exclusive. A change goes through
 * Toggle::Set, which stores the value and, when a toggle ends up on, calls
 * ToggleGroup::NotifyToggleOn; that switches the other members off through their own Set. OnEnable
 * adds a toggle to its group's list and OnDisable takes it out.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine::ui {

void Toggle::SetGroup(ToggleGroup* group) {
    if (_group == group) return;
    if (_group) _group->UnregisterToggle(this);
    _group = group;
    if (_group && isActiveAndEnabled()) _group->RegisterToggle(this);
    // Joining a group with a toggle already on: the group keeps one on.
    if (_group && _isOn && isActiveAndEnabled()) _group->NotifyToggleOn(this);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (_isOn == value) return;
    _isOn = value;
    if (_group && _group->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (_isOn || (!_group->AnyTogglesOn() && !_group->allowSwitchOff)) {
            // _isOn is true before the group is notified, so the other members' Set finds a toggle
            // on and lets them go off. Without allowSwitchOff and with only A on, switching A off
            // finds none on and puts A back, while switching B on turns A off.
            _isOn = true;
            _group->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(toggleTransition == ToggleTransition::None);
    if (sendCallback) onValueChanged.Invoke(_isOn);
}

void Toggle::PlayEffect(bool instant) {
    if (!graphic) return;
    graphic->CrossFadeAlpha(_isOn ? 1.f : 0.f, instant ? 0.f : 0.1f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (_group) _group->RegisterToggle(this);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (_group) _group->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (_group) _group->UnregisterToggle(this);
    _group = nullptr;
}

void Toggle::Start() { PlayEffect(true); }

void ToggleGroup::RegisterToggle(Toggle* t) {
    // OnEnable, SetGroup and NotifyToggleOn may register the same toggle again; it is listed once.
    if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) _toggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase(_toggles, t);
    if (_selected == t) _selected = nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool sendCallback) {
    if (std::find(_toggles.begin(), _toggles.end(), t) == _toggles.end()) RegisterToggle(t);
    // A copy, because listeners run by SetIsOn may register or unregister toggles and so change
    // _toggles during the loop.
    const auto members = _toggles;
    for (Toggle* other : members) {
        if (other == t) continue;
        if (sendCallback) other->SetIsOn(false);
        else other->SetIsOnWithoutNotify(false);
    }
    _selected = t;
    onToggleGroupChanged.Invoke(AnyTogglesOn());
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(_toggles.begin(), _toggles.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : _toggles)
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (Toggle* t : _toggles)
        if (t->isOn()) return t;
    return nullptr;
}

// A toggle going off does not clear _selected, so its state is checked here.
Toggle* ToggleGroup::selected() const { return _selected && _selected->isOn() ? _selected : nullptr; }

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    // Otherwise the last member to go off would find none on and switch itself back on in
    // Toggle::Set.
    allowSwitchOff = true;
    const auto members = _toggles;
    for (Toggle* t : members) {
        if (sendCallback) t->SetIsOn(false);
        else t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff = old;
    _selected = nullptr;
    onToggleGroupChanged.Invoke(false);
}

void ToggleGroup::EnsureValidState() {
    if (!allowSwitchOff && !AnyTogglesOn() && !_toggles.empty()) {
        _toggles.front()->SetIsOn(true);
        // Toggle::Set skips the group while either is inactive; this call records the selection in
        // that case too.
        NotifyToggleOn(_toggles.front());
    }
    const auto on = ActiveToggles();
    if (on.size() > 1) {
        Toggle* keep = GetFirstActiveToggle();
        for (Toggle* t : on)
            if (t != keep) t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::OnDestroy() {
    const auto members = _toggles;
    for (Toggle* t : members)
        if (t->group() == this) t->_group = nullptr;
    _toggles.clear();
}

} // namespace engine::ui
