#pragma once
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

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend struct WorldInternal;
    GameObject* _gameObject = nullptr;
    bool _awoken = false;
};

} // namespace engine
