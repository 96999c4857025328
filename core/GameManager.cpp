/*
 * Drives the run from start-up through minigames and boards and back to the menu. LoadLoader
 * handles the launch; later scene changes go through RunLoadScene, LoadScene and LoadSceneSteps,
 * one at a time under _sceneLoading. StartChallenge prepares _challenge, NextGame chooses a
 * minigame, PlayLevel loads its scene, GameEnded records the result, and RestartGame or BackToHome
 * carry on from there. The loading routines pause while _asyncCount is above zero, a count that
 * AsyncLoadScope raises and lowers. The remaining code paces adverts, banks coins, asks for
 * reviews and sets reminders.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "core/AchievementEvents.h"
#include "core/DataManager.h"
#include "core/SaveManager.h"
#include "core/level/Level.h"
#include "core/level/LevelRegistry.h"
#include "core/menu/MenuManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Localization.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/notifications/NotificationCenter.h"
#include "puzzles/Map.h"
#include "services/ToolsManager.h"
#include "ui/ScreenManager.h"
#include "ui/UICamera.h"
#include "ui/popup/PopupManager.h"
#include "ui/screens/RoadPopups.h"
#include "ui/screens/ScreenLoading.h"

namespace Quorrel::Frolix::General::Common {

using MobileTools::ToolsManager;
using UI::Screens::ScreenLoading;
using LoadingState = ScreenLoading::LoadingState;

namespace {
// The language part of a locale code: "ru-RU" and "ru_RU" give "ru", "zh-Hans" gives "zh".
std::string_view LanguagePart(std::string_view code) {
    // The dot and the at sign cover POSIX names that go straight from the language to a charset or
    // modifier: "uk.UTF-8" gives "uk".
    const auto cut = code.find_first_of("-_.@");
    return cut == std::string_view::npos ? code : code.substr(0, cut);
}

void Track(const std::string& name, const ToolsManager::AnalyticsParameters& parameters) {
    if (auto* tools = ToolsManager::Instance()) tools->AnalyticsEvent(name, parameters);
}

// False when there are no tools or the key gives no value; PaceInterstitial then falls back to its
// next rule.
bool RemoteInt(const char* key, int& value) {
    auto* tools = ToolsManager::Instance();
    return tools && tools->TryGetRemoteConfig(key, value);
}

// Clears the scene-change flag on every way out of LoadScene: its end, an error, a stop.
struct SceneLoadingGuard {
    bool& flag;
    ~SceneLoadingGuard() { flag = false; }
};
} // namespace

void GameManager::Awake() {
    Singleton<GameManager>::Awake();
    // A second copy stops here, before it can touch the frame rate, the stored language or the
    // advert pacing.
    if (Instance() != this) return;
    engine::Log::Warning("Set TargetFrameRate for Android to 60...");
    engine::Time::SetTargetFrameRate(60);
    ChooseFirstLanguage(engine::Localization::SystemLanguage());
    // Starting at 1 lets the first finished game pass without an advert under the default modulo
    // of 2: 1 % 2 is not 0, so the counter becomes 2 and the next game is due. The time below
    // makes a timer count from the launch.
    _showInterstitialCounter = 1;
    _showInterstitialLastShown = engine::Clock::NowLocal();
}

void GameManager::Start() {
    if (Instance() != this || homeScene.empty()) return;
    StartRoutine(LoadLoader());
}

bool GameManager::IsRewarded(const std::string& characterId) const {
    return std::find(_rewarded.begin(), _rewarded.end(), characterId) != _rewarded.end();
}

void GameManager::ChooseFirstLanguage(const std::string& systemLanguage) {
    // A language already stored wins. Otherwise "uk-UA" stores "ru" and "zh-Hans" stores "en",
    // while "de" writes nothing and so leaves the key unset.
    if (engine::Preferences::HasKey(engine::Localization::PreferenceKey)) return;
    const auto language = LanguagePart(systemLanguage);
    constexpr std::array<std::string_view, 3> russian{"ru", "uk", "be"};
    if (std::find(russian.begin(), russian.end(), language) != russian.end())
        engine::Preferences::SetString(engine::Localization::PreferenceKey, "ru");
    else if (language == "zh")
        engine::Preferences::SetString(engine::Localization::PreferenceKey, "en");
}

ScreenLoading* GameManager::Loading() {
    // The search is repeated while the kept reference is empty, so a call made before the screens
    // exist does not fix the answer at null. Callers have to check the result.
    if (!_loading)
        if (auto* screens = UI::Screens::ScreenManager::Existing()) _loading = screens->GetScreen<ScreenLoading>();
    return _loading.Get();
}

void GameManager::SetProgress(float value) {
    if (auto* loading = Loading()) loading->SetProgress(value);
}

void GameManager::ShowScreen(const std::string& id, bool instant) {
    // Recorded before the check, so _lastScreen names the step the flow has reached even when that
    // screen is not built.
    _lastScreen = id;
    auto* screens = UI::Screens::ScreenManager::Existing();
    if (!screens || !screens->GetScreenById(id)) {
        ToolsManager::LogWarning(LogTag, "Screen '" + id + "' is not built; the flow goes on without it");
        return;
    }
    if (instant) screens->ShowInstant(id);
    else screens->Show(id);
}

// ---- Start-up -------------------------------------------------------------------------------

engine::Routine GameManager::LoadLoader() {
    // The bar is shared out by phase: loading the loader scene fills 0 to 0.25, unloading it 0.25
    // to 0.5 and loading the home scene 0.5 to 0.75; 1 is set once the home scene is active.
    // Without a loader scene the bar goes from 0 straight to the home scene's part.
    auto countIdle = [this] { return _asyncCount <= 0; };
    OnSceneLoad.Invoke(SceneState::Loader);
    co_await engine::NextFrame();

    co_await engine::Until(countIdle);
    if (auto* loading = Loading()) {
        loading->SetState(LoadingState::Menu);
        loading->SetLevelId({});
        loading->SetProgress(0);
    }
    ShowScreen("loading", true);
    co_await engine::NextFrame();

    if (!loaderScene.empty()) {
        auto load = engine::SceneManager::LoadSceneAsync(loaderScene, engine::LoadSceneMode::Additive);
        load->allowSceneActivation = false;
        co_await engine::Until([&] {
            SetProgress(load->progress() * 0.25f);
            // Activation is held back at this point, so reaching 0.9 counts as loaded too and the
            // wait does not hang on isDone alone.
            return load->isDone() || load->progress() >= 0.9f;
        });
        load->allowSceneActivation = true;
        co_await load;
        co_await engine::NextFrame();
        // Loads counted while the loader scene was up have to end before that scene is taken away.
        co_await engine::Until(countIdle);
        auto unload = engine::SceneManager::UnloadSceneAsync(loaderScene);
        co_await engine::Until([&] {
            // A null handle means there is nothing to wait for: the bar goes to 0.5 and the wait
            // ends at once.
            SetProgress(0.25f + (unload ? unload->progress() : 1.f) * 0.25f);
            return !unload || unload->isDone();
        });
    }
    OnSceneLoad.Invoke(SceneState::Menu);
    co_await engine::NextFrame();

    co_await engine::Until(countIdle);
    {
        // The callback writes to these two locals by reference, so the wait for the answer has to
        // stay inside this block. With no update service, answered is set directly and the launch
        // goes on without an offer.
        bool answered = false;
        MobileServices::AppUpdate update;
        if (services.checkAppUpdate)
            services.checkAppUpdate([&answered, &update](MobileServices::AppUpdate u) {
                update = std::move(u);
                answered = true;
            });
        else
            answered = true;
        co_await engine::Until([&answered] { return answered; });
        if (update.available && !update.storeUrl.empty()) {
            bool closed = false, accepted = false;
            if (auto* popups = UI::Popup::PopupManager::Existing()) {
                popups->Show("message-app-update", {}, [&closed, &accepted](bool cancelled, const auto& out) {
                    // Acceptance needs a popup that was not cancelled and whose first value is a
                    // bool holding true; an empty list or another type leaves accepted false.
                    // closed is set in each of these cases, as the launch waits for it.
                    if (!cancelled && out && !out->empty())
                        if (auto* b = std::any_cast<bool>(&out->front())) accepted = *b;
                    closed = true;
                });
                co_await engine::Until([&closed] { return closed; });
            }
            if (accepted && services.openUrl) services.openUrl(update.storeUrl);
        }
    }

    // Reminders the player switched off stay off.
    auto& personal = SaveManager::Personal();
    if (!personal.IsNotificationScheduled() && SaveManager::Settings().notification) {
        if (services.cancelNotifications) services.cancelNotifications(true);
        co_await engine::NextFrame();
        ScheduleNotifications();
        co_await engine::NextFrame();
    }

    // Adverts get at most AdsWaitSeconds to initialise, then the launch goes on regardless.
    // Unscaled time keeps the limit running even when the game's time scale is zero.
    for (float left = AdsWaitSeconds; !(services.adsInitialized && services.adsInitialized()) && left > 0;
         left -= engine::Time::unscaledDeltaTime())
        co_await engine::NextFrame();

    {
        auto load = engine::SceneManager::LoadSceneAsync(homeScene, engine::LoadSceneMode::Single);
        load->allowSceneActivation = false;
        co_await engine::Until([&] {
            SetProgress(0.5f + load->progress() * 0.25f);
            return load->isDone() || load->progress() >= 0.9f;
        });
        // Counted loads finish before the home scene is activated, so its objects wake with those
        // loads settled, whether they succeeded or not.
        co_await engine::Until(countIdle);
        load->allowSceneActivation = true;
        co_await load;
        co_await engine::NextFrame();
        // The next LoadSceneSteps reads this name to know which scene it has to unload.
        _currentSceneInstance = homeScene;
        co_await engine::NextFrame();
        SetProgress(1);
        co_await engine::NextFrame();
    }

    // An existing menu manager must report ready before the main screen is shown; a scene without
    // one does not hold up the launch.
    co_await engine::Until([] {
        auto* menu = Menu::MenuManager::Existing();
        return !menu || menu->IsReady();
    });
    co_await engine::Until(countIdle);
    ShowScreen("main");
    _launched = true;
    Track("open_game", {{"review_counter", double(personal.reviewCup)},
                        {"characters_opened", double(personal.opened.size())},
                        {"application_language", engine::Preferences::GetString(engine::Localization::PreferenceKey)},
                        {"application_version", applicationVersion}});
}

// ---- Scene changes --------------------------------------------------------------------------

void GameManager::RunLoadScene(const std::string& scene, SceneState state, const std::string& innerID) {
    // Starts the routine and returns, so the caller runs on while the scene is still changing.
    StartRoutine(LoadScene(scene, state, innerID));
}

// The strings are taken by value because the coroutine outlives the call that started it;
// references to the caller's strings could dangle after the first wait.
engine::Routine GameManager::LoadScene(std::string scene, SceneState state, std::string innerID) {
    if (scene.empty()) {
        ToolsManager::LogError(LogTag, "Scene is null or empty!");
        co_return;
    }
    // A request made during a scene change is refused, not queued, so the caller's scene is not
    // loaded later on.
    if (_sceneLoading) {
        ToolsManager::LogError(LogTag, "Scene can't be loaded, because waiting current loading!");
        co_return;
    }
    // Raised by LoadSceneSteps when the new scene cannot be used, which sends the flow home below.
    // A failed menu load is not retried, or the recovery could call itself without end.
    bool failed = false;
    {
        // This inner scope lowers the flag before the recovery load runs; with the flag still up,
        // the nested LoadScene would refuse its own call.
        _sceneLoading = true;
        SceneLoadingGuard guard{_sceneLoading};
        co_await LoadSceneSteps(std::move(scene), state, std::move(innerID), failed);
    }
    // A scene that cannot be loaded must not leave the players behind the loading screen.
    if (failed && state != SceneState::Menu) co_await LoadScene(homeScene, SceneState::Menu, {});
}

// The failed flag refers to a local of LoadScene, whose frame stays suspended until these steps
// end.
engine::Routine GameManager::LoadSceneSteps(std::string scene, SceneState state, std::string innerID, bool& failed) {
    // Four phases fill a quarter of the bar each, in this order: the empty scene in, the old scene
    // out, the new scene in, the empty scene out.
    auto countIdle = [this] { return _asyncCount <= 0; };
    auto animating = [this] {
        auto* loading = Loading();
        return loading && loading->IsAnimating();
    };
    if (auto* loading = Loading()) {
        loading->SetState(state == SceneState::Game     ? LoadingState::Level
                          : state == SceneState::Puzzle ? LoadingState::Puzzle
                                                        : LoadingState::Menu);
        loading->SetLevelId(state == SceneState::Game ? innerID : std::string());
        loading->SetPuzzleId(state == SceneState::Puzzle ? innerID : std::string());
        loading->SetProgress(0);
    }
    ShowScreen("loading");
    // Waiting for the animation keeps the scene change from starting while the loading screen is
    // still moving in.
    co_await engine::While(animating);

    // The empty scene bridges the change: a scene stays loaded after the old one goes and before
    // the new one arrives, so old and new need not be in memory together.
    auto empty = engine::SceneManager::LoadSceneAsync(emptyScene, engine::LoadSceneMode::Additive);
    empty->allowSceneActivation = false;
    co_await engine::Until([&] {
        SetProgress(empty->progress() * 0.25f);
        return empty->isDone() || empty->progress() >= 0.9f;
    });
    co_await engine::NextFrame();
    empty->allowSceneActivation = true;
    co_await empty;
    co_await engine::NextFrame();

    co_await engine::While(animating);
    if (!_currentSceneInstance.empty()) {
        auto unload = engine::SceneManager::UnloadSceneAsync(_currentSceneInstance);
        co_await engine::Until([&] {
            SetProgress(0.251f + (unload ? unload->progress() : 1.f) * 0.25f);
            return !unload || unload->isDone();
        });
        // Cleared as soon as the scene is gone. If the new scene then fails, the recovery load
        // finds no name here and does not unload the same scene twice.
        _currentSceneInstance.clear();
    }

    // With the old scene gone, the UI camera draws as the base camera. It turns back into an
    // overlay just before the new scene is activated.
    UI::Screens::UICamera::SetRenderType(engine::CameraRenderType::Base);
    // Listeners are told after the old scene has gone. The frame that follows gives them time to
    // raise the load count, and the wait after it holds the new scene back until that count has
    // dropped again.
    if (state == SceneState::Game || state == SceneState::Puzzle || state == SceneState::Menu)
        OnSceneLoad.Invoke(state);
    co_await engine::NextFrame();
    co_await engine::Until(countIdle);

    auto load = engine::SceneManager::LoadSceneAsync(scene, engine::LoadSceneMode::Additive);
    load->allowSceneActivation = false;
    co_await engine::Until([&] {
        SetProgress(0.5f + load->progress() * 0.25f);
        return load->isDone() || load->progress() >= 0.9f;
    });
    co_await engine::NextFrame();
    UI::Screens::UICamera::SetRenderType(engine::CameraRenderType::Overlay);
    load->allowSceneActivation = true;
    co_await load;
    // On failure the empty scene is sent off without a wait, and _currentSceneInstance stays empty
    // because the new name is recorded further down. The failed flag then makes LoadScene go home.
    if (load->failed()) {
        ToolsManager::LogError(LogTag, "Scene '" + scene + "' could not be loaded: " + load->error());
        engine::SceneManager::UnloadSceneAsync(emptyScene);
        failed = true;
        co_return;
    }
    // The new scene becomes the active one while the empty scene is still loaded, so the active
    // role is handed over before the empty scene goes.
    if (auto* loaded = engine::SceneManager::GetSceneByName(scene)) engine::SceneManager::SetActiveScene(loaded);
    co_await engine::NextFrame();
    _currentSceneInstance = scene;

    auto unloadEmpty = engine::SceneManager::UnloadSceneAsync(emptyScene);
    co_await engine::Until([&] {
        SetProgress(0.75f + (unloadEmpty ? unloadEmpty->progress() : 1.f) * 0.25f);
        return !unloadEmpty || unloadEmpty->isDone();
    });
    co_await engine::NextFrame();
    SetProgress(1);
    co_await engine::NextFrame();

    switch (state) {
    case SceneState::Menu:
        co_await engine::Until([] {
            auto* menu = Menu::MenuManager::Existing();
            return !menu || menu->IsReady();
        });
        ShowScreen("main");
        break;
    case SceneState::Puzzle: {
        float left = LevelReadySeconds;
        double nextNote = 0;
        co_await engine::Until([&] {
            auto* map = Puzzles::Map::Existing();
            // A failed board ends the wait as well; as there is no time limit, waiting for
            // readiness alone would go on forever.
            if (map && (map->IsReady() || map->HasFailed())) return true;
            left -= engine::Time::unscaledDeltaTime();
            // No limit here, as boards may rebuild slowly; the wait is logged so a hang shows.
            if (left <= 0 && engine::Time::unscaledTimeAsDouble() >= nextNote) {
                ToolsManager::LogWarning("Game Manager", "Still waiting for the board to get ready");
                // nextNote starts at 0, so the first warning comes as soon as LevelReadySeconds
                // are spent and later ones at least ten seconds apart.
                nextNote = engine::Time::unscaledTimeAsDouble() + 10;
            }
            return false;
        });
        if (left <= 0) ToolsManager::LogWarning("Game Manager", "Time-out for waiting puzzle ready state!");
        if (auto* map = Puzzles::Map::Existing(); map && map->HasFailed()) {
            // A board that cannot rebuild itself never gets ready: home, with the save as it was.
            engine::Log::Error("The board could not be built: " + map->Failure());
            failed = true;
            co_return;
        }
        // The wait above ends with a ready or a failed board, and the failed one has already left,
        // so the map found here can be started.
        if (auto* map = Puzzles::Map::Existing()) map->StartPuzzle();
        break;
    }
    case SceneState::Game: {
        float left = LevelReadySeconds;
        // A level whose set-up failed and that cannot start anyway is not waited for.
        const auto givenUp = [](const Games::Level* level) {
            return level && !level->SetUpFailure().empty() && !level->StartsAfterFailedSetUp();
        };
        // Three things end this wait: the level is ready, its set-up was given up, or
        // LevelReadySeconds are spent. Unlike a board, a level that is merely late is not waited
        // for further; the flow goes on after a warning.
        co_await engine::Until([&] {
            auto* level = Games::Level::Existing();
            if (level && (level->IsReady() || givenUp(level))) return true;
            left -= engine::Time::unscaledDeltaTime();
            return left <= 0;
        });
        if (auto* level = Games::Level::Existing(); givenUp(level)) {
            // Home, with the challenge as it was: nothing was played.
            engine::Log::Error("The level could not be set up: " + level->SetUpFailure());
            failed = true;
            co_return;
        }
        if (left <= 0) ToolsManager::LogWarning("Game Manager", "Time-out for waiting level ready state!");
        if (auto* loading = Loading()) {
            // The level is not started here; that happens in StartGame. The loading screen is
            // hidden and shown again one frame later in its Wait state, and it is looked up afresh
            // because it may have gone during that frame.
            loading->SetState(LoadingState::Wait);
            loading->Hide(false);
            co_await engine::NextFrame();
            if (auto* again = Loading()) again->Show(false);
        }
        // The loading screen was shown directly, past ShowScreen, so its id has to be recorded by
        // hand.
        _lastScreen = "loading";
        break;
    }
    default: break;
    }
}

// ---- Challenge flow -------------------------------------------------------------------------

const std::string& GameManager::LevelTypeName() const {
    // The names stand in the order of the Challenge::Type values 0 to 2, so a new type needs its
    // entry here and a wider clamp. Without a challenge the answer is "Quick".
    static const std::string names[] = {"Quick", "Tournament", "Puzzle"};
    const int t = _challenge ? int(_challenge->type) : 0;
    return names[std::clamp(t, 0, 2)];
}

void GameManager::StartChallenge() {
    if (!_challenge) {
        ToolsManager::LogError(LogTag, "StartChallenge without a challenge");
        return;
    }
    // The order matters: bots take their seats first so that the sort places them by colour too,
    // and Clear runs before Prepare, because it resets the inner state that Prepare sets up.
    _challenge->ApplyBots();
    _challenge->SortPlayersByColour();
    _challenge->Clear();
    switch (_challenge->type) {
    case Challenge::Type::Puzzle:
        if (_challenge->puzzle) _challenge->puzzle->Prepare(*_challenge);
        LoadPuzzle(true);
        break;
    case Challenge::Type::Tournament:
        if (_challenge->tournament) _challenge->tournament->Prepare(*_challenge);
        NextGame(false);
        break;
    case Challenge::Type::Quick: NextGame(false); break;
    }
}

std::vector<std::string> GameManager::ScenesOf(const std::string& levelId) {
    // The catalogue's scenes win when it lists some, and the registry entry is the fallback. An
    // empty answer marks a level as unplayable, which PlayLevel and KeepLoadableLevels both rely
    // on.
    const auto* data = DataManager::Existing();
    const auto* levels = data ? data->GetLevels() : nullptr;
    if (const auto* scenes = levels ? levels->GetScenes(levelId) : nullptr; scenes && !scenes->empty()) return *scenes;
    if (const auto* entry = Games::LevelRegistry::Find(levelId)) return entry->scenes;
    return {};
}

void GameManager::PlayLevel(const std::string& id) {
    const auto scenes = ScenesOf(id);
    if (scenes.empty()) {
        ToolsManager::LogError(LogTag, "Level '" + id + "' has no scenes");
        return;
    }
    std::string scene;
    // With three scenes, a _nextVariant of 1 plays the second one, while -1 or 3 is out of range
    // and leaves the choice to GetNextScene.
    if (_nextVariant >= 0 && _nextVariant < int(scenes.size())) scene = scenes[_nextVariant];
    else scene = scenes.size() == 1 ? scenes.front() : GetNextScene(scenes);
    // A requested variant holds for one play.
    _nextVariant = -1;
    // The scene was taken from this same list, so the search finds it and the index is in range.
    _lastVariant = int(std::find(scenes.begin(), scenes.end(), scene) - scenes.begin());
    _lastPlayedSceneGuid = scene;
    RunLoadScene(scene, SceneState::Game, id);
}

void GameManager::NextGame(bool /*start*/) {
    if (!_challenge) return;
    auto& c = *_challenge;
    std::string id;
    switch (c.type) {
    case Challenge::Type::Puzzle:
        // A finished board goes to the pedestal screen and starts no further minigame; the save is
        // handed null in place of the challenge.
        if (c.puzzle && c.puzzle->IsFinished()) {
            SaveManager::Instance()->SavePuzzle(nullptr);
            ShowScreen("pedestal");
            return;
        }
        if (!c.puzzle || c.puzzle->withOutMiniGames || c.levels.empty()) return;
        id = PickLevel(c);
        // The board goes on after the minigame from this save, also when the app closes meanwhile.
        SaveManager::Instance()->SavePuzzle(&c);
        break;
    case Challenge::Type::Tournament:
        if (c.tournament && c.tournament->IsFinished()) {
            SaveManager::Instance()->SaveTournament(nullptr);
            ShowScreen("pedestal");
            return;
        }
        if (!KeepLoadableLevels()) return;
        // Saving after the trim means the stored pool holds only levels that have scenes. The id
        // is still empty here, so the level is drawn below.
        SaveManager::Instance()->SaveTournament(&c);
        break;
    case Challenge::Type::Quick:
        if (c.levels.empty()) return;
        // Quick play takes the first level of the list and does not draw from the pool.
        id = c.levels.front();
        break;
    }
    if (id.empty()) {
        if (c.levels.empty()) return;
        id = PickLevel(c);
    }
    PlayLevel(id);
}

