#pragma once
// Single-instance base of the mobile-service managers. Unlike the game's singleton it never
// creates an instance: a missing component answers null.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quorrel::MobileTools {

template <class T>
class SingletonComponent : public engine::Behaviour {
public:
    static T* Instance() {
        if (!_instance) _instance = engine::World::FindObjectOfType<T>(false);
        T* found = _instance.Get();
        if (found && !found->initialized) found->RunInitialize();
        return found;
    }

    static bool Exists() { return Instance() != nullptr; }
    static bool EqualsInstance(const T* instance) { return _instance.Get() == instance; }

    // True when this object became the instance; a second copy destroys its object.
    bool SetInstance() {
        T* self = static_cast<T*>(this);
        if (_instance && _instance.Get() != self) {
            engine::World::Destroy(&gameObject());
            return false;
        }
        _instance = self;
        if (!initialized) RunInitialize();
        return true;
    }

    void Initialize() {
        if (!initialized) RunInitialize();
    }

    void Awake() override { SetInstance(); }

    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this)) _instance.Reset();
    }

protected:
    SingletonComponent() = default;
    virtual void OnInitialize() {}

    bool initialized = false;

private:
    void RunInitialize() {
        initialized = true;
        OnInitialize();
    }

    static inline engine::Ref<T> _instance;
};

} // namespace Quorrel::MobileTools
