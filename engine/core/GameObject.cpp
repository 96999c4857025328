/*
 * Builds game objects, links them under parents and answers questions that depend on the whole
 * parent chain. Creation hands ownership to the World and returns a raw pointer. Activity and
 * scene are worked out by climbing from the object's Transform, so a change on an ancestor shows
 * at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateImpl(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateImpl(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
    std::unique_ptr<GameObject> owned(new GameObject());
    GameObject* go = owned.get();
    go->_name = std::move(name);
    go->_transform = std::move(transform);
    go->_transform->_gameObject = go;
    go->_transform->_name = go->_name;
    go->_scene = parent ? nullptr : SceneManager::TargetScene();
    World::Register(go, std::move(owned));
    if (parent) {
        go->_transform->_parent = parent;
        parent->_children.push_back(go->_transform.get());
        go->_layer = parent->gameObject()._layer;
    }
    return go;
}

GameObject::~GameObject() = default;

void GameObject::SetLayerRecursively(int layer) {
    _layer = layer;
    ++_layerChanges;
    // Each object visited bumps the counter once, so a parent with two childless children adds 3.
    for (auto* c : _transform->children()) c->gameObject().SetLayerRecursively(layer);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = _transform.get(); t; t = t->parent())
        if (!t->gameObject()._activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    // The effective state is taken before and after the flag changes. Under an inactive parent
    // both are false, so the flag changes but the World is not told.
    const bool was = activeInHierarchy();
    _activeSelf = active;
    const bool now = activeInHierarchy();
    if (was != now) World::OnActiveChanged(*this, now);
}

Scene* GameObject::scene() const {
    const Transform* t = _transform.get();
    while (t->parent()) t = t->parent();
    return t->gameObject()._scene;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_name = _name;
    _components.push_back(std::move(c));
    World::OnComponentAttached(raw);
}

} // namespace engine
