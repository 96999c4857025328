/*
 * Finds or creates the components that show and hide one object, keeps them in the part's slots,
 * and switches them together in Rest. A part without an object returns null from its getters
 * unless a slot was already filled.
 */
#include "ui/UIPart.h"

namespace Quorrel::Frolix::UI {

using engine::ui::Canvas;
using engine::ui::CanvasGroup;
using engine::ui::GraphicRaycaster;
using engine::ui::RectTransform;

namespace {
// A filled slot is returned as it is; an empty one takes the object's existing component first, so
// a designer-placed one is not doubled.
template <class T> T* FindOrAdd(engine::Ref<T>& slot, engine::Ref<engine::GameObject>& go) {
    if (!slot && go) {
        slot = go->GetComponent<T>();
        if (!slot) slot = go->AddComponent<T>();
    }
    return slot.Get();
}
} // namespace

RectTransform* UIPart::Rect() {
    if (!rect && go) rect = go->transformAs<RectTransform>();
    return rect.Get();
}

CanvasGroup* UIPart::Group() { return FindOrAdd(canvasGroup, go); }
Canvas* UIPart::OwnCanvas() { return FindOrAdd(canvas, go); }
GraphicRaycaster* UIPart::Raycaster() { return FindOrAdd(graphicRaycaster, go); }

// Without fading the canvas group is neither created nor changed, so its alpha stays as the last
// caller left it.
void UIPart::Rest(bool visible, bool fades) {
    if (!go) return;
    if (fades) {
        if (auto* group = Group()) {
            group->alpha = visible ? 1.f : 0.f;
            group->interactable = visible;
            group->blocksRaycasts = visible;
        }
    }
    if (auto* c = OwnCanvas()) c->SetEnabled(visible);
    if (auto* r = Raycaster()) r->SetEnabled(visible);
    go->SetActive(visible);
}

} // namespace Quorrel::Frolix::UI
