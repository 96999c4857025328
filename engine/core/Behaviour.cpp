/*
 * Ties a behaviour's enabled flag and routines to its game object and the World. Routines are
 * started with the behaviour as owner, which lets StopAllRoutines and the destructor end them
 * together; Invoke is built on the same path.
 */
#include "engine/core/Behaviour.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() { Routines::StopOwnedBy(this); }

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    // Set before the World is told, so its handler sees the new value.
    _enabled = enabled;
    World::OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const { return _enabled && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy() || IsDestroying()) {
        Log::Errorf("Routine couldn't be started because the game object '{}' is inactive", gameObject().Name());
        return {};
    }
    return engine::StartRoutine(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void Behaviour::StopAllRoutines() { Routines::StopOwnedBy(this); }

RoutineHandle Behaviour::Invoke(std::function<void()> fn, float seconds) {
    struct Local {
        // The function and delay are parameters, so they live on in the coroutine frame after
        // Invoke returns.
        static Routine Run(std::function<void()> f, float s) {
            co_await Seconds(s);
            if (f) f();
        }
    };
    return StartRoutine(Local::Run(std::move(fn), seconds));
}

} // namespace engine
