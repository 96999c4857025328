#pragma once
// Orthographic camera. It shows 2 * orthographicSize world units of height centred on its
// position (turned by its z rotation); the width follows the aspect of its target: its render
// texture when it has one, else the canvas (or Input's screen size when nothing is drawn).
//
// Screen points are pixels of the target, origin top-left, y down (as engine::Input gives
// them); viewport points are 0..1 from the lower-left corner; the world has y up.
//
// Cameras draw in this order: cameras with a render texture first, then base cameras on the
// screen; both by depth (then creation order), each base camera followed by its stack of
// overlay cameras, which draw over it without clearing. An overlay camera outside every stack
// draws nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Affine2D.h"
#include "engine/base/Types.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas2D;
class RenderTexture;

enum class CameraClearFlags {
    SolidColor,  // fill the view with backgroundColor
    Nothing,     // draw over what the target holds
};

enum class CameraRenderType { Base, Overlay };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 5;
    Color backgroundColor = Color::FromRGBA8(49, 77, 121);
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0;
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n: objects on layer n are drawn
    CameraRenderType renderType = CameraRenderType::Base;
    std::vector<Ref<Camera>> cameraStack;     // overlay cameras drawn over this base camera, in order
    Rect rect{0, 0, 1, 1};                    // the part of the target drawn into, in viewport units

    // --- target ---
    // Renders into a texture of this size, made on the current canvas when first needed.
    void SetTargetTexture(int width, int height);
    // Renders into this texture (null: back to the screen).
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);
    bool HasTargetTexture() const { return _targetSize.x > 0 || _target != nullptr; }
    // The texture, made on the current canvas when missing (null without a canvas or target).
    // Show it with a raw image.
    std::shared_ptr<RenderTexture> targetTexture();
    // Size of the target in pixels.
    Vec2i targetSize() const;
    // The viewport in target pixels, y down from the top-left.
    Rect pixelRect() const;
    float aspect() const;
    int pixelWidth() const { return int(pixelRect().width); }
    int pixelHeight() const { return int(pixelRect().height); }

    // --- conversions ---
    // The world box the camera shows (before its rotation).
    Rect ViewRect() const;
    Affine2D WorldToScreenMatrix() const;
    Affine2D ScreenToWorldMatrix() const { return WorldToScreenMatrix().Inverse(); }
    Vec2 WorldToScreenPoint(Vec2 world) const { return WorldToScreenMatrix().Apply(world); }
    // With depth (named apart so braced points stay unambiguous): z is the distance in front
    // of the camera.
    Vec3 WorldToScreenPoint3(Vec3 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorldMatrix().Apply(screen); }
    // z: the distance in front of the camera; the result's z is the camera's z plus it.
    Vec3 ScreenToWorldPoint3(Vec3 screen) const;
    Vec2 WorldToViewportPoint(Vec2 world) const;
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;
    Vec3 ViewportToWorldPoint3(Vec3 viewport) const;
    Vec2 ScreenToViewportPoint(Vec2 screen) const;
    Vec2 ViewportToScreenPoint(Vec2 viewport) const;

    // Draws this camera now onto the canvas (its target texture when it has one).
    void Render(Canvas2D& canvas);

    // True when objects on this layer are drawn.
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }
    std::uint64_t creationOrder() const { return _creation; }

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, in draw order (see the file comment), overlays included.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return int(allCameras().size()); }
    // Every live camera, enabled or not, in creation order.
    static const std::vector<Camera*>& All();

private:
    std::shared_ptr<RenderTexture> _target;
    const Canvas2D* _targetCanvas = nullptr;  // the canvas _target was made on, when made here
    Vec2i _targetSize{};
    std::uint64_t _creation = 0;
};

} // namespace engine
