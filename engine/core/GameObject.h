#pragma once
// A named object in a scene: tag, layer, active flag, one Transform and a list of components.
// GameObjects are owned by the World; make them with GameObject::Create and end them with
// World::Destroy (deferred to the end of the frame).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

class GameObject : public Object {
public:
    // Creates an object in the scene being built, or the active scene; under `parent` if given.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Same, with a Transform subclass (rect transforms of the UI).
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
        return CreateImpl(std::move(name), parent, std::make_unique<TTransform>());
    }

    ~GameObject() override;

    Transform& transform() const { return *_transform; }
    template <class TTransform> TTransform* transformAs() const { return dynamic_cast<TTransform*>(_transform.get()); }

    const std::string& tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& t) const { return _tag == t; }
    int layer() const { return _layer; }
    void SetLayer(int layer) {
        _layer = layer;
        ++_layerChanges;
    }
    void SetLayerRecursively(int layer);
    // Counts every layer set, so a per-step check of all layers can skip the steps with none.
    static unsigned LayerChanges() { return _layerChanges; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    Scene* scene() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T> T* GetComponent() const {
        if (auto* t = Component::Cast<T>(_transform.get())) return t;
        for (auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = Component::Cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = Component::Cast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Calls `f` with each live component of type T, in order, without building a list.
    template <class T, class F> void ForEachComponent(F&& f) const {
        for (auto& c : _components)
            if (!c->IsDestroying())
                if (auto* t = Component::Cast<T>(c.get())) f(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* child : _transform->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto* child : _transform->children()) child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (Transform* t = _transform.get(); t; t = t->parent()) {
            auto& go = t->gameObject();
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (auto* c = go.GetComponent<T>()) return c;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

private:
    friend class World;
    friend struct WorldInternal;
    friend class Transform;
    GameObject() = default;
    static GameObject* CreateImpl(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool wasActive);

    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    static inline unsigned _layerChanges = 0;
    bool _activeSelf = true;
    Scene* _scene = nullptr;  // the scene of a root object; children follow their root
    std::size_t _worldSlot = ~std::size_t(0);  // the world's index of it while registered
};

template <class T> T* Component::GetComponent() const { return _gameObject->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return _gameObject->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent(bool inc) const { return _gameObject->GetComponentInParent<T>(inc); }
inline Transform& Component::transform() const { return _gameObject->transform(); }

} // namespace engine
