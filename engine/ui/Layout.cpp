#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <memory>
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

struct Node {
    Transform* transform;
    LayoutInfo* info;
};

// One rebuild's objects (layout answers are looked up, not re-cast). Passes are kept from frame
// to frame, one per nesting depth, with their entries stamped by the rebuild that filled them,
// so a steady frame allocates nothing.
struct Pass {
    struct Entry {
        LayoutInfo info;
        unsigned stamp = 0;
    };
    std::unordered_map<const GameObject*, Entry> cache;
    std::vector<Node> nodes;
    unsigned stamp = 0;
};
Pass* g_pass = nullptr;

const LayoutInfo& InfoOf(const GameObject& go, LayoutInfo& scratch) {
    if (g_pass) {
        auto it = g_pass->cache.find(&go);
        if (it != g_pass->cache.end() && it->second.stamp == g_pass->stamp) return it->second.info;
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

void Sweep(Transform& t, Pass& pass, bool& anyController) {
    GameObject& go = t.gameObject();
    if (!go.activeSelf() || go.IsDestroying()) return;
    Pass::Entry& entry = pass.cache[&go];
    entry.info.elements.clear();
    entry.info.controllers.clear();
    entry.info.ignores = false;
    entry.stamp = pass.stamp;
    Collect(go, entry.info);
    anyController = anyController || !entry.info.controllers.empty();
    pass.nodes.push_back({&t, &entry.info});
    for (auto* c : t.children()) Sweep(*c, pass, anyController);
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
    static std::vector<std::unique_ptr<Pass>> passes;
    static std::size_t depth = 0;
    if (depth == passes.size()) passes.push_back(std::make_unique<Pass>());
    Pass& pass = *passes[depth];
    ++pass.stamp;
    pass.nodes.clear();
    bool anyController = false;
    Sweep(root, pass, anyController);
    // Entries of objects gone for good are dropped once they outnumber the live ones.
    if (pass.cache.size() > 2 * pass.nodes.size() + 256)
        std::erase_if(pass.cache, [&](const auto& e) { return e.second.stamp != pass.stamp; });
    if (!anyController) return;  // elements' answers matter only to controllers
    ++depth;
    auto& nodes = pass.nodes;
    auto* saved = g_pass;
    g_pass = &pass;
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
    --depth;
}

} // namespace engine::ui
