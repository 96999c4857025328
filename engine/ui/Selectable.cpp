/*
 * Tracks presses and hovering on a control and tints its graphic to match. Pointer events change
 * the press count or the hover flag, currentSelectionState works out the state from them, and
 * DoStateTransition starts the colour fade. Permission from canvas groups can change without any
 * event, so Update polls it and compares it with the last result.
 */
#include "engine/ui/Selectable.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform& Selectable::rectTransform() const {
    auto* rt = gameObject().transformAs<RectTransform>();
    if (!rt) throw std::logic_error("Selectables need a RectTransform");
    return *rt;
}

void Selectable::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    // Drops held presses, so that switching the control back on does not show it as pressed.
    if (!on) _pointerDown = 0;
    DoStateTransition(currentSelectionState(), false);
}

namespace {
// True when walking up from t meets exactly the cached transforms, in order and with none left
// over; a longer or shorter chain fails.
bool SameChain(const Transform* t, const std::vector<const Transform*>& chain) {
    std::size_t i = 0;
    for (; t; t = t->parent(), ++i)
        if (i == chain.size() || chain[i] != t) return false;
    return i == chain.size();
}
} // namespace

bool Selectable::GroupsAllowInteraction() const {
    // Rebuilds the cache when the control or an ancestor has a new parent, or when the group epoch
    // has moved on.
    if (CanvasGroup::Epoch() != _groupsEpoch || !SameChain(&transform(), _groupsChain)) {
        _groups.clear();
        _groupsChain.clear();
        for (const Transform* t = &transform(); t; t = t->parent()) {
            _groupsChain.push_back(t);
            for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) _groups.emplace_back(g);
        }
        _groupsEpoch = CanvasGroup::Epoch();
    }
    // Groups are stored nearest first, so stopping at ignoreParentGroups leaves out those further
    // up. A group that is gone or disabled is skipped, including its ignoreParentGroups flag.
    for (auto& r : _groups) {
        CanvasGroup* g = r.Get();
        if (!g || g->IsDestroying() || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

bool Selectable::IsInteractable() const { return _interactable && GroupsAllowInteraction(); }

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order sets the priority: a barred control shows as disabled even while held, and a press
    // outranks hovering.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown > 0) return SelectionState::Pressed;
    if (_hovered) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::Target() const { return targetGraphic ? targetGraphic : gameObject().GetComponent<Graphic>(); }

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    _shown = state;
    if (transition != Transition::ColorTint) return;
    Graphic* g = Target();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    // The multiplier scales alpha too: the default disabled alpha of 0.5 becomes 1 at a multiplier
    // of 2.
    c = Color{c.r * colors.colorMultiplier, c.g * colors.colorMultiplier, c.b * colors.colorMultiplier,
              c.a * colors.colorMultiplier};
    g->CrossFadeColor(c, instant ? 0 : colors.fadeDuration, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    // Counts fingers: with two down, lifting one leaves 1 and the control stays pressed.
    ++_pointerDown;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    // The count may already have been reset while the finger was down, so it must not go below
    // zero.
    if (_pointerDown > 0) --_pointerDown;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    // Hovering is recorded even while the control is barred, so the highlight appears once it is
    // allowed again.
    _hovered = true;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _hovered = false;
    DoStateTransition(currentSelectionState(), false);
}

void Selectable::OnEnable() {
    _lastAllowed = IsInteractable();
    DoStateTransition(currentSelectionState(), true);
}

void Selectable::OnDisable() {
    _pointerDown = 0;
    _hovered = false;
    // Normal is passed outright, since the computed state could be Disabled.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::Update() {
    // A canvas group above may have changed interactivity.
    const bool allowed = IsInteractable();
    if (allowed != _lastAllowed) {
        _lastAllowed = allowed;
        if (!allowed) _pointerDown = 0;
        DoStateTransition(currentSelectionState(), false);
    }
}

} // namespace engine::ui
