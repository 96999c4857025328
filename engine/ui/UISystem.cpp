#include "engine/ui/UISystem.h"

#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Effects.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {

int g_lastDrawCount = 0;

struct VisitState {
    Canvas* canvas = nullptr;
    float alpha = 1;
    bool blocks = true;
    bool raycaster = false;
    bool clipped = false;
    Rect clip{};
};

Rect Intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool HasEnabledRaycaster(const GameObject& go) {
    for (auto& c : go.components())
        if (auto* u = UIBehaviour::Of(c.get());
            u && u->uiKind() == UIBehaviour::Kind::Raycaster && !c->IsDestroying() && u->enabled())
            return true;
    return false;
}

// Builds into kept layers: each frame reuses the last frame's room, so it allocates nothing once
// the screen has been drawn before.
struct Builder {
    std::vector<DrawLayer>& layers;
    std::size_t used = 0;
    std::vector<Graphic*>& graphics;  // scratch of one node
    int seq = 0;

    void VisitLayer(Canvas& canvas, VisitState st) {
        if (used == layers.size()) layers.emplace_back();
        const std::size_t index = used++;
        DrawLayer& layer = layers[index];
        layer.items.clear();
        layer.order = canvas.effectiveSortingOrder();
        layer.seq = seq++;
        st.canvas = &canvas;
        st.raycaster = HasEnabledRaycaster(canvas.gameObject());
        VisitNode(canvas.transform(), index, st, &canvas);
    }

    void VisitNode(Transform& t, std::size_t layerIndex, VisitState st, Canvas* layerRoot) {
        GameObject& go = t.gameObject();
        if (!go.activeSelf() || go.IsDestroying()) return;
        // One pass over the components, sorted by kind.
        Canvas* cv = nullptr;
        bool raycaster = false;
        Mask* mask = nullptr;
        bool clips = false;
        graphics.clear();
        for (auto& c : go.components()) {
            if (c->IsDestroying()) continue;
            auto* u = UIBehaviour::Of(c.get());
            if (!u) continue;
            switch (u->uiKind()) {
                case UIBehaviour::Kind::Canvas:
                    if (!cv) cv = static_cast<Canvas*>(u);
                    break;
                case UIBehaviour::Kind::Raycaster: raycaster = raycaster || u->enabled(); break;
                case UIBehaviour::Kind::CanvasGroup: {
                    auto* g = static_cast<CanvasGroup*>(u);
                    if (!g->enabled()) break;
                    if (g->ignoreParentGroups) {
                        st.alpha = g->alpha;
                        st.blocks = g->blocksRaycasts;
                    } else {
                        st.alpha *= g->alpha;
                        st.blocks = st.blocks && g->blocksRaycasts;
                    }
                    break;
                }
                case UIBehaviour::Kind::Mask:
                    if (u->enabled() && !mask) {
                        mask = static_cast<Mask*>(u);
                        clips = true;
                    }
                    break;
                case UIBehaviour::Kind::RectMask2D: clips = clips || u->enabled(); break;
                case UIBehaviour::Kind::Graphic:
                    if (u->enabled()) graphics.push_back(static_cast<Graphic*>(u));
                    break;
                case UIBehaviour::Kind::Other: break;
            }
        }
        if (cv && cv != layerRoot) {
            if (!cv->enabled()) return;
            if (cv->overrideSorting) {
                VisitLayer(*cv, st);
                return;
            }
            st.canvas = cv;
            st.raycaster = raycaster;
        }
        auto* rt = dynamic_cast<RectTransform*>(&t);
        if (rt) {  // a graphic needs a rectangle to draw in
            for (Graphic* g : graphics) {
                DrawItem item;
                item.graphic = g;
                item.canvas = st.canvas;
                item.alpha = st.alpha;
                item.raycastable = g->raycastTarget && st.blocks && st.raycaster;
                item.drawSelf = !(mask && !mask->showMaskGraphic);
                item.clipped = st.clipped;
                item.clip = st.clip;
                layers[layerIndex].items.push_back(item);
            }
        }
        if (clips && st.canvas && rt) {
            Rect r = RectTransformUtility::ScreenRect(*rt, st.canvas->eventCamera());
            st.clip = st.clipped ? Intersect(st.clip, r) : r;
            st.clipped = true;
        }
        // Nothing here changes the tree, so the children are walked where they are.
        const auto& children = t.children();
        for (std::size_t i = 0; i < children.size(); ++i) VisitNode(*children[i], layerIndex, st, layerRoot);
    }
};

void DrawItemOn(Canvas2D& target, const DrawItem& item) {
    Graphic& g = *item.graphic;
    RectTransform& rt = g.rectTransform();
    rt.rect();  // in step with the layout
    UIDrawContext ctx;
    ctx.canvas = &target;
    ctx.groupAlpha = item.alpha;
    const Affine2D toScreen = UISystem::WorldToScreenMatrix(*item.canvas);
    ctx.localToScreen = toScreen * rt.localToWorld();
    g.gameObject().ForEachComponent<Shadow>([&](Shadow* s) {
        if (!s->enabled()) return;
        UIDrawContext sc = ctx;
        sc.localToScreen = ctx.localToScreen * Affine2D::Translate(s->effectDistance);
        sc.hasOverrideColor = true;
        sc.overrideColor = s->effectColor;
        sc.overrideKeepsAlpha = s->useGraphicAlpha;
        target.SetTransform(sc.localToScreen);
        g.Draw(sc);
    });
    target.SetTransform(ctx.localToScreen);
    g.Draw(ctx);
}