std::string GameManager::PickLevel(const Challenge& c) {
    // Levels not yet played come first. With A, B and C in the pool and games on A and C, B is the
    // one choice; once all three are played, the draw is over the whole pool again. The pool must
    // not be empty, which NextGame checks before calling.
    std::vector<std::string> candidates;
    for (const auto& level : c.levels) {
        const bool played = std::any_of(c.games.begin(), c.games.end(), [&](const Game& g) { return g.levelId == level; });
        if (!played) candidates.push_back(level);
    }
    if (candidates.empty()) candidates = c.levels;
    return candidates[engine::Random::Range(0, int(candidates.size()))];
}

bool GameManager::KeepLoadableLevels() {
    auto& c = *_challenge;
    // Only tournaments and boards with minigames draw from a pool. Quick play passes untrimmed,
    // and PlayLevel reports a level of its own that has no scenes. The callers have already made
    // sure that _challenge is set.
    const bool pooled = c.type == Challenge::Type::Tournament ||
                        (c.type == Challenge::Type::Puzzle && c.puzzle && !c.puzzle->withOutMiniGames);
    if (!pooled) return true;
    std::erase_if(c.levels, [](const std::string& id) {
        if (!ScenesOf(id).empty()) return false;
        ToolsManager::LogError(LogTag, "Level '" + id + "' has no scenes; it leaves the pool");
        return true;
    });
    // A pool trimmed to nothing stops the start: the player gets a message and the caller must
    // load no scene.
    if (!c.levels.empty()) return true;
    ToolsManager::LogError(LogTag, "No minigame of the pool can be played; the game does not start");
    UI::Screens::Road::ShowMessage(engine::LocalText("PopupMessage", "no_minigames_title"),
                                   engine::LocalText("PopupMessage", "no_minigames"));
    return false;
}

