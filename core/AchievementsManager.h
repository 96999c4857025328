#pragma once
// The player's progress on the achievements of the "DataAchievements" catalogue, kept in
// "/achievements.json". Unlocking counts by the achievement's type and, when the goal is
// reached, marks it unlocked, stamps the time and shows the achievement popup; collecting turns
// an unlocked achievement into coins.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Singleton.h"
#include "core/data/AchievementsData.h"
#include "engine/base/Event.h"
#include "engine/base/WriteBatch.h"
#include "engine/core/Routine.h"

namespace Quorrel::Frolix::General::Common {

enum class AchievementStatus : int { Locked = 0, Unlocked = 1, Collected = 2 };

// Progress on one achievement.
struct Achievement {
    std::string id;
    AchievementStatus status = AchievementStatus::Locked;
    std::int64_t timestamp = 0;  // Unix seconds (UTC) of the last unlock
    int amount = 0;              // Incredible, Value: progress; EasterEggs: values paid out
    std::vector<std::string> ids;  // Unique, EasterEggs: distinct values recorded

    bool HasValue(std::string_view value) const;
};

class AchievementsManager : public Framework::Singleton<AchievementsManager> {
public:
    static constexpr const char* LogTag = "AchievementsManager";
    static constexpr const char* DataKey = "DataAchievements";
    static constexpr const char* FileName = "/achievements.json";
    static constexpr const char* PopupId = "achievement";

    // The saved root: records in the order they were first made.
    struct AchievementsSave {
        std::vector<Achievement> achievements;

        Achievement* Get(std::string_view id);
        const Achievement* Get(std::string_view id) const;
        bool TryGet(std::string_view id, Achievement*& achievement) {
            achievement = Get(id);
            return achievement != nullptr;
        }
        Achievement& Add(const Data::AchievementInfo& info);
    };

    // Shows the achievement popup; raised with the catalogue record at every unlock. The popup
    // manager subscribes; tests listen here too.
    static inline engine::Event<const Data::AchievementInfo&> OnShowPopup;

    // While one is open, changes are written once, when the last one closes: a game's end
    // unlocks several achievements at once, and the file's final bytes are the same.
    class SaveBatch {
    public:
        explicit SaveBatch(AchievementsManager& manager) : _manager(manager) { _manager._batch.Open(); }
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        AchievementsManager& _manager;
    };

    AchievementsManager() { dontDestroyOnLoad = true; }

    void Awake() override;

    // Null until the catalogue has loaded.
    const Data::AchievementsData* GetAchievementsData() const { return _achievementsData ? &*_achievementsData : nullptr; }
    // Null until the progress has loaded.
    const AchievementsSave* GetAchievementsSave() const { return _achievementsSave ? &*_achievementsSave : nullptr; }
    // The screen writes the derived status of easter-egg records into them.
    AchievementsSave* GetAchievementsSave() { return _achievementsSave ? &*_achievementsSave : nullptr; }

    // True exactly when this call unlocked the achievement; false while the catalogue is empty.
    bool Unlock(const std::string& id);
    bool Unlock(const std::string& id, int amount);
    bool Unlock(const std::string& id, const std::string& value);
    bool Unlock(const std::string& id, const char* value) { return Unlock(id, std::string(value)); }
    // The coins this collection earned.
    int Collect(const std::string& id);
    // Something waits to be collected.
    bool HaveUnlocked() const;
    // Starts the loading routine again.
    void LoadData();

    // Tests and tools hand in their own catalogue and progress.
    void SetAchievementsData(Data::AchievementsData data) { _achievementsData = std::move(data); }
    void SetAchievementsSave(AchievementsSave save) { _achievementsSave = std::move(save); }

    static std::filesystem::path FilePath();
    // Compact JSON of the root, members in file order.
    static std::string Serialize(const AchievementsSave& save);
    // Throws nlohmann::json::exception when the text is not a progress root.
    static AchievementsSave Parse(const std::string& text);

private:
    engine::Routine AsyncLoadData();
    void LoadProgress();
    bool TryUnlock(const std::string& id, int amount, const std::string& value);
    int TryCollect(const std::string& id);
    void Save();

    std::optional<Data::AchievementsData> _achievementsData;
    std::optional<AchievementsSave> _achievementsSave;
    engine::WriteBatch _batch;
};

} // namespace Quorrel::Frolix::General::Common
