/*
 * Turns each asynchronous request into a closure on a pending list and hands back an operation
 * that is still open. ProcessPending later runs the closures, which do the actual load on the
 * calling thread and complete their operations. Built-in resources come from factories stored by
 * name, used by both the direct and the queued path.
 */
#include "engine/core/AssetLoader.h"

#include <map>
#include <vector>

#include "engine/base/Assets.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

struct LoaderState {
    std::vector<std::function<void()>> pending;
    std::map<std::string, std::function<std::any()>> resources;
};

LoaderState& L() {
    static LoaderState s;
    return s;
}

template <class Json> std::shared_ptr<AsyncResult<Json>> Queue(const std::string& key) {
    auto op = std::make_shared<AsyncResult<Json>>();
    // The closure shares ownership of op and copies key, so the load can complete even if the
    // caller drops both.
    L().pending.push_back([op, key] {
        Json doc;
        if (Assets::LoadJson(key, doc)) op->Succeed(std::move(doc));
        else op->Fail("asset '" + key + "' could not be loaded");
    });
    return op;
}

} // namespace

std::shared_ptr<AsyncResult<nlohmann::json>> AssetLoader::LoadJsonAsync(const std::string& key) {
    return Queue<nlohmann::json>(key);
}

std::shared_ptr<AsyncResult<nlohmann::ordered_json>> AssetLoader::LoadOrderedJsonAsync(const std::string& key) {
    return Queue<nlohmann::ordered_json>(key);
}

void AssetLoader::RegisterResource(const std::string& name, std::function<std::any()> factory) {
    L().resources[name] = std::move(factory);
}

bool AssetLoader::HasResource(const std::string& name) { return L().resources.contains(name); }

std::any AssetLoader::LoadResource(const std::string& name) {
    auto it = L().resources.find(name);
    if (it == L().resources.end()) {
        Log::Errorf("Resource '{}' is not among the built-in resources", name);
        return {};
    }
    // The factory runs on each request; its result is not kept here.
    return it->second();
}

std::shared_ptr<AsyncResult<std::any>> AssetLoader::LoadResourceAsync(const std::string& name) {
    auto op = std::make_shared<AsyncResult<std::any>>();
    L().pending.push_back([op, name] {
        std::any value = LoadResource(name);
        if (value.has_value()) op->Succeed(std::move(value));
        else op->Fail("resource '" + name + "' not found");
    });
    return op;
}

void AssetLoader::ProcessPending() {
    // Taken out of the list first: a completion handler may queue another load, which then waits
    // for the next call instead of growing the list being walked.
    auto batch = std::move(L().pending);
    L().pending.clear();
    for (auto& load : batch) load();
}

// The dropped loads are neither run nor failed; registered resources stay.
void AssetLoader::Reset() { L().pending.clear(); }

} // namespace engine