std::string GameManager::GetNextScene(const std::vector<std::string>& scenes) {
    if (scenes.empty()) return {};
    // Ten draws try to avoid the scene played last, and the first scene of the list is the way out
    // when they all hit it. The limit also ends the search when the list holds nothing but that
    // scene. With two scenes and even odds, ten misses in a row come up about once in 1024 calls.
    for (int i = 0; i < 10; ++i) {
        const auto& scene = scenes[engine::Random::Range(0, int(scenes.size()))];
        if (scene != _lastPlayedSceneGuid) return scene;
    }
    return scenes.front();
}

void GameManager::LoadPuzzle(bool fromStart) {
    if (!_challenge || !_challenge->puzzle) return;
    const auto* data = DataManager::Existing();
    const auto* puzzles = data ? data->GetPuzzles() : nullptr;
    const auto* record = puzzles ? puzzles->GetPuzzle(_challenge->puzzle->id) : nullptr;
    if (!record || record->scenes.empty()) {
        ToolsManager::LogError(LogTag, "Puzzle '" + _challenge->puzzle->id + "' has no scenes");
        return;
    }
    if (!KeepLoadableLevels()) return;
    // A new start resets the board's advert counter and is reported; RestartGame passes false, so
    // the advert pace carries on across a restart.
    if (fromStart) {
        _showInterstitialCounterPuzzle = 1;
        Track("start_puzzle", {{"puzzle_name", record->id},
                               {"puzzle_type", std::string(PuzzleTypeName(record->type))},
                               {"players_count", double(_challenge->players.size())}});
    }
    // An index past the end of the record falls back to the last scene: 4 with three scenes gives
    // 2, and a negative one gives 0. The record is known to have scenes by now.
    const int index = std::clamp(_challenge->puzzle->sceneIndex, 0, int(record->scenes.size()) - 1);
    RunLoadScene(record->scenes[index], SceneState::Puzzle, record->id);
}

