/*
 * Turns the cells of a saved record back into lines. ReadRecordRows finds the columns by the
 * header row, then takes each later row by itself: cells are converted and freed of their formula
 * mark before the number, 組 and time are parsed, and a row that fails is counted while the reading
 * goes on. The time parser works through small helpers that each cut what they accept off the
 * front of a shared view.
 */
#include "core/RecordRows.h"

#include "core/KumiCondition.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// A column's place in this list is its index in `at`, so a column that ReadRecordRows asks for has
// to be listed here.
constexpr TRecordColumn ReadColumns[] = {TRecordColumn::Number, TRecordColumn::Time,   TRecordColumn::Image,
                                         TRecordColumn::Group,  TRecordColumn::Place,  TRecordColumn::Pile,
                                         TRecordColumn::Sender, TRecordColumn::Exchanged};

// A whole number of `digits` digits at most, from the front of `text`.
std::optional<int> Digits(std::string_view& text, std::size_t most)
{
    // Stops after `most` digits and leaves the rest: "20261" with 4 gives 2026 and leaves "1", on
    // which the caller's test for a separator then fails. With no digit, `text` is left untouched.
    std::size_t n = 0;
    int value = 0;
    while (n < text.size() && n < most && text[n] >= '0' && text[n] <= '9')
        value = value * 10 + (text[n++] - '0');
    if (n == 0)
        return std::nullopt;
    text.remove_prefix(n);
    return value;
}

bool Take(std::string_view& text, std::string_view any)
{
    if (text.empty() || any.find(text.front()) == std::string_view::npos)
        return false;
    text.remove_prefix(1);
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<TRecordTime> ParseRecordTime(std::string_view text)
{
    text = Trimmed(text);
    TRecordTime t;
    const auto year = Digits(text, 4);
    if (!year || !Take(text, "-/"))
        return std::nullopt;
    const auto month = Digits(text, 2);
    if (!month || !Take(text, "-/"))
        return std::nullopt;
    const auto day = Digits(text, 2);
    if (!day || !Take(text, " T"))
        return std::nullopt;
    const auto hour = Digits(text, 2);
    if (!hour || !Take(text, ":"))
        return std::nullopt;
    const auto minute = Digits(text, 2);
    if (!minute)
        return std::nullopt;
    // Starts as 0 for a time without seconds. Once a second colon is there, digits must follow it:
    // "12:00:" is refused, as is text left over at the end.
    std::optional<int> second = 0;
    if (Take(text, ":"))
        second = Digits(text, 2);
    if (!second || !text.empty())
        return std::nullopt;
    constexpr std::array<int, 12> MonthDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before the day, since it picks the entry of MonthDays.
    if (*year < 1900 || *month < 1 || *month > 12 || *day < 1 || *day > MonthDays[*month - 1] || *hour > 23
        || *minute > 59 || *second > 59)
        return std::nullopt;
    t = {*year, *month, *day, *hour, *minute, *second};
    return t;
}

std::string UnprotectedCell(std::string_view cell)
{
    // The apostrophe goes only when a character that could start a formula follows it; "'abc"
    // keeps its own.
    if (cell.size() >= 2 && cell.front() == '\''
        && std::string_view("=+-@\t\r").find(cell[1]) != std::string_view::npos)
        cell.remove_prefix(1);
    return std::string(cell);
}

TReadRecord ReadRecordRows(std::span<const std::vector<std::string>> rows, TUtf8ToCp932 toCp932)
{
    TReadRecord read;
    if (rows.empty())
        return read;
    // Each column the program writes found by its heading, wherever it stands.
    std::array<std::optional<std::size_t>, std::size(ReadColumns)> at{};
    // When a heading occurs twice, the leftmost column is taken.
    for (std::size_t c = 0; c < rows[0].size(); ++c)
        for (std::size_t k = 0; k < std::size(ReadColumns); ++k)
            if (!at[k] && Trimmed(toCp932(rows[0][c])) == RecordColumnHeading(ReadColumns[k]))
                at[k] = c;
    const auto column = [&](TRecordColumn which) {
        return at[static_cast<std::size_t>(std::find(std::begin(ReadColumns), std::end(ReadColumns), which)
                                           - std::begin(ReadColumns))];
    };
    if (!column(TRecordColumn::Number) || !column(TRecordColumn::Time))
        return read;
    read.Recognised = true;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& row = rows[r];
        // A missing column or a row that ends early reads as an empty cell, so the optional fields
        // simply stay empty.
        const auto cell = [&](TRecordColumn which) {
            const std::optional<std::size_t> c = column(which);
            if (!c || *c >= row.size())
                return std::string();
            return UnprotectedCell(which == TRecordColumn::Image ? row[*c] : toCp932(row[*c]));
        };
        if (std::all_of(row.begin(), row.end(), [](const std::string& c) { return Trimmed(c).empty(); }))
            continue;  // a spreadsheet's empty rows
        const std::string number = std::string(Trimmed(cell(TRecordColumn::Number)));
        const std::string group = std::string(Trimmed(cell(TRecordColumn::Group)));
        std::optional<TCardNumber> card = ParseCardNumber(number);
        // An empty 組 cell leaves the 組 to the number's cell. When both cells give one they must
        // agree, or the row is skipped.
        const std::optional<std::string> kumi = group.empty() ? std::nullopt : ParseKumi(group);
        const std::optional<TRecordTime> time = ParseRecordTime(cell(TRecordColumn::Time));
        // A number with its 組 in the number's cell is taken; a 組 cell that is no 組 is not.
        if (!card || card->Digits.empty() || !time || (!group.empty() && (!kumi || (card->Group && card->Group != kumi)))) {
            ++read.Skipped;
            if (read.FirstSkipped.size() < MaxNamedSkippedRows)
                read.FirstSkipped.push_back(r + 1);
            continue;
        }
        TRecordedCheck line;
        line.Number = {card->Digits, kumi ? kumi : card->Group};
        line.Time = *time;
        line.Origin = TLineSource::Imported;
        line.Source = cell(TRecordColumn::Image);
        line.Place = cell(TRecordColumn::Place);
        line.Pile = cell(TRecordColumn::Pile);
        line.Sender = cell(TRecordColumn::Sender);
        // Whatever text stands in the cell means exchanged; only an empty or blank cell means not.
        line.Exchanged = !Trimmed(cell(TRecordColumn::Exchanged)).empty();
        read.Lines.push_back(std::move(line));
    }
    return read;
}
