#pragma once
// The game-services account, simulated: a local account with silent and manual sign-in,
// leaderboards by time span, player profiles whose pictures arrive later, and saved games kept as
// files in "cloud/" under the data folder, standing for the cloud (the local player's all-time
// bests too). Answers come on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct UserProfile {
    std::string id, userName;
    bool isFriend = false;
    bool imageLoaded = false;  // the picture arrives after the profile
};

struct LeaderboardScore {
    std::string userId;
    int rank = 0;
    std::int64_t value = 0;
};

enum class GamesStatus { Success, SuccessCached, NotAuthorized, Timeout, InternalError, BadInput };
const char* GamesStatusName(GamesStatus status);

class GameServicesPlatform {
public:
    enum class Span { Daily = 1, Weekly = 2, AllTime = 3 };

    // Whether sign-in succeeds silently and manually (both do by default: the device's local
    // account; false, false is a device without one), and the account's local player.
    static void SetSignIn(bool silentSucceeds, bool manualSucceeds);
    static void SetLocalUser(UserProfile user);
    static void AddPlayer(UserProfile user);
    static void SetScore(const std::string& board, Span span, const std::string& userId, std::int64_t value);
    static void SetScoresStatus(GamesStatus status);
    static int ManualSignInAttempts();

    static void Activate();
    static void Authenticate(bool manual, std::function<void(bool)> done);
    static const UserProfile& LocalUser();
    static void ReportScore(const std::string& board, std::int64_t score, std::function<void(bool)> done);
    // Top `count` scores of the board for the span, and the local player's own entry if scored.
    static void LoadScores(const std::string& board, Span span, int count,
                           std::function<void(GamesStatus, std::vector<LeaderboardScore>,
                                              std::optional<LeaderboardScore> local)> done);
    static void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<UserProfile>)> done);
    static void ShowCompareProfile(const std::string& userId);
    static std::vector<std::string> ProfilesShown();

    static void OpenSavedGame(const std::string& name, std::function<void(GamesStatus)> done);
    static void ReadSavedGame(const std::string& name, std::function<void(GamesStatus, std::string bytes)> done);
    static void CommitSavedGame(const std::string& name, const std::string& description, const std::string& bytes,
                                std::function<void(GamesStatus)> done);
    // Tests: the next saved-game step answers this status.
    static void FailNextSavedGameStep(GamesStatus status);
    static void Reset();
};

} // namespace platform
