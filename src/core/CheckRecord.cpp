#include "CheckRecord.h"

#include "Cp932Path.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view Dot = "\x81\x45";                                    // ・
constexpr std::string_view WideSpace = "\x81\x40";                              // 　
constexpr std::string_view Card = "\x96\x87";                                   // 枚

bool HasMark(const std::vector<TSlotMark>& marks, TSlotMark mark)
{
    return std::find(marks.begin(), marks.end(), mark) != marks.end();
}

// The names of the rows that have `mark` somewhere, each name once, in table order.
std::vector<std::string> RowsWith(const TPrizeTable& table, const TTableCheckResult& result,
                                  TSlotMark mark)
{
    std::vector<std::string> names;
    for (std::size_t row = 0; row < table.size() && row < result.Marks.size(); ++row)
        if (HasMark(result.Marks[row], mark)
            && std::find(names.begin(), names.end(), table[row].Name) == names.end())
            names.push_back(table[row].Name);
    return names;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty())
            text += Dot;
        text += name;
    }
    return text;
}

std::string TwoDigits(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string ClockText(const TRecordTime& time)
{
    return TwoDigits(time.Hour) + ':' + TwoDigits(time.Minute) + ':' + TwoDigits(time.Second);
}

std::string DateTimeText(const TRecordTime& time)
{
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d ", time.Year, time.Month, time.Day);
    return date + ClockText(time);
}

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a
// quote or a line end. No second byte of a CP932 character is one of them.
std::string CsvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

}  // namespace

std::optional<TRecordedCheck> RecordedCheckOf(std::string_view entry, const TPrizeTable& table,
                                              const TTableCheckResult& result,
                                              const TRecordTime& time)
{
    if (entry.empty())
        return std::nullopt;
    TRecordedCheck check{std::string(entry), time, TCheckOutcome::Miss, RowsWith(table, result, smHit), {}};
    if (!check.Prizes.empty()) {
        check.Outcome = TCheckOutcome::Won;
        return check;
    }
    check.Prizes = RowsWith(table, result, smPossible);
    if (!check.Prizes.empty())
        check.Outcome = TCheckOutcome::Possible;
    return check;
}

std::string ResultText(const TRecordedCheck& check)
{
    switch (check.Outcome) {
    case TCheckOutcome::Won: return Joined(check.Prizes) + ' ' + std::string(MarkWord(smHit));
    case TCheckOutcome::Possible: return Joined(check.Prizes) + ' ' + std::string(MarkWord(smPossible));
    case TCheckOutcome::Miss: break;
    }
    return std::string(MarkWord(smMiss));
}

std::string SpokenResult(const TRecordedCheck& check)
{
    return check.Entry + ' ' + ResultText(check);
}

std::string RecordLine(const TRecordedCheck& check)
{
    std::string line = ClockText(check.Time) + std::string(WideSpace) + check.Entry + std::string(WideSpace)
                       + ResultText(check);
    if (!check.Source.empty())
        line += "\x81\x69\x89\xE6\x91\x9C\x82\xA9\x82\xE7\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x81\x46"  // （画像から読み取り：
                + std::string(FileNamePart(check.Source)) + "\x81\x6A";                             // ）
    return line;
}

const TRecordedCheck* TCheckRecord::Add(std::string_view entry, const TPrizeTable& table,
                                        const TTableCheckResult& result, const TRecordTime& time,
                                        std::string_view source)
{
    std::optional<TRecordedCheck> check = RecordedCheckOf(entry, table, result, time);
    if (!check)
        return nullptr;
    check->Source = std::string(source);
    if (check->Outcome == TCheckOutcome::Won) {
        ++WinningCards;
        for (const std::string& name : check->Prizes) {
            const auto row = static_cast<std::size_t>(
                std::find_if(table.begin(), table.end(), [&](const TPrizeRow& r) { return r.Name == name; })
                - table.begin());
            auto tally = std::find_if(Tallies.begin(), Tallies.end(),
                                      [&](const TTally& t) { return t.Name == name; });
            if (tally == Tallies.end())
                Tallies.push_back({name, row, Tallies.size(), 1});
            else {
                tally->Row = std::min(tally->Row, row);
                ++tally->Wins;
            }
        }
    }
    Entries.push_back(std::move(*check));
    return &Entries.back();
}

