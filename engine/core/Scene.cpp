/*
 * Keeps registries of scene and template builders and turns load, unload and instantiate requests
 * into World objects. Immediate calls run on the spot, while the async ones check the name, queue
 * an entry with its operation and wait for ProcessPending to carry it out. Both scene paths meet
 * in Activate and UnloadNow, so events and the choice of active scene work the same either way.
 * While a builder runs, its scene sits on a stack that TargetScene reads to place new objects. The
 * registries and queues live in two function-local statics without locks, so calls must not
 * overlap across threads.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Event<Scene&, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene&> SceneManager::sceneUnloaded;

namespace {

struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    // ProcessPending calls that have advanced this load, from 0 to 2; at 2 it may activate.
    int frames = 0;
};

struct PendingUnload {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
};

struct SceneState {
    std::map<std::string, SceneBuilder> builders;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    // A stack, because a builder may load another scene while its own is still being built.
    std::vector<Scene*> building;
    std::vector<PendingLoad> loads;
    std::vector<PendingUnload> unloads;
    int nextHandle = 1;
};

// Constructed on the first call, so a Register made during static initialization already finds
// live maps.
SceneState& S() {
    static SceneState s;
    return s;
}

struct PendingTemplate {
    std::string key;
    Ref<Transform> parent;
    // Tells a request without a parent from one whose parent has died since, as the Ref reads
    // empty in both cases.
    bool hadParent;
    std::shared_ptr<AsyncResult<GameObject*>> op;
};

struct TemplateState {
    // Shared, so a build holds its builder by a count while a nested registration may replace it.
    std::map<std::string, std::shared_ptr<const TemplateBuilder>, std::less<>> builders;
    std::vector<PendingTemplate> pending;
};

TemplateState& T() {
    static TemplateState t;
    return t;
}

} // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    World::ForEachObject(true, [&](GameObject& go) {
        if (!go.transform().parent() && go.scene() == this) out.push_back(&go);
    });
    return out;
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) { S().builders[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) { return S().builders.contains(name); }

Scene* SceneManager::MakeScene(const std::string& name) {
    auto& s = S();
    auto scene = std::make_unique<Scene>();
    scene->_name = name;
    scene->_handle = s.nextHandle++;
    scene->_loaded = true;
    World::MarkFindableChanged();
    // Stays valid when the vector grows, since only the owning pointers move and not the scenes.
    Scene* raw = scene.get();
    s.loaded.push_back(std::move(scene));
    return raw;
}

// The event fires after the objects are gone but while the scene is still listed and allocated, so
// listeners may read its name and handle; isLoaded is already false for them.
void SceneManager::UnloadNow(Scene* scene) {
    auto& s = S();
    World::DestroySceneObjects(scene);
    scene->_loaded = false;
    SceneManager::sceneUnloaded.Invoke(*scene);
    // Searched only after the event, because a listener may load or unload scenes and shift the
    // list.
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](auto& p) { return p.get() == scene; });
    std::unique_ptr<Scene> keep;
    if (it != s.loaded.end()) {
        keep = std::move(*it);
        s.loaded.erase(it);
    }
    // The oldest scene still loaded takes over. With none left, active stays null until the next
    // load or GetActiveScene.
    if (s.active == scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
}

// Returns null only for an unregistered name, and does so before anything is unloaded, so a
// mistyped Single load leaves the current scenes standing.
Scene* SceneManager::Activate(const std::string& name, LoadSceneMode mode) {
    auto& s = S();
    auto it = s.builders.find(name);
    if (it == s.builders.end()) {
        Log::Errorf("Scene '{}' couldn't be loaded because it is not registered", name);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // UnloadNow erases from s.loaded, so the loop walks a copy of the pointers.
        std::vector<Scene*> old;
        for (auto& sc : s.loaded) old.push_back(sc.get());
        for (auto* sc : old) UnloadNow(sc);
    }
    Scene* scene = MakeScene(name);
    // Set before the builder runs, so GetActiveScene called inside a Single build gives the new
    // scene. An Additive load takes over only when nothing is active.
    if (mode == LoadSceneMode::Single || !s.active) s.active = scene;
    auto builder = it->second;  // the builder may register scenes
    s.building.push_back(scene);
    World::BeginBuild();
    builder(*scene);
    // Popped before EndBuild, so from here TargetScene answers with the outer build, if there is
    // one, or the active scene.
    s.building.pop_back();
    World::EndBuild();
    SceneManager::sceneLoaded.Invoke(*scene, mode);
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!IsRegistered(name)) {
        Log::Errorf("Scene '{}' couldn't be loaded because it is not registered", name);
        op->Complete(false, "unknown scene " + name);
        return op;
    }
    // Only the name is queued. The builder is looked up at activation, so a Register made in
    // between takes effect.
    S().loads.push_back({name, mode, op, 0});
    return op;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return Activate(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!GetSceneByName(name)) {
        Log::Errorf("Scene '{}' couldn't be unloaded because it is not loaded", name);
        op->Complete(false, "scene not loaded");
        return op;
    }
    // The name is looked up again when the queue runs. If the scene has gone by then, the
    // operation still completes as a success.
    S().unloads.push_back({name, op});
    return op;
}

bool SceneManager::UnloadScene(const std::string& name) {
    Scene* sc = GetSceneByName(name);
    if (!sc) return false;
    UnloadNow(sc);
    return true;
}

// Never returns null: with nothing loaded it creates an empty "Untitled" scene, otherwise it falls
// back to the first one loaded.
Scene* SceneManager::GetActiveScene() {
    auto& s = S();
    if (!s.active) {
        if (s.loaded.empty()) MakeScene("Untitled");
        s.active = s.loaded.front().get();
    }
    return s.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded() || scene == S().persistent.get()) return false;
    S().active = scene;
    return true;
}

// With duplicate names the one loaded first wins. The persistent scene is not in this list, so it
// is neither found here nor counted.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& sc : S().loaded)
        if (sc->name() == name) return sc.get();
    return nullptr;
}

int SceneManager::sceneCount() { return int(S().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& v = S().loaded;
    return index >= 0 && index < int(v.size()) ? v[std::size_t(index)].get() : nullptr;
}

// Made on first use and held apart from s.loaded, which is why a Single load leaves it alone. Its
// handle of -1 cannot clash with the others, which count up from 1.
Scene* SceneManager::PersistentScene() {
    auto& s = S();
    if (!s.persistent) {
        s.persistent = std::make_unique<Scene>();
        s.persistent->_name = "DontDestroyOnLoad";
        s.persistent->_handle = -1;
        s.persistent->_loaded = true;
    }
    return s.persistent.get();
}

Scene* SceneManager::TargetScene() {
    auto& s = S();
    if (!s.building.empty()) return s.building.back();
    return GetActiveScene();
}

// A lone load with activation allowed takes two calls: the first sets progress to 0.5 and stops,
// the second sets 0.9 and activates at once. A second load queued behind it gets its first step in
// that same second call and activates in the third.
void SceneManager::ProcessPending() {
    auto& s = S();
    // Taken out first, so an unload requested by a listener during the loop waits for the next
    // call instead of changing the list being walked.
    auto unloads = std::move(s.unloads);
    s.unloads.clear();
    for (auto& u : unloads) {
        if (Scene* sc = GetSceneByName(u.name)) UnloadNow(sc);
        u.op->Complete(true);
    }
    // Loads activate in the order they were asked for, one that waits holds the later ones.
    while (!s.loads.empty()) {
        auto& l = s.loads.front();
        if (l.frames < 2) {
            ++l.frames;
            l.op->SetProgress(l.frames == 1 ? 0.5f : 0.9f);
            if (l.frames < 2) break;
        }
        if (!l.op->allowSceneActivation) break;
        // Moved out and erased before activation, because the builder may queue more loads and
        // reallocate the vector that l refers to.
        PendingLoad load = std::move(l);
        s.loads.erase(s.loads.begin());
        Scene* sc = Activate(load.name, load.mode);
        load.op->Complete(sc != nullptr, sc ? "" : "scene failed");
    }
}

// Scenes are dropped without sceneUnloaded, and listeners are cleared even when the registry is
// kept. Handles go on counting, so a new scene does not reuse an old number.
void SceneManager::Reset(bool keepRegistry) {
    auto& s = S();
    auto builders = std::move(s.builders);
    s.loaded.clear();
    s.persistent.reset();
    s.active = nullptr;
    s.building.clear();
    s.loads.clear();
    s.unloads.clear();
    s.builders = keepRegistry ? std::move(builders) : decltype(builders){};
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
}

void Templates::Register(const std::string& key, TemplateBuilder builder) {
    // Registering a known key swaps in a new pointer and leaves the old builder object untouched.
    T().builders[key] = std::make_shared<const TemplateBuilder>(std::move(builder));
}

bool Templates::IsRegistered(const std::string& key) { return T().builders.contains(key); }

GameObject* Templates::Instantiate(const std::string& key, Transform* parent) {
    auto it = T().builders.find(key);
    if (it == T().builders.end()) {
        Log::Errorf("Template '{}' couldn't be instantiated because it is not registered", key);
        return nullptr;
    }
    const auto builder = it->second;
    World::BeginBuild();
    GameObject* root = (*builder)(parent);
    World::EndBuild();
    return root;
}

std::shared_ptr<AsyncResult<GameObject*>> Templates::InstantiateAsync(const std::string& key, Transform* parent) {
    auto op = std::make_shared<AsyncResult<GameObject*>>();
    if (!IsRegistered(key)) {
        Log::Errorf("Template '{}' couldn't be instantiated because it is not registered", key);
        op->Fail("unknown template " + key);
        return op;
    }
    T().pending.push_back({key, Ref<Transform>(parent), parent != nullptr, op});
    return op;
}

// There is no pool: releasing destroys the object, and the next Instantiate runs the builder
// again.
void Templates::ReleaseInstance(GameObject* instance) { World::Destroy(instance); }

void Templates::ProcessPending() {
    // Requests made by a builder in this pass land in the emptied list and wait for the next call.
    auto pending = std::move(T().pending);
    T().pending.clear();
    for (auto& p : pending) {
        // Fails instead of building the tree without the parent it was meant for.
        if (p.hadParent && !p.parent) {
            p.op->Fail("parent destroyed");
            continue;
        }
        GameObject* go = Instantiate(p.key, p.parent.Get());
        if (go) p.op->Succeed(go);
        else p.op->Fail("template failed");
    }
}

void Templates::Reset(bool keepRegistry) {
    auto& t = T();
    t.pending.clear();
    if (!keepRegistry) t.builders.clear();
}

} // namespace engine
