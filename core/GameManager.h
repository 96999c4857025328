#pragma once
// The persistent manager that boots the app, moves it from scene to scene and carries the current
// challenge: the loader routine, scene changes behind the loading screen, the challenge flow,
// the pending coins, advert pacing, review requests and reminders.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Challenge.h"
#include "core/MobileServices.h"
#include "core/Singleton.h"
#include "core/utils/LocalizedString.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/core/Routine.h"

namespace Quorrel::Frolix::UI::Screens {
class ScreenLoading;
}

namespace Quorrel::Frolix::General::Common {

class GameManager : public Framework::Singleton<GameManager> {
public:
    enum class SceneState : int { None = -1, Loader = 0, Menu = 1, Puzzle = 2, Game = 3 };

    static constexpr const char* LogTag = "GameManager";
    static constexpr const char* RewardedCoins = "RawardedCoins";
    static constexpr float LevelReadySeconds = 10;
    static constexpr float AdsWaitSeconds = 3;

    // Designer-set: scene names, set by the bootstrap scene. A manager without a home scene
    // (one made on demand by tests and tools) runs no launch.
    std::string emptyScene;
    std::string loaderScene;
    std::string homeScene;
    LocalizedString dayOneNotification{"", "notification_day_one"};
    LocalizedString dayTwoNotification{"", "notification_day_two"};
    LocalizedString dayThreeNotification{"", "notification_day_three"};
    std::string productName = "Frolix";
    std::string applicationVersion = "1.0.0";

    // The mobile services this manager calls; neutral until the app plugs the running ones in.
    MobileServices services = MobileServices::Neutral();

    // Raised when a scene state begins; the screen manager builds that state's screens.
    engine::Event<SceneState> OnSceneLoad;

    GameManager() { dontDestroyOnLoad = true; }

    void Awake() override;
    void Start() override;

    // Loads in flight: raised before and lowered after every counted load, failures included.
    int AsyncCount() const { return _asyncCount; }
    void SetAsyncCount(int count) { _asyncCount = count; }

    // The loading screen, or null when the screens are not there.
    UI::Screens::ScreenLoading* Loading();

    // The routines of start-up and of a scene change; RunLoadScene starts one on this manager.
    engine::Routine LoadLoader();
    engine::Routine LoadScene(std::string scene, SceneState state, std::string innerID);
    void RunLoadScene(const std::string& scene, SceneState state, const std::string& innerID);
    bool IsSceneLoading() const { return _sceneLoading; }
    // The loader routine reached the main screen.
    bool IsLaunched() const { return _launched; }
    const std::string& CurrentScene() const { return _currentSceneInstance; }
    // The screen the flow showed last (also when the screen itself is not built).
    const std::string& LastScreen() const { return _lastScreen; }

    // Challenge flow.
    void StartChallenge();
    void NextGame(bool start);
    void LoadPuzzle(bool fromStart);
    virtual void StartGame();
    void GameEnded();
    void RestartGame();
    void BackToHome();
    std::string GetNextScene(const std::vector<std::string>& scenes);
    // The next minigame load takes this variant of its scenes instead of a random one (headless runs).
    void SetNextVariant(int index) { _nextVariant = index; }
    // Index in its level's scene list of the minigame scene loaded last; -1 before any.
    int LastVariant() const { return _lastVariant; }
    // The scenes of a minigame: the catalogue's, else the registry's.
    static std::vector<std::string> ScenesOf(const std::string& levelId);

    // Coins, adverts, review and reminders.
    void SaveRewardedCoins(const Challenge& challenge);
    bool GetRewardedCoins(int& coins);
    bool ShowInterstitialAd();
    bool ShowInterstitialAdFromPuzzle();
    bool RequestReview(std::function<void()> continueCallback = nullptr);
    void ScheduleNotifications();
    int InterstitialCounter() const { return _showInterstitialCounter; }
    int InterstitialCounterPuzzle() const { return _showInterstitialCounterPuzzle; }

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

    // The step of the review threshold after `reviewCounter` requests.
    static int ReviewStep(int reviewCounter);

private:
    struct Pacing {
        int& counter;
        engine::DateTime& lastShown;
        const char* counterKey;
        const char* timerKey;
        int defaultModulo;
    };
    bool PaceInterstitial(Pacing pacing);
    bool RequestInterstitial(Pacing pacing, bool countOnClose);
    engine::Routine LoadSceneSteps(std::string scene, SceneState state, std::string innerID, bool& failed);
    void ShowScreen(const std::string& id, bool instant = false);
    void SetProgress(float value);
    void PlayLevel(const std::string& id);
    // A minigame of the challenge's list not played yet (any of them once all were).
    static std::string PickLevel(const Challenge& challenge);
    // Pool ids this build cannot load (a stale save, a minigame left out) leave the pool of a
    // tournament or a board with minigames, logged; false when none is left: the challenge is
    // refused with a message and its save kept.
    bool KeepLoadableLevels();
    const std::string& LevelTypeName() const;

    std::unique_ptr<Common::Challenge> _challenge;
    std::vector<std::string> _rewarded;
    int _asyncCount = 0;
    engine::Ref<UI::Screens::ScreenLoading> _loading;
    int _showInterstitialCounter = 1;
    engine::DateTime _showInterstitialLastShown;
    int _showInterstitialCounterPuzzle = 1;
    engine::DateTime _showInterstitialLastShownPuzzle = engine::DateTime::MinValue();
    bool _sceneLoading = false;
    bool _launched = false;
    std::string _currentSceneInstance;
    std::string _lastPlayedSceneGuid;
    std::string _lastScreen;
    int _nextVariant = -1;
    int _lastVariant = -1;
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
