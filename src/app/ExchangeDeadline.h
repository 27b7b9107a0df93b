#pragma once
// The exchange deadline of a set: what the main window says of it on a
// given day, and the calendar file that reminds of it.

#include "core/CalendarDate.h"
#include "core/CheckRecord.h"

#include <cstdint>
#include <optional>
#include <string>

struct TDeadlineNotice {
    std::string Text;    // UTF-8: "引換期限 7月26日（あと 206 日）"
    bool Ended = false;  // the period is over
    bool Warned = false;  // ended, or DeadlineWarningDays or fewer left: shown in the warning colour
    friend bool operator==(const TDeadlineNotice&, const TDeadlineNotice&) = default;
};

// The days before the end from which the notice warns, and the calendar's
// reminder comes.
inline constexpr long DeadlineWarningDays = 14;
// The notice's warning colour (red, $00BBGGRR).
inline constexpr std::uint32_t DeadlineWarningColour = 0x000000FF;

// None for a set without an exchange period. The year is written only when
// it is not today's.
std::optional<TDeadlineNotice> DeadlineNotice(const std::optional<TExchangePeriod>& period,
                                              const TCalendarDate& today);

// "7月26日", or "2027年7月26日" when `year` is not the date's.
std::string ShortDate(const TCalendarDate& date, int year);
// "引換期間 2025年1月21日～7月22日" (UTF-8).
std::string ExchangePeriodText(const TExchangePeriod& period);

// The day of a clock's time.
TCalendarDate DateOf(const TRecordTime& time);

// An iCalendar file (UTF-8, CR LF) with the last day of the exchange as an
// all-day event and a reminder two weeks before it. `setName`: the set's
// name for the summary (UTF-8, may be empty); `stamp`: now, in UTC.
std::string DeadlineCalendar(const TExchangePeriod& period, const std::string& setName,
                             const TRecordTime& stamp);
