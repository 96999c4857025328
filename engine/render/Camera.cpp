/*
 * Keeps a list of live cameras and turns their settings into pixel geometry. targetSize picks the
 * surface, pixelRect cuts the viewport out of it, and aspect, WorldToScreenMatrix and the point
 * conversions build on that rectangle. None of this is cached, so a new target or viewport shows
 * at the next call. A texture asked for by size is made late: the setter stores the size, and
 * targetTexture creates the texture once a canvas exists.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"

namespace engine {
namespace {
std::vector<Camera*>& Registry() {
    // Never freed: objects still alive at exit unregister after static destructors ran.
    static auto* all = new std::vector<Camera*>;
    return *all;
}
std::uint64_t g_nextCreation = 1;
} // namespace

Camera::Camera() {
    RenderPipeline::Install();
    _creation = g_nextCreation++;
    Registry().push_back(this);
}

// std::erase keeps the others in place, so the list stays in creation order.
Camera::~Camera() { std::erase(Registry(), this); }

const std::vector<Camera*>& Camera::All() { return Registry(); }

void Camera::SetTargetTexture(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Errorf("Camera \"{}\": a render texture needs a positive size, not {}x{}", gameObject().Name(), width, height);
        return;
    }
    // A texture of the right size is kept, even one handed in by a caller.
    if (_target && _target->Width() == width && _target->Height() == height) return;
    _target.reset();
    _targetCanvas = nullptr;
    _targetSize = {width, height};
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    _target = std::move(texture);
    // With no canvas recorded, targetTexture does not take a supplied texture for stale and
    // replace it.
    _targetCanvas = nullptr;
    _targetSize = _target ? Vec2i{_target->Width(), _target->Height()} : Vec2i{};
}

std::shared_ptr<RenderTexture> Camera::targetTexture() {
    if (!HasTargetTexture()) return nullptr;
    Canvas2D* canvas = Graphics::canvas();
    // A texture made here belongs to the canvas it was made on; a new canvas needs a new one.
    const bool stale = _target && _targetCanvas && canvas && _targetCanvas != canvas;
    if ((!_target || stale) && canvas) {
        // If this fails, _target is null but _targetSize stays, so the next call tries again.
        _target = canvas->CreateRenderTexture(_targetSize.x, _targetSize.y);
        _targetCanvas = _target ? canvas : nullptr;
    }
    return _target;
}

// The recursion ends after one step, because the camera it calls is a Base and skips the search.
Vec2i Camera::targetSize() const {
    // A stacked overlay shares its base camera's target.
    if (renderType == CameraRenderType::Overlay)
        for (const Camera* c : Registry())
            if (c != this && c->renderType == CameraRenderType::Base && !c->IsDestroying())
                for (const auto& ref : c->cameraStack)
                    if (ref.Get() == this) return c->targetSize();
    if (_target) return {_target->Width(), _target->Height()};
    if (_targetSize.x > 0) return _targetSize;
    // While the canvas draws into a texture its size is that texture's, so it does not count as
    // the screen.
    if (const Canvas2D* c = Graphics::canvas(); c && !c->Target()) return {c->Width(), c->Height()};
    const Vec2 s = Input::screenSize();
    return {int(s.x), int(s.y)};
}

// On an 800x600 target, rect {0.5, 0.5, 0.5, 0.5} is the upper right quarter: x 400, y 0, 400
// wide, 300 high.
Rect Camera::pixelRect() const {
    const Vec2i size = targetSize();
    const float x0 = std::clamp(rect.x, 0.f, 1.f), x1 = std::clamp(rect.xMax(), 0.f, 1.f);
    const float y0 = std::clamp(rect.y, 0.f, 1.f), y1 = std::clamp(rect.yMax(), 0.f, 1.f);
    // Viewport y runs up from the bottom; pixels run down from the top.
    return {x0 * size.x, (1 - y1) * size.y, std::max(0.f, x1 - x0) * size.x, std::max(0.f, y1 - y0) * size.y};
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.f;
}

Rect Camera::ViewRect() const {
    const Vec2 c = transform().position().xy();
    const float h = orthographicSize, w = orthographicSize * aspect();
    return {c.x - w, c.y - h, 2 * w, 2 * h};
}

Affine2D Camera::WorldToScreenMatrix() const {
    const Rect p = pixelRect();
    // The floor avoids dividing by zero when orthographicSize is 0.
    const float size = std::max(1e-6f, std::fabs(orthographicSize));
    const float s = p.height > 0 ? p.height / (2 * size) : 1.f;
    const Vec2 c = transform().position().xy();
    const Affine2D toPixels{s, 0, 0, -s, p.x + p.width / 2, p.y + p.height / 2};
    // Applied right to left: move the camera to the origin, undo its turn, then scale with y
    // negated and centre in the viewport. Size 5 on 600 pixels gives s = 60 pixels a unit.
    return toPixels * Affine2D::Rotation(-transform().rotationZ()) * Affine2D::Translate(-c);
}

Vec3 Camera::WorldToScreenPoint3(Vec3 world) const {
    const Vec2 s = WorldToScreenPoint(world.xy());
    return {s.x, s.y, world.z - transform().position().z};
}

Vec3 Camera::ScreenToWorldPoint3(Vec3 screen) const {
    const Vec2 w = ScreenToWorldPoint(screen.xy());
    return {w.x, w.y, transform().position().z + screen.z};
}

Vec2 Camera::ScreenToViewportPoint(Vec2 screen) const {
    const Rect p = pixelRect();
    // An empty viewport answers (0, 0) instead of dividing by zero.
    if (p.width <= 0 || p.height <= 0) return {};
    return {(screen.x - p.x) / p.width, 1 - (screen.y - p.y) / p.height};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 viewport) const {
    const Rect p = pixelRect();
    return {p.x + viewport.x * p.width, p.y + (1 - viewport.y) * p.height};
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const { return ScreenToViewportPoint(WorldToScreenPoint(world)); }
Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const { return ScreenToWorldPoint(ViewportToScreenPoint(viewport)); }
Vec3 Camera::ViewportToWorldPoint3(Vec3 viewport) const {
    return ScreenToWorldPoint3(Vec3{ViewportToScreenPoint(viewport.xy()), viewport.z});
}

void Camera::Render(Canvas2D& canvas) { RenderPipeline::RenderCamera(*this, canvas, true); }

// Registry order decides between several tagged cameras; depth plays no part.
Camera* Camera::main() {
    for (Camera* c : Registry())
        if (!c->IsDestroying() && c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return RenderPipeline::CameraOrder(true); }

} // namespace engine
