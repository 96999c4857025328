#pragma once
// The toggle of the settings' bot difficulty and of the tournament's cup count, with its radio
// group. Turning on a member switches the others off (each raising its events); in a group that
// does not allow switch-off the last member on stays on.
#include <string>
#include <vector>

#include "core/Difficult.h"
#include "engine/base/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/AnimationInfo.h"

namespace Quorrel::Frolix::UI::Widgets {

class ExtensionsToggleGroup;

class ExtensionsToggle : public engine::ui::Selectable, public engine::ui::IPointerClickHandler {
public:
    using AnimationInfo = Widgets::AnimationInfo;
    enum class ToggleTransition : int { None = 0, Fade = 1 };

    std::string UniqueID;
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    engine::Ref<engine::ui::Graphic> graphic;  // the check mark
    engine::Event<bool> onValueChanged;
    engine::Event<float> onValueChangedFloat;  // 0 when turned on, 1 when turned off
    engine::Event<ExtensionsToggle*> onToggleChanged;
    General::Enums::Difficult difficult = General::Enums::Difficult::Medium;
    std::vector<AnimationInfo> animations{AnimationInfo::ScalePunch()};

    bool IsOn() const { return m_IsOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void Set(bool value) { Set(value, true); }
    void Set(bool value, bool sendCallback);
    ExtensionsToggleGroup* Group() const { return m_Group.Get(); }
    void SetGroup(ExtensionsToggleGroup* group);
    General::Enums::Difficult GetDifficult() const { return difficult; }
    engine::ui::RectTransform& RT() const { return rectTransform(); }

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnSubmit();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    bool m_IsOn = false;

private:
    friend class ExtensionsToggleGroup;
    void InternalToggle();
    void PlayEffect(bool instant);
    engine::Ref<ExtensionsToggleGroup> m_Group;
};

// The toggle of the tournament's cup count.
class ToggleCups : public ExtensionsToggle {
public:
    int cups = 3;
    int Cups() const { return cups; }
};

class ExtensionsToggleGroup : public engine::Behaviour {
public:
    bool allowSwitchOff = false;
    engine::Event<bool> onToggleGroupChanged;  // whether any toggle is on

    void RegisterToggle(ExtensionsToggle* toggle);
    void UnregisterToggle(ExtensionsToggle* toggle);
    // Switches every other member off, raising their events.
    void NotifyToggleOn(ExtensionsToggle* toggle);
    bool AnyTogglesOn() const;
    ExtensionsToggle* SelectedToggle() const;
    const std::vector<engine::Ref<ExtensionsToggle>>& Toggles() const { return _toggles; }

private:
    std::vector<engine::Ref<ExtensionsToggle>> _toggles;
    engine::Ref<ExtensionsToggle> _selected;
};

} // namespace Quorrel::Frolix::UI::Widgets
