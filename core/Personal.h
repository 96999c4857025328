#pragma once
// The player's progress, stored in "/personal.json" and in the cloud copy. The higher
// saveCounter wins when the cloud copy is merged.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ScoreType.h"
#include "engine/base/DateTime.h"

namespace Quorrel::Frolix::General::Common {

class Personal {
public:
    int saveCounter = 0;
    std::string player;  // stored with the profile, read by nothing
    int age = 21;        // stored with the profile, read by nothing
    int coins = 500;
    std::vector<std::string> opened;  // characters owned
    int games = 0;
    int reviewCup = 5;
    int reviewCounter = 0;
    int shareCup = 10;
    int shareCounter = 0;
    int score = 0;
    std::string lastDailyRewardPicked;  // ISO 8601 ("o") local time with its offset
    int dailyRewardDay = 0;
    std::string notificationScheduledDay;  // same form

    int Score() const { return score; }
    // Adds the type's points and posts the new score to the leaderboard without waiting.
    void AddScore(ScoreType type);

    // Local times; an empty or unreadable text reads as DateTime::MinValue().
    engine::DateTime LastDailyRewardPicked() const;
    void LastDailyRewardPicked(engine::DateTime local);
    engine::DateTime NotificationScheduledDay() const;
    void NotificationScheduledDay(engine::DateTime local);

    // The date of the last daily reward is not today.
    bool IsDailyReward() const;
    // The reminders were scheduled today.
    bool IsNotificationScheduled() const;

    bool operator==(const Personal&) const = default;

    // The stored text of a local time: "yyyy-MM-ddTHH:mm:ss.fffffff+HH:MM" with the clock's offset.
    static std::string FormatDate(engine::DateTime local);
    // Lenient: a text with an offset is turned into the clock's local time.
    static engine::DateTime ParseDate(const std::string& text);
};

void to_json(nlohmann::ordered_json& j, const Personal& p);
void from_json(const nlohmann::ordered_json& j, Personal& p);

} // namespace Quorrel::Frolix::General::Common
