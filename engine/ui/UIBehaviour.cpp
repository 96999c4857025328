/*
 * Finds a component's layout roles by dynamic_cast on the first query and answers later ones from
 * the kept pointers.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/Layout.h"

namespace engine::ui {

void UIBehaviour::ResolveRoles() const {
    // The casts wait for a query because during this base's constructor the derived interfaces
    // could not be found.
    if (_rolesResolved) return;
    auto* self = const_cast<UIBehaviour*>(this);
    _element = dynamic_cast<ILayoutElement*>(self);
    _controller = dynamic_cast<ILayoutController*>(self);
    _ignorer = dynamic_cast<ILayoutIgnorer*>(self);
    _rolesResolved = true;
}

ILayoutElement* UIBehaviour::layoutElement() const {
    ResolveRoles();
    return _element;
}

ILayoutController* UIBehaviour::layoutController() const {
    ResolveRoles();
    return _controller;
}

ILayoutIgnorer* UIBehaviour::layoutIgnorer() const {
    ResolveRoles();
    return _ignorer;
}

} // namespace engine::ui
