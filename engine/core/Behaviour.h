#pragma once
// A component with frame hooks. The World calls them in the frame order of World::Tick.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collision2D;
class Collider2D;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    // The component as a behaviour, or null; no cast on the way.
    static Behaviour* Of(Component* c) { return c && c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr; }
    static const Behaviour* Of(const Component* c) {
        return c && c->isBehaviour() ? static_cast<const Behaviour*>(c) : nullptr;
    }

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsEnabledSelf() const override { return _enabled; }
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour that keeps one of these three as it is here is not called for it after the first
    // frame: the default marks itself unused, and the world drops it from that hook's list. So an
    // override never calls these base versions.
    virtual void FixedUpdate() { _defaultHooks |= kFixedUpdateHook; }
    virtual void Update() { _defaultHooks |= kUpdateHook; }
    virtual void LateUpdate() { _defaultHooks |= kLateUpdateHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics hooks (called by engine/physics). As with the frame hooks, the defaults mark
    // themselves unused, so a contact is not built again for a behaviour that ignores it.
    enum ContactHook : unsigned char {
        kCollisionEnter = 1, kCollisionStay = 2, kCollisionExit = 4,
        kTriggerEnter = 8, kTriggerStay = 16, kTriggerExit = 32,
    };
    virtual void OnCollisionEnter2D(const Collision2D&) { _defaultContactHooks |= kCollisionEnter; }
    virtual void OnCollisionStay2D(const Collision2D&) { _defaultContactHooks |= kCollisionStay; }
    virtual void OnCollisionExit2D(const Collision2D&) { _defaultContactHooks |= kCollisionExit; }
    virtual void OnTriggerEnter2D(Collider2D&) { _defaultContactHooks |= kTriggerEnter; }
    virtual void OnTriggerStay2D(Collider2D&) { _defaultContactHooks |= kTriggerStay; }
    virtual void OnTriggerExit2D(Collider2D&) { _defaultContactHooks |= kTriggerExit; }
    // False once the hook was called and found to be the default one.
    bool MayHandle(ContactHook hook) const { return !(_defaultContactHooks & hook); }

    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine now up to its first wait; it stops when this object is destroyed or
    // deactivated. Starting one on an inactive object logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Calls `fn` after `seconds` of scaled time (a routine owned by this behaviour).
    RoutineHandle Invoke(std::function<void()> fn, float seconds);

protected:
    Behaviour() { _isBehaviour = true; }

private:
    friend class World;
    friend struct WorldInternal;
    bool _enabled = true;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not
    static constexpr unsigned char kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
    unsigned char _defaultHooks = 0;  // the frame hooks this behaviour does not override
    unsigned char _defaultContactHooks = 0;  // and the contact hooks
    std::size_t _slot = 0;            // index in the world's list of behaviours
    std::size_t _hookSlot[3] = {};    // index in the world's FixedUpdate, Update and LateUpdate lists
};

} // namespace engine