void GameManager::StartGame() {
    auto* level = Games::Level::Existing();
    if (!level) {
        ToolsManager::LogError(LogTag, "StartGame without a running level");
        return;
    }
    Track("start_level", {{"level_name", level->Id()},
                          {"level_type", LevelTypeName()},
                          {"players_count", double(_challenge ? _challenge->players.size() : 0)}});
    // An exception from the level's start is logged and reported to the crash service but goes no
    // further, so the caller carries on as after a normal start.
    try {
        if (auto* loading = Loading()) loading->SetState(LoadingState::Game);
        ShowScreen("game");
        level->StartGame();
    } catch (const std::exception& e) {
        ToolsManager::LogError(LogTag, e.what());
        if (auto* tools = ToolsManager::Instance()) tools->CrashReportLogException(e);
    }
}

void GameManager::GameEnded() {
    auto* level = Games::Level::Existing();
    if (!level || !_challenge) return;
    // The result joins the challenge's games before the tournament or board hears of it, so both
    // see a list that includes this game.
    _challenge->games.push_back(level->GetGame());
    // This refers to an element of the games vector; adding another entry before the last use
    // below could leave it dangling.
    Game& game = _challenge->games.back();
    Track("end_level", {{"level_name", level->Id()},
                        {"level_type", LevelTypeName()},
                        {"players_count", double(_challenge->players.size())},
                        {"time", double(game.endGame - game.startGame)}});
    // Counted first, so the achievements get a total that includes this game.
    SaveManager::Personal().games += 1;
    AchievementEvents::GameEnded(game, SaveManager::Personal().games);
    if (_challenge->type == Challenge::Type::Tournament && _challenge->tournament)
        _challenge->tournament->GameEnded(game);
    else if (_challenge->type == Challenge::Type::Puzzle && _challenge->puzzle)
        _challenge->puzzle->GameEnded(game);
    ShowScreen("finishers");
    ShowInterstitialAd();
}

