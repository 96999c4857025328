#include "core/AppScenes.h"

#include "core/AchievementsManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "core/audio/BackgroundMusic.h"
#include "core/audio/SoundOneShot.h"
#include "core/level/LevelRegistry.h"
#include "core/menu/MenuManager.h"
#include "core/menu/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "services/ToolsManager.h"
#include "ui/UIRoot.h"

namespace Quorrel::Frolix::General::Common {

namespace {
std::function<MobileServices()>& ServicesMaker() {
    static std::function<MobileServices()> make;
    return make;
}

engine::GameObject* Persistent(const char* name) {
    auto* go = engine::GameObject::Create(name);
    engine::World::DontDestroyOnLoad(go);
    return go;
}

void BuildBootstrap(engine::Scene&) {
    Persistent("ToolsManager")->AddComponent<MobileTools::ToolsManager>();
    Persistent("SaveManager")->AddComponent<SaveManager>();
    Persistent("DataManager")->AddComponent<DataManager>();
    Persistent("AchievementsManager")->AddComponent<AchievementsManager>();
    SoundOneShot::Create();
    BackgroundMusic::Create();
    if (engine::Templates::IsRegistered(UI::UIRoot::TemplateKey))
        if (auto* ui = engine::Templates::Instantiate(UI::UIRoot::TemplateKey)) engine::World::DontDestroyOnLoad(ui);
    // Last, so that its loader routine finds every other manager awake.
    auto* go = engine::GameObject::Create("GameManager");
    go->SetActive(false);
    auto* manager = go->AddComponent<GameManager>();
    manager->emptyScene = AppScenes::Empty;
    manager->loaderScene = AppScenes::Loader;
    manager->homeScene = AppScenes::Home;
    if (ServicesMaker()) manager->services = ServicesMaker()();
    go->SetActive(true);
}

void BuildLoader(engine::Scene&) { engine::GameObject::Create("Splash"); }

void BuildHome(engine::Scene&) {
    auto* root = engine::GameObject::Create("Menu");
    root->SetActive(false);
    auto* menu = root->AddComponent<Menu::MenuManager>();
    auto* backdrop = engine::GameObject::Create("Backdrop", &root->transform());
    menu->backgrounds.push_back(backdrop);
    auto* director = root->AddComponent<PlayableDirector>();
    director->duration = 8;
    for (int i = 0; i < AppScenes::MenuCharacterPoints; ++i) {
        auto* point = engine::GameObject::Create("CharacterPoint" + std::to_string(i), &backdrop->transform());
        // A row across the lower half of the screen, in world units.
        point->transform().SetLocalPosition({-4.5f + 3.f * float(i), -2.f, 0});
        menu->characterPoints.push_back(&point->transform());
        AnimatorTrack track;
        AnimatorClip wave;
        wave.start = 1 + i;
        wave.duration = 1;
        wave.behaviour.actions = {{AnimatorBehaviour::Type::Trigger, "Wave", 0}};
        track.clips.push_back(wave);
        director->tracks.push_back(std::move(track));
    }
    menu->playableDirector = director;
    root->SetActive(true);
}
} // namespace

void AppScenes::SetServices(std::function<MobileServices()> make) { ServicesMaker() = std::move(make); }

void AppScenes::Register() {
    UI::UIRoot::RegisterTemplates();
    engine::SceneManager::Register(Bootstrap, &BuildBootstrap);
    engine::SceneManager::Register(Empty, [](engine::Scene&) {});
    engine::SceneManager::Register(Loader, &BuildLoader);
    engine::SceneManager::Register(Home, &BuildHome);
    Games::LevelRegistry::Install();
}

void AppScenes::LoadBootstrap() {
    Register();
    engine::SceneManager::LoadScene(Bootstrap);
}

} // namespace Quorrel::Frolix::General::Common
