/*
 * Turns a prize table's verdict on a card into a recorded line, keeps the lines with running
 * counts, and words them for a list, a screen reader, a copy and CSV. RecordedCheckOf builds a
 * line, TCheckRecord stores it, and Count updates the tallies in step. A change to lines already
 * stored is followed by Recount, which replays them in order. Texts stay in CP932 until the
 * caller's toUtf8 converts them, while an image's path is in the host's encoding and stays out of
 * that conversion. ParsePastedNumbers works apart from the record, splitting pasted text into card
 * numbers.
 */
#include "core/CheckRecord.h"

#include "core/Cp932Path.h"
#include "core/NumberEntry.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The texts are spelled as CP932 bytes, so they do not depend on how this source is encoded. A \x
// escape takes in every hex digit after it, so a text that goes on with 0 to 9 or A to F must be
// split into two literals there.
constexpr std::string_view Dot = "\x81\x45";                                    // ・
constexpr std::string_view WideSpace = "\x81\x40";                              // 　
constexpr std::string_view Card = "\x96\x87";                                   // 枚
// （当せん番号が入っていない欄があります）
constexpr std::string_view EmptyFieldsNote =
    "\x81\x69\x93\x96\x82\xB9\x82\xF1\x94\xD4\x8D\x86\x82\xAA\x93\xFC\x82\xC1\x82\xC4\x82\xA2"
    "\x82\xC8\x82\xA2\x97\x93\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB7\x81\x6A";
// 当せん番号が入っていない欄のまま確認
constexpr std::string_view EmptyFieldsChecks =
    "\x93\x96\x82\xB9\x82\xF1\x94\xD4\x8D\x86\x82\xAA\x93\xFC\x82\xC1\x82\xC4\x82\xA2\x82\xC8"
    "\x82\xA2\x97\x93\x82\xCC\x82\xDC\x82\xDC\x8A\x6D\x94\x46";

bool HasMark(const std::vector<TSlotMark>& marks, TSlotMark mark)
{
    return std::find(marks.begin(), marks.end(), mark) != marks.end();
}

// The names of the rows that have `mark` somewhere, each name once, in table
// order, and their notes (only when one has a note).
void RowsWith(const TPrizeTable& table, const TTableCheckResult& result, TSlotMark mark,
              TRecordedCheck& check)
{
    // Notes runs parallel to Prizes, the same index being the same prize, so an empty note is
    // stored as well. The list is dropped only when all of them are empty, and PrizeLabel takes
    // that as no notes.
    bool anyNote = false;
    const std::vector<TPrizeRow>& rows = table.Rows;
    // The marks may cover fewer rows than the table, so both lengths bound the loop. When marked
    // rows share a name, the first of them gives the note and the later ones add nothing.
    for (std::size_t row = 0; row < rows.size() && row < result.Marks.size(); ++row)
        if (HasMark(result.Marks[row], mark)
            && std::find(check.Prizes.begin(), check.Prizes.end(), rows[row].Name) == check.Prizes.end()) {
            check.Prizes.push_back(rows[row].Name);
            check.Notes.push_back(rows[row].Note);
            anyNote = anyNote || !rows[row].Note.empty();
        }
    if (!anyNote)
        check.Notes.clear();
}

// A note past `most` characters cut there with "…" after it; the whole note otherwise.
std::string CutNote(std::string_view note, std::size_t most)
{
    // Steps by whole characters, so the cut never falls between the two bytes of one. With `most`
    // 2, "ABC" stops at the third character and gives "AB…", while "AB" runs out first and comes
    // back whole. With npos the limit is never reached.
    std::size_t at = 0;
    for (std::size_t chars = 0; at < note.size(); ++chars) {
        if (chars == most)
            return std::string(note.substr(0, at)) + "\x81\x63";  // …
        at += IsCp932LeadByte(static_cast<unsigned char>(note[at])) && at + 1 < note.size() ? 2 : 1;
    }
    return std::string(note);
}

// "特別賞※（寄附金付のみ）" for a prize with a note, else its name; the note
// cut after `noteChars` characters.
std::string PrizeLabel(const TRecordedCheck& check, std::size_t i, std::size_t noteChars)
{
    if (i >= check.Notes.size() || check.Notes[i].empty())
        return check.Prizes[i];
    return check.Prizes[i] + "\x81\xA6\x81\x69" + CutNote(check.Notes[i], noteChars) + "\x81\x6A";
}

