#pragma once
// The game-services account: sign-in, leaderboard posts and saved games in the cloud. Until the
// account layer is in place the manager never signs in, so every call answers its neutral result
// (false, empty text) with a gated log line, as a service that has not started does.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Task.h"
#include "services/SingletonComponent.h"
#include "services/SingletonSettingsAsset.h"

namespace Quorrel::MobileTools {

class GameServicesManager : public SingletonComponent<GameServicesManager> {
public:
    static constexpr const char* LogTag = "GameServicesManager";

    // Designer-set: the leaderboard the game posts to.
    std::string defaultLeaderBoardId;

    bool IsInitialized() const { return _isInitialized; }
    const std::string& LeaderBoardId() const { return defaultLeaderBoardId; }

    engine::Task<bool> PostScore(std::int64_t score);
    engine::Task<bool> PostScore(const std::string& leaderBoard, std::int64_t score);

    // Saved game by key: (success, text).
    virtual engine::Task<std::pair<bool, std::string>> LoadData(const std::string& key);
    virtual engine::Task<bool> SaveData(const std::string& key, const std::string& data);
    // The key is the record's simple type name ("Personal").
    template <class T> engine::Task<std::pair<bool, std::string>> LoadData() { return LoadData(detail::ShortTypeName(typeid(T))); }
    template <class T> engine::Task<bool> SaveData(const std::string& data) {
        return SaveData(detail::ShortTypeName(typeid(T)), data);
    }

protected:
    void OnInitialize() override;

    bool _isInitialized = false;
};

} // namespace Quorrel::MobileTools
