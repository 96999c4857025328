#pragma once
// Water surfaces that show the scene behind them, on the engine's render textures. Before the
// cameras draw, every screen camera's view of the layer mask is captured into a texture kept
// under `textureName` (the water reads it with GetCapture); after the cameras, the renderers
// of the mask whose object carries one of `waterTags` are drawn over each camera's view.
//
// What this leaves out of a shader pipeline: the capture happens once before all cameras
// rather than between a camera's opaque and transparent objects; the water pass tells its
// renderers by object tag (we have no shader pass tags) and draws them after the whole world of
// the camera rather than right after its opaque objects; and there is no refraction material:
// a water renderer draws the capture itself if it wants it. Keep water renderers out of the
// cameras' culling masks so that they are drawn by the water pass only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
class Canvas2D;
class Renderer;
class RenderTexture;
} // namespace engine

namespace Quorrel::Frolix::General::Common {

class WaterSurfaceFeature : public engine::Behaviour {
public:
    struct RenderPassSettings {
        int renderPassEvent = 250;  // before the opaque objects
        std::uint32_t layerMask = 0xFFFFFFFFu;
        std::string textureName = "_GrabTex";
        int downSample = 1;  // the capture's width and height are divided by it
        std::vector<std::string> waterTags;
    };

    RenderPassSettings settings;

    // The last capture made under this name, or null.
    static std::shared_ptr<engine::RenderTexture> GetCapture(const std::string& name);

    // The two passes, for one camera (the hooks run them for every screen camera).
    void Capture(engine::Camera& camera, engine::Canvas2D& canvas);
    void DrawWater(engine::Camera& camera, engine::Canvas2D& canvas);
    // Renderers of the mask, in draw order: the water ones, or all the others.
    std::vector<engine::Renderer*> Renderers(bool water) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsWater(const engine::Renderer& renderer) const;
    int _hooks[2] = {0, 0};
};

} // namespace Quorrel::Frolix::General::Common
