#pragma once
// Creating a component from an object template by its key, asynchronously.
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Task.h"

namespace Quorrel::Frolix::General::Common {

struct AssetReferenceExtension {
    // The copy's component of type T (null when it has none). With instantiateInWorldSpace the
    // template's position is kept as the world position, otherwise it is taken relative to parent.
    // A failed load or creation completes the task with that failure.
    template <class T>
    static engine::Task<T*> InstantiateAsync(std::string reference, engine::Transform* parent, bool active,
                                             bool instantiateInWorldSpace) {
        auto op = engine::Templates::InstantiateAsync(reference, parent);
        co_await op;
        if (op->failed() || !op->result || !*op->result)
            throw std::runtime_error("Template '" + reference + "' failed: " + op->error());
        engine::Ref<engine::GameObject> copy(*op->result);
        if (!copy.IsLive()) throw std::runtime_error("Template '" + reference + "' was destroyed before use");
        auto& t = copy->transform();
        if (instantiateInWorldSpace && parent) t.SetPosition(t.localPosition());
        copy->SetActive(active);
        co_return copy->GetComponent<T>();
    }
};

} // namespace Quorrel::Frolix::General::Common
