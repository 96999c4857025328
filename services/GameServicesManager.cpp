/*
 * Signs the player in to the platform's game services and offers leaderboards, saved data and
 * profiles on top of them. Start begins the sign-in and OnSignIn settles it by setting
 * `_isInitialized`, which the public operations check before they touch the platform. Callback
 * answers are turned into awaitable tasks: the callback completes a TaskSource and the coroutine
 * resumes with its value. Failures are logged and returned as a false flag, and exceptions thrown
 * inside the try blocks end the same way.
 */
#include "services/GameServicesManager.h"

#include <algorithm>
#include <exception>
#include <set>

#include "engine/core/Routine.h"
#include "engine/core/WorkerTask.h"
#include "services/ToolsManager.h"

namespace Quorrel::MobileTools {
namespace {
using platform::GameServicesPlatform;
using platform::GamesStatus;
void Log(const std::string& m) { ToolsManager::Log(GameServicesManager::LogTag, m); }
void Warn(const std::string& m) { ToolsManager::LogWarning(GameServicesManager::LogTag, m); }
void Err(const std::string& m) { ToolsManager::LogError(GameServicesManager::LogTag, m); }
bool Ok(GamesStatus s) { return s == GamesStatus::Success; }
} // namespace

// The object survives scene changes, and the sign-in state it holds survives with it.
void GameServicesManager::OnInitialize() { engine::World::DontDestroyOnLoad(&gameObject()); }

void GameServicesManager::Start() {
    // Two different flags: `_isInitialized` records a successful sign-in and is set in OnSignIn,
    // while `initialized` is not written here and has to be true already.
    if (!initialized || _isInitialized) return;
    GameServicesPlatform::Activate();
    // The answer can arrive after this manager is gone. The Ref is therefore asked again inside
    // the callback, and a null result drops the answer.
    engine::Ref<GameServicesManager> self(this);
    GameServicesPlatform::Authenticate(false, [self](bool ok) {
        if (auto* m = self.Get()) m->OnSignIn(ok);
    });
}

// Receives the answer of both attempts. A first failure leads to one manual attempt, and a second
// one ends the sign-in, leaving `_isInitialized` false so that later operations are refused.
void GameServicesManager::OnSignIn(bool success) {
    if (success) {
        Log("Game Services SignIn successfully.");
        _isInitialized = true;
        return;
    }
    if (_manualSignIn) {
        Log("Failed to SignIn Game Services.");
        return;
    }
    Log("Failed to SignIn Game Services and start ManuallyAuthenticate.");
    // Set before the call, because an answer delivered from inside Authenticate would otherwise
    // look like a first failure again and start another attempt.
    _manualSignIn = true;
    engine::Ref<GameServicesManager> self(this);
    GameServicesPlatform::Authenticate(true, [self](bool ok) {
        if (auto* m = self.Get()) m->OnSignIn(ok);
    });
}

// An empty default id needs no check here, as the overload below refuses it.
engine::Task<bool> GameServicesManager::PostScore(std::int64_t score) { return PostScore(defaultLeaderBoardId, score); }

// The id is taken by value so that it lives in the coroutine frame; a reference could dangle once
// the coroutine suspends.
engine::Task<bool> GameServicesManager::PostScore(std::string leaderBoard, std::int64_t score) {
    if (!_isInitialized || leaderBoard.empty()) {
        Warn("No initialized, or leaderBoard name is empty!");
        co_return false;
    }
    try {
        engine::TaskSource<bool> answer;
        // The callback owns a copy of the source, and completing that copy completes the task
        // awaited on the next line. The coroutine stays suspended until then.
        GameServicesPlatform::ReportScore(leaderBoard, score, [answer](bool ok) mutable { answer.TrySetResult(ok); });
        bool ok = co_await answer.task();
        if (ok)
            Log("Complete post score for " + leaderBoard + "...");
        else
            Err("Error post score for " + leaderBoard);
        co_return ok;
    } catch (const std::exception& e) {
        // A handler may not contain co_await, so it just logs and returns the failure.
        Err("Error post score for " + leaderBoard + ": " + e.what());
        co_return false;
    }
}

engine::Task<GameServicesManager::LeaderboardResult> GameServicesManager::LoadLeaderboard(TimeSpan timeSpan,
                                                                                          Scope scope, int count) {
    return LoadLeaderboard(defaultLeaderBoardId, timeSpan, scope, count);
}

// Works in two requests, first the scores and then the profiles of the users in them, and joins
// the two by user id.
engine::Task<GameServicesManager::LeaderboardResult> GameServicesManager::LoadLeaderboard(
    std::string leaderBoard, TimeSpan timeSpan, Scope, int count) {
    if (!_isInitialized || leaderBoard.empty()) {
        Warn("No initialized, or leaderBoard is empty!");
        co_return LeaderboardResult{false, {}};
    }
    try {
        const auto localUser = GameServicesPlatform::LocalUser();
        // A TaskSource carries a single value, so the three callback arguments travel in one
        // struct.
        struct Scores {
            GamesStatus status;
            std::vector<platform::LeaderboardScore> scores;
            std::optional<platform::LeaderboardScore> local;
        };
        engine::TaskSource<Scores> scoresAnswer;
        // The span is cast by number, so the enumerators of TimeSpan must keep the same values as
        // those of GameServicesPlatform::Span.
        GameServicesPlatform::LoadScores(
            leaderBoard, static_cast<GameServicesPlatform::Span>(timeSpan), count,
            [scoresAnswer](GamesStatus s, std::vector<platform::LeaderboardScore> list,
                           std::optional<platform::LeaderboardScore> local) mutable {
                scoresAnswer.TrySetResult(Scores{s, std::move(list), local});
            });
        Scores scores = co_await scoresAnswer.task();
        if (!Ok(scores.status)) {
            Err("Error loading scores for " + leaderBoard + " at loading scores: " +
                platform::GamesStatusName(scores.status));
            co_return LeaderboardResult{false, {}};
        }
        // A score names its user by id alone; names and the friend flag come from the profiles
        // requested here.
        std::vector<std::string> ids;
        for (const auto& s : scores.scores) ids.push_back(s.userId);
        engine::TaskSource<std::vector<platform::UserProfile>> usersAnswer;
        GameServicesPlatform::LoadUsers(ids, [usersAnswer](std::vector<platform::UserProfile> users) mutable {
            usersAnswer.TrySetResult(std::move(users));
        });
        auto users = co_await usersAnswer.task();
        // Having no profile at all fails the load, whereas a single missing one merely drops its
        // row in the loop below.
        if (users.empty()) {
            Err("Error loading scores for " + leaderBoard + " at loading profiles: no profiles");
            co_return LeaderboardResult{false, {}};
        }
        std::vector<Leader> leaders;
        bool localListed = false;
        for (const auto& s : scores.scores) {
            // Matched by id and not by position, so the profiles may come in any order. The rows
            // keep the order of the scores.
            auto it = std::find_if(users.begin(), users.end(), [&](const auto& u) { return u.id == s.userId; });
            if (it == users.end()) continue;
            Leader l{*it, s.rank, s.value, it->isFriend, it->id == localUser.id};
            localListed |= l.IsLocal;
            leaders.push_back(std::move(l));
        }
        // Adds the local player below an all-time list that does not show them, after a spacer row
        // with no profile and rank -1. Ten listed rows and a local rank of 57 give twelve entries,
        // so the result can be longer than `count` and readers must accept a row without a
        // profile.
        if (timeSpan == TimeSpan::AllTime && !localListed && scores.local) {
            leaders.push_back(Leader{std::nullopt, -1, 0, false, false});
            leaders.push_back(Leader{localUser, scores.local->rank, scores.local->value, false, true});
        }
        Log("Complete loading scores for " + leaderBoard + "...");
        co_return LeaderboardResult{true, std::move(leaders)};
    } catch (const std::exception& e) {
        Err("Error loading scores for " + leaderBoard + ": " + e.what());
        co_return LeaderboardResult{false, {}};
    }
}

engine::Task<std::pair<bool, std::optional<platform::UserProfile>>> GameServicesManager::LoadLocalUser() {
    using Result = std::pair<bool, std::optional<platform::UserProfile>>;
    if (!_isInitialized) {
        Warn("No initialized!");
        co_return Result{false, std::nullopt};
    }
    try {
        // The lookup runs on a worker, so a slow answer does not hold up the calling thread; the
        // coroutine continues when the profile is there.
        auto user = co_await engine::RunOnWorker([] { return GameServicesPlatform::LocalUser(); });
        Log("Local user " + user.userName + " loaded..");
        co_return Result{true, user};
    } catch (const std::exception& e) {
        Err(std::string("Error load local user: ") + e.what());
        co_return Result{false, std::nullopt};
    }
}

void GameServicesManager::OpenUserProfile(const std::string& userId) {
    if (!_isInitialized) {
        Warn("No initialized!");
        return;
    }
    // The routine takes the id by value, so the caller's string need not live until the next
    // frame.
    StartRoutine(OpenProfileLater(userId));
}

engine::Routine GameServicesManager::OpenProfileLater(std::string userId) {
    co_await engine::NextFrame();
    // An empty id stands for the local player. It is resolved after the wait, so the user signed
    // in at that moment is the one shown.
    if (userId.empty()) userId = GameServicesPlatform::LocalUser().id;
    GameServicesPlatform::ShowCompareProfile(userId);
}

// Opens the saved game and then reads it. The read is requested once the open has been answered
// with success, and either step can end the load with its status in the log.
engine::Task<std::pair<bool, std::string>> GameServicesManager::LoadData(std::string key) {
    using Result = std::pair<bool, std::string>;
    if (!_isInitialized || key.empty()) {
        Warn("No initialized, or container is empty!");
        co_return Result{false, {}};
    }
    try {
        engine::TaskSource<GamesStatus> opened;
        GameServicesPlatform::OpenSavedGame(key, [opened](GamesStatus s) mutable { opened.TrySetResult(s); });
        auto openStatus = co_await opened.task();
        if (!Ok(openStatus)) {
            Err("Error loading for " + key + " at open: " + platform::GamesStatusName(openStatus));
            co_return Result{false, {}};
        }
        engine::TaskSource<std::pair<GamesStatus, std::string>> read;
        GameServicesPlatform::ReadSavedGame(key, [read](GamesStatus s, std::string bytes) mutable {
            read.TrySetResult(std::pair{s, std::move(bytes)});
        });
        auto [readStatus, bytes] = co_await read.task();
        if (!Ok(readStatus)) {
            Err("Error loading for " + key + " at read: " + platform::GamesStatusName(readStatus));
            co_return Result{false, {}};
        }
        // Still a success: the flag is true and the string empty, which lets a caller tell a save
        // without content from a failed load. SaveData refuses empty data, so such a result is not
        // something it wrote.
        if (bytes.empty()) {
            Log("Complete loading for " + key + ", but data is empty...");
            co_return Result{true, {}};
        }
        Log("Complete loading for " + key + "...");
        co_return Result{true, std::move(bytes)};
    } catch (const std::exception& e) {
        Err("Error loading for " + key + ": " + e.what());
        co_return Result{false, {}};
    }
}

// Follows the same open step as LoadData and then commits. Empty data is turned away before the
// platform is called, so an existing save is not replaced by nothing.
engine::Task<bool> GameServicesManager::SaveData(std::string key, std::string data) {
    if (!_isInitialized || key.empty() || data.empty()) {
        Err("No initialized, or container, or data is empty!");
        co_return false;
    }
    try {
        engine::TaskSource<GamesStatus> opened;
        GameServicesPlatform::OpenSavedGame(key, [opened](GamesStatus s) mutable { opened.TrySetResult(s); });
        auto openStatus = co_await opened.task();
        if (!Ok(openStatus)) {
            Err("Error saving for " + key + " at open: " + platform::GamesStatusName(openStatus));
            co_return false;
        }
        // A second source, because the first has already been completed by the open step. True is
        // returned after the commit has been answered, since an opened game alone has stored
        // nothing.
        engine::TaskSource<GamesStatus> committed;
        // The second argument is a description built from the key: "progress" gives "Data for
        // progress".
        GameServicesPlatform::CommitSavedGame(key, "Data for " + key, data,
                                              [committed](GamesStatus s) mutable { committed.TrySetResult(s); });
        auto commitStatus = co_await committed.task();
        if (!Ok(commitStatus)) {
            Err("Error saving for " + key + " at commit: " + platform::GamesStatusName(commitStatus));
            co_return false;
        }
        Log("Complete saving for " + key + "...");
        co_return true;
    } catch (const std::exception& e) {
        Err("Error saving for " + key + ": " + e.what());
        co_return false;
    }
}

} // namespace Quorrel::MobileTools
