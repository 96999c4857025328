#pragma once
// Holder of the camera that renders the user interface. GameManager switches its render type to
// Overlay while a newly loaded scene is activated and back to Base once the old one is gone; the
// camera rig that fits a game camera stacks it on that camera. The UI canvas of the app is an
// overlay, so without a camera the UI converts its points as an overlay (a null event camera).
#include "core/Singleton.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventCamera.h"

namespace Quorrel::Frolix::UI::Screens {

class UICamera : public Framework::Singleton<UICamera> {
public:
    // Designer-set.
    engine::Ref<engine::Camera> mainCamera;

    // The UI camera, or null.
    static engine::Camera* main() {
        auto* self = Existing();
        return self ? self->mainCamera.Get() : nullptr;
    }
    // What the UI converts its points with: the camera's view, or null for an overlay.
    static const engine::ui::EventCamera* EventCamera() { return engine::ui::ToEventCamera(main()); }

    static engine::CameraRenderType RenderType() {
        auto* camera = main();
        return camera ? camera->renderType : engine::CameraRenderType::Base;
    }
    static void SetRenderType(engine::CameraRenderType type) {
        if (auto* camera = main()) camera->renderType = type;
    }
};

} // namespace Quorrel::Frolix::UI::Screens
