#pragma once
// Base of everything that lives in the world, and Ref<T>: a handle that reads null once its
// object is gone. Callbacks that can outlive their object hold a Ref, never a raw pointer.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t InstanceId() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // True once Destroy was asked for; the object is freed at the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Shared token that lives exactly as long as the object.
    const std::shared_ptr<Object*>& LifeToken() const { return _life; }

    // Moves whenever any object is asked to be destroyed or is freed: objects found alive and
    // not destroying are still so while it stands still.
    static std::uint64_t LifeChanges() { return s_lifeChanges.load(std::memory_order_relaxed); }

protected:
    std::string _name;

private:
    friend class World;
    friend struct WorldInternal;
    // A flag whose every setting moves LifeChanges.
    struct DestroyFlag {
        bool on = false;
        DestroyFlag& operator=(bool v) {
            on = v;
            s_lifeChanges.fetch_add(1, std::memory_order_relaxed);
            return *this;
        }
        operator bool() const { return on; }
    };
    inline static std::atomic<std::uint64_t> s_lifeChanges{0};

    std::uint64_t _id;
    DestroyFlag _destroying;
    std::shared_ptr<Object*> _life;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : _ptr(p) {
        if (p) _life = static_cast<const Object*>(p)->LifeToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) : Ref(o.Get()) {}

    T* Get() const { return _life.expired() ? nullptr : _ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // Alive and not yet asked to be destroyed.
    bool IsLive() const {
        T* p = Get();
        return p && !static_cast<const Object*>(p)->IsDestroying();
    }
    void Reset() {
        _ptr = nullptr;
        _life.reset();
    }

private:
    T* _ptr = nullptr;
    std::weak_ptr<Object*> _life;
};

} // namespace engine
