/*
 * Folds the canvas groups above an object into one alpha and two yes-or-no answers by walking from
 * the object towards the root, and keeps a counter that tells caches when a group came or went.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {
namespace {
// A false from fn ends the walk at once; ignoreParentGroups ends it only after the object's
// remaining groups are visited.
template <class Fn>
void ForEachGroup(const GameObject& go, Fn fn) {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::GroupAlpha(const GameObject& go) {
    float a = 1;
    ForEachGroup(go, [&](CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup& g) {
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& go) {
    bool ok = true;
    ForEachGroup(go, [&](CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

namespace {
// Writing alpha or a switch does not move it.
unsigned g_epoch = 1;
}

unsigned CanvasGroup::Epoch() { return g_epoch; }
void CanvasGroup::OnEnable() { ++g_epoch; }
void CanvasGroup::OnDisable() { ++g_epoch; }
void CanvasGroup::OnDestroy() { ++g_epoch; }

} // namespace engine::ui