std::string JoinedPrizes(const TRecordedCheck& check, std::size_t noteChars)
{
    std::string text;
    for (std::size_t i = 0; i < check.Prizes.size(); ++i) {
        if (i > 0)
            text += Dot;
        text += PrizeLabel(check, i, noteChars);
    }
    return text;
}

// The result with each note cut after `noteChars` characters.
std::string OutcomeWithNotes(const TRecordedCheck& check, std::size_t noteChars)
{
    // The 組 note goes behind the wording of a win, but takes the place of the whole wording for a
    // possible win or a miss.
    const std::string kumi = check.KumiNote.empty() ? std::string() : std::string(WideSpace) + check.KumiNote;
    switch (check.Outcome) {
    case TCheckOutcome::Won: return JoinedPrizes(check, noteChars) + ' ' + std::string(MarkWord(smHit)) + kumi;
    case TCheckOutcome::Possible:
        if (!check.KumiNote.empty())
            return check.KumiNote;
        return JoinedPrizes(check, noteChars) + ' ' + std::string(MarkWord(smPossible));
    case TCheckOutcome::Miss: break;
    }
    return check.KumiNote.empty() ? std::string(MarkWord(smMiss)) : check.KumiNote;
}

// The same, then what a check against a field not yet typed says: a miss
// there may be a win, never in silence.
std::string ResultWithNotes(const TRecordedCheck& check, std::size_t noteChars)
{
    return OutcomeWithNotes(check, noteChars) + (check.EmptyFields ? std::string(EmptyFieldsNote) : std::string());
}

// `digits` decimal digits of `value`, with leading zeros. By hand: a record
// of millions of lines formats millions of times.
void AppendDigits(std::string& text, int value, int digits)
{
    // Room for at most 8 digits. They are filled in from the right, so a value too long loses its
    // leading ones: 12345 in 4 digits gives "2345". Adding 10 keeps the digits of a negative value
    // within '0' to '9': -5 in 2 digits gives "05".
    char buffer[8];
    for (int i = digits - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + (value % 10 + 10) % 10);
        value /= 10;
    }
    text.append(buffer, static_cast<std::size_t>(digits));
}

struct TDigitField {
    int Value;
    int Digits;
};

// The fields with leading zeros, `separator` between them: "09:05:07".
std::string DigitFields(std::initializer_list<TDigitField> fields, char separator)
{
    std::string text;
    for (const TDigitField& field : fields) {
        if (!text.empty())
            text += separator;
        AppendDigits(text, field.Value, field.Digits);
    }
    return text;
}

std::string ClockText(const TRecordTime& time)
{
    return DigitFields({{time.Hour, 2}, {time.Minute, 2}, {time.Second, 2}}, ':');
}

std::string DateTimeText(const TRecordTime& time)
{
    return DigitFields({{time.Year, 4}, {time.Month, 2}, {time.Day, 2}}, '-') + ' ' + ClockText(time);
}

// A CSV field: quoted, with its quotes doubled, when it holds a comma, a
// quote or a line end. No second byte of a CP932 character is one of them.
std::string CsvField(std::string_view text)
{
    // A spreadsheet program runs a cell starting with one of these as a
    // formula (CSV injection): the quote mark makes it text.
    const bool formula = !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    // The quote mark goes on before the cell is tested for quoting, so it ends up inside the
    // quotes: =1,2 becomes '=1,2 and then "'=1,2". A cell a"b becomes "a""b".
    const std::string cell = formula ? "'" + std::string(text) : std::string(text);
    if (cell.find_first_of(",\"\r\n") == std::string::npos)
        return cell;
    std::string field = "\"";
    for (char c : cell) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

}  // namespace

std::optional<TRecordedCheck> RecordedCheckOf(const TCardNumber& number, const TPrizeTable& table,
                                              const TTableCheckResult& result,
                                              const TRecordTime& time)
{
    // Without digits there is nothing to record: Add then returns null, Check passes that on, and
    // the record stays unchanged.
    if (number.Digits.empty())
        return std::nullopt;
    TRecordedCheck check;
    check.Number = number;
    check.Time = time;
    check.EmptyFields = HasEmptyNumber(table);
    check.KumiNote = result.KumiNote;
    // A hit outranks a possible win. Possible rows are looked for only when no row was hit, so
    // Prizes never mixes the two. With neither mark, Outcome keeps the value a new TRecordedCheck
    // starts with.
    RowsWith(table, result, smHit, check);
    if (!check.Prizes.empty()) {
        check.Outcome = TCheckOutcome::Won;
        return check;
    }
    RowsWith(table, result, smPossible, check);
    if (!check.Prizes.empty())
        check.Outcome = TCheckOutcome::Possible;
    return check;
}

