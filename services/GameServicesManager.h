#pragma once
// The game-services account: sign-in at start (silent, then one manual attempt), leaderboard posts
// and pages with the players' profiles, the profile screen, and saved games in the cloud. Before
// sign-in every call answers its neutral result (false, empty text) with a gated log line.
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/games/GameServicesPlatform.h"

#include "engine/core/Task.h"
#include "services/SingletonComponent.h"
#include "services/SingletonSettingsAsset.h"

namespace Quorrel::MobileTools {

class GameServicesManager : public SingletonComponent<GameServicesManager> {
public:
    static constexpr const char* LogTag = "GameServicesManager";

    // Designer-set: the leaderboard the game posts to.
    std::string defaultLeaderBoardId;

    enum class TimeSpan : int { Daily = 1, Weekly = 2, AllTime = 3 };
    enum class Scope : int { Global = 0, Friends = 1 };
    struct Leader {
        std::optional<platform::UserProfile> Profile;  // none on the spacer row
        int Rank = 0;                                  // -1 marks the spacer row
        std::int64_t Score = 0;
        bool IsFriend = false;
        bool IsLocal = false;
    };
    using LeaderboardResult = std::pair<bool, std::vector<Leader>>;

    bool IsInitialized() const { return _isInitialized; }
    void Start() override;

    engine::Task<LeaderboardResult> LoadLeaderboard(TimeSpan timeSpan, Scope scope, int count);
    engine::Task<LeaderboardResult> LoadLeaderboard(std::string leaderBoard, TimeSpan timeSpan, Scope scope,
                                                    int count);
    engine::Task<std::pair<bool, std::optional<platform::UserProfile>>> LoadLocalUser();
    // Fire and forget; an empty id opens the local player's own profile.
    void OpenUserProfile(const std::string& userId = {});
    const std::string& LeaderBoardId() const { return defaultLeaderBoardId; }

    engine::Task<bool> PostScore(std::int64_t score);
    engine::Task<bool> PostScore(std::string leaderBoard, std::int64_t score);

    // Saved game by key: (success, text). The coroutines keep copies of their texts, which
    // callers often pass as temporaries.
    virtual engine::Task<std::pair<bool, std::string>> LoadData(std::string key);
    virtual engine::Task<bool> SaveData(std::string key, std::string data);
    // The key is the record's simple type name ("Personal").
    template <class T> engine::Task<std::pair<bool, std::string>> LoadData() { return LoadData(detail::ShortTypeName(typeid(T))); }
    template <class T> engine::Task<bool> SaveData(const std::string& data) {
        return SaveData(detail::ShortTypeName(typeid(T)), data);
    }

protected:
    void OnInitialize() override;

    bool _isInitialized = false;
    bool _manualSignIn = false;

private:
    void OnSignIn(bool success);
    engine::Routine OpenProfileLater(std::string userId);
};

} // namespace Quorrel::MobileTools
