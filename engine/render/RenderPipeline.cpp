/*
 * Draws the world each frame and steps particles and trails. The Render hook zeroes the draw count
 * and calls RenderAll while a canvas is being drawn; the Tweens hook calls Simulate. RenderAll
 * orders the cameras, RenderCamera picks the target and the clip, and DrawRenderers culls, sorts
 * and draws what that camera sees before its overlay stack follows. The working lists come from a
 * pool indexed by nesting depth, so a ScratchScope must stay alive for as long as its lists are
 * read.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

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
// The Render hook zeroes this, not RenderAll, so a frame without drawing reports 0 and a direct
// RenderCamera call adds to the count.
int g_drawn = 0;

bool Live(const Camera* c) { return c && !c->IsDestroying() && c->isActiveAndEnabled(); }

bool ByDepth(const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->creationOrder() < b->creationOrder();
}

// Lists kept between frames, one set per nesting depth (a renderer may draw a camera of its own),
// so a steady frame sorts its cameras and renderers without allocating.
struct OrderItem {
    Renderer* r;
    int layer, order;
    float z;
    std::uint64_t creation;
};
struct Scratch {
    std::vector<Camera*> textured, screen, cameras;
    std::vector<OrderItem> items;
    std::vector<Renderer*> renderers;
};
// A deque, because appending an entry leaves references to the earlier ones valid; outer scopes
// still hold theirs when a nested draw adds one.
std::deque<Scratch> g_scratch;
std::size_t g_depth = 0;

struct ScratchScope {
    Scratch& s;
    // Scopes must end in reverse order of creation. RenderAll takes entry 0, the DrawRenderers
    // call inside it entry 1, and a camera drawn by a renderer entry 2.
    ScratchScope() : s(g_depth < g_scratch.size() ? g_scratch[g_depth] : g_scratch.emplace_back()) { ++g_depth; }
    ~ScratchScope() { --g_depth; }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;
};

// The world box a camera sees, turned or not.
Rect VisibleWorldBox(const Camera& cam) { return TransformedBounds(cam.ScreenToWorldMatrix(), cam.pixelRect()); }

// Touching edges count as overlap, so a box without width or height is still kept when it lies on
// the view's border.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

void FillDrawOrder(const Camera& camera, Scratch& s);

void DrawRenderers(Camera& cam, Canvas2D& canvas) {
    const Affine2D view = cam.WorldToScreenMatrix();
    ScratchScope scope;
    FillDrawOrder(cam, scope.s);
    for (Renderer* r : scope.s.renderers) {
        // Set again for each renderer, since the previous Draw may have left its own transform on
        // the canvas.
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
    // Returns before the clip is pushed, so callers pop the clip only after a true result.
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

// Overlays are drawn without clearing, on top of what the base left. An overlay's own stack is not
// followed, so stacks cannot recurse.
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

namespace {
void FillCameraOrder(bool includeUnstacked, Scratch& s) {
    s.textured.clear();
    s.screen.clear();
    s.cameras.clear();
    for (Camera* c : Camera::All()) {
        if (!Live(c) || c->renderType != CameraRenderType::Base) continue;
        (c->HasTargetTexture() ? s.textured : s.screen).push_back(c);
    }
    // Creation order makes the order total, so a plain sort gives what a stable one would,
    // without a buffer of its own.
    std::sort(s.textured.begin(), s.textured.end(), ByDepth);
    std::sort(s.screen.begin(), s.screen.end(), ByDepth);
    // Nothing removes duplicates here: an overlay listed by two bases appears, and is drawn, once
    // after each of them.
    auto addWithStack = [&](Camera* base) {
        s.cameras.push_back(base);
        for (auto& ref : base->cameraStack) {
            Camera* o = ref.Get();
            if (Live(o) && o != base && o->renderType == CameraRenderType::Overlay) s.cameras.push_back(o);
        }
    };
    // Texture cameras go first, so their textures are filled before a screen camera's renderers
    // can show them.
    for (Camera* c : s.textured) addWithStack(c);
    for (Camera* c : s.screen) addWithStack(c);
    if (includeUnstacked)
        for (Camera* c : Camera::All())
            if (Live(c) && c->renderType == CameraRenderType::Overlay &&
                std::find(s.cameras.begin(), s.cameras.end(), c) == s.cameras.end())
                s.cameras.push_back(c);
}
} // namespace

std::vector<Camera*> RenderPipeline::CameraOrder(bool includeUnstacked) {
    ScratchScope scope;
    FillCameraOrder(includeUnstacked, scope.s);
    return scope.s.cameras;
}

// The comparator in FillDrawOrder repeats this rule on copied keys; change both together or the
// public answer and the real draw order drift apart.
bool RenderPipeline::DrawsBefore(const Renderer& a, const Renderer& b) {
    const int la = a.sortingLayerIndex(), lb = b.sortingLayerIndex();
    if (la != lb) return la < lb;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    const float za = a.transform().position().z, zb = b.transform().position().z;
    if (za != zb) return za > zb;  // farther from the camera (larger z) draws first, behind
    return a.creationOrder() < b.creationOrder();
}

namespace {
// Sort keys are copied into the items first, because the layer index is a search by name and would
// otherwise run on every comparison. Layer 0 with order 5 draws before layer 1 with order -3; on
// equal layer and order, z 10 draws before z 2.
void FillDrawOrder(const Camera& camera, Scratch& s) {
    const Rect view = VisibleWorldBox(camera);
    auto& items = s.items;
    items.clear();
    for (Renderer* r : Renderer::All()) {
        if (r->IsDestroying() || !r->ShouldDraw() || !camera.SeesLayer(r->gameObject().layer())) continue;
        if (Rect b; r->GetWorldBounds(b) && !Overlaps(b, view)) continue;
        items.push_back({r, r->sortingLayerIndex(), r->sortingOrder, r->transform().position().z, r->creationOrder()});
    }
    std::sort(items.begin(), items.end(), [](const OrderItem& a, const OrderItem& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.z != b.z) return a.z > b.z;
        return a.creation < b.creation;
    });
    s.renderers.clear();
    for (auto& i : items) s.renderers.push_back(i.r);
}
} // namespace

std::vector<Renderer*> RenderPipeline::DrawOrder(const Camera& camera) {
    ScratchScope scope;
    FillDrawOrder(camera, scope.s);
    // Returned as a copy, since the next scope at this depth overwrites the list.
    return scope.s.renderers;
}

void RenderPipeline::RenderCamera(Camera& camera, Canvas2D& canvas, bool clear) {
    if (!canvas.IsDrawing()) return;
    RenderTexture* previous = canvas.Target();
    std::shared_ptr<RenderTexture> texture;
    if (camera.HasTargetTexture()) {
        texture = camera.targetTexture();
        // A camera meant for a texture that yields none draws nothing, rather than spilling onto
        // the current target.
        if (!texture) return;
        canvas.SetTarget(texture.get());
        if (canvas.Target() != texture.get()) return;  // logged by the canvas
    }
    if (BeginView(camera, canvas, clear)) {
        DrawRenderers(camera, canvas);
        canvas.PopClip();
        // Reached only when the base has a visible area; with an empty pixel rect its overlays are
        // skipped too.
        if (camera.renderType == CameraRenderType::Base) RenderStack(camera, canvas);
    }
    // Puts back the target found on entry, so a camera drawn from within another camera's pass
    // does not redirect the rest of that pass.
    if (texture) canvas.SetTarget(previous);
}

void RenderPipeline::RenderAll(Canvas2D& canvas) {
    ScratchScope scope;
    FillCameraOrder(false, scope.s);
    // Overlays in the list are passed over, because RenderCamera draws them with their base.
    for (Camera* c : scope.s.cameras)
        if (c->renderType == CameraRenderType::Base) RenderCamera(*c, canvas, true);
}

void RenderPipeline::Simulate(float deltaTime, float unscaledDeltaTime) {
    ParticleSystem::StepAll(deltaTime, unscaledDeltaTime);
    TrailRenderer::RecordAll();
}

int RenderPipeline::DrawnLastFrame() { return g_drawn; }

} // namespace engine
