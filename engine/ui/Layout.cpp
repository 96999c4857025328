#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {
bool Live(Component* c) {
    if (c->IsDestroying()) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

float Property(const RectTransform& rt, float defaultValue, const std::function<float(const ILayoutElement&)>& get) {
    float value = defaultValue;
    int maxPriority = INT_MIN;
    for (auto& c : rt.gameObject().components()) {
        if (!Live(c.get())) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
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
    for (auto& c : rt.gameObject().components()) {
        if (!Live(c.get())) continue;
        if (auto* i = dynamic_cast<ILayoutIgnorer*>(c.get()); i && i->ignoreLayout()) return true;
    }
    return false;
}

} // namespace engine::ui
