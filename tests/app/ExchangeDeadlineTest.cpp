/*
 * Checks the wording shown for a prize exchange deadline and the calendar entry built for it. The
 * notice tests pass fixed dates for today, so the results don't depend on the clock. The calendar
 * tests send the generated text through CalendarLines, which checks line endings and lengths and
 * undoes folding, and then look up properties with Value. Expected strings are compared exactly,
 * so a change of wording or punctuation must be made here too.
 */
#include "app/ExchangeDeadline.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// One row per notice. Period holds the first and last exchange days, and the last day still counts
// as open. Today may precede the first day, and the countdown is still to the last one.
struct TDeadlineCase {
    const char* Name;
    TExchangePeriod Period;
    TCalendarDate Today;
    // The year appears only when the deadline's year differs from today's: 206 days are left on 1
    // January 2027 without it, 207 on 31 December 2026 with it.
    const char* Text;
    bool Ended;
    bool Warned;  // in the warning colour: ended, or two weeks or less left
};

const TDeadlineCase DeadlineCases[] = {
    {"NewYearsDayBefore2027", {{2027, 1, 26}, {2027, 7, 26}}, {2027, 1, 1}, "引換期限 7月26日（あと 206 日）", false, false},
    {"DayAfterTheDraw", {{2026, 1, 20}, {2026, 7, 21}}, {2026, 1, 20}, "引換期限 7月21日（あと 182 日）", false, false},
    {"LeapFebruary", {{2024, 1, 18}, {2024, 7, 17}}, {2024, 2, 28}, "引換期限 7月17日（あと 140 日）", false, false},
    {"LeapDay", {{2024, 1, 18}, {2024, 7, 17}}, {2024, 2, 29}, "引換期限 7月17日（あと 139 日）", false, false},
    {"CommonFebruaryEnd", {{2025, 1, 21}, {2025, 7, 22}}, {2025, 2, 28}, "引換期限 7月22日（あと 144 日）", false, false},
    {"MarchFirstCommonYear", {{2025, 1, 21}, {2025, 7, 22}}, {2025, 3, 1}, "引換期限 7月22日（あと 143 日）", false, false},
    {"EndOfAThirtyDayMonth", {{2025, 1, 21}, {2025, 7, 22}}, {2025, 6, 30}, "引換期限 7月22日（あと 22 日）", false, false},
    {"LastDay", {{2025, 1, 21}, {2025, 7, 22}}, {2025, 7, 22}, "引換期限 7月22日（今日まで）", false, true},
    {"DayAfterTheLast", {{2025, 1, 21}, {2025, 7, 22}}, {2025, 7, 23}, "引換期間は終わりました（7月22日まで）", true, true},
    {"MonthTurnAfterTheEnd", {{2025, 1, 21}, {2025, 7, 31}}, {2025, 8, 1}, "引換期間は終わりました（7月31日まで）", true, true},
    {"TheYearsTurnBefore", {{2027, 1, 26}, {2027, 7, 26}}, {2026, 12, 31}, "引換期限 2027年7月26日（あと 207 日）", false, false},
    {"TheYearsTurnAcrossTheEnd", {{2026, 12, 1}, {2026, 12, 31}}, {2027, 1, 1}, "引換期間は終わりました（2026年12月31日まで）", true, true},
    {"FifteenDaysLeft", {{2025, 1, 21}, {2025, 7, 22}}, {2025, 7, 7}, "引換期限 7月22日（あと 15 日）", false, false},
    {"FourteenDaysLeft", {{2025, 1, 21}, {2025, 7, 22}}, {2025, 7, 8}, "引換期限 7月22日（あと 14 日）", false, true},
    {"ExtendedAcrossAYear", {{2020, 1, 20}, {2021, 1, 5}}, {2020, 12, 31}, "引換期限 2021年1月5日（あと 5 日）", false, true},
};

class Deadline : public testing::TestWithParam<TDeadlineCase> {};

TEST_P(Deadline, SaysTheDaysLeftOrThatItEnded)
{
    const TDeadlineCase& c = GetParam();
    const auto notice = DeadlineNotice(c.Period, c.Today);
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->Text, c.Text);
    EXPECT_EQ(notice->Ended, c.Ended);
    EXPECT_EQ(notice->Warned, c.Warned);
}

