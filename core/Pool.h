#pragma once
// Reusable game objects of one kind (shells, effects, pickups). Get answers the first object
// that the pool's test finds free, else makes one more copy the same way the first ones were
// made. The pool grows and never shrinks; objects free themselves (by default they deactivate
// their object when done).
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Quorrel::Frolix::General::Common {

template <class T>
class Pool {
public:
    // Makes one copy, set up and waiting (inactive); null when it cannot.
    using Make = std::function<T*()>;
    using IsFree = std::function<bool(const T&)>;

    static bool Inactive(const T& item) { return !item.gameObject().activeSelf(); }

    Pool() = default;
    explicit Pool(Make make, IsFree isFree = &Pool::Inactive) : _make(std::move(make)), _isFree(std::move(isFree)) {}

    // The copies made ahead, at level start.
    void Fill(int count) {
        for (int i = 0; i < count; ++i) Grow();
    }

    // A free object, or a new one; null only when no copy can be made.
    T* Get() {
        for (auto& ref : _items)
            if (T* item = ref.Get(); item && _isFree(*item)) return item;
        return Grow();
    }

    std::size_t Count() const { return _items.size(); }
    const std::vector<engine::Ref<T>>& Items() const { return _items; }
    template <class F> void ForEach(F&& f) const {
        for (auto& ref : _items)
            if (T* item = ref.Get()) f(*item);
    }

private:
    T* Grow() {
        T* item = _make ? _make() : nullptr;
        if (item) _items.emplace_back(item);
        return item;
    }

    Make _make;
    IsFree _isFree = &Pool::Inactive;
    // Destroyed copies read null and are passed over, so the list only grows.
    std::vector<engine::Ref<T>> _items;
};

// The usual way to make pool copies: build the template under `parent`, leave it inactive and
// give it what it needs through `setUp`.
template <class T>
typename Pool<T>::Make MakeFromTemplate(std::function<engine::GameObject*(engine::Transform*)> build,
                                        engine::Ref<engine::Transform> parent,
                                        std::function<void(T&)> setUp = nullptr) {
    return [build = std::move(build), parent, setUp = std::move(setUp)]() -> T* {
        if (!build) return nullptr;
        engine::GameObject* go = build(parent.Get());
        if (!go) return nullptr;
        T* item = go->GetComponent<T>();
        if (!item) item = go->GetComponentInChildren<T>(true);
        go->SetActive(false);
        if (item && setUp) setUp(*item);
        return item;
    };
}

} // namespace Quorrel::Frolix::General::Common