const TRecordedCheck* TCheckRecord::Check(std::string_view entry, TPrizeTable& table,
                                          const TRecordTime& time)
{
    const TTableCheckResult result = CheckPrizeTable(entry, table);
    return Add(entry, table, result, time);
}

void TCheckRecord::Clear()
{
    Entries.clear();
    Tallies.clear();
    WinningCards = 0;
}

std::string TCheckRecord::Summary() const
{
    std::string text = "\x8A\x6D\x94\x46 " + std::to_string(Entries.size()) + ' ' + std::string(Card)  // 確認 N 枚
                       + std::string(WideSpace) + std::string(MarkWord(smHit)) + ' ' + std::to_string(WinningCards)
                       + ' ' + std::string(Card);
    if (Tallies.empty())
        return text;
    std::vector<TTally> ordered = Tallies;
    std::sort(ordered.begin(), ordered.end(), [](const TTally& a, const TTally& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.First < b.First;
    });
    text += "\x81\x69";  // （
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (i > 0)
            text += Dot;
        text += ordered[i].Name + ' ' + std::to_string(ordered[i].Wins);
    }
    return text + "\x81\x6A";  // ）
}

std::string TCheckRecord::CsvText() const
{
    const bool anyRead = std::any_of(Entries.begin(), Entries.end(),
                                     [](const TRecordedCheck& check) { return !check.Source.empty(); });
    std::string text = "\x94\xD4\x8D\x86,\x8C\x8B\x89\xCA,\x8E\x9E\x8D\x8F";  // 番号,結果,時刻
    if (anyRead)
        text += ",\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x8C\xB3";  // ,読み取り元
    text += "\r\n";
    for (const TRecordedCheck& check : Entries) {
        text += CsvField(check.Entry) + ',' + CsvField(ResultText(check)) + ',' + DateTimeText(check.Time);
        if (anyRead)
            text += ',' + CsvField(check.Source);
        text += "\r\n";
    }
    return text;
}

namespace {

enum class TPartKind { Separator, Digit, Other };

struct TCharacter {
    TPartKind Kind;
    char Digit;            // for a digit, its ASCII form
    std::size_t Length;    // bytes
};

// The character at the start of `text` (not empty). A lead byte at the very
// end stands alone.
TCharacter CharacterAt(std::string_view text)
{
    const auto first = static_cast<unsigned char>(text[0]);
    if (IsCp932LeadByte(first) && text.size() >= 2) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (first == 0x81 && (second == 0x40 || second == 0x43))  // 　 ，
            return {TPartKind::Separator, 0, 2};
        if (first == 0x82 && second >= 0x4F && second <= 0x58)    // ０ to ９
            return {TPartKind::Digit, static_cast<char>('0' + (second - 0x4F)), 2};
        return {TPartKind::Other, 0, 2};
    }
    switch (first) {
    case '\r': case '\n': case ',': case '\t': case ' ':
        return {TPartKind::Separator, 0, 1};
    default:
        break;
    }
    if (first >= '0' && first <= '9')
        return {TPartKind::Digit, static_cast<char>(first), 1};
    return {TPartKind::Other, 0, 1};
}

}  // namespace

TPastedNumbers ParsePastedNumbers(std::string_view cp932)
{
    constexpr std::size_t MaxDigits = 6;
    TPastedNumbers pasted;
    std::string number;     // the digits of the part so far, up to one too many
    bool inPart = false;
    bool onlyDigits = true;
    const auto endPart = [&] {
        if (!inPart)
            return;
        if (onlyDigits && number.size() <= MaxDigits)
            pasted.Numbers.push_back(number);
        else
            ++pasted.Skipped;
        number.clear();
        inPart = false;
        onlyDigits = true;
    };
    while (!cp932.empty()) {
        const TCharacter c = CharacterAt(cp932);
        cp932.remove_prefix(c.Length);
        if (c.Kind == TPartKind::Separator) {
            endPart();
            continue;
        }
        inPart = true;
        if (c.Kind == TPartKind::Other)
            onlyDigits = false;
        else if (onlyDigits && number.size() <= MaxDigits)
            number += c.Digit;
    }
    endPart();
    return pasted;
}