// Name becomes the test name's suffix, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Dates, Deadline, testing::ValuesIn(DeadlineCases),
                         [](const testing::TestParamInfo<TDeadlineCase>& info) { return info.param.Name; });

TEST(Deadline, NoneWithoutAPeriod)
{
    EXPECT_FALSE(DeadlineNotice(std::nullopt, {2027, 1, 1}).has_value());
}

// Splits calendar text into logical lines. A physical line starting with a space continues the
// previous one, so it is appended without that space.
std::vector<std::string> CalendarLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find("\r\n", from);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        // EXPECT_NE doesn't stop the function. Without this break, end + 2 would wrap round to 1
        // and the loop would repeat.
        if (end == std::string::npos)
            break;
        std::string line = text.substr(from, end - from);
        // size() counts bytes, not characters, and includes a continuation's leading space but not
        // the CR LF.
        EXPECT_LE(line.size(), 75U) << line;
        if (!line.empty() && line[0] == ' ' && !lines.empty())
            lines.back() += line.substr(1);  // unfolded
        else
            lines.push_back(line);
        from = end + 2;
    }
    return lines;
}

// Returns the first match. The name must include any parameters, as in "DTSTART;VALUE=DATE", and
// "(none)" tells a missing property from an empty one.
std::string Value(const std::vector<std::string>& lines, const std::string& name)
{
    for (const std::string& line : lines) {
        if (line.rfind(name + ":", 0) == 0)
            return line.substr(name.size() + 1);
    }
    return "(none)";
}

TEST(DeadlineCalendar, AllDayOnTheLastDayWithAReminderTwoWeeksBefore)
{
    // End is exclusive, so it is the day after the deadline: 28 February 2024 gives the 29th, and
    // 31 December 2020 gives 1 January 2021.
    struct TCase { TExchangePeriod Period; const char* Start; const char* End; };
    for (const TCase c : {TCase{{{2027, 1, 26}, {2027, 7, 26}}, "20270726", "20270727"},
                          {{{2024, 1, 18}, {2024, 2, 28}}, "20240228", "20240229"},
                          {{{2024, 1, 18}, {2024, 2, 29}}, "20240229", "20240301"},
                          {{{2020, 1, 20}, {2020, 12, 31}}, "20201231", "20210101"}}) {
        const std::vector<std::string> lines =
            CalendarLines(DeadlineCalendar(c.Period, "2027年の当せん番号, 年賀;寒中", {2027, 1, 2, 3, 4, 5}));
        ASSERT_GE(lines.size(), 2U);
        EXPECT_EQ(lines.front(), "BEGIN:VCALENDAR");
        EXPECT_EQ(lines.back(), "END:VCALENDAR");
        EXPECT_EQ(Value(lines, "DTSTART;VALUE=DATE"), c.Start);
        EXPECT_EQ(Value(lines, "DTEND;VALUE=DATE"), c.End);
        EXPECT_EQ(Value(lines, "TRIGGER"), "-P14D");
        EXPECT_EQ(Value(lines, "ACTION"), "DISPLAY");
        EXPECT_EQ(Value(lines, "DTSTAMP"), "20270102T030405Z");
        // Commas and semicolons in the name must arrive backslash-escaped, as both have special
        // meaning in calendar text.
        EXPECT_EQ(Value(lines, "SUMMARY"), "お年玉賞品の引換期限（2027年の当せん番号\\, 年賀\\;寒中）");
    }
}

TEST(DeadlineCalendar, LongLinesFoldBetweenCharacters)
{
    const std::string name(40, 'x');
    // In UTF-8 this is 40 + 20 × 3 = 100 bytes, too long for one 75-byte line, so the summary
    // matches only after unfolding.
    const std::string longName = name + "年賀はがき年賀はがき年賀はがき年賀はがき";
    const std::vector<std::string> lines = CalendarLines(DeadlineCalendar({{2027, 1, 26}, {2027, 7, 26}}, longName, {}));
    EXPECT_EQ(Value(lines, "SUMMARY"), "お年玉賞品の引換期限（" + longName + "）");
}

}  // namespace
