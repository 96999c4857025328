/*
 * Keeps the player's score and day stamps and converts the record to and from JSON. Day stamps are
 * held as text with a UTC offset: the setters go through FormatDate, the getters through
 * ParseDate, and the two daily checks compare the parsed date with the clock's today. A stamp
 * therefore still means the same moment when the device's offset has changed between saving and
 * reading.
 */
#include "core/Personal.h"

#include <optional>

#include "core/utils/JsonRead.h"
#include "engine/base/Clock.h"
#include "services/GameServicesManager.h"

namespace Quorrel::Frolix::General::Common {

// The new total is posted, not the gain: a score of 40 and a type worth 5 posts 45. With no
// services manager the local score still grows.
void Personal::AddScore(ScoreType type) {
    score += ScorePoints(type);
    if (auto* services = MobileTools::GameServicesManager::Instance()) services->PostScore(score);
}

std::string Personal::FormatDate(engine::DateTime local) { return local.ToIso8601(engine::Clock::UtcOffsetMinutes()); }

// Shifts the written time by the difference between the clock's offset and the text's. With the
// clock at +180 minutes, 12:00+02:00 shifts by 180 - 120 = 60 minutes and reads as 13:00.
engine::DateTime Personal::ParseDate(const std::string& text) {
    std::optional<int> offset;
    const auto parsed = engine::DateTime::Parse(text, &offset);
    if (!parsed) return engine::DateTime::MinValue();
    // A text without an offset is taken as local already.
    if (!offset) return *parsed;
    // Widened to 64 bits before multiplying, because tick counts soon outgrow an int.
    const std::int64_t shift =
        std::int64_t(engine::Clock::UtcOffsetMinutes() - *offset) * 60 * engine::DateTime::TicksPerSecond;
    const std::int64_t ticks = parsed->ticks + shift;
    // The shift can pass either end of the range: MinValue stored at +03:00 and read at +01:00
    // would land two hours too early, so it is held at MinValue.
    if (ticks < engine::DateTime::MinValue().ticks) return engine::DateTime::MinValue();
    if (ticks > engine::DateTime::MaxValue().ticks) return engine::DateTime::MaxValue();
    return {ticks};
}

engine::DateTime Personal::LastDailyRewardPicked() const { return ParseDate(lastDailyRewardPicked); }
void Personal::LastDailyRewardPicked(engine::DateTime local) { lastDailyRewardPicked = FormatDate(local); }
engine::DateTime Personal::NotificationScheduledDay() const { return ParseDate(notificationScheduledDay); }
void Personal::NotificationScheduledDay(engine::DateTime local) { notificationScheduledDay = FormatDate(local); }

// A stamp never set parses as MinValue, whose date is not today, so the reward is due. The same
// stamp in the check below means nothing is scheduled yet.
bool Personal::IsDailyReward() const { return LastDailyRewardPicked().Date() != engine::Clock::Today(); }
bool Personal::IsNotificationScheduled() const { return NotificationScheduledDay().Date() == engine::Clock::Today(); }

void to_json(nlohmann::ordered_json& j, const Personal& p) {
    j = nlohmann::ordered_json{{"saveCounter", p.saveCounter},
                               {"player", p.player},
                               {"age", p.age},
                               {"coins", p.coins},
                               {"opened", p.opened},
                               {"games", p.games},
                               {"reviewCup", p.reviewCup},
                               {"reviewCounter", p.reviewCounter},
                               {"shareCup", p.shareCup},
                               {"shareCounter", p.shareCounter},
                               {"score", p.score},
                               {"lastDailyRewardPicked", p.lastDailyRewardPicked},
                               {"dailyRewardDay", p.dailyRewardDay},
                               {"notificationScheduledDay", p.notificationScheduledDay}};
}

// The keys must match those written by to_json above; renaming one on either side loses that value
// from existing saves.
void from_json(const nlohmann::ordered_json& j, Personal& p) {
    Json::Read(j, "saveCounter", p.saveCounter);
    Json::Read(j, "player", p.player);
    Json::Read(j, "age", p.age);
    Json::Read(j, "coins", p.coins);
    Json::Read(j, "opened", p.opened);
    Json::Read(j, "games", p.games);
    Json::Read(j, "reviewCup", p.reviewCup);
    Json::Read(j, "reviewCounter", p.reviewCounter);
    Json::Read(j, "shareCup", p.shareCup);
    Json::Read(j, "shareCounter", p.shareCounter);
    Json::Read(j, "score", p.score);
    Json::Read(j, "lastDailyRewardPicked", p.lastDailyRewardPicked);
    Json::Read(j, "dailyRewardDay", p.dailyRewardDay);
    Json::Read(j, "notificationScheduledDay", p.notificationScheduledDay);
}

} // namespace Quorrel::Frolix::General::Common