void GameManager::RestartGame() {
    if (!_challenge) return;
    auto& c = *_challenge;
    switch (c.type) {
    case Challenge::Type::Puzzle:
        // Coins are summed from the games played, which Clear forgets, so a finished board is
        // banked before the reset. An unfinished one is cleared without banking.
        if (c.puzzle && c.puzzle->IsFinished()) SaveRewardedCoins(c);
        c.Clear();
        LoadPuzzle(false);
        break;
    case Challenge::Type::Tournament:
        if (c.tournament && c.tournament->IsFinished()) {
            SaveRewardedCoins(c);
            c.Clear();
            NextGame(false);
        } else if (auto* level = Games::Level::Existing()) {
            // An unfinished tournament replays the running minigame by its id, with no new draw
            // and without clearing the earlier games.
            PlayLevel(level->Id());
        }
        break;
    case Challenge::Type::Quick:
        SaveRewardedCoins(c);
        // Emptied right after banking, so a later restart or the way home does not add the same
        // coins again.
        c.games.clear();
        NextGame(false);
        break;
    }
}

void GameManager::BackToHome() {
    if (_challenge) {
        auto& c = *_challenge;
        // Banking depends on the whole challenge being finished; leaving midway adds no coins
        // here.
        if (c.IsFinished()) SaveRewardedCoins(c);
        auto* saves = SaveManager::Instance();
        if (c.type == Challenge::Type::Puzzle && c.puzzle) {
            // Three cases, the same for boards and tournaments: a finished play hands null to the
            // save and adds to the score, a started one is saved as it stands, and one that was
            // merely opened hands over null as well.
            if (c.puzzle->IsFinished()) {
                saves->SavePuzzle(nullptr);
                SaveManager::Personal().AddScore(ScoreType::Puzzle);
            } else if (c.puzzle->IsStarted()) {
                saves->SavePuzzle(&c);
            } else {
                saves->SavePuzzle(nullptr);
            }
        } else if (c.type == Challenge::Type::Tournament && c.tournament) {
            if (c.tournament->IsFinished()) {
                saves->SaveTournament(nullptr);
                SaveManager::Personal().AddScore(ScoreType::Tournament);
            } else if (c.tournament->IsStarted()) {
                saves->SaveTournament(&c);
            } else {
                saves->SaveTournament(nullptr);
            }
        }
    }
    RunLoadScene(homeScene, SceneState::Menu, {});
}

