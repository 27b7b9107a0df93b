#pragma once
// The exchange deadline of a set: what the main window says of it on a
// given day, and the calendar file that reminds of it.

#include "core/CalendarDate.h"
#include "core/CheckRecord.h"

#include <optional>
#include <string>

struct TDeadlineNotice {
    std::string Text;    // UTF-8: "引換期限 7月26日（あと 206 日）"
    bool Ended = false;  // the period is over: shown in the warning colour
    friend bool operator==(const TDeadlineNotice&, const TDeadlineNotice&) = default;
};

// None for a set without an exchange period. The year is written only when
// it is not today's.
std::optional<TDeadlineNotice> DeadlineNotice(const std::optional<TExchangePeriod>& period,
                                              const TCalendarDate& today);

// "7月26日", or "2027年7月26日" when `year` is not the date's.
std::string ShortDate(const TCalendarDate& date, int year);

// The day of a clock's time.
TCalendarDate DateOf(const TRecordTime& time);

// An iCalendar file (UTF-8, CR LF) with the last day of the exchange as an
// all-day event and a reminder two weeks before it. `setName`: the set's
// name for the summary (UTF-8, may be empty); `stamp`: now, in UTC.
std::string DeadlineCalendar(const TExchangePeriod& period, const std::string& setName,
                             const TRecordTime& stamp);
