#pragma once
// One instance per manager type, reached through Instance(). A persistent instance survives scene
// loads; a second copy of it destroys itself; once a persistent instance was destroyed (the app
// quits) Instance() answers null for good.
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quorrel::Framework {

namespace detail {
// Bumped by every world reset, so a world left by a test takes no singleton state along.
unsigned SingletonGeneration();
// Readable full type name ("Quorrel::Frolix::General::Common::GameManager").
std::string TypeName(const std::type_info& type);
} // namespace detail

template <class T>
class Singleton : public engine::Behaviour {
public:
    // Designer-set: the instance is to survive scene loads.
    bool dontDestroyOnLoad = false;

    // Finds or creates the instance. Abstract types (Level, Map) are never created.
    static T* Instance() {
        static_assert(std::is_base_of_v<Singleton<T>, T>, "a T is counted by Singleton<T>");
        auto& s = State();
        if (s.quitting) {
            engine::Log::Warning("[Singleton] Instance '" + FullName() +
                                 "' already destroyed on application quit Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(s.mutex);
        if (!s.instance) {
            int found = 0;
            s.instance = Find(&found);
            if (found >= 2) {
                engine::Log::Error("[Singleton] Something went really wrong - there should never be more than 1 "
                                   "singleton Reopening the scene might fix it.");
            } else if (!s.instance) {
                if constexpr (!std::is_abstract_v<T>) {
                    auto* go = engine::GameObject::Create("(singleton) " + FullName());
                    s.instance = go->AddComponent<T>();
                    engine::Log::Info("[Singleton] An instance of " + FullName() + " is needed in the scene, so '" +
                                      go->Name() + "'' was created.");
                }
            }
        }
        return s.instance.Get();
    }

    // The stored or a loaded instance; never creates one and never logs.
    static T* Existing() {
        static_assert(std::is_base_of_v<Singleton<T>, T>, "a T is counted by Singleton<T>");
        auto& s = State();
        if (s.quitting) return nullptr;
        std::lock_guard lock(s.mutex);
        if (!s.instance) {
            if (s_alive < 2) {
                s.instance = Find(nullptr);
                return s.instance.Get();
            }
            // A search that found nothing is not repeated until something may have become findable:
            // the done-tests of a frame ask for managers that are not there.
            const unsigned changes = engine::World::FindableChanges();
            if (s.missed && s.missedAt == changes) return nullptr;
            s.instance = engine::World::FindObjectOfType<T>(true);
            s.missed = !s.instance;
            s.missedAt = changes;
        }
        return s.instance.Get();
    }

    bool IsDontDestroyOnLoad() const { return _isDontDestroyOnLoad; }

    // Makes this instance the persistent one, or destroys this copy when another one is.
    void DontDestroyOnLoad() {
        auto& s = State();
        T* stored;
        {
            std::lock_guard lock(s.mutex);
            stored = s.instance.Get();
        }
        if (stored && stored != static_cast<T*>(this)) {
            _duplicate = true;
            engine::World::Destroy(&gameObject());
            return;
        }
        if (Instance()) {
            _isDontDestroyOnLoad = true;
            engine::World::DontDestroyOnLoad(&gameObject());
        }
    }

    void Awake() override {
        _generation = detail::SingletonGeneration();
        if (dontDestroyOnLoad) DontDestroyOnLoad();
    }

    void OnDestroy() override {
        // A copy left over from a reset world must not touch the state of the new one.
        if (_generation != detail::SingletonGeneration()) return;
        auto& s = State();
        {
            std::lock_guard lock(s.mutex);
            if (s.instance.Get() == static_cast<T*>(this)) s.instance.Reset();
        }
        if (_isDontDestroyOnLoad && !_duplicate) s.quitting = true;
    }

    // Test support: whether Instance() has been closed by the destruction of the persistent one.
    static bool IsQuitingDontDesroyed() { return State().quitting; }

protected:
    Singleton() {
        _nextAlive = s_firstAlive;
        if (_nextAlive) _nextAlive->_previousAlive = this;
        s_firstAlive = this;
        ++s_alive;
    }
    ~Singleton() override {
        if (_previousAlive) _previousAlive->_nextAlive = _nextAlive;
        else s_firstAlive = _nextAlive;
        if (_nextAlive) _nextAlive->_previousAlive = _previousAlive;
        --s_alive;
    }

private:
    struct StaticState {
        std::recursive_mutex mutex;
        engine::Ref<T> instance;  // reads null once the object is gone
        bool quitting = false;
        unsigned generation = 0;
        bool missed = false;  // the last search found nothing, at World::FindableChanges() == missedAt
        unsigned missedAt = 0;
    };
    static StaticState& State() {
        static StaticState s;
        const unsigned g = detail::SingletonGeneration();
        if (s.generation != g) {
            std::lock_guard lock(s.mutex);
            s.instance.Reset();
            s.quitting = false;
            s.missed = false;
            s.generation = g;
        }
        return s;
    }
    static std::string FullName() { return detail::TypeName(typeid(T)); }

    // What World::FindObjectOfType<T>(true) answers, and (with `count`) how many Ts it would
    // count. Every T is a Singleton<T>, so with at most one alive there is nothing to walk over.
    static T* Find(int* count) {
        T* found = nullptr;
        if (s_alive >= 2) {
            found = engine::World::FindObjectOfType<T>(true);
            if (count) *count = engine::World::CountObjectsOfType<T>(true);
            return found;
        }
        if (s_alive == 1 && engine::World::IsFindable(*s_firstAlive, true)) found = dynamic_cast<T*>(s_firstAlive);
        if (count) *count = found ? 1 : 0;
        return found;
    }

    // Every Singleton<T> between its construction and its destruction, wherever it is (made on
    // the main thread, as every object). Plain pointers in static storage, so an object freed
    // after the other statics at exit still finds them.
    inline static Singleton* s_firstAlive = nullptr;
    inline static int s_alive = 0;
    Singleton* _previousAlive = nullptr;
    Singleton* _nextAlive = nullptr;

    bool _isDontDestroyOnLoad = false;
    bool _duplicate = false;
    unsigned _generation = 0;
};

} // namespace Quorrel::Framework
