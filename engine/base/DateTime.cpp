/*
 * Converts between a tick count and calendar fields, text, Unix milliseconds and the system clock.
 * Calendar dates go through a day number: DaysFromCivil and CivilFromDays count days from 1970,
 * and kDaysTo1970 shifts that to the days from year 1 that ticks hold. Parse reads the text with
 * Reader, then leaves the ranges of date and time to TryFromParts, which FromParts uses too.
 * Nothing is kept between calls.
 */
#include "engine/base/DateTime.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01; times TicksPerDay this is exactly UnixEpochTicks, so the two
// must agree.
constexpr std::int64_t kDaysTo1970 = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306. For
    // later months the unsigned sum wraps around to m - 3.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and 719468 is the distance from 0000-03-01 to
    // 1970-01-01. For 1970-01-01 itself: era 4, yoe 369, doe 135080, so 584388 + 135080 - 719468 =
    // 0.
    return era * 146097 + std::int64_t(doe) - 719468;
}

struct Civil {
    int y, m, d;
};
// The inverse of DaysFromCivil, with the same March-based years and 400-year eras.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the era's final
    // day: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the civil year that follows their March-based one.
    return {int(std::int64_t(yoe) + era * 400 + (m <= 2)), int(m), int(d)};
}

Civil CivilOf(std::int64_t ticks) { return CivilFromDays(ticks / DateTime::TicksPerDay - kDaysTo1970); }

// A small cursor over the text for Parse.
struct Reader {
    std::string_view s;
    size_t i = 0;
    // Reads exactly count digits. On failure neither the cursor nor out changes, which Parse
    // relies on for optional offset minutes.
    bool Digits(int count, int& out) {
        if (i + size_t(count) > s.size()) return false;
        int v = 0;
        for (int k = 0; k < count; ++k) {
            char c = s[i + size_t(k)];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        i += size_t(count);
        out = v;
        return true;
    }
    bool Eat(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return i == s.size(); }
};

} // namespace

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The check keeps the table index in range; the 0 it answers leaves no day valid for such a
    // month.
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : days[m - 1];
}

std::optional<DateTime> DateTime::TryFromParts(int year, int month, int day, int hour, int minute, int second, int ms) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    // Hour 24 and second 60 are refused, so neither an end-of-day "24:00" nor a leap second forms
    // a value.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 || ms > 999)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + kDaysTo1970;
    const std::int64_t secs = std::int64_t(hour) * 3600 + minute * 60 + second;
    return DateTime{days * TicksPerDay + secs * TicksPerSecond + std::int64_t(ms) * TicksPerMillisecond};
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int ms) {
    auto d = TryFromParts(year, month, day, hour, minute, second, ms);
    if (!d)
        throw std::invalid_argument(
            fmt::format("no such date: {:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", year, month, day, hour, minute, second, ms));
    return *d;
}

