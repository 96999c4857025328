#pragma once
// Owns the screens of the running app. For each scene state a list names the screens that must
// exist while it is current; each new state releases the screens it does not list and creates
// the ones it lacks, each creation counted in GameManager's loads in flight. At most one screen
// is current: showing one by id hides the current one.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/GameManager.h"
#include "core/Singleton.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "ui/Screen.h"

namespace Quorrel::Frolix::UI::Screens {

class ScreenManager : public Framework::Singleton<ScreenManager> {
public:
    using SceneState = General::Common::GameManager::SceneState;

    struct ScreenDataReference {
        std::string id;         // the screen's id
        std::string reference;  // key of the screen's object template
    };
    struct ScreenData {
        SceneState state = SceneState::None;
        std::vector<ScreenDataReference> screenReferences;
    };

    // Designer-set.
    std::string mainScreenId = "main";
    engine::Ref<engine::Transform> body;  // parent of the screens and the hand
    std::string handAssetReference;       // template of the pointing hand; empty makes none
    std::vector<ScreenData> screensData;

    engine::Event<const std::string&, const std::string&> OnSwitchingScreens;  // old id, new id
    engine::Event<const std::string&> OnShowingScreen;

    // Switches to the screen unless it is the current one: animated, or at once.
    void Show(const std::string& screenId);
    void ShowInstant(const std::string& screenId);
    // The switch itself, also to the current screen.
    void Show(const std::string& screenId, bool immediate);
    // Hides the screen with this id (the current one when empty) at once; it stays current.
    void Hide(const std::string& screenId = {});

    Screen* GetScreenById(const std::string& id) const;
    // The first screen that is a T. A missing one is a broken screen list: it is logged as an
    // error whatever the debug settings say, and null is returned.
    template <class T> T* GetScreen() const {
        for (auto& s : _activeScreens)
            if (s.IsLive())
                if (auto* t = dynamic_cast<T*>(s.Get())) return t;
        engine::Log::Error("Screen " + ShortTypeName(typeid(T)) + " is missed! Please, check screens array!");
        return nullptr;
    }

    std::string CurrentScreenId() const;
    const std::string& MainScreenId() const { return mainScreenId; }
    SceneState CurrentState() const { return _currentState; }
    // The screens that exist, in the order their creation completed.
    std::vector<Screen*> ActiveScreens() const;

    void RefreshScreens(SceneState state);

    void Awake() override;
    void OnDestroy() override;

private:
    static std::string ShortTypeName(const std::type_info& type);
    const ScreenData* DataFor(SceneState state) const;
    bool Lists(SceneState state, const std::string& id) const;
    void Create(const ScreenDataReference& entry);

    std::vector<engine::Ref<Screen>> _activeScreens;
    std::vector<std::string> _pendingIds;  // creations under way
    engine::Ref<Screen> _currentScreen;
    SceneState _currentState = SceneState::None;
    engine::Ref<General::Common::GameManager> _gameManager;
    engine::Subscription _sceneLoadSub = 0;
};

} // namespace Quorrel::Frolix::UI::Screens
