#pragma once
// Fits a camera's orthographic size to the screen's aspect so that the reference width stays
// in view on narrow screens, and stacks the user-interface camera over it.
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"

namespace Quorrel::Framework {

class OrthoGameBounds : public engine::Behaviour {
public:
    // The tag of the user-interface camera's object.
    static constexpr const char* UICameraTag = "UICamera";

    // Designer-set.
    bool useStack = true;
    bool m_Active = true;
    engine::Ref<engine::Camera> m_Camera;  // this object's camera when unset
    float m_Size = 5;                      // orthographic size at the reference aspect
    engine::Vec2 m_ReferenceResolution{1920, 1080};

    engine::Camera* GetCamera() const { return m_Camera.Get(); }
    // size scaled up for a screen narrower than the reference, from the screen recorded when enabled.
    float GetSize(float size) const;
    // The size is applied when enabled; nothing is left to do.
    void ForceUpdate() {}

    void OnEnable() override;

    // The scene's main camera ("MainCamera", at z = -10) showing `size` at the reference aspect,
    // fitted to the screen by its bounds.
    static engine::Camera* CreateMainCamera(float size, engine::Color background);

    engine::Vec2 CurrentResolution() const { return _currentResolution; }

private:
    engine::Vec2 _currentResolution{};
};

} // namespace Quorrel::Framework
