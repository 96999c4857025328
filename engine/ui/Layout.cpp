#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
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
        auto* u = UIBehaviour::Of(c.get());
        if (!u || !u->enabled()) continue;
        if (auto* e = u->layoutElement()) out.elements.push_back(e);
        if (auto* l = u->layoutController()) out.controllers.push_back(l);
        if (auto* i = u->layoutIgnorer(); i && i->ignoreLayout()) out.ignores = true;
    }
}

struct Node {
    Transform* transform;
    std::size_t info;  // index in the pass's infos
};

// One rebuild's objects. Kept between frames (one per nesting depth) so a rebuild allocates
// nothing once the trees have been seen: every active canvas is rebuilt twice a frame.
struct Pass {
    std::vector<LayoutInfo> infos;  // only the first `used` are this pass's; the rest keep their storage
    std::size_t used = 0;
    std::vector<Node> nodes;
    unsigned serial = 0;  // stamped on the pass's rectangles
    // Sorted by object, made only when a lookup misses its stamp (a nested pass re-stamped it).
    std::vector<std::pair<const GameObject*, std::size_t>> index;
    bool indexed = false;

    LayoutInfo& Next() {
        if (used == infos.size()) infos.emplace_back();
        LayoutInfo& info = infos[used++];
        info.elements.clear();
        info.controllers.clear();
        info.ignores = false;
        return info;
    }
};

// The objects of the pass that is running (layout answers are looked up, not re-cast).
Pass* g_pass = nullptr;

void MakeIndex(Pass& pass) {
    pass.indexed = true;
    for (const Node& n : pass.nodes) pass.index.emplace_back(&n.transform->gameObject(), n.info);
    std::sort(pass.index.begin(), pass.index.end(), [](const auto& a, const auto& b) {
        return std::less<const GameObject*>()(a.first, b.first);
    });
}

const LayoutInfo& InfoOf(const RectTransform& rt, LayoutInfo& scratch) {
    const GameObject& go = rt.gameObject();
    if (g_pass) {
        if (rt.layoutStamp().pass == g_pass->serial) return g_pass->infos[rt.layoutStamp().slot];
        if (!g_pass->indexed) MakeIndex(*g_pass);
        auto& index = g_pass->index;
        auto it = std::lower_bound(index.begin(), index.end(), &go, [](const auto& e, const GameObject* key) {
            return std::less<const GameObject*>()(e.first, key);
        });
        if (it != index.end() && it->first == &go) return g_pass->infos[it->second];
    }
    if (!go.activeInHierarchy()) return scratch;
    Collect(go, scratch);
    return scratch;
}

float Property(const RectTransform& rt, float defaultValue, float (*get)(const ILayoutElement&)) {
    LayoutInfo scratch;
    const LayoutInfo& info = InfoOf(rt, scratch);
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
    const std::size_t at = pass.used;
    LayoutInfo& info = pass.Next();
    Collect(go, info);
    anyController = anyController || !info.controllers.empty();
    pass.nodes.push_back({&t, at});
    if (auto* rt = RectTransform::Of(t)) rt->layoutStamp() = {pass.serial, at};
    for (auto* c : t.children()) Sweep(*c, pass, anyController);
}

std::vector<std::unique_ptr<Pass>> g_passes;
std::size_t g_depth = 0;
unsigned g_serial = 0;

struct ControllerEntry {
    ILayoutController* controller;
    UIBehaviour* behaviour;  // resolved on the first rebuild after it was made
    bool resolved;
};

std::vector<ControllerEntry>& Controllers() {
    // Never freed: components may outlive static destruction at exit.
    static auto* list = new std::vector<ControllerEntry>();
    return *list;
}

// Whether a sweep from `root` would meet a controller: one enabled on an object that `root` reaches
// through live objects active by themselves. None: the sweep can be skipped, its answers unread.
bool ReachesController(const Transform& root) {
    for (ControllerEntry& e : Controllers()) {
        if (!e.resolved) {
            e.behaviour = dynamic_cast<UIBehaviour*>(e.controller);
            e.resolved = true;
        }
        const UIBehaviour* u = e.behaviour;
        if (!u || u->IsDestroying() || !u->enabled()) continue;
        for (const Transform* t = &u->transform(); t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            if (!go.activeSelf() || go.IsDestroying()) break;
            if (t == &root) return true;
        }
    }
    return false;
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
    return InfoOf(rt, scratch).ignores;
}

ILayoutController::ILayoutController() { Controllers().push_back({this, nullptr, false}); }

ILayoutController::~ILayoutController() {
    std::erase_if(Controllers(), [this](const ControllerEntry& e) { return e.controller == this; });
}

bool LayoutRebuilder::RebuildTree(Transform& root) {
    if (!root.gameObject().activeInHierarchy()) return false;
    if (!ReachesController(root)) return false;  // elements' answers matter only to controllers
    if (g_passes.size() <= g_depth) g_passes.push_back(std::make_unique<Pass>());
    Pass& pass = *g_passes[g_depth];
    pass.used = 0;
    pass.nodes.clear();
    pass.index.clear();
    pass.indexed = false;
    if (++g_serial == 0) ++g_serial;  // 0 is no pass
    pass.serial = g_serial;
    bool anyController = false;
    Sweep(root, pass, anyController);
    if (!anyController) return false;  // elements' answers matter only to controllers
    auto* saved = g_pass;
    g_pass = &pass;
    ++g_depth;  // a controller may rebuild another tree meanwhile
    auto info = [&pass](const Node& n) -> LayoutInfo& { return pass.infos[n.info]; };
    // Inputs bottom-up (children before parents: reverse pre-order), controllers top-down.
    for (auto it = pass.nodes.rbegin(); it != pass.nodes.rend(); ++it)
        for (ILayoutElement* e : info(*it).elements) e->CalculateLayoutInputHorizontal();
    for (const Node& n : pass.nodes)
        for (ILayoutController* c : info(n).controllers) c->SetLayoutHorizontal();
    for (auto it = pass.nodes.rbegin(); it != pass.nodes.rend(); ++it)
        for (ILayoutElement* e : info(*it).elements) e->CalculateLayoutInputVertical();
    for (const Node& n : pass.nodes)
        for (ILayoutController* c : info(n).controllers) c->SetLayoutVertical();
    --g_depth;
    g_pass = saved;
    return true;
}

} // namespace engine::ui
