#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {

// What the layout system needs of one object: its live elements, controllers and ignorers.
struct LayoutInfo {
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;
    bool ignores = false;
};

void Collect(const GameObject& go, LayoutInfo& out) {
    for (auto& c : go.components()) {
        if (c->IsDestroying()) continue;
        auto* u = dynamic_cast<UIBehaviour*>(c.get());
        if (!u || !u->enabled()) continue;
        if (auto* e = u->layoutElement()) out.elements.push_back(e);
        if (auto* l = u->layoutController()) out.controllers.push_back(l);
        if (auto* i = u->layoutIgnorer(); i && i->ignoreLayout()) out.ignores = true;
    }
}

// The objects of the pass that is running (layout answers are looked up, not re-cast).
std::unordered_map<const GameObject*, LayoutInfo>* g_pass = nullptr;

const LayoutInfo& InfoOf(const GameObject& go, LayoutInfo& scratch) {
    if (g_pass) {
        auto it = g_pass->find(&go);
        if (it != g_pass->end()) return it->second;
    }
    if (!go.activeInHierarchy()) return scratch;
    Collect(go, scratch);
    return scratch;
}

float Property(const RectTransform& rt, float defaultValue, float (*get)(const ILayoutElement&)) {
    LayoutInfo scratch;
    const LayoutInfo& info = InfoOf(rt.gameObject(), scratch);
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (ILayoutElement* e : info.elements) {
        const int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        const float prop = get(*e);
        if (prop < 0) continue;
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
        } else if (prop > value) {
            value = prop;
        }
    }
    return value;
}

struct Node {
    Transform* transform;
    LayoutInfo* info;
};

void Sweep(Transform& t, std::unordered_map<const GameObject*, LayoutInfo>& cache, std::vector<Node>& nodes, bool& anyController) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.IsDestroying()) return;
    LayoutInfo& info = cache[&go];
    Collect(go, info);
    anyController = anyController || !info.controllers.empty();
    nodes.push_back({&t, &info});
    for (auto* c : t.children()) Sweep(*c, cache, nodes, anyController);
}

} // namespace

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.minWidth(); })
                     : Property(rt, 0, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    const float pref = axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.preferredWidth(); })
                                 : Property(rt, 0, [](const ILayoutElement& e) { return e.preferredHeight(); });
    return std::max(GetMinSize(rt, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return axis == 0 ? Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : Property(rt, 0, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rt) {
    LayoutInfo scratch;
    return InfoOf(rt.gameObject(), scratch).ignores;
}

void LayoutRebuilder::RebuildTree(Transform& root) {
    if (!root.gameObject().activeInHierarchy()) return;
    std::unordered_map<const GameObject*, LayoutInfo> cache;
    std::vector<Node> nodes;
    bool anyController = false;
    Sweep(root, cache, nodes, anyController);
    if (!anyController) return;  // elements' answers matter only to controllers
    auto* saved = g_pass;
    g_pass = &cache;
    // Inputs bottom-up (children before parents: reverse pre-order), controllers top-down.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->info->elements) e->CalculateLayoutInputHorizontal();
    for (Node& n : nodes)
        for (ILayoutController* c : n.info->controllers) c->SetLayoutHorizontal();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->info->elements) e->CalculateLayoutInputVertical();
    for (Node& n : nodes)
        for (ILayoutController* c : n.info->controllers) c->SetLayoutVertical();
    g_pass = saved;
}

} // namespace engine::ui
