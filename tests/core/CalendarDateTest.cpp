/*
 * Checks the conversion between dates and day numbers, the month lengths and the ISO form. The
 * walk compares DateOfDayNumber with a date advanced by hand, which relies on DaysInMonth for its
 * month ends; the second test pins those lengths separately.
 */
#include "core/CalendarDate.h"

#include <gtest/gtest.h>

namespace {

// Walking day by day from 1899 to 2101 must step through every day of
// every month once, in order, with the day number growing by one.
TEST(CalendarDate, DayNumbersWalkEveryDayInOrder)
{
    TCalendarDate expected{1899, 1, 1};
    const long start = DayNumber(expected);
    // The count leaves out the 49 leap days, so the walk ends on 12 November 2101. It begins at
    // negative numbers, as 1899 lies before day 0.
    for (long n = start; n < start + 365L * 203; ++n) {
        const TCalendarDate date = DateOfDayNumber(n);
        ASSERT_EQ(date, expected) << n;
        ASSERT_EQ(DayNumber(date), n);
        ASSERT_TRUE(IsValidDate(date));
        if (++expected.Day > DaysInMonth(expected.Year, expected.Month)) {
            expected.Day = 1;
            if (++expected.Month > 12) {
                expected.Month = 1;
                ++expected.Year;
            }
        }
    }
    // The walk would also pass if both conversions were shifted alike; this fixes the origin.
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
}

TEST(CalendarDate, LeapYearsAndMonthLengths)
{
    struct TCase { int Year, Month, Days; };
    // Century years are leap only when divisible by 400, and a month outside 1 to 12 has 0 days.
    for (const TCase c : {TCase{2024, 2, 29}, {2025, 2, 28}, {2000, 2, 29}, {1900, 2, 28}, {2100, 2, 28},
                          {2027, 4, 30}, {2027, 12, 31}, {2027, 13, 0}, {2027, 0, 0}})
        EXPECT_EQ(DaysInMonth(c.Year, c.Month), c.Days) << c.Year << "-" << c.Month;
}

TEST(CalendarDate, IsoFormReadsOnlyRealDays)
{
    struct TCase { const char* Text; bool Valid; };
    for (const TCase c : {TCase{"2027-07-26", true}, {"2024-02-29", true}, {"2025-02-29", false},
                          {"2027-7-26", false}, {"2027-07-26 ", false}, {"2027-00-10", false},
                          {"2027-12-32", false}, {"0000-01-01", false}, {"２０２７-07-26", false}, {"", false}}) {
        const auto date = ParseIsoDate(c.Text);
        EXPECT_EQ(date.has_value(), c.Valid) << c.Text;
        // A date that was read must print back to exactly the text it came from.
        if (date) {
            EXPECT_EQ(IsoDate(*date), c.Text);
        }
    }
}

}  // namespace