// Checks the shape of the text first and the ranges last; *offsetMinutes is written only on
// success, and becomes empty when the text has no zone suffix.
std::optional<DateTime> DateTime::Parse(std::string_view text, std::optional<int>* offsetMinutes) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    Reader r{text};
    int y, mo, d, h = 0, mi = 0, s = 0;
    std::int64_t fraction = 0;
    std::optional<int> offset;
    if (!r.Digits(4, y) || !r.Eat('-') || !r.Digits(2, mo) || !r.Eat('-') || !r.Digits(2, d)) return std::nullopt;
    // A bare date skips this block and stands for midnight.
    if (!r.AtEnd()) {
        if (!r.Eat('T') && !r.Eat(' ')) return std::nullopt;
        if (!r.Digits(2, h) || !r.Eat(':') || !r.Digits(2, mi)) return std::nullopt;
        if (r.Eat(':') && !r.Digits(2, s)) return std::nullopt;
        if (r.Eat('.')) {
            // Up to seven digits are ticks; further digits are dropped.
            int n = 0;
            while (r.i < text.size() && text[r.i] >= '0' && text[r.i] <= '9') {
                if (n < 7) fraction = fraction * 10 + (text[r.i] - '0');
                ++n;
                ++r.i;
            }
            if (n == 0) return std::nullopt;
            // Pads short fractions to ticks: ".5" becomes 5'000'000. Since n also counts the
            // dropped digits, longer fractions get no padding.
            for (; n < 7; ++n) fraction *= 10;
        }
        if (r.Eat('Z')) {
            offset = 0;
        } else if (r.i < text.size() && (text[r.i] == '+' || text[r.i] == '-')) {
            const int sign = text[r.i] == '-' ? -1 : 1;
            ++r.i;
            int oh, om = 0;
            if (!r.Digits(2, oh)) return std::nullopt;
            if (r.Eat(':')) {
                if (!r.Digits(2, om)) return std::nullopt;
            } else {
                // The minutes may follow without a colon or be absent: "+0230" gives 30, "+02"
                // keeps 0. A lone digit, as in "+023", stays unread and fails the AtEnd check
                // below.
                r.Digits(2, om);
            }
            if (oh > 14 || om > 59) return std::nullopt;
            // The sign covers hours and minutes alike: "-05:30" is -330.
            offset = sign * (oh * 60 + om);
        }
        if (!r.AtEnd()) return std::nullopt;
    }
    // Well-formed text can still name no date, such as "2023-02-30"; that is caught here.
    auto result = TryFromParts(y, mo, d, h, mi, s);
    if (!result) return std::nullopt;
    // The fraction is less than a second, so it cannot carry into the fields just checked.
    result->ticks += fraction;
    if (offsetMinutes) *offsetMinutes = offset;
    return result;
}

std::string DateTime::ToString() const {
    const Civil c = CivilOf(ticks);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.y, c.m, c.d, Hour(), Minute(), Second());
}

std::string DateTime::ToIso8601(std::optional<int> offsetMinutes) const {
    const Civil c = CivilOf(ticks);
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", c.y, c.m, c.d, Hour(), Minute(), Second(),
                                  ticks % TicksPerSecond);
    if (offsetMinutes) {
        const int o = *offsetMinutes;
        // The sign is taken off first because / and % would keep it on both parts: -330 must give
        // 5 and 30. An offset of 0 is written "+00:00", not "Z".
        const int a = o < 0 ? -o : o;
        out += fmt::format("{}{:02}:{:02}", o < 0 ? '-' : '+', a / 60, a % 60);
    }
    return out;
}

int DateTime::Year() const { return CivilOf(ticks).y; }
int DateTime::Month() const { return CivilOf(ticks).m; }
int DateTime::Day() const { return CivilOf(ticks).d; }

int DateTime::DayOfYear() const {
    const Civil c = CivilOf(ticks);
    // Whole days since 1 January of the same year, plus one: 1 February is 31 + 1 = 32.
    return int(ticks / TicksPerDay - (DaysFromCivil(c.y, 1, 1) + kDaysTo1970)) + 1;
}

DateTime DateTime::AddMilliseconds(double ms) const {
    // Rounds to the nearest tick, so 0.00026 ms, or 2.6 ticks, adds 3. AddSeconds up to AddDays
    // pass through here; AddTicks adds an exact count.
    return {ticks + std::int64_t(std::llround(ms * double(TicksPerMillisecond)))};
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    // One tick before the epoch, t is -1 and gives -((1 + 9999) / 10000) = -1; plain division
    // would give 0, the same as the epoch itself.
    const std::int64_t t = ticks - UnixEpochTicks;
    // Floor, so times before 1970 keep their order.
    return t >= 0 ? t / TicksPerMillisecond : -((-t + TicksPerMillisecond - 1) / TicksPerMillisecond);
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t ms) { return {UnixEpochTicks + ms * TicksPerMillisecond}; }

std::chrono::system_clock::time_point DateTime::ToTimePoint() const {
    using namespace std::chrono;
    return system_clock::time_point(duration_cast<system_clock::duration>(duration<std::int64_t, std::ratio<1, 10'000'000>>(ticks - UnixEpochTicks)));
}

DateTime DateTime::FromTimePoint(std::chrono::system_clock::time_point tp) {
    using namespace std::chrono;
    // Parts finer than a tick are cut toward zero: 199 ns after the epoch is 1 tick.
    const auto t = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(tp.time_since_epoch()).count();
    return {UnixEpochTicks + t};
}

} // namespace engine
