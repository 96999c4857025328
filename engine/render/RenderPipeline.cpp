#include "engine/render/RenderPipeline.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {
int g_drawn = 0;

bool Live(const Camera* c) { return c && !c->IsDestroying() && c->isActiveAndEnabled(); }

bool ByDepth(const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->creationOrder() < b->creationOrder();
}

// The world box a camera sees, turned or not.
Rect VisibleWorldBox(const Camera& cam) { return TransformedBounds(cam.ScreenToWorldMatrix(), cam.pixelRect()); }

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

void DrawRenderers(Camera& cam, Canvas2D& canvas) {
    const Affine2D view = cam.WorldToScreenMatrix();
    for (Renderer* r : RenderPipeline::DrawOrder(cam)) {
        canvas.SetTransform(view);
        RenderContext ctx{canvas, cam, view};
        r->Draw(ctx);
        ++g_drawn;
    }
    canvas.SetTransform(Affine2D::Identity());
}

// Clears the camera's part of the current target and clips drawing to it.
bool BeginView(Camera& cam, Canvas2D& canvas, bool clear) {
    const Rect p = cam.pixelRect();
    if (p.width <= 0 || p.height <= 0) return false;
    canvas.SetTransform(Affine2D::Identity());
    const bool whole = p.x <= 0 && p.y <= 0 && p.width >= canvas.Width() && p.height >= canvas.Height();
    if (clear && cam.clearFlags == CameraClearFlags::SolidColor) {
        if (whole) {
            canvas.Clear(cam.backgroundColor);
        } else {
            // Replace, not blend: a transparent background must clear as well.
            canvas.SetBlendMode(BlendMode::None);
            canvas.FillRect(p, cam.backgroundColor);
            canvas.SetBlendMode(BlendMode::Alpha);
        }
    }
    canvas.PushClip(p);
    return true;
}

void RenderStack(Camera& base, Canvas2D& canvas) {
    for (auto& ref : base.cameraStack) {
        Camera* o = ref.Get();
        if (!Live(o) || o == &base) continue;
        if (o->renderType != CameraRenderType::Overlay) continue;
        if (BeginView(*o, canvas, false)) {
            DrawRenderers(*o, canvas);
            canvas.PopClip();
        }
    }
}

} // namespace

void RenderPipeline::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::AddHook(Phase::Render, [] {
        g_drawn = 0;
        if (Graphics::IsDrawing()) RenderAll(*Graphics::canvas());
    }, kRenderOrder);
    World::AddHook(Phase::Tweens, [] { Simulate(Time::deltaTime(), Time::unscaledDeltaTime()); }, kSimulateOrder);
}

std::vector<Camera*> RenderPipeline::CameraOrder(bool includeUnstacked) {
    std::vector<Camera*> textured, screen, out;
    for (Camera* c : Camera::All()) {
        if (!Live(c) || c->renderType != CameraRenderType::Base) continue;
        (c->HasTargetTexture() ? textured : screen).push_back(c);
    }
    std::stable_sort(textured.begin(), textured.end(), ByDepth);
    std::stable_sort(screen.begin(), screen.end(), ByDepth);
    auto addWithStack = [&](Camera* base) {
        out.push_back(base);
        for (auto& ref : base->cameraStack) {
            Camera* o = ref.Get();
            if (Live(o) && o != base && o->renderType == CameraRenderType::Overlay) out.push_back(o);
        }
    };
    for (Camera* c : textured) addWithStack(c);
    for (Camera* c : screen) addWithStack(c);
    if (includeUnstacked)
        for (Camera* c : Camera::All())
            if (Live(c) && c->renderType == CameraRenderType::Overlay && std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
    return out;
}

bool RenderPipeline::DrawsBefore(const Renderer& a, const Renderer& b) {
    const int la = a.sortingLayerIndex(), lb = b.sortingLayerIndex();
    if (la != lb) return la < lb;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    const float za = a.transform().position().z, zb = b.transform().position().z;
    if (za != zb) return za > zb;  // farther from the camera (larger z) draws first, behind
    return a.creationOrder() < b.creationOrder();
}

std::vector<Renderer*> RenderPipeline::DrawOrder(const Camera& camera) {
    struct Item {
        Renderer* r;
        int layer, order;
        float z;
        std::uint64_t creation;
    };
    const Rect view = VisibleWorldBox(camera);
    std::vector<Item> items;
    items.reserve(Renderer::All().size());
    for (Renderer* r : Renderer::All()) {
        if (r->IsDestroying() || !r->ShouldDraw() || !camera.SeesLayer(r->gameObject().layer())) continue;
        if (Rect b; r->GetWorldBounds(b) && !Overlaps(b, view)) continue;
        items.push_back({r, r->sortingLayerIndex(), r->sortingOrder, r->transform().position().z, r->creationOrder()});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.creation < b.creation;
    });
    std::vector<Renderer*> out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(i.r);
    return out;
}

void RenderPipeline::RenderCamera(Camera& camera, Canvas2D& canvas, bool clear) {
    if (!canvas.IsDrawing()) return;
    RenderTexture* previous = canvas.Target();
    std::shared_ptr<RenderTexture> texture;
    if (camera.HasTargetTexture()) {
        texture = camera.targetTexture();
        if (!texture) return;
        canvas.SetTarget(texture.get());
        if (canvas.Target() != texture.get()) return;  // logged by the canvas
    }
    if (BeginView(camera, canvas, clear)) {
        DrawRenderers(camera, canvas);
        canvas.PopClip();
        if (camera.renderType == CameraRenderType::Base) RenderStack(camera, canvas);
    }
    if (texture) canvas.SetTarget(previous);
}

void RenderPipeline::RenderAll(Canvas2D& canvas) {
    for (Camera* c : CameraOrder(false))
        if (c->renderType == CameraRenderType::Base) RenderCamera(*c, canvas, true);
}

void RenderPipeline::Simulate(float deltaTime, float unscaledDeltaTime) {
    ParticleSystem::StepAll(deltaTime, unscaledDeltaTime);
    TrailRenderer::RecordAll();
}

int RenderPipeline::DrawnLastFrame() { return g_drawn; }

} // namespace engine
