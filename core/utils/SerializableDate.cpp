#include "core/utils/SerializableDate.h"

#include "core/utils/JsonRead.h"
#include "engine/base/Clock.h"

namespace Quorrel::Frolix::General::Common {

SerializableDate::SerializableDate() {
    const auto today = engine::Clock::Today();
    year = today.Year();
    month = today.Month();
    day = today.Day();
}

engine::DateTime SerializableDate::ToDateTime() const { return engine::DateTime::FromParts(year, month, day); }

bool IsNewRelease(const SerializableDate& release, int daysNew, engine::DateTime now) {
    // Whole days of the span, cut toward zero: a release later today still counts 0 days.
    const auto date = engine::DateTime::TryFromParts(release.year, release.month, release.day);
    if (!date) return false;  // a mistyped catalogue date shows no badge rather than failing
    const std::int64_t span = now.ticks - date->ticks;
    const std::int64_t days = span / engine::DateTime::TicksPerDay;
    return days < daysNew;
}

bool IsNewRelease(const SerializableDate& release, int daysNew) {
    return IsNewRelease(release, daysNew, engine::Clock::NowLocal());
}

void to_json(nlohmann::json& j, const SerializableDate& d) {
    j = nlohmann::json{{"year", d.year}, {"month", d.month}, {"day", d.day}};
}

void from_json(const nlohmann::json& j, SerializableDate& d) {
    Json::Read(j, "year", d.year);
    Json::Read(j, "month", d.month);
    Json::Read(j, "day", d.day);
}

} // namespace Quorrel::Frolix::General::Common
