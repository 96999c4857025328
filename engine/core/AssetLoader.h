#pragma once
// Asynchronous loads by key: data assets (JSON under the assets folder) and built-in resources
// registered by name. A load completes at the start of a later frame; a missing asset fails with
// a clear logged error and never throws.
#include <any>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/AsyncOperation.h"

namespace engine {

class AssetLoader {
public:
    static std::shared_ptr<AsyncResult<nlohmann::json>> LoadJsonAsync(const std::string& key);
    static std::shared_ptr<AsyncResult<nlohmann::ordered_json>> LoadOrderedJsonAsync(const std::string& key);

    // Built-in resources: a factory per name, loaded (made) on request.
    static void RegisterResource(const std::string& name, std::function<std::any()> factory);
    static bool HasResource(const std::string& name);
    static std::any LoadResource(const std::string& name);  // empty when unknown (logged)
    static std::shared_ptr<AsyncResult<std::any>> LoadResourceAsync(const std::string& name);

    // World side: completes the loads asked for before this frame.
    static void ProcessPending();
    static void Reset();
};

} // namespace engine