std::string ResultText(const TRecordedCheck& check)
{
    return ResultWithNotes(check, std::string::npos);
}

std::string SpokenResult(const TRecordedCheck& check)
{
    return CardNumberShown(check.Number) + ' ' + ResultText(check);
}

std::vector<std::pair<std::string, std::string_view>> LineMarks(const TRecordedCheck& check)
{
    // Each pair is the line's own text and then the label shown before it; a mark that is only a
    // word has an empty text. The labels are views of literals, so they stay valid after the call.
    std::vector<std::pair<std::string, std::string_view>> marks;
    if (check.Duplicate)
        marks.emplace_back(std::string(), DuplicateWord());
    if (!check.FirstResult.empty())
        marks.emplace_back(check.FirstResult, "\x8D\xC5\x8F\x89\x82\xCC\x94\xBB\x92\xE8\x81\x46");  // 最初の判定：
    if (!check.Pile.empty())
        marks.emplace_back(check.Pile, "\x91\xA9\x81\x46");  // 束：
    if (!check.Sender.empty())
        marks.emplace_back(check.Sender, "\x8D\xB7\x8F\x6F\x90\x6C\x81\x46");  // 差出人：
    if (check.Exchanged)
        marks.emplace_back(std::string(), ExchangedWord());
    return marks;
}

std::string_view DuplicateWord() { return "\x93\xF1\x8F\x64"; }  // 二重
std::string_view ExchangedWord() { return "\x88\xF8\x8A\xB7\x8D\xCF\x82\xDD"; }  // 引換済み

std::string_view HostFileName(std::string_view hostPath)
{
    // No byte of a UTF-8 sequence is an ASCII delimiter, so no character scan.
    const std::size_t last = hostPath.find_last_of(HostPathDelimiters);
    // The result is a view into `hostPath`, so the caller's string must outlive it. A path that
    // ends in a delimiter gives an empty name.
    return last == std::string_view::npos ? hostPath : hostPath.substr(last + 1);
}

std::string RecordLine(const TRecordedCheck& check, TCp932ToUtf8 toUtf8)
{
    std::string line = ClockText(check.Time) + std::string(WideSpace) + CardNumberShown(check.Number) + std::string(WideSpace)
                       + ResultWithNotes(check, MaxRecordLineNoteChars);
    if (!check.Source.empty()) {
        line = toUtf8(line + "\x81\x69\x89\xE6\x91\x9C\x82\xA9\x82\xE7\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x81\x46")  // （画像から読み取り：
               + std::string(HostFileName(check.Source));
        line += toUtf8("\x81\x6A");  // ）
    } else {
        line = toUtf8(line);
    }
    std::string marks;
    for (const auto& [text, label] : LineMarks(check))
        marks += std::string(WideSpace) + std::string(label) + text;
    return line + toUtf8(marks);
}

namespace {

// A cell of the copy: a tab or a line end inside a note or a name would
// start a column or a row of its own in the spreadsheet.
std::string CopiedCell(std::string_view text)
{
    std::string cell(text);
    for (char& c : cell)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return cell;
}

}  // namespace

std::string CopiedLine(const TRecordedCheck& check, TCp932ToUtf8 toUtf8)
{
    // The first four cells have fixed places: time, number, result, image file. A typed number
    // with a 二重 mark keeps its empty file cell, so the mark still lands in the fifth column.
    std::vector<std::string> cells{ClockText(check.Time), CopiedCell(CardNumberText(check.Number)),
                                   toUtf8(CopiedCell(ResultText(check))), CopiedCell(HostFileName(check.Source))};
    for (const auto& [text, label] : LineMarks(check))
        cells.push_back(toUtf8(std::string(label) + CopiedCell(text)));
    while (cells.back().empty())
        cells.pop_back();  // a typed number without marks ends at its result
    std::string line;
    for (const std::string& cell : cells) {
        if (!line.empty())
            line += '\t';
        line += cell;
    }
    return line;
}

