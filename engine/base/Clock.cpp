/*
 * Serves the time from one mutex-guarded state with two modes. While frozen holds a value, that is
 * the time, and Advance or a simulated Tick moves it; otherwise the system time plus systemShift
 * is used. The UTC offset is injected separately, so a simulated clock can still use the system's
 * offset.
 */
#include "engine/base/Clock.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct ClockState {
    std::mutex mutex;
    std::optional<DateTime> frozen;  // fixed or simulated: the clock stands here
    std::optional<int> offsetMinutes;
    std::int64_t systemShift = 0;    // Advance on the system clock
    bool simulated = false;
    double tickRemainder = 0;        // fractions of a tick carried between frames, so 60 Hz frames add up exactly

    // Call with the mutex held, as it updates the remainder. Frames worth 10.4 ticks give 10, 10
    // and then 11, with 0.2 carried on. Flooring keeps the remainder from 0 up to 1 for negative
    // steps too.
    std::int64_t ToTicks(double seconds) {
        const double exact = seconds * double(DateTime::TicksPerSecond) + tickRemainder;
        const double whole = std::floor(exact);
        tickRemainder = exact - whole;
        return std::int64_t(whole);
    }
};
ClockState& C() {
    static ClockState c;
    return c;
}

// Asked anew on each call, so a daylight saving change is picked up while running.
int SystemOffsetMinutes() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return int(local.tm_gmtoff / 60);
}

} // namespace

DateTime Clock::NowUtc() {
    std::lock_guard lock(C().mutex);
    if (C().frozen) return *C().frozen;
    return DateTime::FromTimePoint(std::chrono::system_clock::now()).AddTicks(C().systemShift);
}

int Clock::UtcOffsetMinutes() {
    {
        std::lock_guard lock(C().mutex);
        if (C().offsetMinutes) return *C().offsetMinutes;
    }
    return SystemOffsetMinutes();
}

// Takes no lock itself: both calls lock the mutex, which is not recursive.
DateTime Clock::NowLocal() {
    const DateTime utc = NowUtc();
    return utc.AddTicks(std::int64_t(UtcOffsetMinutes()) * 60 * DateTime::TicksPerSecond);
}

void Clock::SetFixed(DateTime utc, int utcOffsetMinutes) {
    std::lock_guard lock(C().mutex);
    C().frozen = utc;
    C().offsetMinutes = utcOffsetMinutes;
    C().tickRemainder = 0;
    C().systemShift = 0;
}

void Clock::Advance(double seconds) {
    std::lock_guard lock(C().mutex);
    if (C().frozen) C().frozen = C().frozen->AddTicks(C().ToTicks(seconds));
    else C().systemShift += C().ToTicks(seconds);
}

void Clock::SetSimulated(bool on) {
    std::lock_guard lock(C().mutex);
    if (on == C().simulated) return;
    C().simulated = on;
    // A clock that is already frozen keeps its time, so SetFixed followed by SetSimulated starts
    // the simulation at a chosen date.
    if (on && !C().frozen) {
        // Folding the shift in keeps the clock from jumping when simulation starts after an
        // Advance.
        C().frozen = DateTime::FromTimePoint(std::chrono::system_clock::now()).AddTicks(C().systemShift);
        C().systemShift = 0;
    }
}

bool Clock::IsSimulated() {
    std::lock_guard lock(C().mutex);
    return C().simulated;
}

void Clock::Tick(double unscaledSeconds) {
    std::lock_guard lock(C().mutex);
    if (C().simulated && C().frozen && unscaledSeconds > 0) C().frozen = C().frozen->AddTicks(C().ToTicks(unscaledSeconds));
}

void Clock::UseSystem() {
    std::lock_guard lock(C().mutex);
    C().frozen.reset();
    C().offsetMinutes.reset();
    C().systemShift = 0;
    C().simulated = false;
    C().tickRemainder = 0;
}

bool Clock::IsInjected() {
    std::lock_guard lock(C().mutex);
    return C().frozen.has_value();
}

} // namespace engine
