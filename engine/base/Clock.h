#pragma once
// The wall clock, injectable: tests fix the date, a headless run moves it with simulated time.
// Every date the game reads goes through here, never through the system clock directly.
#include "engine/base/DateTime.h"

namespace engine {

class Clock {
public:
    static DateTime NowUtc();
    static DateTime NowLocal();                       // NowUtc + UtcOffsetMinutes
    static DateTime Today() { return NowLocal().Date(); }
    static int UtcOffsetMinutes();                    // the system's current offset, or the injected one

    // Stops the clock at a universal time with a local offset; only Advance moves it from here.
    static void SetFixed(DateTime utc, int utcOffsetMinutes = 0);
    // Moves the clock forward (or back, when negative); on the system clock it adds a lasting offset.
    static void Advance(double seconds);
    // A simulated clock stops following the system and moves only by the frame loop's Tick
    // (and Advance). Turning it on from the system clock starts it at the current time; turning
    // it off leaves the clock standing where it is (UseSystem lets it run again).
    static void SetSimulated(bool on);
    static bool IsSimulated();
    // Called once per frame with the unscaled frame time; moves the clock only when simulated.
    static void Tick(double unscaledSeconds);
    // Back to the system clock with no offset (tests call it between cases).
    static void UseSystem();
    static bool IsInjected();  // fixed or simulated
};

} // namespace engine