const TRecordedCheck* TCheckRecord::Add(const TCardNumber& number, const TPrizeTable& table,
                                        const TTableCheckResult& result, const TRecordTime& time,
                                        std::string_view source)
{
    std::optional<TRecordedCheck> check = RecordedCheckOf(number, table, result, time);
    if (!check)
        return nullptr;
    // Source and the table's rows must be in place before Count runs: it sets ReadCards from the
    // one and looks up each prize's row in the other.
    check->Source = std::string(source);
    KnowRows(table);
    Entries.push_back(std::move(*check));
    Count(Entries.back());
    // Points into Entries, so it holds only until the record next changes.
    return &Entries.back();
}

namespace {

std::string NumberKey(const TCardNumber& number)
{
    // The zero byte keeps the two parts from running together: 組 B1 with 234 and 組 B12 with 34
    // would otherwise share a key. An unknown 組 and an empty one give the same key, but the same
    // digits with and without a 組 count as different numbers.
    std::string key = number.Group.value_or(std::string());
    key += '\0';
    key += number.Digits;
    return key;
}

}  // namespace

bool TCheckRecord::Contains(const TCardNumber& number) const
{
    return Numbers.count(NumberKey(number)) > 0;
}

void TCheckRecord::KnowRows(const TPrizeTable& table)
{
    // RowOf gives MaxPrizeRows for a name not yet known, so a new name in a row below that is
    // added. A known name is added again only with a smaller row; the older pair remains, and
    // RowOf takes the smallest.
    for (std::size_t row = 0; row < table.Rows.size(); ++row)
        if (RowOf(table.Rows[row].Name) > row)
            PrizeRows.emplace_back(table.Rows[row].Name, row);
}

std::size_t TCheckRecord::RowOf(const std::string& prize) const
{
    std::size_t row = MaxPrizeRows;
    for (const auto& [name, r] : PrizeRows)
        if (name == prize)
            row = std::min(row, r);
    return row;
}

// One more line in the counts: a number already in the record is 二重 and
// leaves the summary as it was.
void TCheckRecord::Count(TRecordedCheck& check)
{
    ReadCards = ReadCards || !check.Source.empty();
    // The insert fails when an equal key is present, so the first line with a number is counted
    // and later ones are marked. The flag is worked out afresh here, whatever the line held
    // before.
    check.Duplicate = !Numbers.insert(NumberKey(check.Number)).second;
    if (check.Duplicate) {
        ++Duplicates;
        return;
    }
    if (check.EmptyFields)
        ++ChecksWithEmptyFields;
    if (check.Outcome != TCheckOutcome::Won)
        return;
    // A card counts once as a winner but once for each prize it has, so a card with two prizes
    // adds 1 to WinningCards and 1 to each of two tallies.
    ++WinningCards;
    for (const std::string& name : check.Prizes) {
        const std::size_t row = RowOf(name);
        auto tally = std::find_if(Tallies.begin(), Tallies.end(), [&](const TTally& t) { return t.Name == name; });
        if (tally == Tallies.end())
            Tallies.push_back({name, row, Tallies.size(), 1});
        else {
            tally->Row = std::min(tally->Row, row);
            ++tally->Wins;
        }
    }
}

void TCheckRecord::Recount()
{
    // What Count builds up must be emptied first, or the replay would add to the old totals and
    // find the numbers already present. Replaying also moves the duplicate mark: when the first of
    // two equal numbers is taken out, the second becomes the counted one.
    Tallies.clear();
    WinningCards = 0;
    Duplicates = 0;
    ChecksWithEmptyFields = 0;
    ReadCards = false;
    Numbers.clear();
    for (TRecordedCheck& check : Entries)
        Count(check);
}

void TCheckRecord::Load(std::vector<TRecordedCheck> checks, const TPrizeTable& table)
{
    // Rows of an earlier table are forgotten, since RowOf would prefer them where they are
    // smaller. The new ones must be known before Recount, which copies them into the tallies.
    PrizeRows.clear();
    KnowRows(table);
    Entries = std::move(checks);
    Recount();
}

