#pragma once
// The world's drawing pass. One Render-phase hook draws every camera in order onto the
// current canvas (only on frames that are drawn); one hook after the tweens steps particles
// and trails every frame, drawn or not, so headless runs simulate exactly like the window.
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Camera;
class Canvas2D;
class Renderer;
class RenderTexture;

class RenderPipeline {
public:
    // Hook order in Phase::Render: before the UI (1000), so the UI draws over the world.
    static constexpr int kRenderOrder = 0;
    // Hook order in Phase::Tweens: after the tweens moved things this frame.
    static constexpr int kSimulateOrder = 500;

    // Adds the hooks once; cameras and renderers call it when made.
    static void Install();

    // Draws every camera onto the canvas in order.
    static void RenderAll(Canvas2D& canvas);
    // Draws one camera into its target (its texture, else the canvas), clearing it first when
    // `clear` is set and its clear flags ask for it; then its stack, when it is a base camera.
    static void RenderCamera(Camera& camera, Canvas2D& canvas, bool clear);

    // Enabled cameras in draw order: texture cameras, then screen cameras, by depth, each base
    // followed by its stacked overlays. `includeUnstacked` adds overlays outside every stack
    // at the end (they are never drawn).
    static std::vector<Camera*> CameraOrder(bool includeUnstacked = false);
    // The renderers a camera draws (enabled, on a layer it sees, in its view), in draw order.
    static std::vector<Renderer*> DrawOrder(const Camera& camera);
    // Sort rule of DrawOrder: true when `a` draws before (behind) `b`.
    static bool DrawsBefore(const Renderer& a, const Renderer& b);

    // Steps every playing particle system and records every trail by `deltaTime` seconds of
    // scaled time (unscaled time for systems that ask for it).
    static void Simulate(float deltaTime, float unscaledDeltaTime);

    // Renderers drawn by the last RenderAll, over all cameras.
    static int DrawnLastFrame();
};

} // namespace engine