// ---- Coins, adverts, review, reminders ------------------------------------------------------

void GameManager::SaveRewardedCoins(const Challenge& challenge) {
    // Adds to what has not been collected yet. With 30 stored, games worth 5 and 10 and a finished
    // board with a prize of 20, the new total is 65.
    int total = engine::Preferences::GetInt(RewardedCoins, 0);
    for (const auto& game : challenge.games) total += game.coins;
    if (challenge.type == Challenge::Type::Puzzle && challenge.puzzle && challenge.puzzle->IsFinished())
        total += challenge.puzzle->prize;
    engine::Preferences::SetInt(RewardedCoins, total);
    engine::Preferences::Save();
}

bool GameManager::GetRewardedCoins(int& coins) {
    // Reading sets the stored amount back to zero, so the same coins are handed out once. The out
    // value is written either way, and false means there was nothing to collect.
    coins = engine::Preferences::GetInt(RewardedCoins, 0);
    engine::Preferences::SetInt(RewardedCoins, 0);
    engine::Preferences::Save();
    return coins != 0;
}

bool GameManager::RequestInterstitial(Pacing pacing, bool countOnClose) {
    if (!services.showInterstitialAd) return false;
    engine::Ref<GameManager> self(this);
    // Pacing refers to members of this object, and the advert may close after the object has gone.
    // The callback therefore keeps a flag and reaches the members through self, once it has
    // checked that self still exists.
    const bool forPuzzle = &pacing.counter == &_showInterstitialCounterPuzzle;
    return services.showInterstitialAd([self, forPuzzle, countOnClose] {
        if (!self) return;
        auto& counter = forPuzzle ? self->_showInterstitialCounterPuzzle : self->_showInterstitialCounter;
        auto& last = forPuzzle ? self->_showInterstitialLastShownPuzzle : self->_showInterstitialLastShown;
        // The counter moves on in the callback, not at the request. Until that callback comes, it
        // stays on the value that passed, and the next call asks for an advert again.
        if (countOnClose) counter += 1;
        last = engine::Clock::NowLocal();
    });
}