std::vector<TCheckRecord::TTakenLine> TCheckRecord::Take(std::span<const std::size_t> indices)
{
    // With one flag per line, a repeated index takes its line once and an index past the end is
    // ignored. Each taken line remembers the place it had, which PutBack needs.
    std::vector<bool> taken(Entries.size(), false);
    for (std::size_t index : indices)
        if (index < taken.size())
            taken[index] = true;
    std::vector<TTakenLine> lines;
    std::vector<TRecordedCheck> kept;
    for (std::size_t i = 0; i < Entries.size(); ++i) {
        if (taken[i])
            lines.push_back({i, std::move(Entries[i])});
        else
            kept.push_back(std::move(Entries[i]));
    }
    Entries = std::move(kept);
    Recount();
    return lines;
}

void TCheckRecord::PutBack(std::vector<TTakenLine> lines)
{
    std::sort(lines.begin(), lines.end(), [](const TTakenLine& a, const TTakenLine& b) { return a.Index < b.Index; });
    for (TTakenLine& line : lines)
        Entries.insert(Entries.begin() + static_cast<std::ptrdiff_t>(std::min(line.Index, Entries.size())),
                       std::move(line.Check));
    Recount();
}

std::size_t TCheckRecord::Rejudge(TPrizeTable& table)
{
    PrizeRows.clear();
    KnowRows(table);
    std::size_t changed = 0;
    for (TRecordedCheck& check : Entries) {
        const TTableCheckResult result = CheckPrizeTable(check.Number, table);
        std::optional<TRecordedCheck> now = RecordedCheckOf(check.Number, table, result, check.Time);
        if (!now)
            continue;
        const std::string before = ResultText(check);
        const std::string after = ResultText(*now);
        if (before == after)
            continue;
        ++changed;
        // FirstResult keeps the wording from before the first change and is cleared when a later
        // judgement returns to it. For results A, B, C, A it is A after the second and the third,
        // and empty after the last.
        if (check.FirstResult.empty())
            check.FirstResult = before;
        else if (check.FirstResult == after)
            check.FirstResult.clear();
        check.Outcome = now->Outcome;
        check.Prizes = std::move(now->Prizes);
        check.Notes = std::move(now->Notes);
        check.KumiNote = std::move(now->KumiNote);
    }
    Recount();
    return changed;
}

const TRecordedCheck* TCheckRecord::Check(const TCardNumber& number, TPrizeTable& table,
                                          const TRecordTime& time)
{
    const TTableCheckResult result = CheckPrizeTable(number, table);
    return Add(number, table, result, time);
}

void TCheckRecord::Clear()
{
    Entries.clear();
    PrizeRows.clear();
    Recount();
}

std::string TCheckRecord::Summary() const
{
    std::string text = "\x8A\x6D\x94\x46 " + std::to_string(Entries.size() - Duplicates) + ' ' + std::string(Card)  // 確認 N 枚
                       + std::string(WideSpace) + std::string(MarkWord(smHit)) + ' ' + std::to_string(WinningCards)
                       + ' ' + std::string(Card);
    const std::string emptyFields = ChecksWithEmptyFields == 0
                                        ? std::string()
                                        : std::string(WideSpace) + std::string(EmptyFieldsChecks) + ' '
                                              + std::to_string(ChecksWithEmptyFields) + ' ' + std::string(Card);
    if (Tallies.empty())
        return text + emptyFields;
    std::vector<TTally> ordered = Tallies;
    // A copy is sorted, as this method is const. Prizes go by row, then by first win; names
    // without a known row share MaxPrizeRows and so go by first win among themselves.
    std::sort(ordered.begin(), ordered.end(), [](const TTally& a, const TTally& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.First < b.First;
    });
    text += "\x81\x69";  // （
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (i > 0)
            text += Dot;
        text += ordered[i].Name + ' ' + std::to_string(ordered[i].Wins);
    }
    return text + "\x81\x6A" + emptyFields;  // ）
}

namespace {

std::vector<TRecordColumn> FirstColumns(bool withSource)
{
    std::vector<TRecordColumn> columns{TRecordColumn::Number, TRecordColumn::Result, TRecordColumn::Time};
    if (withSource)
        columns.push_back(TRecordColumn::Image);
    return columns;
}

}  // namespace


std::string CsvHeader(std::span<const TRecordColumn> columns, TCp932ToUtf8 toUtf8)
{
    std::string header;
    for (std::size_t i = 0; i < columns.size(); ++i)
        header += (i > 0 ? "," : "") + CsvField(RecordColumnHeading(columns[i]));
    return toUtf8(header + "\r\n");
}

