#pragma once
// A calendar date and time without a zone, counted in ticks of 100 ns from 0001-01-01 00:00:00
// (so the seven fraction digits of ISO texts survive a round trip). Whether a value is universal
// or local time is the caller's knowledge; Clock hands out both.
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct DateTime {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;

    static constexpr DateTime MinValue() { return {0}; }
    static constexpr DateTime MaxValue() { return {3'155'378'975'999'999'999}; }  // 9999-12-31 23:59:59.9999999

    // Throws std::invalid_argument for fields that form no date (a programming error).
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
    static std::optional<DateTime> TryFromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                                int millisecond = 0);
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // Accepts "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss]" and ISO forms "yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+HH:MM|-HH:MM]".
    // The value is the clock time as written; a zone suffix goes to *offsetMinutes ("Z" is 0).
    static std::optional<DateTime> Parse(std::string_view text, std::optional<int>* offsetMinutes = nullptr);
    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;
    // "yyyy-MM-ddTHH:mm:ss.fffffff" with "+HH:MM" / "-HH:MM" when an offset is given.
    std::string ToIso8601(std::optional<int> offsetMinutes = std::nullopt) const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(ticks / (TicksPerSecond * 3600) % 24); }
    int Minute() const { return int(ticks / (TicksPerSecond * 60) % 60); }
    int Second() const { return int(ticks / TicksPerSecond % 60); }
    int Millisecond() const { return int(ticks / TicksPerMillisecond % 1000); }
    int DayOfWeek() const { return int((ticks / TicksPerDay + 1) % 7); }  // 0 Sunday .. 6 Saturday
    int DayOfYear() const;

    DateTime Date() const { return {ticks - ticks % TicksPerDay}; }
    DateTime AddTicks(std::int64_t t) const { return {ticks + t}; }
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double s) const { return AddMilliseconds(s * 1000.0); }
    DateTime AddMinutes(double m) const { return AddMilliseconds(m * 60'000.0); }
    DateTime AddHours(double h) const { return AddMilliseconds(h * 3'600'000.0); }
    DateTime AddDays(double d) const { return AddMilliseconds(d * 86'400'000.0); }

    // Calendar days from a's date to b's date (time of day ignored): b later gives a positive count.
    static int DaysBetween(DateTime a, DateTime b) { return int(b.ticks / TicksPerDay - a.ticks / TicksPerDay); }
    static double SecondsBetween(DateTime a, DateTime b) { return double(b.ticks - a.ticks) / double(TicksPerSecond); }

    std::int64_t ToUnixMilliseconds() const;
    static DateTime FromUnixMilliseconds(std::int64_t ms);
    std::chrono::system_clock::time_point ToTimePoint() const;
    static DateTime FromTimePoint(std::chrono::system_clock::time_point tp);

    auto operator<=>(const DateTime&) const = default;
};

} // namespace engine
