#pragma once
#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A part attached to one GameObject. Behaviours (engine/core/Behaviour.h) add the frame hooks.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    // Enabled flag; plain components are always enabled, behaviours can switch it.
    virtual bool IsEnabledSelf() const { return true; }

    // A module's mark on its own component classes (0: none), so a walk over every component of
    // many objects each frame can pick them out without a dynamic_cast.
    std::uint8_t familyTag() const { return _familyTag; }

protected:
    Component() = default;
    void SetFamilyTag(std::uint8_t tag) { _familyTag = tag; }

private:
    friend class GameObject;
    friend class World;
    friend struct WorldInternal;
    GameObject* _gameObject = nullptr;
    bool _awoken = false;
    std::uint8_t _familyTag = 0;
};

} // namespace engine
