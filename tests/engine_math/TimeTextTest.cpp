/*
 * Formats seconds as text, in tables of input and exact output: FormatDuration gives minutes,
 * seconds and hundredths, FormatClock gives hours, minutes and seconds. Both drop the units above
 * their largest field by wrapping.
 */
#include "engine/math/TimeText.h"

#include <cmath>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct TextCase {
    double seconds;
    const char* text;
};

TEST(FormatDuration, Table) {
    const TextCase cases[] = {
        {0, "00:00.00"},
        {7.5, "00:07.50"},
        {7.4999995f, "00:07.50"},   // rounds to the millisecond before cutting
        {7.4999995, "00:07.50"},
        {7.4949, "00:07.49"},       // 7.495 s: hundredths are cut, not rounded
        {7.999, "00:07.99"},
        {7.9996, "00:08.00"},
        {65.43, "01:05.43"},
        {75.5, "01:15.50"},
        {59.999, "00:59.99"},
        {60, "01:00.00"},
        {3599.99, "59:59.99"},
        {3600 + 61.25, "01:01.25"},  // minutes wrap at 60
        {7200, "00:00.00"},
        {0.0004, "00:00.00"},
        {-1.5, "-00:01.50"},
    };
    // Rounding comes first and may carry: 7.9996 becomes 8.000 and reads 08.00, while 7.999 stays
    // and is cut to 07.99.
    for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(FormatDuration, NonFiniteReadsZero) {
    EXPECT_EQ(FormatDuration(NAN), "00:00.00");
    EXPECT_EQ(FormatDuration(INFINITY), "00:00.00");
}

TEST(FormatClock, Table) {
    // Seconds are cut, so 59.9 reads 59, yet 1799.9999 counts as 1800. Negative times read zero
    // here, whereas FormatDuration keeps the sign.
    const TextCase cases[] = {
        {0, "00:00:00"},
        {59.9, "00:00:59"},
        {1799.9999, "00:30:00"},  // float error just under a whole second
        {1800, "00:30:00"},
        {1799.2, "00:29:59"},
        {3600 + 120 + 5, "01:02:05"},
        {23 * 3600 + 59 * 60 + 59, "23:59:59"},
        {24 * 3600, "00:00:00"},     // hours wrap at 24
        {25 * 3600 + 61, "01:01:01"},
        {-5, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatClock(c.seconds), c.text) << c.seconds;
}

} // namespace
} // namespace engine
