#pragma once
// The world: every live object, the frame loop and the deferred destroy.
//
// One frame, in order: main-thread queue and input; scene and template activations; fixed steps
// as the accumulated time asks (FixedUpdate, physics step with its contact callbacks, FixedStep
// routines); Start of new behaviours; Update; routines (next frame, seconds, until/while);
// LateUpdate; tweens; render; end-of-frame routines; deferred destroys.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene;

enum class Phase {
    Input,        // after the main-thread queue is drained, before scene activation
    PhysicsStep,  // once per fixed step, after FixedUpdate
    Tweens,       // after LateUpdate
    Render,       // after tweens
    EndOfFrame,   // after end-of-frame routines, before destroys
    Reset,        // World::Reset: modules clear their state
};

class World {
public:
    // Runs one frame; `unscaledDelta` is the real (window) or simulated (headless) frame time.
    static void Tick(double unscaledDelta);

    static void Destroy(Object* object, float delaySeconds = 0);
    static void DestroyImmediate(Object* object);
    static void DontDestroyOnLoad(GameObject* object);

    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        ForEachObject(includeInactive, [&](GameObject& go) {
            if constexpr (std::is_base_of_v<Transform, T>) {
                if (auto* t = dynamic_cast<T*>(&go.transform())) out.push_back(t);
            }
            for (auto& c : go.components())
                if (!c->IsDestroying())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }
    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](GameObject& go) {
            if (found) return;
            if constexpr (std::is_base_of_v<Transform, T>) {
                if (auto* t = dynamic_cast<T*>(&go.transform())) { found = t; return; }
            }
            for (auto& c : go.components())
                if (!c->IsDestroying())
                    if (auto* t = dynamic_cast<T*>(c.get())) { found = t; return; }
        });
        return found;
    }
    template <class T> static int CountObjectsOfType(bool includeInactive = false) {
        return int(FindObjectsOfType<T>(includeInactive).size());
    }
    // Whether the finds above would consider this component, whatever its type: attached to a live
    // object of a loaded scene, itself not being destroyed (and active unless `includeInactive`).
    static bool IsFindable(const Component& component, bool includeInactive);
    // First active object with this name / tag in the loaded scenes.
    static GameObject* Find(const std::string& name);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    // Objects in loaded scenes (the persistent one included), in creation order.
    static void ForEachObject(bool includeInactive, const std::function<void(GameObject&)>& fn);
    static std::size_t ObjectCount();
    // Bumped whenever a component or object may have become findable (a component added, an object
    // moved to another scene or parent, a scene made): a search that found nothing stays valid until then.
    static unsigned FindableChanges();
    static void MarkFindableChanged();

    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    // Calls OnApplicationQuit, then destroys every object (persistent ones too).
    static void Quit();
    static bool IsQuitting();

    static int AddHook(Phase phase, std::function<void()> fn, int order = 0);
    static void RemoveHook(int id);

    // Components made while building a scene or template wake together when the build ends.
    static void BeginBuild();
    static void EndBuild();

    // Back to a new world: objects, scenes, routines, time; hooks of Phase::Reset run first.
    // Registered scene and template builders are kept.
    static void Reset();

    // Internal, for GameObject and Behaviour.
    static void Register(GameObject* go, std::unique_ptr<GameObject> owned);
    static void OnComponentAttached(Component* c);
    static void OnActiveChanged(GameObject& root, bool nowActive);
    static void OnBehaviourEnabledChanged(Behaviour& b);
    static void SetSceneOf(GameObject& go, Scene* scene);
    static void DestroySceneObjects(Scene* scene);
};

} // namespace engine
