/*
 * Checks date-time values first and then the process-wide clock that hands them out. The value
 * tests go through building, parsing, formatting and arithmetic, and compare against known texts
 * and numbers. The clock tests put the clock into one of three modes, fixed, simulated or system,
 * then move it with Advance or Tick and read it back. Clock state is static and shared, so a test
 * sets the mode it needs before it reads the time.
 */
#include "tests/engine_base/BaseTest.h"

namespace engine::testing {
namespace {

TEST(DateTime, ParseAndFormatRoundTrip) {
    // The texts cover the lowest supported year, a leap day and the last supported day. Formatting
    // what was parsed has to give back the very same characters.
    for (const char* text : {"2025-03-07 00:00:00", "0001-01-01 00:00:00", "2024-02-29 23:59:59", "9999-12-31 12:34:56"}) {
        auto d = DateTime::Parse(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(d->ToString(), text);
    }
    const auto d = DateTime::FromParts(2025, 3, 7, 14, 5, 9, 250);
    EXPECT_EQ(d.Year(), 2025);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 7);
    EXPECT_EQ(d.Hour(), 14);
    EXPECT_EQ(d.Minute(), 5);
    EXPECT_EQ(d.Second(), 9);
    EXPECT_EQ(d.Millisecond(), 250);
    EXPECT_EQ(d.DayOfWeek(), 5);  // a Friday
    // January has 31 days and February 2025 has 28, so 7 March is day 31 + 28 + 7 = 66, counted
    // from 1.
    EXPECT_EQ(d.DayOfYear(), 66);
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01 00:00:00");
}

TEST(DateTime, IsoFormWithOffsetAndFraction) {
    const auto d = DateTime::FromParts(2025, 3, 7);
    EXPECT_EQ(d.ToIso8601(180), "2025-03-07T00:00:00.0000000+03:00");
    // The fraction has seven digits, so 1.5 ms prints as 0015000. The offset is given in minutes
    // and only labels the text: -90 becomes -01:30 while the clock time stays at midnight.
    EXPECT_EQ(d.AddMilliseconds(1.5).ToIso8601(-90), "2025-03-07T00:00:00.0015000-01:30");
    std::optional<int> offset;
    auto back = DateTime::Parse("2025-03-07T00:00:00.0015000+03:00", &offset);
    ASSERT_TRUE(back);
    // Parsing does not shift the time by the offset. The written time comes back unchanged and the
    // +03:00 is reported separately as 180 minutes.
    EXPECT_EQ(*back, d.AddMilliseconds(1.5));
    EXPECT_EQ(offset, 180);
    back = DateTime::Parse("2025-03-07T10:20:30Z", &offset);
    ASSERT_TRUE(back);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(back->Hour(), 10);
    back = DateTime::Parse("2025-03-07", &offset);
    ASSERT_TRUE(back);
    // A text without a zone clears the value left by the parse before it, so a caller can tell "no
    // offset" from "Z", which gives 0.
    EXPECT_EQ(offset, std::nullopt);
}

TEST(DateTime, RejectsTextThatIsNoDate) {
    for (const char* text : {"", "garbage", "2025-02-29 00:00:00", "2025-13-01", "2025-00-10", "2025-01-32", "2025-1-5",
                             "2025-01-01 24:00:00", "2025-01-01 10:60", "2025-01-01T10:00:00+25:00", "2025-01-01 10:00:00x",
                             "0000-01-01"})
        EXPECT_FALSE(DateTime::Parse(text)) << text;
    // FromParts throws on an impossible date while TryFromParts answers empty. 1900 is no leap
    // year, being divisible by 100 but not by 400; 2000 is one.
    EXPECT_THROW(DateTime::FromParts(2023, 2, 29), std::invalid_argument);
    EXPECT_TRUE(DateTime::TryFromParts(2000, 2, 29));
    EXPECT_FALSE(DateTime::TryFromParts(1900, 2, 29));
}

TEST(DateTime, ArithmeticAndDayDifference) {
    const auto d = DateTime::FromParts(2024, 12, 31, 23, 0, 0);
    EXPECT_EQ(d.AddHours(2).ToString(), "2025-01-01 01:00:00");
    // One day reaches 31 December + 1 = 1 January, 31 days reach 31 January, 59 reach 28 February,
    // so 60 land on 1 March.
    EXPECT_EQ(d.AddDays(60).ToString(), "2025-03-01 23:00:00");
    EXPECT_EQ(d.AddSeconds(-3600 * 24).ToString(), "2024-12-30 23:00:00");
    EXPECT_EQ(DateTime::DaysBetween(d, d.AddHours(2)), 1);  // calendar days, not 24-hour spans
    EXPECT_EQ(DateTime::DaysBetween(d, d.AddMinutes(30)), 0);
    EXPECT_EQ(DateTime::DaysBetween(d.AddDays(3), d), -3);
    EXPECT_DOUBLE_EQ(DateTime::SecondsBetween(d, d.AddSeconds(90.5)), 90.5);
    EXPECT_EQ(d.Date().ToString(), "2024-12-31 00:00:00");
    EXPECT_LT(d, d.AddMilliseconds(1));
}

TEST(DateTime, ConvertsToUnixAndTimePoints) {
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1).ToUnixMilliseconds(), 0);
    const auto d = DateTime::FromParts(2025, 3, 7, 12, 0, 0, 5);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(d.ToUnixMilliseconds()), d);
    EXPECT_EQ(DateTime::FromTimePoint(d.ToTimePoint()), d);
    // One millisecond before the epoch must give -1, so times before 1970 count downwards and are
    // not cut to 0.
    EXPECT_EQ(DateTime::FromParts(1969, 12, 31, 23, 59, 59, 999).ToUnixMilliseconds(), -1);
}