std::string CsvLine(const TRecordedCheck& check, std::span<const TRecordColumn> columns, TCp932ToUtf8 toUtf8)
{
    // The CP932 cells are converted in runs, around the image's host path.
    std::string line;
    // `run` gathers CP932 cells until an image column comes. With number, result, time, image and
    // 組, the first three and their commas are converted together, the path is appended as it is,
    // and the comma and 組 form a second run.
    std::string run;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            run += ',';
        if (columns[i] == TRecordColumn::Image) {
            line += toUtf8(run) + CsvField(check.Source);  // a quote or a comma is ASCII in UTF-8 too
            run.clear();
            continue;
        }
        // The time is the program's own digits: never a formula, never quoted.
        run += columns[i] == TRecordColumn::Time ? DateTimeText(check.Time) : CsvField(RecordCell(check, columns[i]));
    }
    return line + toUtf8(run + "\r\n");
}

std::string SourceHeading()
{
    return "\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x8C\xB3";  // 読み取り元
}

std::vector<TRecordColumn> RecordColumns(std::span<const TRecordedCheck> checks)
{
    // Columns follow the first three in this order, and only when at least one line has something
    // for them, so an empty record has just number, result and time.
    constexpr TRecordColumn Optional[] = {TRecordColumn::Image,     TRecordColumn::Group,  TRecordColumn::Origin,
                                          TRecordColumn::Place,     TRecordColumn::Pile,   TRecordColumn::Sender,
                                          TRecordColumn::Exchanged, TRecordColumn::FirstResult,
                                          TRecordColumn::FirstNumbers};
    // Whether a line has something in the column, without making its text:
    // this looks at every line of records of millions.
    const auto has = [](const TRecordedCheck& check, TRecordColumn column) {
        switch (column) {
        case TRecordColumn::Image: return !check.Source.empty();
        case TRecordColumn::Group: return check.Number.Group && !check.Number.Group->empty();
        // Typed and read cards are told apart by 読み取り元 already.
        case TRecordColumn::Origin: return check.Origin == TLineSource::Pasted || check.Origin == TLineSource::Imported;
        case TRecordColumn::Place: return !check.Place.empty();
        case TRecordColumn::Pile: return !check.Pile.empty();
        case TRecordColumn::Sender: return !check.Sender.empty();
        case TRecordColumn::Exchanged: return check.Exchanged;
        case TRecordColumn::FirstResult: return !check.FirstResult.empty();
        // This condition must match the one in RecordCell, which shows the numbers only where
        // FirstResult is set; otherwise the column could appear with nothing but empty cells.
        case TRecordColumn::FirstNumbers: return !check.FirstResult.empty() && !check.FirstNumbers.empty();
        default: return true;
        }
    };
    std::vector<TRecordColumn> columns = FirstColumns(false);
    for (TRecordColumn column : Optional)
        if (std::any_of(checks.begin(), checks.end(), [&](const TRecordedCheck& check) { return has(check, column); }))
            columns.push_back(column);
    return columns;
}

std::string RecordColumnHeading(TRecordColumn column)
{
    switch (column) {
    case TRecordColumn::Number: return "\x94\xD4\x8D\x86";  // 番号
    case TRecordColumn::Result: return "\x8C\x8B\x89\xCA";  // 結果
    case TRecordColumn::Time: return "\x8E\x9E\x8D\x8F";    // 時刻
    case TRecordColumn::Image: return SourceHeading();
    case TRecordColumn::Group: return "\x91\x67";  // 組
    case TRecordColumn::Origin: return "\x93\xFC\x97\xCD\x8C\xB3";  // 入力元
    case TRecordColumn::Place: return "\x88\xCA\x92\x75";  // 位置
    case TRecordColumn::Pile: return "\x91\xA9";  // 束
    case TRecordColumn::Sender: return "\x8D\xB7\x8F\x6F\x90\x6C";  // 差出人
    case TRecordColumn::Exchanged: return std::string(ExchangedWord());
    case TRecordColumn::FirstResult: return "\x8D\xC5\x8F\x89\x82\xCC\x94\xBB\x92\xE8";  // 最初の判定
    case TRecordColumn::FirstNumbers:
        return "\x8D\xC5\x8F\x89\x82\xCC\x94\xBB\x92\xE8\x82\xCC\x93\x96\x82\xB9\x82\xF1\x94\xD4\x8D\x86";  // 最初の判定の当せん番号
    }
    return {};
}

