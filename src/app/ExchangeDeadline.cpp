/*
 * Turns an exchange period into the texts the window shows and into an iCalendar file.
 * DeadlineNotice counts the days from today to the last day, and DeadlineCalendar writes that last
 * day as an event. Both go by DeadlineWarningDays, so the warning colour and the reminder begin on
 * the same day. Nothing reads the clock here: the caller passes today and the stamp.
 */
#include "app/ExchangeDeadline.h"

#include <cstdio>

std::string ShortDate(const TCalendarDate& date, int year)
{
    std::string text = date.Year == year ? std::string() : std::to_string(date.Year) + "年";
    return text + std::to_string(date.Month) + "月" + std::to_string(date.Day) + "日";
}

std::string ExchangePeriodText(const TExchangePeriod& period)
{
    // Year 0 matches no real date, so the first day carries its year. The last day is compared
    // with the first day's year: 2025-12-20 to 2026-01-15 names both years.
    return "引換期間 " + ShortDate(period.First, 0) + "～" + ShortDate(period.Last, period.First.Year);
}

TCalendarDate DateOf(const TRecordTime& time)
{
    return {time.Year, time.Month, time.Day};
}

std::optional<TDeadlineNotice> DeadlineNotice(const std::optional<TExchangePeriod>& period,
                                              const TCalendarDate& today)
{
    if (!period)
        return std::nullopt;
    const std::string last = ShortDate(period->Last, today.Year);
    const long left = DaysBetween(today, period->Last);
    // The last day itself still counts: left is 0 then and the text says 今日まで. From the day after
    // it is negative and the period is over.
    if (left < 0)
        return TDeadlineNotice{"引換期間は終わりました（" + last + "まで）", true, true};
    const std::string when = left == 0 ? std::string("今日まで") : "あと " + std::to_string(left) + " 日";
    // With 15 days left the notice is plain; from 14 down to 0 it is warned.
    return TDeadlineNotice{"引換期限 " + last + "（" + when + "）", false, left <= DeadlineWarningDays};
}

namespace {

// TEXT values escape the backslash, the comma, the semicolon and line ends.
std::string CalendarText(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\' || c == ',' || c == ';')
            out += '\\';
        // CR is dropped and LF alone makes the escape, so CR LF yields one "\n" and no raw line
        // end splits the property.
        if (c == '\r')
            continue;
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// Lines of at most 75 bytes, folded with CR LF and a blank, never inside a
// UTF-8 character.
std::string Folded(const std::string& line)
{
    std::string out;
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        std::size_t length = 1;
        // Bytes of the form 10xxxxxx continue a character, so length grows to cover it whole.
        while (i + length < line.size() && (static_cast<unsigned char>(line[i + length]) & 0xC0) == 0x80)
            ++length;
        if (width + length > 75) {
            out += "\r\n ";
            // The blank that opens a continuation line counts towards its 75 bytes, which leaves
            // 74 for text.
            width = 1;
        }
        out.append(line, i, length);
        width += length;
        i += length;
    }
    return out + "\r\n";
}

std::string CalendarDate(const TCalendarDate& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.Year, date.Month, date.Day);
    return text;
}

}  // namespace

std::string DeadlineCalendar(const TExchangePeriod& period, const std::string& setName,
                             const TRecordTime& stamp)
{
    const std::string title = "お年玉賞品の引換期限" + (setName.empty() ? std::string() : "（" + setName + "）");
    const std::string description = ExchangePeriodText(period) + "。当せんしたはがきを郵便局で引き換えてください。";
    char when[32];
    std::snprintf(when, sizeof when, "%04d%02d%02dT%02d%02d%02dZ", stamp.Year, stamp.Month, stamp.Day, stamp.Hour,
                  stamp.Minute, stamp.Second);
    // DTEND is exclusive, so an all-day event ends on the day after; going through the day number
    // carries 31 July over to 1 August. The alarm's text spells out two weeks and must be kept in
    // step with DeadlineWarningDays.
    const std::string lines[] = {
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//tavinko//tavinko//JA",
        "CALSCALE:GREGORIAN",
        "BEGIN:VEVENT",
        "UID:exchange-" + CalendarDate(period.Last) + "@tavinko",
        std::string("DTSTAMP:") + when,
        "DTSTART;VALUE=DATE:" + CalendarDate(period.Last),
        "DTEND;VALUE=DATE:" + CalendarDate(DateOfDayNumber(DayNumber(period.Last) + 1)),
        "SUMMARY:" + CalendarText(title),
        "DESCRIPTION:" + CalendarText(description),
        "TRANSP:TRANSPARENT",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "DESCRIPTION:" + CalendarText(title + " まであと 2 週間"),
        "TRIGGER:-P" + std::to_string(DeadlineWarningDays) + "D",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    };
    std::string text;
    for (const std::string& line : lines)
        text += Folded(line);
    return text;
}
