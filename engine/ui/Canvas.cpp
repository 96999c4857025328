/*
 * Fits root canvases to the screen and finds, by walking up the parents, the root, sorting order
 * and camera that apply to a nested one. Scale and camera come from the root, so a nested canvas's
 * own reference resolution and render mode do not count there. Enabling and disabling maintain a
 * shared registry of weak entries, which All filters into plain pointers. Placement records what
 * it left behind, so an unchanged overlay costs only comparisons.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> r;
    return r;
}
std::optional<Rect>& SafeAreaOverride() {
    static std::optional<Rect> r;
    return r;
}
} // namespace

RectTransform& Canvas::rectTransform() const {
    auto* rt = RectTransform::Of(transform());
    // Awake only logs a missing RectTransform, so such a canvas can exist and this is where using
    // its rectangle fails.
    if (!rt) throw std::logic_error("Canvas needs a RectTransform: create its object with CreateWith<RectTransform>");
    return *rt;
}

namespace {
// GetComponent<Canvas> by the toolkit's tags: these walks up the tree run every frame.
Canvas* CanvasOn(const GameObject& go) {
    // The kind tag justifies the static_cast. A component being destroyed is skipped, but a
    // disabled canvas still counts, so its children remain nested.
    for (auto& c : go.components())
        if (auto* u = UIBehaviour::Of(c.get()); u && !c->IsDestroying() && u->uiKind() == UIBehaviour::Kind::Canvas)
            return static_cast<Canvas*>(u);
    return nullptr;
}
} // namespace

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (CanvasOn(t->gameObject())) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk does not stop at the first canvas found: the last hit is the topmost. Without any,
    // the canvas is its own root.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = CanvasOn(t->gameObject())) root = c;
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return ScaleFor(screenSize(), root->referenceResolution, root->matchWidthOrHeight);
}

int Canvas::effectiveSortingOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    // Ancestors that are neither root nor overriding are passed over: under a root of order 5 and
    // a plain nested canvas of order 9, the result is 5.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = CanvasOn(t->gameObject()))
            if (c->isRootCanvas() || c->overrideSorting) return c->sortingOrder;
    return sortingOrder;
}

const EventCamera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    return root->renderMode == RenderMode::ScreenSpaceCamera ? root->worldCamera : nullptr;
}

Vec2 Canvas::WorldToScreen(Vec2 world) const { return RectTransformUtility::WorldToScreenPoint(eventCamera(), world); }
Vec2 Canvas::ScreenToWorld(Vec2 screen) const { return RectTransformUtility::ScreenToWorld(screen, eventCamera()); }

float Canvas::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    // Zero or negative sizes would break the division or the logarithm, so they give a neutral
    // scale.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    match = std::clamp(match, 0.f, 1.f);
    // Blending logarithms weighs doubling and halving equally. A 3840 x 1080 screen against 1920 x
    // 1080 has logs 1 and 0; match 0.5 gives 2^0.5, about 1.41.
    const float lw = std::log2(screen.x / reference.x), lh = std::log2(screen.y / reference.y);
    return std::pow(2.f, lw + (lh - lw) * match);
}

Vec2 Canvas::screenSize() { return Input::screenSize(); }

Rect Canvas::safeArea() {
    if (SafeAreaOverride()) return *SafeAreaOverride();
    const Vec2 s = screenSize();
    return {0, 0, s.x, s.y};
}
void Canvas::SetSafeArea(Rect area) { SafeAreaOverride() = area; }
void Canvas::ResetSafeArea() { SafeAreaOverride().reset(); }

void Canvas::UpdateRootTransform() {
    if (isRootCanvas()) PlaceAsRoot();
}

void Canvas::PlaceAsRoot() {
    RectTransform& rt = rectTransform();
    const Vec2 screen = screenSize();
    // Camera mode without a camera is placed as an overlay, in line with eventCamera returning
    // null for it.
    const bool overlay = !(renderMode == RenderMode::ScreenSpaceCamera && worldCamera);
    if (overlay && _placed.valid && _placed.screen == screen && _placed.reference == referenceResolution &&
        _placed.match == matchWidthOrHeight && rt.version() == _placed.version && rt.anchorMin() == Vec2{} &&
        rt.anchorMax() == Vec2{} && rt.pivot() == Vec2{0.5f, 0.5f} && rt.sizeDelta() == _placed.sizeDelta)
        return;
    // The screen and the canvas's reference rarely change: the last answer is kept.
    struct Scale {
        Vec2 screen{-1, -1}, reference{};
        float match = 0, scale = 1;
    };
    // Shared by all canvases: those with different references overwrite each other's entry and
    // recompute. The initial screen of -1 matches no real size, so the first call computes.
    static Scale last;
    if (!(last.screen == screen) || !(last.reference == referenceResolution) || last.match != matchWidthOrHeight)
        last = {screen, referenceResolution, matchWidthOrHeight, ScaleFor(screen, referenceResolution, matchWidthOrHeight)};
    const float s = last.scale;
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0.5f, 0.5f});
    // Dividing by the scale makes the scaled rectangle cover the screen exactly: at 3840 x 1080
    // and scale 1.41 it is about 2715 x 764 units.
    rt.SetSizeDelta(screen / s);
    Vec2 pos{screen.x / 2, screen.y / 2};
    Vec2 scale{s, s};
    if (renderMode == RenderMode::ScreenSpaceCamera && worldCamera) {
        // Canvas units -> pixels (y up) -> pixels (y down) -> world, through the camera.
        const Affine2D toPixels = Affine2D::Translate({0, screen.y}) * Affine2D::Scaling({1, -1}) *
                                  Affine2D::Translate(pos) * Affine2D::Scaling(scale);
        const Affine2D m = worldCamera->WorldToScreenMatrix().Inverse() * toPixels;
        // The canvas origin is its centred pivot, so the translation is the world position of the
        // view's centre and the diagonal holds the axis scales.
        pos = {m.tx, m.ty};
        scale = {m.a, m.d};
    }
    if (!(rt.localScale().xy() == scale)) rt.SetLocalScale({scale.x, scale.y, 1});
    const Vec3 p = rt.position();
    // Writes happen only on a difference, and z keeps its present value.
    if (p.x != pos.x || p.y != pos.y) rt.SetPosition({pos.x, pos.y, p.z});
    if (rt.localEulerAngles().z != 0) rt.SetRotation(0);
    // The first field is the valid flag: a camera canvas never takes the early return, because its
    // camera can move without changing anything compared there. The version must be read after the
    // setters, or the next call could take this placement's own writes for an outside change.
    _placed = {overlay, screen, referenceResolution, rt.sizeDelta(), matchWidthOrHeight, rt.version()};
}

std::vector<Canvas*> Canvas::All() {
    std::vector<Canvas*> out;
    All(out);
    return out;
}

void Canvas::All(std::vector<Canvas*>& out) {
    out.clear();
    // The registry owns nothing, so destroyed canvases are filtered out here; callers should not
    // keep the pointers beyond a canvas's life.
    for (auto& r : Registry())
        if (auto* c = r.Get(); c && !c->IsDestroying()) out.push_back(c);
}

void Canvas::Awake() {
    EventSystem::Install();
    if (!gameObject().transformAs<RectTransform>())
        Log::Error("Canvas \"" + gameObject().Name() + "\" has no RectTransform; it is not drawn (create it with CreateWith<RectTransform>)");
}

void Canvas::OnEnable() {
    auto& r = Registry();
    // Removing this canvas before appending it prevents duplicates and moves a re-enabled one to
    // the end.
    std::erase_if(r, [&](const Ref<Canvas>& c) { return !c.Get() || c.Get() == this; });
    r.push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [&](const Ref<Canvas>& c) { return !c.Get() || c.Get() == this; });
}

// Repeating the removal after an earlier OnDisable is harmless, as no entry matches any more.
void Canvas::OnDestroy() { OnDisable(); }


} // namespace engine::ui