class ClockTest : public BaseTest {};

TEST_F(ClockTest, FixedClockStandsUntilAdvanced) {
    const auto utc = DateTime::FromParts(2025, 3, 6, 22, 30);
    Clock::SetFixed(utc, 180);
    EXPECT_TRUE(Clock::IsInjected());
    EXPECT_EQ(Clock::NowUtc(), utc);
    EXPECT_EQ(Clock::UtcOffsetMinutes(), 180);
    // 22:30 UTC plus 180 minutes is 01:30 on the next day, so Today has to follow the local date,
    // the 7th, and not the UTC date, the 6th.
    EXPECT_EQ(Clock::NowLocal().ToString(), "2025-03-07 01:30:00");
    EXPECT_EQ(Clock::Today().ToString(), "2025-03-07 00:00:00");
    Clock::Tick(10);  // not simulated: the frame loop does not move a fixed clock
    EXPECT_EQ(Clock::NowUtc(), utc);
    Clock::Advance(86400);
    EXPECT_EQ(Clock::NowUtc(), utc.AddDays(1));
}

TEST_F(ClockTest, SimulatedClockMovesWithFrames) {
    Clock::SetFixed(DateTime::FromParts(2025, 1, 1), 0);
    Clock::SetSimulated(true);
    for (int i = 0; i < 60; ++i) Clock::Tick(1.0 / 60);
    // 1/60 has no exact binary form, so the sixty steps are compared with one second within a
    // tolerance.
    EXPECT_NEAR(DateTime::SecondsBetween(DateTime::FromParts(2025, 1, 1), Clock::NowUtc()), 1.0, 1e-6);
    Clock::SetSimulated(false);
    const auto stood = Clock::NowUtc();
    Clock::Tick(5);
    EXPECT_EQ(Clock::NowUtc(), stood);
}

TEST_F(ClockTest, SimulatedFromSystemStartsNowAndUseSystemRunsAgain) {
    const auto before = DateTime::FromTimePoint(std::chrono::system_clock::now());
    Clock::SetSimulated(true);
    const auto start = Clock::NowUtc();
    // The system time was read before the switch, so the simulated start cannot lie earlier than
    // it.
    EXPECT_GE(start, before);
    EXPECT_EQ(Clock::NowUtc(), start);
    Clock::Tick(3600);
    EXPECT_EQ(Clock::NowUtc(), start.AddHours(1));
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsInjected());
    EXPECT_FALSE(Clock::IsSimulated());
    EXPECT_LT(DateTime::SecondsBetween(Clock::NowUtc(), DateTime::FromTimePoint(std::chrono::system_clock::now())), 5);
    Clock::Advance(86400 * 2);  // an offset on the running system clock
    EXPECT_GE(DateTime::DaysBetween(DateTime::FromTimePoint(std::chrono::system_clock::now()), Clock::NowUtc()), 1);
}

} // namespace
} // namespace engine::testing
