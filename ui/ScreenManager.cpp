/*
 * Keeps the set of existing screens in step with the scene state and switches between them by id.
 * A scene event from GameManager reaches RefreshScreens, which releases unlisted screens and calls
 * Create for those lacking. Create instantiates a template, and its completion adds the screen to
 * _activeScreens, already hidden. Lookups by id see only that list, so a screen can be shown only
 * once its creation has completed. Until then its id stands in _pendingIds, which prevents a
 * second creation.
 */
#include "ui/ScreenManager.h"

#include <algorithm>

#include "core/Singleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace Quorrel::Frolix::UI::Screens {

using General::Common::GameManager;

// Keeps what follows the last "::", so "A::B::Page" gives "Page"; a name without one is returned
// whole.
std::string ScreenManager::ShortTypeName(const std::type_info& type) {
    std::string name = Framework::detail::TypeName(type);
    const auto cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

void ScreenManager::Awake() {
    Singleton<ScreenManager>::Awake();
    // The hand hides itself when it wakes; nothing waits for it.
    if (!handAssetReference.empty()) engine::Templates::InstantiateAsync(handAssetReference, body.Get());
    _gameManager = GameManager::Instance();
    if (_gameManager) {
        // The Ref lets the handler do nothing if the event reaches it after this manager is gone.
        engine::Ref<ScreenManager> self(this);
        _sceneLoadSub = _gameManager->OnSceneLoad.Subscribe([self](GameManager::SceneState state) {
            if (self) self->RefreshScreens(state);
        });
    }
}

void ScreenManager::OnDestroy() {
    if (_gameManager && _sceneLoadSub) _gameManager->OnSceneLoad.Unsubscribe(_sceneLoadSub);
    _sceneLoadSub = 0;
    Singleton<ScreenManager>::OnDestroy();
}

// The first entry for a state wins. Null means the state has no list, which callers treat as
// leaving the screens as they are, not as an empty list.
const ScreenManager::ScreenData* ScreenManager::DataFor(SceneState state) const {
    for (auto& data : screensData)
        if (data.state == state) return &data;
    return nullptr;
}

bool ScreenManager::Lists(SceneState state, const std::string& id) const {
    const ScreenData* data = DataFor(state);
    if (!data) return false;
    return std::any_of(data->screenReferences.begin(), data->screenReferences.end(),
                       [&](const ScreenDataReference& r) { return r.id == id; });
}

void ScreenManager::RefreshScreens(SceneState state) {
    if (state == _currentState) return;
    // Set before any creation starts, because a completion compares its screen with _currentState
    // and may run inside Create.
    _currentState = state;
    const ScreenData* data = DataFor(state);
    if (!data) return;

    // Runs backwards so that an erase shifts only entries already checked. References to dead
    // screens are dropped here too.
    for (int i = int(_activeScreens.size()) - 1; i >= 0; --i) {
        Screen* screen = _activeScreens[std::size_t(i)].Get();
        if (screen && Lists(state, screen->Id())) continue;
        if (screen) engine::Templates::ReleaseInstance(&screen->gameObject());
        _activeScreens.erase(_activeScreens.begin() + i);
    }

    const auto entries = data->screenReferences;  // a completion may not run before the loop ends, but be safe
    for (const auto& entry : entries) {
        const bool exists = std::any_of(_activeScreens.begin(), _activeScreens.end(),
                                        [&](const engine::Ref<Screen>& s) { return s.IsLive() && s->Id() == entry.id; });
        // If the state goes from A to B and back to A while a screen of A is loading, its id is
        // still pending, so no second copy is started and the first is accepted when it arrives.
        const bool pending = std::find(_pendingIds.begin(), _pendingIds.end(), entry.id) != _pendingIds.end();
        if (!exists && !pending) Create(entry);
    }
}

void ScreenManager::Create(const ScreenDataReference& entry) {
    engine::Ref<GameManager> manager = GameManager::Instance();
    // Raised before the request and lowered at the end of finish, so the two must stay paired.
    if (manager) manager->SetAsyncCount(manager->AsyncCount() + 1);
    _pendingIds.push_back(entry.id);

    engine::Ref<ScreenManager> self(this);
    // Copies the id, because the entry belongs to a local list of RefreshScreens that may be gone
    // when a later completion runs.
    auto finish = [self, manager, id = entry.id](engine::AsyncOperation& op) {
        auto& result = static_cast<engine::AsyncResult<engine::GameObject*>&>(op);
        engine::GameObject* go = result.result ? *result.result : nullptr;
        if (self) {
            auto& pending = self->_pendingIds;
            if (auto it = std::find(pending.begin(), pending.end(), id); it != pending.end()) pending.erase(it);
        }
        if (go) {
            // A finished screen is kept if the current state lists it or has no list at all, the
            // same rule RefreshScreens applies to existing screens.
            Screen* screen = go->GetComponent<Screen>();
            // The state moved on while the screen was being made, or its template has no screen.
            if (!self || !screen || (self->DataFor(self->_currentState) && !self->Lists(self->_currentState, id))) {
                if (!screen) engine::Log::Error("Template of the screen " + id + " has no Screen component");
                engine::Templates::ReleaseInstance(go);
            } else {
                // Initialize lays the screen out before the immediate Hide puts its parts into
                // their hidden state and switches the object off, ready for a first Show.
                go->SetActive(true);
                screen->Initialize();
                screen->Hide(true);
                self->_activeScreens.emplace_back(screen);
            }
        }
        // Outside the branches above, so a failed or rejected creation lowers the count too.
        if (manager) manager->SetAsyncCount(manager->AsyncCount() - 1);
    };

    auto op = engine::Templates::InstantiateAsync(entry.reference, body.Get());
    // Finish runs directly if the operation is already done, otherwise when it signals completion.
    if (op->isDone()) finish(*op);
    else op->completed.Subscribe(finish);
}

std::vector<Screen*> ScreenManager::ActiveScreens() const {
    std::vector<Screen*> out;
    for (auto& s : _activeScreens)
        if (s.IsLive()) out.push_back(s.Get());
    return out;
}

Screen* ScreenManager::GetScreenById(const std::string& id) const {
    for (auto& s : _activeScreens)
        if (s.IsLive() && s->Id() == id) return s.Get();
    engine::Log::Error("No Screen exists with the id " + id);
    return nullptr;
}

// Empty once the current screen has been released, so showing the same id again is not taken for a
// repeat.
std::string ScreenManager::CurrentScreenId() const {
    return _currentScreen.IsLive() ? _currentScreen->Id() : std::string();
}

void ScreenManager::Show(const std::string& screenId) {
    if (screenId == CurrentScreenId()) return;
    Show(screenId, false);
}

void ScreenManager::ShowInstant(const std::string& screenId) {
    if (screenId == CurrentScreenId()) return;
    Show(screenId, true);
}

// Does not compare with the current screen; for the same id it hides and shows it again.
// OnSwitchingScreens fires while the old screen is still the current one, OnShowingScreen after
// the new one has taken its place.
void ScreenManager::Show(const std::string& screenId, bool immediate) {
    Screen* screen = GetScreenById(screenId);
    if (!screen) {
        engine::Log::Error("Could not find screen with the given screenId: " + screenId);
        return;
    }
    if (_currentScreen.IsLive()) {
        const std::string oldId = _currentScreen->Id();
        _currentScreen->Hide(immediate);
        OnSwitchingScreens.Invoke(oldId, screenId);
    }
    screen->Show(immediate);
    _currentScreen = screen;
    OnShowingScreen.Invoke(screenId);
}

// Leaves _currentScreen set, so a later Show with only that id returns early; the form with the
// immediate flag brings the screen back.
void ScreenManager::Hide(const std::string& screenId) {
    Screen* screen = screenId.empty() ? (_currentScreen.IsLive() ? _currentScreen.Get() : nullptr) : GetScreenById(screenId);
    if (screen) screen->Hide(true);
}

} // namespace Quorrel::Frolix::UI::Screens
