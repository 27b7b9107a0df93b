/*
 * Checks calendar dates, turns them into day numbers and back, and reads and writes them as ISO
 * text. Differences are taken between day numbers, so month lengths and leap years need no care
 * there. DayNumber and DateOfDayNumber undo each other and must keep the same offset.
 */
#include "core/CalendarDate.h"

#include <cstdio>

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The 0 makes IsValidDate refuse such a month, as no day from 1 up fits.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(const TCalendarDate& date)
{
    return date.Year >= 1 && date.Year <= 9999 && date.Day >= 1
           && date.Day <= DaysInMonth(date.Year, date.Month);
}

// Howard Hinnant's days_from_civil and civil_from_days: exact for every
// Gregorian date, no table, no loop.
long DayNumber(const TCalendarDate& date)
{
    // The year is counted from March, so a leap day is its last day. 1970-01-01 has y 1969, era 4,
    // yoe 369, doy 306 and doe 135080: 584388 + 135080 - 719468 is 0.
    const long y = date.Year - (date.Month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (date.Month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + date.Day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

TCalendarDate DateOfDayNumber(long days)
{
    const long z = days + 719468;
    // The shift before dividing rounds down for negative values, where C++ would round towards
    // zero.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

long DaysBetween(const TCalendarDate& from, const TCalendarDate& to)
{
    return DayNumber(to) - DayNumber(from);
}

std::optional<TCalendarDate> ParseIsoDate(std::string_view text)
{
    // The length is tested first, so the fixed positions below exist.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    // Gives -1 at a non-digit, which IsValidDate refuses in year, month or day alike.
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const TCalendarDate date{number(0, 4), number(5, 2), number(8, 2)};
    // Also refuses days that do not exist: "2025-02-30" has 30 against 28.
    if (!IsValidDate(date))
        return std::nullopt;
    return date;
}

std::string IsoDate(const TCalendarDate& date)
{
    // A valid date takes ten characters and the NUL.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year, date.Month, date.Day);
    return text;
}