bool GameManager::PaceInterstitial(Pacing pacing) {
    // The remote mode selects the test: 1 uses the counter, 2 the timer, 0 the counter and then
    // the timer, and other values let nothing through. Without a remote mode, the counter is
    // tested against defaultModulo. A call turned down by the pacing steps the counter, so later
    // calls come closer to passing.
    int mode = 0;
    if (RemoteInt("adsControlType", mode)) {
        int n = 0;
        if ((mode == 0 || mode == 1) && RemoteInt(pacing.counterKey, n)) {
            // A setting of -1 passes on each call and 0 on none; 3 passes when the counter is at
            // 3, 6 or 9. Testing for 0 first also keeps the remainder from dividing by zero.
            const bool pass = n == -1 || (n != 0 && pacing.counter % n == 0);
            if (pass) return RequestInterstitial(pacing, true);
        }
        int t = 0;
        if ((mode != 0 && mode != 2) || !RemoteInt(pacing.timerKey, t)) {
            pacing.counter += 1;
            return false;
        }
        // An advert is due once at least t seconds have gone by since the last one closed. The
        // counter is left alone on this path, as the timer decides by itself.
        if (engine::DateTime::SecondsBetween(pacing.lastShown, engine::Clock::NowLocal()) >= t)
            return RequestInterstitial(pacing, false);
        pacing.counter += 1;
        return false;
    }
    // With the default of 5 for boards and a counter starting at 1, four calls are turned down
    // while it climbs to 5, and the fifth asks for an advert.
    if (pacing.counter % pacing.defaultModulo != 0) {
        pacing.counter += 1;
        return false;
    }
    return RequestInterstitial(pacing, true);
}

