#pragma once
#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// The modules whose components mark themselves, so a walk over every component of many objects
// each frame can pick them out without a dynamic_cast.
enum class ComponentFamily : std::uint8_t { None, UI, UIRect, Physics };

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

    ComponentFamily family() const { return _family; }
    // Set by Behaviour's constructor: Behaviour::Of needs no cast.
    bool isBehaviour() const { return _isBehaviour; }

    // Whether this can be a T. A class that names its family (`static constexpr ComponentFamily
    // kFamily`, which its constructor sets) rules out every other family with no cast.
    template <class T> bool MayBe() const {
        if constexpr (requires { T::kFamily; }) return _family == T::kFamily;
        else return true;
    }
    template <class T> static T* Cast(Component* c) { return c && c->MayBe<T>() ? dynamic_cast<T*>(c) : nullptr; }

protected:
    Component() = default;
    void SetFamily(ComponentFamily family) { _family = family; }

private:
    friend class GameObject;
    friend class World;
    friend struct WorldInternal;
    GameObject* _gameObject = nullptr;
    friend class Behaviour;
    bool _awoken = false;
    bool _isBehaviour = false;
    ComponentFamily _family = ComponentFamily::None;
};

} // namespace engine
