#include "core/AppScenes.h"

#include "core/AchievementsManager.h"
#include "services/GameServicesManager.h"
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
#include "engine/render/SortingLayers.h"
#include "services/ToolsManager.h"
#include "services/ads/MobileAdsManager.h"
#include "ui/popup/PopupManager.h"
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

// The consent prompt goes through the "privacy" popup. Without that popup the prompt is not
// counted as a load in flight, so the launch goes on with the adverts off until consent.
void WireAdverts() {
    using MobileTools::MobileAdsManager;
    const bool popup = engine::Templates::IsRegistered(UI::UIRoot::PopupKey("privacy"));
    MobileAdsManager::changeAsyncCount = popup ? std::function<void(int)>([](int delta) {
        if (auto* m = GameManager::Existing()) m->SetAsyncCount(m->AsyncCount() + delta);
    }) : std::function<void(int)>();
    MobileAdsManager::showPrivacyPopup = [](const MobileAdsManager::PrivacyRequest& request) {
        auto* popups = UI::Popup::PopupManager::Existing();
        if (!popups || !engine::Templates::IsRegistered(UI::UIRoot::PopupKey("privacy"))) {
            MobileTools::ToolsManager::LogWarning("GameManager", "No privacy popup: adverts wait for consent");
            return;
        }
        auto onConfirm = request.onConfirm;
        const int age = MobileAdsManager::Instance() ? MobileAdsManager::Instance()->Age() : 21;
        popups->Show("privacy", {request.header, request.description, request.confirm},
                     [onConfirm, age](bool cancelled, const std::optional<UI::Popup::Values>& out) {
                         if (cancelled || !onConfirm) return;
                         int chosen = age;
                         if (out && !out->empty())
                             if (auto* v = std::any_cast<int>(&out->front())) chosen = *v;
                         onConfirm(chosen);
                     });
    };
}

void BuildBootstrap(engine::Scene&) {
    WireAdverts();
    Persistent("ToolsManager")->AddComponent<MobileTools::ToolsManager>();
    Persistent("MobileAdsManager")->AddComponent<MobileTools::MobileAdsManager>();
    Persistent("SaveManager")->AddComponent<SaveManager>();
    Persistent("DataManager")->AddComponent<DataManager>();
    Persistent("AchievementsManager")->AddComponent<AchievementsManager>();
    // The account that the leaderboard and the cloud copy of the profile go through.
    Persistent("GameServicesManager")->AddComponent<MobileTools::GameServicesManager>()->defaultLeaderBoardId =
        AppScenes::LeaderBoardId;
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
    manager->services = ServicesMaker() ? ServicesMaker()() : MobileServices::Running();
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
    // The world's sorting layers, back to front: the ground with what lies on it, the lower
    // faces of walls, the default band of pawns and wall tops, lobbed balls among and above the
    // characters, then what flies over them all.
    engine::SortingLayers::SetLayers({"Ground", "Down", "Middle", "Default", "Middle Character", "Upper Character", "Flight"});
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
