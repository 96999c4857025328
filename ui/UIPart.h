#pragma once
// One animated part of a screen or a popup: its object and the components that show and hide
// it. Each component is looked up on the object on first use; a missing canvas group, canvas or
// pointer raycaster is added then.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Quorrel::Frolix::UI {

struct UIPart {
    engine::Ref<engine::GameObject> go;
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Canvas> canvas;
    engine::Ref<engine::ui::GraphicRaycaster> graphicRaycaster;

    UIPart() = default;
    explicit UIPart(engine::GameObject* part) : go(part) {}

    engine::ui::RectTransform* Rect();
    engine::ui::CanvasGroup* Group();
    engine::ui::Canvas* OwnCanvas();
    engine::ui::GraphicRaycaster* Raycaster();

    // The resting state: with `fades`, alpha, interactivity and pointer blocking follow
    // `visible`; the part's canvas, raycaster and object are switched with it.
    void Rest(bool visible, bool fades);
};

} // namespace Quorrel::Frolix::UI
