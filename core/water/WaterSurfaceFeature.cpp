/*
 * Renders the scene without its water into a named, reduced texture, then draws the water
 * renderers in a later step. OnEnable registers both steps as render hooks on either side of the
 * pipeline's own order, and OnDisable removes them. Renderers supplies both passes, split by tag,
 * and GetCapture gives other code the finished texture. The captures are shared by name across all
 * instances of the feature.
 */
#include "core/water/WaterSurfaceFeature.h"

#include <algorithm>
#include <map>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

namespace Quorrel::Frolix::General::Common {

namespace {
// A texture lives on the canvas it was made on.
struct CaptureSlot {
    std::shared_ptr<engine::RenderTexture> texture;
    const engine::Canvas2D* canvas = nullptr;
};
std::map<std::string, CaptureSlot>& Captures() {
    static std::map<std::string, CaptureSlot> captures;
    // The static initialiser registers the hook once, on first use; the reset then drops every
    // stored texture.
    static const int reset = engine::World::AddHook(engine::Phase::Reset, [] { captures.clear(); });
    (void)reset;
    return captures;
}
} // namespace

std::shared_ptr<engine::RenderTexture> WaterSurfaceFeature::GetCapture(const std::string& name) {
    auto it = Captures().find(name);
    // A texture made on another canvas counts as absent. Using find also avoids leaving an empty
    // slot behind for an unknown name.
    return it == Captures().end() || it->second.canvas != engine::Graphics::canvas() ? nullptr : it->second.texture;
}

bool WaterSurfaceFeature::IsWater(const engine::Renderer& renderer) const {
    return std::find(settings.waterTags.begin(), settings.waterTags.end(), renderer.gameObject().tag()) !=
           settings.waterTags.end();
}

std::vector<engine::Renderer*> WaterSurfaceFeature::Renderers(bool water) const {
    std::vector<engine::Renderer*> out;
    // With no tags nothing can be water, so the scan is skipped.
    if (water && settings.waterTags.empty()) return out;
    for (auto* r : engine::Renderer::All()) {
        const int layer = r->gameObject().layer();
        // The range check comes before the shift, which is undefined for a negative count or one
        // of 32 and more. A mask of 5 lets layers 0 and 2 through.
        if (!r->ShouldDraw() || layer < 0 || layer >= 32 || !((settings.layerMask >> layer) & 1u)) continue;
        if (IsWater(*r) == water) out.push_back(r);
    }
    // Stable, so renderers that tie in draw order keep their listed order and don't swap from
    // frame to frame.
    std::stable_sort(out.begin(), out.end(),
                     [](const engine::Renderer* a, const engine::Renderer* b) { return engine::RenderPipeline::DrawsBefore(*a, *b); });
    return out;
}

void WaterSurfaceFeature::Capture(engine::Camera& camera, engine::Canvas2D& canvas) {
    const int down = std::max(1, settings.downSample);
    const engine::Rect view = camera.pixelRect();
    // A 1920 x 1080 view with downSample 4 gives 480 x 270; the lower bound of 1 keeps a tiny view
    // from asking for an empty texture.
    const int w = std::max(1, int(view.width) / down), h = std::max(1, int(view.height) / down);
    auto& slot = Captures()[settings.textureName];
    // The texture is reused across frames until the canvas or the size changes.
    if (!slot.texture || slot.canvas != &canvas || slot.texture->Width() != w || slot.texture->Height() != h)
        slot = {canvas.CreateRenderTexture(w, h), &canvas};
    if (!slot.texture) return;
    canvas.SetTarget(slot.texture.get());
    canvas.SetTransform(engine::Affine2D::Identity());
    canvas.Clear({0, 0, 0, 0});
    // World points go to the screen, lose the view's offset, then shrink: with the view at x 100
    // and down 2, screen x 300 lands at 100 in the texture.
    engine::RenderContext ctx{canvas, camera,
                              engine::Affine2D::Scaling({1.f / down, 1.f / down}) *
                                  engine::Affine2D::Translate({-view.x, -view.y}) * camera.WorldToScreenMatrix()};
    for (auto* r : Renderers(false)) r->Draw(ctx);
    // Releases the texture as target, so later drawing no longer lands in the capture.
    canvas.SetTarget(nullptr);
}

void WaterSurfaceFeature::DrawWater(engine::Camera& camera, engine::Canvas2D& canvas) {
    const auto water = Renderers(true);
    if (water.empty()) return;
    canvas.SetTransform(engine::Affine2D::Identity());
    engine::RenderContext ctx{canvas, camera, camera.WorldToScreenMatrix()};
    for (auto* r : water) r->Draw(ctx);
}

void WaterSurfaceFeature::OnEnable() {
    // The hooks hold a Ref, so a call after the feature is gone returns at the self check.
    engine::Ref<WaterSurfaceFeature> self(this);
    auto forScreenCameras = [self](bool capture) {
        auto* canvas = engine::Graphics::canvas();
        if (!self || !canvas || !engine::Graphics::IsDrawing()) return;
        for (auto* camera : engine::RenderPipeline::CameraOrder())
            if (!camera->HasTargetTexture() && camera->renderType == engine::CameraRenderType::Base) {
                if (capture) self->Capture(*camera, *canvas);
                else self->DrawWater(*camera, *canvas);
            }
    };
    _hooks[0] = engine::World::AddHook(engine::Phase::Render, [forScreenCameras] { forScreenCameras(true); },
                                       engine::RenderPipeline::kRenderOrder - 1);
    _hooks[1] = engine::World::AddHook(engine::Phase::Render, [forScreenCameras] { forScreenCameras(false); },
                                       engine::RenderPipeline::kRenderOrder + 1);
}

void WaterSurfaceFeature::OnDisable() {
    for (int& id : _hooks) {
        if (id) engine::World::RemoveHook(id);
        // Zero marks a free slot, so a repeated disable removes nothing twice.
        id = 0;
    }
}

} // namespace Quorrel::Frolix::General::Common
