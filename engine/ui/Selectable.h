#pragma once
// Base of the controls: an interactable switch (combined with the canvas groups above) and a
// colour-tint transition on a target graphic through the states normal, pressed, disabled.
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class RectTransform;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // unscaled seconds
};

class Selectable : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler,
                   public IPointerEnterHandler, public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Graphic* targetGraphic = nullptr;  // when null, the graphic on this object

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on);
    // Interactable and allowed by every canvas group above.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return _pointerDown > 0; }
    RectTransform& rectTransform() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Applies the state to the target graphic; instant skips the fade.
    virtual void DoStateTransition(SelectionState state, bool instant);
    Graphic* Target() const;

private:
    bool GroupsAllowInteraction() const;
    bool _interactable = true;
    // The canvas groups above, cached until the chain of parents or the set of groups changes
    // (moving the control keeps them).
    mutable std::vector<Ref<CanvasGroup>> _groups;
    mutable std::vector<const Transform*> _groupsChain;
    mutable unsigned _groupsEpoch = 0;
    int _pointerDown = 0;  // fingers holding the control
    bool _hovered = false;
    SelectionState _shown = SelectionState::Normal;
    bool _lastAllowed = true;
};

} // namespace engine::ui
