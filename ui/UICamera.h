#pragma once
// Holder of the camera that renders the user interface. The UI canvas is an overlay, so its
// event camera is null unless a scene points the canvas at a camera; GameManager switches the
// render type to Overlay while a new scene is activated and back to Base afterwards.
#include "core/Singleton.h"
#include "engine/ui/EventCamera.h"

namespace Quorrel::Frolix::UI::Screens {

class UICamera : public Framework::Singleton<UICamera> {
public:
    enum class RenderType { Base, Overlay };

    // Designer-set: the camera the UI converts its points with (null: screen-space overlay).
    const engine::ui::EventCamera* mainCamera = nullptr;
    RenderType renderType = RenderType::Base;

    // The UI's camera for conversions; null for an overlay canvas or when no holder exists.
    static const engine::ui::EventCamera* main() {
        auto* self = Existing();
        return self ? self->mainCamera : nullptr;
    }
    static RenderType mainRenderType() {
        auto* self = Existing();
        return self ? self->renderType : RenderType::Base;
    }
    static void SetRenderType(RenderType type) {
        if (auto* self = Existing()) self->renderType = type;
    }
};

} // namespace Quorrel::Frolix::UI::Screens
