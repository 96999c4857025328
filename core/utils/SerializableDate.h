#pragma once
// A date that designers type into a catalogue (release dates).
#include <nlohmann/json.hpp>

#include "engine/base/DateTime.h"

namespace Quorrel::Frolix::General::Common {

struct SerializableDate {
    int year;
    int month;  // 1 to 12
    int day;

    // Today's local date.
    SerializableDate();
    SerializableDate(int year, int month, int day) : year(year), month(month), day(day) {}

    // Midnight of that day; throws std::invalid_argument for fields that form no date.
    engine::DateTime ToDateTime() const;

    bool operator==(const SerializableDate&) const = default;
};

// Whole days from the release date to `now` below the catalogue's count: the new-item badge.
bool IsNewRelease(const SerializableDate& release, int daysNew, engine::DateTime now);
bool IsNewRelease(const SerializableDate& release, int daysNew);  // now = the local clock

void to_json(nlohmann::json& j, const SerializableDate& d);
void from_json(const nlohmann::json& j, SerializableDate& d);

} // namespace Quorrel::Frolix::General::Common
