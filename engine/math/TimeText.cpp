/*
 * Formats seconds as fixed-width text. Both functions reject non-finite input, let Milliseconds
 * produce one integer and split that with division and remainder, so the fields cannot disagree
 * through separate rounding.
 */
#include "engine/math/TimeText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace engine {

namespace {

// Whole milliseconds of |seconds|, halves away from zero; huge values are capped.
std::int64_t Milliseconds(double seconds) {
    double ms = std::round(std::fabs(seconds) * 1000.0);
    // The cap keeps the conversion inside the 64-bit range; beyond it the cast would be undefined.
    constexpr double cap = 9.0e15;
    return std::int64_t(ms > cap ? cap : ms);
}

} // namespace

std::string FormatDuration(double seconds) {
    if (!std::isfinite(seconds)) return "00:00.00";
    std::int64_t ms = Milliseconds(seconds);
    // 83.456 seconds are 83456 ms: 1 minute, 23 seconds and 45 hundredths, the last digit being
    // cut.
    int minutes = int((ms / 60000) % 60);
    int secs = int((ms / 1000) % 60);
    int hundredths = int((ms % 1000) / 10);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d.%02d", minutes, secs, hundredths);
    // Testing ms as well keeps the sign off a value that rounds to nothing, such as -0.0002.
    return (seconds < 0 && ms > 0 ? "-" : "") + std::string(buf);
}

std::string FormatClock(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return "00:00:00";
    std::int64_t total = Milliseconds(seconds) / 1000;
    // 90061 seconds are 25 hours, 1 minute and 1 second, shown as 01:01:01.
    int hours = int((total / 3600) % 24);
    int minutes = int((total / 60) % 60);
    int secs = int(total % 60);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, secs);
    return buf;
}

} // namespace engine
