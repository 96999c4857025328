#pragma once
// Base of the toolkit's components (and of screens built on it). Their family, the kind and
// the cached layout roles let the UI's per-frame walks sort components without a cast.
// Layout elements, controllers and ignorers take part in layout only when they derive from it.
#include "engine/core/Behaviour.h"

namespace engine::ui {

class ILayoutElement;
class ILayoutController;
class ILayoutIgnorer;

class UIBehaviour : public Behaviour {
public:
    UIBehaviour() { SetFamily(ComponentFamily::UI); }
    // The component as a toolkit component, or null; no cast on the way.
    static UIBehaviour* Of(Component* c) {
        return c && c->family() == ComponentFamily::UI ? static_cast<UIBehaviour*>(c) : nullptr;
    }

    enum class Kind { Other, Canvas, Raycaster, CanvasGroup, Mask, RectMask2D, Graphic };
    virtual Kind uiKind() const { return Kind::Other; }
    // Active in the hierarchy and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }

    // This component's layout roles, or null.
    ILayoutElement* layoutElement() const;
    ILayoutController* layoutController() const;
    ILayoutIgnorer* layoutIgnorer() const;

private:
    void ResolveRoles() const;
    mutable bool _rolesResolved = false;
    mutable ILayoutElement* _element = nullptr;
    mutable ILayoutController* _controller = nullptr;
    mutable ILayoutIgnorer* _ignorer = nullptr;
};

} // namespace engine::ui
