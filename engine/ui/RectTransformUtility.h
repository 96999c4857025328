#pragma once
// Conversions between screen pixels (origin top-left, y down) and UI rectangles. A null camera
// means a screen-space overlay canvas, whose world is screen pixels with y up.
#include "engine/base/Types.h"
#include "engine/ui/EventCamera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class RectTransformUtility {
public:
    static Vec2 ScreenToWorld(Vec2 screen, CameraRef camera);
    static Vec2 WorldToScreenPoint(CameraRef camera, Vec3 world);
    static Vec2 WorldToScreenPoint(CameraRef camera, Vec2 world) { return WorldToScreenPoint(camera, Vec3{world}); }
    // The screen point in the rectangle's local space; false when the rectangle is degenerate
    // (zero scale), `local` then unchanged.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, CameraRef camera, Vec2& local);
    // The screen point in world space on the rectangle's plane (z of the rectangle).
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, CameraRef camera, Vec3& world);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, CameraRef camera = nullptr);
    // The bounding box of the rectangle on screen, in pixels (y down).
    static Rect ScreenRect(const RectTransform& rect, CameraRef camera);
};

} // namespace engine::ui