bool GameManager::ShowInterstitialAd() {
    return PaceInterstitial({_showInterstitialCounter, _showInterstitialLastShown, "interstitialCounter",
                             "interstitialTimer", 2});
}

bool GameManager::ShowInterstitialAdFromPuzzle() {
    return PaceInterstitial({_showInterstitialCounterPuzzle, _showInterstitialLastShownPuzzle,
                             "interstitialCounterPuzzle", "interstitialTimerPuzzle", 5});
}

int GameManager::ReviewStep(int reviewCounter) {
    constexpr int steps[] = {10, 25, 50, 100, 150, 500};
    // Requests 0 to 5 read their own step, from 10 to 500 games, and later ones stay at 500.
    return steps[std::clamp(reviewCounter, 0, 5)];
}

bool GameManager::RequestReview(std::function<void()> continueCallback) {
    auto& personal = SaveManager::Personal();
    // False means that nothing was asked and continueCallback was not called, so the caller has to
    // go on by itself.
    if (personal.games < personal.reviewCup) return false;
    // The next threshold is set before asking, so a popup closed without an answer still postpones
    // the next request. With 20 games played and a reviewCounter of 1, the step is 25 and the next
    // request is due at 45 games.
    personal.reviewCup = personal.games + ReviewStep(personal.reviewCounter);
    personal.reviewCounter += 1;

    bool usePre = true;
    if (auto* tools = ToolsManager::Instance()) {
        bool value = true;
        if (tools->TryGetRemoteConfig("usePreReviewRequest", value)) usePre = value;
    }
    auto answered = [](bool preRequest) {
        return [preRequest](MobileServices::ReviewAnswer answer) {
            // Without an answer, the threshold set above stays in force.
            if (answer == MobileServices::ReviewAnswer::None) return;
            auto& p = SaveManager::Personal();
            // An answer replaces that threshold with a longer pause: 100 games when there was no
            // popup first, and after a popup 1000 for Store or 500 for another answer.
            p.reviewCup = p.games + (!preRequest ? 100 : answer == MobileServices::ReviewAnswer::Store ? 1000 : 500);
            // The event layer sends text, numbers and integers: the flag travels as 1 or 0.
            Track("request_review", {{"pre_request", std::int64_t(preRequest ? 1 : 0)},
                                     {"review_cup", double(p.reviewCup)},
                                     {"games_count", double(p.games)}});
        };
    };
    if (usePre) {
        auto* popups = UI::Popup::PopupManager::Existing();
        // Copied so that the popup's callback, which may run long after this call, does not reach
        // back into this object.
        auto review = services.requestReview;
        auto onClosed = [continueCallback, review, answered](bool cancelled, const std::optional<UI::Popup::Values>& out) {
            // The caller's flow resumes on closing whatever the answer was, and before a review is
            // asked for.
            if (continueCallback) continueCallback();
            bool accepted = false;
            if (!cancelled && out && !out->empty())
                if (auto* b = std::any_cast<bool>(&out->front())) accepted = *b;
            if (accepted && review) review(false, true, answered(true));
        };
        if (popups) popups->Show("review", {}, onClosed);
        else ToolsManager::LogWarning(LogTag, "No popup manager for the review popup");
    } else if (services.requestReview) {
        services.requestReview(false, false, answered(false));
    }
    return true;
}

void GameManager::ScheduleNotifications() {
    const platform::NotificationCenter::Batch batch;  // the three reminders stored in one write
    const auto now = engine::Clock::NowLocal();
    // The offsets run from one shared moment: 24, 72 and 168 hours are one, three and seven days
    // later, so the field names give the order of the reminders and not the day.
    const struct { const LocalizedString* text; double hours; } reminders[] = {
        {&dayOneNotification, 24}, {&dayTwoNotification, 72}, {&dayThreeNotification, 168}};
    for (const auto& r : reminders)
        if (services.sendNotification)
            services.sendNotification(productName, r.text->GetLocalizedString(), "ic_small", "ic_large",
                                      now.AddHours(r.hours));
    SaveManager::Personal().NotificationScheduledDay(now);
}

// The manager found here is remembered, so the destructor lowers the count on the same object.
// Without a manager nothing is counted in either place.
AsyncLoadScope::AsyncLoadScope() : _manager(GameManager::Instance()) {
    if (_manager) _manager->SetAsyncCount(_manager->AsyncCount() + 1);
}

AsyncLoadScope::~AsyncLoadScope() {
    if (_manager) _manager->SetAsyncCount(_manager->AsyncCount() - 1);
}

} // namespace Quorrel::Frolix::General::Common
