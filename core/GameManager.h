#pragma once
// The persistent manager that boots the app, moves it from scene to scene and carries the current
// challenge. This is its shell: the load counter, the scene states, the current challenge and the
// characters lent for this run; the launch and scene-change routines build on it.
#include <memory>
#include <string>
#include <vector>

#include "core/Challenge.h"
#include "core/Singleton.h"
#include "engine/base/Event.h"

namespace Quorrel::Frolix::General::Common {

class GameManager : public Framework::Singleton<GameManager> {
public:
    enum class SceneState : int { None = -1, Loader = 0, Menu = 1, Puzzle = 2, Game = 3 };

    static constexpr const char* LogTag = "GameManager";
    static constexpr const char* RewardedCoins = "RawardedCoins";

    // Raised when a scene state begins; the screen manager builds that state's screens.
    engine::Event<SceneState> OnSceneLoad;

    GameManager() { dontDestroyOnLoad = true; }

    void Awake() override;

    // Loads in flight: raised before and lowered after every counted load, failures included.
    int AsyncCount() const { return _asyncCount; }
    void SetAsyncCount(int count) { _asyncCount = count; }

    // Starts the match of the minigame behind the loading screen (the tap on its prompt). The
    // challenge flow fills it in.
    virtual void StartGame() {}

    // The current challenge, or null.
    Common::Challenge* GetChallenge() const { return _challenge.get(); }
    void SetChallenge(std::unique_ptr<Common::Challenge> challenge) { _challenge = std::move(challenge); }
    void SetChallenge(Common::Challenge challenge) {
        _challenge = std::make_unique<Common::Challenge>(std::move(challenge));
    }

    // Characters lent for this run by a rewarded advert (memory only).
    std::vector<std::string>& GetRewarded() { return _rewarded; }
    void SetRewarded(std::vector<std::string> ids) { _rewarded = std::move(ids); }
    bool IsRewarded(const std::string& characterId) const;

    // The first language, when none is stored: Russian for Russian, Ukrainian and Belarusian
    // systems, English for Chinese ones; other systems leave the choice to the localisation.
    static void ChooseFirstLanguage(const std::string& systemLanguage);

private:
    std::unique_ptr<Common::Challenge> _challenge;
    std::vector<std::string> _rewarded;
    int _asyncCount = 0;
};

// Raises the count of loads in flight for its lifetime: the count drops on every way out.
class AsyncLoadScope {
public:
    AsyncLoadScope();
    ~AsyncLoadScope();
    AsyncLoadScope(const AsyncLoadScope&) = delete;
    AsyncLoadScope& operator=(const AsyncLoadScope&) = delete;

private:
    engine::Ref<GameManager> _manager;
};

} // namespace Quorrel::Frolix::General::Common
