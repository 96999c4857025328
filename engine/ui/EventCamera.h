#pragma once
// What the UI needs of a camera: an orthographic view from world points to screen pixels
// (origin top-left, y down, as pointer input reports them). A canvas in screen-space-camera
// mode, the press camera of a pointer event and the screen conversions all take one; null
// means a screen-space overlay, whose world units are screen pixels with y up.
#include "engine/base/Affine2D.h"
#include "engine/base/Types.h"

#include <cstddef>

namespace engine {
class Camera;
}

namespace engine::ui {

class EventCamera {
public:
    virtual ~EventCamera() = default;
    virtual Affine2D WorldToScreenMatrix() const = 0;
    Vec2 WorldToScreenPoint(Vec2 world) const { return WorldToScreenMatrix().Apply(world); }
    Vec2 ScreenToWorldPoint(Vec2 screen) const { return WorldToScreenMatrix().Inverse().Apply(screen); }
};

// A camera with a fixed view: tests, and adapters that copy a real camera's view each frame.
class FixedCamera : public EventCamera {
public:
    FixedCamera() = default;
    explicit FixedCamera(const Affine2D& worldToScreen) : _m(worldToScreen) {}
    // An orthographic camera centred on `center` showing 2 * orthoSize world units of height
    // on a screen of `screen` pixels.
    static FixedCamera Ortho(Vec2 center, float orthoSize, Vec2 screen);
    Affine2D WorldToScreenMatrix() const override { return _m; }
    void Set(const Affine2D& worldToScreen) { _m = worldToScreen; }

private:
    Affine2D _m;
};

// The event camera that stands for a world camera (one per camera, while it lives); null for
// null. A camera that is gone converts as an overlay.
const EventCamera* ToEventCamera(const Camera* camera);

// A camera argument: an event camera, a world camera or null (overlay).
class CameraRef {
public:
    CameraRef() = default;
    CameraRef(std::nullptr_t) {}
    CameraRef(const EventCamera* c) : _c(c) {}
    CameraRef(const Camera* c) : _c(ToEventCamera(c)) {}
    const EventCamera* get() const { return _c; }
    operator const EventCamera*() const { return _c; }

private:
    const EventCamera* _c = nullptr;
};

} // namespace engine::ui