// The image cell is the path in the host's encoding and the others are CP932, so a caller that
// converts cells must leave that one out, as CsvLine does.
std::string RecordCell(const TRecordedCheck& check, TRecordColumn column)
{
    switch (column) {
    case TRecordColumn::Number: return CardNumberText(check.Number);
    case TRecordColumn::Result: return ResultText(check);
    case TRecordColumn::Time: return DateTimeText(check.Time);
    case TRecordColumn::Image: return check.Source;
    case TRecordColumn::Group: return check.Number.Group.value_or(std::string());
    case TRecordColumn::Origin: return LineSourceWord(check.Origin);
    case TRecordColumn::Place: return check.Place;
    case TRecordColumn::Pile: return check.Pile;
    case TRecordColumn::Sender: return check.Sender;
    case TRecordColumn::Exchanged: return check.Exchanged ? std::string(ExchangedWord()) : std::string();
    case TRecordColumn::FirstResult: return check.FirstResult;
    case TRecordColumn::FirstNumbers: return check.FirstResult.empty() ? std::string() : check.FirstNumbers;
    }
    return {};
}

std::string LineSourceWord(TLineSource source)
{
    switch (source) {
    case TLineSource::Typed: return "\x93\xFC\x97\xCD";  // 入力
    case TLineSource::Pasted: return "\x93\x5C\x82\xE8\x95\x74\x82\xAF";  // 貼り付け
    case TLineSource::Read: return "\x89\xE6\x91\x9C";  // 画像
    case TLineSource::Imported: return "\x93\xC7\x82\xDD\x8D\x9E\x82\xDD";  // 読み込み
    }
    return {};
}

std::string JudgedNumbersText(const TPrizeTable& table)
{
    // Two rows come out as "A 12・34／B 56". A row without numbers still shows its name and the
    // blank after it.
    std::string text;
    for (const TPrizeRow& row : table.Rows) {
        if (!text.empty())
            text += "\x81\x5E";  // ／
        text += row.Name;
        text += ' ';
        for (std::size_t i = 0; i < row.Numbers.size(); ++i)
            text += (i > 0 ? "\x81\x45" : "") + row.Numbers[i];  // ・
    }
    return text;
}

std::string TCheckRecord::CsvText(TCp932ToUtf8 toUtf8) const
{
    // The columns depend on all the lines, so they are settled before the header, and the header
    // and each line then have the same cells.
    const std::vector<TRecordColumn> columns = RecordColumns(Entries);
    std::string text = CsvHeader(columns, toUtf8);
    for (const TRecordedCheck& check : Entries)
        text += CsvLine(check, columns, toUtf8);
    return text;
}

namespace {

enum class TPartKind { Separator, Digit, Other };

struct TCharacter {
    TPartKind Kind;
    char Digit;            // for a digit, its ASCII form
    std::size_t Length;    // bytes
};

// The full-width characters that part a list as blanks and commas do:
// 　 、 。 ， ． ・ ／ (second bytes after 0x81).
bool IsWideSeparator(unsigned char second)
{
    switch (second) {
    case 0x40: case 0x41: case 0x42: case 0x43: case 0x44: case 0x45: case 0x5E:
        return true;
    default:
        return false;
    }
}

// The character at the start of `text` (not empty). A lead byte at the very
// end stands alone.
TCharacter CharacterAt(std::string_view text)
{
    const auto first = static_cast<unsigned char>(text[0]);
    // Two-byte characters are taken first, because a second byte can have the value of an ASCII
    // character and must not be looked at by itself.
    if (IsCp932LeadByte(first) && text.size() >= 2) {
        const auto second = static_cast<unsigned char>(text[1]);
        if (first == 0x81 && IsWideSeparator(second))
            return {TPartKind::Separator, 0, 2};
        if (const std::optional<char> digit = DigitOfCharacter(text.substr(0, 2)))
            return {TPartKind::Digit, *digit, 2};
        return {TPartKind::Other, 0, 2};
    }
    switch (first) {
    case '\r': case '\n': case ',': case '\t': case ' ':
        return {TPartKind::Separator, 0, 1};
    default:
        break;
    }
    if (const std::optional<char> digit = DigitOfCharacter(text.substr(0, 1)))
        return {TPartKind::Digit, *digit, 1};
    return {TPartKind::Other, 0, 1};
}

// The start of a skipped part, as a message names it.
TSkippedPart NamedPart(std::string_view part)
{
    // Counts characters but cuts by bytes, so a two-byte character is kept whole or left out. The
    // flag tells that the part goes on past the cut.
    std::size_t bytes = 0;
    for (std::size_t characters = 0; bytes < part.size() && characters < MaxSkippedPartCharacters; ++characters)
        bytes += CharacterAt(part.substr(bytes)).Length;
    return {std::string(part.substr(0, bytes)), bytes < part.size()};
}

}  // namespace

