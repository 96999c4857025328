/*
 * Maps points between screen pixels, world space and a rectangle's local space, using the camera
 * if there is one and otherwise flipping y against the screen height. Hit tests work in local
 * space and so follow rotation and scale, while ScreenRect returns an axis-aligned box that can be
 * larger than a rotated rectangle.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"

namespace engine::ui {

FixedCamera FixedCamera::Ortho(Vec2 center, float orthoSize, Vec2 screen) {
    // orthoSize is half the visible height: 5 on a 1920 x 1080 screen shows 10 units by about
    // 17.8. A screen height of zero falls back to a square view.
    const float height = orthoSize * 2;
    const float width = height * (screen.y > 0 ? screen.x / screen.y : 1);
    return FixedCamera(Affine2D::WorldToPixels({center.x - width / 2, center.y - orthoSize, width, height},
                                               int(screen.x), int(screen.y)));
}

Vec2 RectTransformUtility::ScreenToWorld(Vec2 screen, CameraRef camera) {
    if (camera.get()) return camera.get()->ScreenToWorldPoint(screen);
    return {screen.x, Input::screenSize().y - screen.y};
}

Vec2 RectTransformUtility::WorldToScreenPoint(CameraRef camera, Vec3 world) {
    if (camera.get()) return camera.get()->WorldToScreenPoint(world.xy());
    return {world.x, Input::screenSize().y - world.y};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, CameraRef camera,
                                                              Vec2& local) {
    rect.rect();  // brings the layout in step first
    const Affine2D& m = rect.localToWorld();
    // A collapsed matrix has no usable inverse, so this check must come before Inverse.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(ScreenToWorld(screen, camera));
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, CameraRef camera,
                                                              Vec3& world) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    world = Vec3{ScreenToWorld(screen, camera), rect.position().z};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, CameraRef camera) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    return rect.rect().Contains(local);
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect, CameraRef camera) {
    auto corners = rect.GetWorldCorners();
    // The bounds start inverted so that the first corner replaces both.
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto c : corners) {
        Vec2 s = WorldToScreenPoint(camera, Vec3{c});
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace engine::ui