// Items wholly outside the screen or their mask are not drawn (lists hold many such rows).
// The margin leaves room for shadows and mesh effects that reach past the rectangle.
bool OffScreen(const DrawItem& item, Rect screen) {
    const Rect r = RectTransformUtility::ScreenRect(item.graphic->rectTransform(), item.canvas->eventCamera());
    const float margin = 64 + 0.25f * std::max(r.width, r.height);
    const Rect area = item.clipped ? Intersect(item.clip, screen) : screen;
    return r.xMax() + margin < area.x || r.x - margin > area.xMax() || r.yMax() + margin < area.y ||
           r.y - margin > area.yMax();
}

void InputHook() {
    UISystem::PlaceCanvasesAndLayout();
    EventSystem::Process();
}

void RenderHook() {
    UISystem::PlaceCanvasesAndLayout();
    if (Graphics::IsDrawing()) UISystem::DrawAll(*Graphics::canvas());
}

} // namespace

void UISystem::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    World::AddHook(Phase::Input, InputHook, 100);
    World::AddHook(Phase::Tweens, [] {
        if (Graphic::AnyCrossFade()) Graphic::StepCrossFades(Time::unscaledDeltaTime());
    }, 100);
    // After world renderers, so the UI draws over the game.
    World::AddHook(Phase::Render, RenderHook, 1000);
    World::AddHook(Phase::Reset, [] {
        EventSystem::Reset();
        Canvas::ResetSafeArea();
    });
}

Affine2D UISystem::WorldToScreenMatrix(const Canvas& canvas) {
    if (const EventCamera* cam = canvas.eventCamera()) return cam->WorldToScreenMatrix();
    return Affine2D::Translate({0, Canvas::screenSize().y}) * Affine2D::Scaling({1, -1});
}

namespace {
// The canvas list of a per-frame walk, in storage kept from the last one (a nested walk makes its own).
class CanvasList {
public:
    CanvasList() : _list(std::move(Spare())) { Canvas::All(_list); }
    ~CanvasList() {
        _list.clear();
        Spare() = std::move(_list);
    }
    const std::vector<Canvas*>& operator*() const { return _list; }

private:
    static std::vector<Canvas*>& Spare() {
        static std::vector<Canvas*> spare;
        return spare;
    }
    std::vector<Canvas*> _list;
};
} // namespace

// Places the active root canvases, then lays them out, with one look at which canvases are such
// roots: placing root rectangles changes neither, and only a layout pass that ran controllers
// (which may do anything) makes the rest be looked at again.
void UISystem::PlaceCanvasesAndLayout() {
    CanvasList canvases;
    static std::vector<char> roots;  // per canvas: active, enabled and a root
    roots.clear();
    for (Canvas* c : *canvases) {
        const bool root = c->isActiveAndEnabled() && c->isRootCanvas();
        roots.push_back(root);
        if (root && RectTransform::Of(c->transform())) c->PlaceAsRoot();
    }
    bool stale = false;
    for (std::size_t i = 0; i < (*canvases).size(); ++i) {
        Canvas* c = (*canvases)[i];
        if (stale ? !c->isActiveAndEnabled() || !c->isRootCanvas() : !roots[i]) continue;
        stale = LayoutRebuilder::RebuildTree(c->transform()) || stale;
    }
}

std::span<const DrawLayer> UISystem::DrawListNow() {
    static std::vector<DrawLayer> layers;
    static std::vector<Graphic*> graphics;
    static std::vector<Canvas*> canvases;
    Builder b{layers, 0, graphics};
    Canvas::All(canvases);
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled() || !c->isRootCanvas() || !RectTransform::Of(c->transform())) continue;
        b.VisitLayer(*c, VisitState{});
    }
    const auto end = layers.begin() + std::ptrdiff_t(b.used);
    // A stable insertion sort: the layers come nearly in order, and unlike std::stable_sort it
    // needs no buffer; rotating moves their item lists whole.
    auto before = [](const DrawLayer& x, const DrawLayer& y) {
        return x.order != y.order ? x.order < y.order : x.seq < y.seq;
    };
    for (auto i = layers.begin(); i != end; ++i) std::rotate(std::upper_bound(layers.begin(), i, *i, before), i, i + 1);
    int depth = 0;
    for (auto l = layers.begin(); l != end; ++l)
        for (auto& it : l->items) it.depth = depth++;
    return {layers.data(), b.used};
}

std::vector<DrawLayer> UISystem::BuildDrawList() {
    const auto now = DrawListNow();
    return {now.begin(), now.end()};
}

void UISystem::DrawAll(Canvas2D& target) {
    const Affine2D saved = target.Transform();
    int n = 0;
    // Neighbours under the same mask share one clip, so the canvas keeps batching them.
    bool clipOn = false;
    Rect clip{};
    const Rect screen{0, 0, float(target.Width()), float(target.Height())};
    for (const DrawLayer& layer : DrawListNow())
        for (const DrawItem& item : layer.items) {
            if (!item.drawSelf || item.alpha <= 0) continue;
            if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
            if (OffScreen(item, screen)) continue;
            if (item.clipped != clipOn || (item.clipped && !(item.clip == clip))) {
                target.SetTransform(Affine2D::Identity());
                if (clipOn) target.PopClip();
                if (item.clipped) target.PushClip(item.clip);
                clipOn = item.clipped;
                clip = item.clip;
            }
            DrawItemOn(target, item);
            ++n;
        }
    if (clipOn) target.PopClip();
    target.SetTransform(saved);
    g_lastDrawCount = n;
}

int UISystem::LastDrawCount() { return g_lastDrawCount; }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rt) {
    Transform* root = &rt;
    for (Transform* t = &rt; t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) root = t;
    RebuildTree(*root);
}

} // namespace engine::ui
