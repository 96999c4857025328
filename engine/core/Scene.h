#pragma once
// Scenes are registered builder functions that create their objects; object templates likewise.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/AsyncOperation.h"

namespace engine {

class GameObject;
class Transform;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return _name; }
    int handle() const { return _handle; }
    bool isLoaded() const { return _loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class SceneManager;
    friend class World;
    std::string _name;
    int _handle = 0;
    bool _loaded = false;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);

    // Loads in the coming frames: progress climbs to 0.9, then the scene is built at the start of
    // a frame once allowSceneActivation is set. An unknown name fails with a logged error.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Builds now.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static bool UnloadScene(const std::string& name);  // now

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    // The scene of objects that survive loads.
    static Scene* PersistentScene();

    static Event<Scene&, LoadSceneMode> sceneLoaded;
    static Event<Scene&> sceneUnloaded;

    // World side.
    static void ProcessPending();
    static void Reset(bool keepRegistry = true);
    // The scene new objects go to: the one being built, else the active one.
    static Scene* TargetScene();

private:
    static Scene* MakeScene(const std::string& name);
    static void UnloadNow(Scene* scene);
    static Scene* Activate(const std::string& name, LoadSceneMode mode);
};

// Object templates ("prefabs"): builders that make a ready object tree under a parent.
using TemplateBuilder = std::function<GameObject*(Transform* parent)>;

class Templates {
public:
    static void Register(const std::string& key, TemplateBuilder builder);
    static bool IsRegistered(const std::string& key);
    // Builds the template now; its components wake once the whole tree is made.
    static GameObject* Instantiate(const std::string& key, Transform* parent = nullptr);
    // Builds it at the start of the next frame.
    static std::shared_ptr<AsyncResult<GameObject*>> InstantiateAsync(const std::string& key, Transform* parent = nullptr);
    static void ReleaseInstance(GameObject* instance);
    static void ProcessPending();
    static void Reset(bool keepRegistry = true);
};

} // namespace engine
