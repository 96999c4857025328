#pragma once
// Base of the toolkit's components (and of screens built on it). The kind and the cached
// layout roles let the UI's per-frame walks sort components with one cast per component.
// Layout elements, controllers and ignorers take part in layout only when they derive from it.
#include "engine/core/Behaviour.h"

namespace engine::ui {

class ILayoutElement;
class ILayoutController;
class ILayoutIgnorer;

class UIBehaviour : public Behaviour {
public:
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
