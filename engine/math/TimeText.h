#pragma once
// The duration texts of results and countdowns. Both round the seconds to the nearest
// millisecond first, so a float just under a hundredth (7.4999995) reads as the value meant.
#include <string>

namespace engine {

// "mm:ss.ff": minutes wrap at 60 (hours are dropped), hundredths are cut, not rounded.
// Negative durations read with a leading '-'; NaN and infinities read as "00:00.00".
std::string FormatDuration(double seconds);

// "hh:mm:ss": hours wrap at 24 (days are dropped), seconds are cut. Negative times read as
// "00:00:00" (a countdown that has run out).
std::string FormatClock(double seconds);

} // namespace engine
