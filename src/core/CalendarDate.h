#pragma once
// Dates of the calendar without a time: the draw date and the exchange
// period of a set, and the day a deadline is counted from.

#include <optional>
#include <string>
#include <string_view>

// Compared by hand, not with <=>: Qt's moc reads the headers that windows
// include and cannot parse <compare>.
struct TCalendarDate {
    int Year = 0, Month = 0, Day = 0;
    long Key() const { return (static_cast<long>(Year) * 16 + Month) * 32 + Day; }
    friend bool operator==(const TCalendarDate& a, const TCalendarDate& b) { return a.Key() == b.Key(); }
    friend bool operator!=(const TCalendarDate& a, const TCalendarDate& b) { return a.Key() != b.Key(); }
    friend bool operator<(const TCalendarDate& a, const TCalendarDate& b) { return a.Key() < b.Key(); }
    friend bool operator<=(const TCalendarDate& a, const TCalendarDate& b) { return a.Key() <= b.Key(); }
    friend bool operator>(const TCalendarDate& a, const TCalendarDate& b) { return a.Key() > b.Key(); }
    friend bool operator>=(const TCalendarDate& a, const TCalendarDate& b) { return a.Key() >= b.Key(); }
};

// The exchange period: from its first day to its last, both included.
struct TExchangePeriod {
    TCalendarDate First, Last;
    friend bool operator==(const TExchangePeriod&, const TExchangePeriod&) = default;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);  // 0 for a month that is not 1 to 12
// A real day of the Gregorian calendar, years 1 to 9999.
bool IsValidDate(const TCalendarDate& date);
// Days since 1970-01-01 (negative before it), for a valid date.
long DayNumber(const TCalendarDate& date);
TCalendarDate DateOfDayNumber(long days);
// `to` minus `from`, in days.
long DaysBetween(const TCalendarDate& from, const TCalendarDate& to);

// "2025-07-22", the form a set file stores; none for anything else or a day
// that does not exist.
std::optional<TCalendarDate> ParseIsoDate(std::string_view text);
std::string IsoDate(const TCalendarDate& date);
