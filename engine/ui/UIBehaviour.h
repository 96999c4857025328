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
    static constexpr ComponentFamily kFamily = ComponentFamily::UI;
    UIBehaviour() : UIBehaviour(Kind::Other) {}
    // The component as a toolkit component, or null; no cast on the way.
    static UIBehaviour* Of(Component* c) {
        return c && c->family() == ComponentFamily::UI ? static_cast<UIBehaviour*>(c) : nullptr;
    }

    enum class Kind { Other, Canvas, Raycaster, CanvasGroup, Mask, RectMask2D, Graphic };
    // Kept in the object, so the walks that sort components by kind make no call.
    Kind uiKind() const { return _kind; }
    // Active in the hierarchy and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }

    // This component's layout roles, or null.
    ILayoutElement* layoutElement() const;
    ILayoutController* layoutController() const;
    ILayoutIgnorer* layoutIgnorer() const;

protected:
    explicit UIBehaviour(Kind kind) : _kind(kind) { SetFamily(ComponentFamily::UI); }

private:
    void ResolveRoles() const;
    Kind _kind;
    mutable bool _rolesResolved = false;
    mutable ILayoutElement* _element = nullptr;
    mutable ILayoutController* _controller = nullptr;
    mutable ILayoutIgnorer* _ignorer = nullptr;
};

} // namespace engine::ui
