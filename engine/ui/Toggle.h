#pragma once
// A toggle and the radio group it may belong to. A click flips the toggle; in a group that
// does not allow switch-off, the last toggle on cannot be switched off.
#include <vector>

#include "engine/base/Event.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    Graphic* graphic = nullptr;  // the check mark
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // Stores the value; tells the group; fades the check mark; raises onValueChanged when
    // sendCallback (also when a group forced it back on).
    virtual void Set(bool value, bool sendCallback);

    ToggleGroup* group() const { return _group; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

protected:
    void PlayEffect(bool instant);

private:
    friend class ToggleGroup;
    bool _isOn = false;
    ToggleGroup* _group = nullptr;
};

class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff = false;
    // Raised when the selection changes, with whether any toggle is on.
    Event<bool> onToggleGroupChanged;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Switches every other member off (raising their events when sendCallback).
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // The last toggle switched on through the group, while it is still on.
    Toggle* selected() const;
    void SetAllTogglesOff(bool sendCallback = true);
    // Without switch-off, a group with members and none on switches its first member on.
    void EnsureValidState();
    const std::vector<Toggle*>& toggles() const { return _toggles; }

    void Start() override { EnsureValidState(); }
    void OnDestroy() override;

private:
    std::vector<Toggle*> _toggles;
    Toggle* _selected = nullptr;
};

} // namespace engine::ui