namespace {

// A 組 part is a few characters: "B1246組", "Ｃ０８組１５６５４０".
constexpr std::size_t MaxKumiPartBytes = 32;
constexpr std::string_view KumiCharacter = "\x91\x67";  // 組

bool EndsWithKumi(std::string_view part)
{
    return part.size() >= KumiCharacter.size() && part.substr(part.size() - KumiCharacter.size()) == KumiCharacter;
}

}  // namespace

TPastedNumbers ParsePastedNumbers(std::string_view cp932)
{
    constexpr auto MaxDigits = static_cast<std::size_t>(MaxPrizeDigits);
    TPastedNumbers pasted;
    std::string number;     // the digits of the part so far, up to one too many
    std::size_t partStart = 0;
    bool inPart = false;
    bool onlyDigits = true;
    // A "C08組" part waiting for the number after it; skipped when none follows.
    std::optional<std::string> kumi;
    std::string_view kumiPart;
    const auto skip = [&](std::string_view part) {
        ++pasted.Skipped;
        if (pasted.FirstSkipped.size() < MaxNamedSkippedParts)
            pasted.FirstSkipped.push_back(NamedPart(part));
    };
    const auto skipWaitingKumi = [&] {
        if (kumi)
            skip(kumiPart);
        kumi.reset();
    };
    const auto endPart = [&](std::size_t partEnd) {
        if (!inPart)
            return;
        const std::string_view part = cp932.substr(partStart, partEnd - partStart);
        std::optional<TCardNumber> withKumi;
        std::optional<std::string> kumiAlone;
        if (!onlyDigits && part.size() <= MaxKumiPartBytes) {
            withKumi = ParseCardNumber(part);
            if (!withKumi && EndsWithKumi(part))
                kumiAlone = ParseKumi(part);
        }
        if (onlyDigits && number.size() <= MaxDigits) {
            // Plain digits take the waiting 組, if there is one: "C08組 1234" gives one number with
            // that 組. The reset is needed because a moved-from optional still counts as holding a
            // value, so the next number would seem to have a 組 too.
            pasted.Numbers.push_back({number, std::move(kumi)});
            kumi.reset();
        } else if (withKumi) {
            skipWaitingKumi();
            pasted.Numbers.push_back(std::move(*withKumi));
        } else if (kumiAlone) {
            skipWaitingKumi();
            kumi = std::move(kumiAlone);
            kumiPart = part;
        } else {
            // The waiting 組 is skipped before the present part, so FirstSkipped stays in the order
            // of the text and a 組 never reaches past another part to a later number.
            skipWaitingKumi();
            skip(part);
        }
        number.clear();
        inPart = false;
        onlyDigits = true;
    };
    std::size_t at = 0;
    while (at < cp932.size()) {
        const TCharacter c = CharacterAt(cp932.substr(at));
        if (c.Kind == TPartKind::Separator) {
            // The part is closed before the line end is looked at, so a 組 that ends its line is
            // first set waiting and then skipped at once: "C08組", a line end and "1234" give 1234
            // without a 組 and one skipped part.
            endPart(at);
            // A 組 takes a number on its own line only: a line is a card,
            // and a sheet's 組 and number columns come as one line.
            if (cp932[at] == '\n' || cp932[at] == '\r')
                skipWaitingKumi();
            at += c.Length;
            continue;
        }
        if (!inPart)
            partStart = at;
        at += c.Length;
        inPart = true;
        // The size test lets in one digit beyond MaxDigits and no more: enough for endPart to see
        // that the part is too long, without storing a long run of digits.
        if (c.Kind == TPartKind::Other)
            onlyDigits = false;
        else if (onlyDigits && number.size() <= MaxDigits)
            number += c.Digit;
    }
    // The end of the text ends a part and a line too. Without these two calls the last number
    // would be lost and a 組 left waiting would go uncounted.
    endPart(at);
    skipWaitingKumi();
    return pasted;
}
