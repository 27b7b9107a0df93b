/*
 * Keeps the lines of a check record in step with a season store. Ready comes before a check: it
 * finds or adds the season of the set in use, loads its lines into the record and judges them
 * again when the numbers differ. Keep comes after a check and stores the new lines. The two sides
 * are joined by a line's Key, the id the store gave it, with 0 meaning not stored. Once the store
 * has failed, Failed stays set and the work goes on in the record alone.
 */
#include "app/Season.h"

#include "store/LocalTime.h"
#include "store/TextCodec.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

std::string Cp932(std::string_view utf8) { return Utf8ToCp932Lossy(utf8); }

// The table as a check leaves it: every number normalised to its row.
void Normalise(TPrizeTable& table)
{
    for (TPrizeRow& row : table.Rows)
        for (std::string& number : row.Numbers)
            NormaliseNumber(number, static_cast<std::size_t>(row.Digits));
}

TLineJudgement JudgementOf(const TRecordedCheck& check, std::int64_t table)
{
    return {check.Outcome, check.Prizes, check.Notes, table, check.KumiNote};
}

// The reverse of LineOf, for lines read back from the store. FirstResult is filled only when the
// first judgement reads differently from the present one, so an empty FirstResult means the result
// never visibly changed; Load and Rejudge rely on that.
TRecordedCheck CheckOf(const TSeasonLine& line)
{
    TRecordedCheck check;
    check.Number = {line.Number, line.Group.empty() ? std::nullopt : std::optional<std::string>(line.Group)};
    check.Time = line.Time;
    check.Outcome = line.Now.Outcome;
    check.Prizes = line.Now.Prizes;
    check.Notes = line.Now.Notes;
    check.KumiNote = line.Now.KumiNote;
    check.Source = line.Image;
    check.Origin = line.Source;
    check.Place = line.Place;
    check.Pile = line.Pile;
    check.Sender = line.Sender;
    check.Exchanged = line.Exchanged;
    check.Key = line.Id;
    // ResultText takes a whole check, so the first judgement is put into a copy and the two texts
    // are compared.
    TRecordedCheck first = check;
    first.Outcome = line.First.Outcome;
    first.Prizes = line.First.Prizes;
    first.Notes = line.First.Notes;
    first.KumiNote = line.First.KumiNote;
    if (ResultText(first) != ResultText(check))
        check.FirstResult = ResultText(first);
    return check;
}

}  // namespace

TSeason::TSeason(TSeasonStore& store, TCheckRecord& record) : Store(store), Record(record) {}

void TSeason::UseSet(std::string file, std::string name)
{
    // Naming the set already in use changes nothing, so numbers edited in place keep their season
    // and are only judged again by Ready.
    if (file == File && name == Name)
        return;
    File = std::move(file);
    Name = std::move(name);
    SetChanged = true;
    // The season found belonged to the set before; while this is empty, SavedAs cannot hand that
    // season to another file.
    SetSeason.reset();
}

// An untitled set skips the comparison in UseSet: two untitled sets can have the same empty file
// and name and still be different sets.
void TSeason::LoadSet(std::string file, std::string name)
{
    if (!file.empty())
        return UseSet(std::move(file), std::move(name));
    File.clear();
    Name = std::move(name);
    SetChanged = true;
    SetSeason.reset();
}

void TSeason::SavedAs(std::string file, std::string name)
{
    // The store is asked last, when the set is untitled and its season has been found. If it
    // refuses, the set is treated as a different one and the next Ready looks up its season. The
    // strings are moved only after this test, as both branches need them.
    if (!File.empty() || file.empty() || !SetSeason || Failed
        || !Store.SetSeasonFile(*SetSeason, name, file)) {
        UseSet(std::move(file), std::move(name));
        return;
    }
    // The same season under its new name: shown as it was, nothing reloaded.
    File = std::move(file);
    Name = std::move(name);
}

bool TSeason::Open()
{
    // A failure is final for this object: later calls return here without trying the store again,
    // and Cause keeps the first reason for NotKeptText.
    if (Failed)
        return false;
    const TSeasonOpening& opening = Store.Open();
    if (opening.Fault != TSeasonFault::None) {
        Failed = true;
        Cause = opening.Fault;
        return false;
    }
    if (OpeningNotice.empty())
        OpeningNotice = SeasonOpeningText(opening);
    return true;
}

std::optional<std::int64_t> TSeason::FindSeason(const TPrizeTable& table)
{
    const std::string numbers = EncodeTable(table);
    std::vector<TSeasonInfo> seasons = Store.Seasons();
    // The file's season with the newest line (an untitled one saved over a
    // file that had its own is the one used last); an untitled set's is the
    // newest with its numbers.
    if (!File.empty()) {
        const TSeasonInfo* found = nullptr;
        for (const TSeasonInfo& season : seasons)
            if (season.File == File && (!found || season.LastLine >= found->LastLine))
                found = &season;
        if (found)
            return found->Id;
    } else {
        for (auto season = seasons.rbegin(); season != seasons.rend(); ++season) {
            // Seasons that belong to a file are passed over, so an untitled set with the same
            // numbers does not add its lines to them.
            if (!season->File.empty())
                continue;
            const std::optional<TPrizeTable> stored = Store.Table(season->Table);
            if (stored && EncodeTable(*stored) == numbers)
                return season->Id;
        }
    }
    return Store.AddSeason(Name, File, LocalNow());
}

void TSeason::Load(std::int64_t season, const TPrizeTable& table)
{
    std::vector<TRecordedCheck> checks;
    // Each table is fetched and put into text once, however many lines refer to it; a table that
    // cannot be read is remembered as empty text.
    std::map<std::int64_t, std::string> numbers;  // of each table a first judgement was made against
    for (const TSeasonLine& line : Store.Lines(season)) {
        checks.push_back(CheckOf(line));
        if (checks.back().FirstResult.empty())
            continue;
        auto known = numbers.find(line.First.Table);
        if (known == numbers.end()) {
            const std::optional<TPrizeTable> first = Store.Table(line.First.Table);
            known = numbers.emplace(line.First.Table, first ? JudgedNumbersText(*first) : std::string()).first;
        }
        checks.back().FirstNumbers = known->second;
    }
    Record.Load(std::move(checks), table);
    Season = season;
    // These deletions were taken from the lines just replaced; undoing one now would put lines of
    // another season into the record.
    Deletions.clear();
}

// Brings record, season and numbers into line in a fixed order: normalise, compare, load the
// season if the set changed, then judge again if the table differs. For example, a season last
// judged against table 4 whose set now encodes to table 5 is loaded, judged against 5, and then
// marked as using 5.
std::size_t TSeason::Ready(TPrizeTable& table)
{
    // Normalising comes before encoding, so that numbers differing only in how they were written
    // do not count as a change.
    Normalise(table);
    const std::string numbers = EncodeTable(table);
    if (!SetChanged && numbers == Numbers)
        return 0;
    // Without the store the record is still judged against the new numbers; remembering them here
    // lets the next call with the same numbers return early.
    if (!Open()) {
        Numbers = numbers;
        SetChanged = false;
        const std::size_t changed = Record.Rejudge(table);
        if (changed > 0)
            ChangeNotice = ResultsChangedText(changed);
        return changed;
    }
    std::size_t changed = 0;
    if (SetChanged) {
        const std::optional<std::int64_t> season = FindSeason(table);
        if (!season) {
            Failed = true;
            Cause = Store.LastFault();
            return 0;
        }
        Load(*season, table);
        SetSeason = season;
        const auto seasons = Store.Seasons();
        const auto info = std::find_if(seasons.begin(), seasons.end(),
                                       [&](const TSeasonInfo& s) { return s.Id == *season; });
        // The table the stored judgements were made against, which may be older than the one
        // passed in; the comparison below finds that out.
        Table = info != seasons.end() ? info->Table : 0;
        SetChanged = false;
    }
    const std::optional<std::int64_t> tableId = Store.TableId(*Season, table);
    if (tableId && *tableId != Table) {
        changed = Rejudge(table, *tableId);
        Store.SetSeasonTable(*Season, *tableId);
    }
    // Set only after Rejudge, which reads Table to fetch the old numbers. Without a new id the old
    // one stays.
    Table = tableId.value_or(Table);
    Numbers = numbers;
    if (changed > 0)
        ChangeNotice = ResultsChangedText(changed);
    return changed;
}

std::size_t TSeason::Rejudge(TPrizeTable& table, std::int64_t tableId)
{
    // Taken before the record is judged, since the old results are overwritten in place; the
    // entries are matched to the lines by index afterwards.
    std::vector<std::string> before;
    for (const TRecordedCheck& check : Record.Checks())
        before.push_back(ResultText(check));
    const std::optional<TPrizeTable> judged = Store.Table(Table);
    const std::size_t changed = Record.Rejudge(table);
    // A line judged otherwise now keeps the numbers of its first judgement.
    for (std::size_t i = 0; i < Record.Checks().size(); ++i) {
        TRecordedCheck& check = Record.At(i);
        if (check.FirstResult.empty())
            check.FirstNumbers.clear();
        else if (check.FirstNumbers.empty() && judged)
            check.FirstNumbers = JudgedNumbersText(*judged);
    }
    std::vector<TSeasonLine> lines;
    for (std::size_t i = 0; i < Record.Checks().size(); ++i) {
        const TRecordedCheck& check = Record.Checks()[i];
        // Lines without a key are not in the store yet; Keep will store them with whatever
        // judgement they have by then. Lines whose text is unchanged are not written.
        if (check.Key != 0 && ResultText(check) != before[i]) {
            TSeasonLine line;
            line.Id = check.Key;
            line.Now = JudgementOf(check, tableId);
            lines.push_back(std::move(line));
        }
    }
    if (!lines.empty())
        Store.Rejudge(lines);
    return changed;
}

// For a line the store does not have yet, so its first judgement is the present one. The names
// cross over: the check's Origin becomes the line's Source, and its Source becomes the line's
// Image.
TSeasonLine TSeason::LineOf(const TRecordedCheck& check) const
{
    TSeasonLine line;
    line.Number = check.Number.Digits;
    line.Group = check.Number.Group.value_or(std::string());
    line.Time = check.Time;
    line.Now = JudgementOf(check, Table);
    line.First = line.Now;
    line.Source = check.Origin;
    line.Image = check.Source;
    line.Place = check.Place;
    line.Pile = check.Pile;
    line.Sender = check.Sender;
    line.Exchanged = check.Exchanged;
    line.Duplicate = check.Duplicate;
    return line;
}

void TSeason::Keep()
{
    // The new lines are the last ones without a key: a line that could not be
    // stored is stored with the next one, once the store takes lines again.
    const std::size_t count = Record.Checks().size();
    std::size_t first = count;
    while (first > 0 && Record.Checks()[first - 1].Key == 0)
        --first;
    // Done before the return below, so lines get the chosen pile even when they cannot be stored.
    // A pile set earlier is kept.
    for (std::size_t i = first; i < count; ++i)
        if (Record.Checks()[i].Pile.empty())
            Record.At(i).Pile = CurrentPile;
    if (Failed || !Season || first == count)
        return;
    std::vector<TSeasonLine> lines;
    for (std::size_t i = first; i < count; ++i)
        lines.push_back(LineOf(Record.Checks()[i]));
    const std::size_t added = Store.AddLines(*Season, lines);
    // Only the lines the store took get a key. If it took 1 of 3, the other two keep 0 and go with
    // the next Keep.
    for (std::size_t i = 0; i < added; ++i)
        Record.At(first + i).Key = lines[i].Id;
}

void TSeason::Delete(std::span<const std::size_t> indices)
{
    TDeletion deletion;
    deletion.Lines = Record.Take(indices);
    if (deletion.Lines.empty())
        return;
    std::vector<std::int64_t> keys;
    for (const auto& line : deletion.Lines)
        if (line.Check.Key != 0)
            keys.push_back(line.Check.Key);
    // Stored stays empty when no line had a key or the store has failed; Undo then leaves the
    // store alone.
    if (!keys.empty() && !Failed)
        deletion.Stored = Store.Delete(keys);
    // Pushed even if nothing was deleted from the store, because the lines left the record and
    // Undo must be able to return them.
    Deletions.push_back(std::move(deletion));
}

void TSeason::DeleteAll()
{
    std::vector<std::size_t> all(Record.Checks().size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = i;
    // One call for all lines makes one entry in Deletions, so a single Undo brings the whole
    // record back.
    Delete(all);
}

// Deletions are undone newest first, one for each call, in the store as well as in the record.
void TSeason::Undo()
{
    if (Deletions.empty())
        return;
    TDeletion deletion = std::move(Deletions.back());
    Deletions.pop_back();
    if (deletion.Stored)
        Store.Restore(*deletion.Stored);
    Record.PutBack(std::move(deletion.Lines));
}

void TSeason::ChoosePile(const std::string& pile)
{
    // Set before the store is opened, so the choice holds for new lines even when it cannot be
    // remembered.
    CurrentPile = pile;
    if (!pile.empty() && Open())
        Store.RememberPile(pile);
}

std::vector<std::string> TSeason::Piles()
{
    return Open() ? Store.Piles() : std::vector<std::string>{};
}

// Passes a mark on to the store when it can take it. The caller has already changed the record, so
// a line without a key loses nothing: LineOf includes its marks when Keep stores it.
void TSeason::Mark(std::size_t index, const std::function<bool(std::int64_t key)>& store)
{
    const std::int64_t key = Record.At(index).Key;
    if (key != 0 && !Failed)
        store(key);
}

void TSeason::SetPile(std::size_t index, const std::string& pile)
{
    Record.At(index).Pile = pile;
    Mark(index, [&](std::int64_t key) { return Store.SetPile(key, pile); });
}

void TSeason::SetSender(std::size_t index, const std::string& sender)
{
    Record.At(index).Sender = sender;
    Mark(index, [&](std::int64_t key) { return Store.SetSender(key, sender); });
}

void TSeason::SetExchanged(std::size_t index, bool exchanged)
{
    Record.At(index).Exchanged = exchanged;
    Mark(index, [&](std::int64_t key) { return Store.SetExchanged(key, exchanged); });
}

std::vector<TSeasonInfo> TSeason::Seasons()
{
    return Open() ? Store.Seasons() : std::vector<TSeasonInfo>{};
}

// Loads the season with the numbers stored for it, not those of the set in use. An unknown id
// leaves everything as it is. SetSeason is not touched, so SavedAs still acts on the season of the
// set in use.
void TSeason::Show(std::int64_t season)
{
    if (!Open())
        return;
    for (const TSeasonInfo& info : Store.Seasons())
        if (info.Id == season) {
            const TPrizeTable table = Store.Table(info.Table).value_or(TPrizeTable{});
            Load(season, table);
            Table = info.Table;
            Numbers = EncodeTable(table);
            // The next check against the set in use brings its own season back.
            SetChanged = true;
        }
}

std::string TSeason::NotKeptText() const
{
    if (!Failed && Store.LastFault() == TSeasonFault::None)
        return {};
    // After a failure the kept Cause is given, since it also covers a season that could not be
    // found or added; otherwise the store's latest fault.
    return SeasonFaultText(Failed ? Cause : Store.LastFault());
}

std::string TSeason::TakeChangeNotice() { return std::exchange(ChangeNotice, std::string()); }

std::string TSeason::TakeOpeningNotice() { return std::exchange(OpeningNotice, std::string()); }

std::string DeleteLinesCaption() { return Cp932("削除(&D)"); }

std::string UndoDeleteCaption() { return Cp932("元に戻す(&U)"); }

std::string ResultsChangedText(std::size_t changed)
{
    return Cp932(std::to_string(changed) + " 枚の結果が変わりました");
}

std::string DuplicateQuestionText(const TCardNumber& number)
{
    return "番号 " + Cp932ToUtf8Lossy(CardNumberText(number))
           + " はこの季節の記録にもうあります。もう一度記録しますか？\n"
             "記録すると「二重」の印が付き、集計は変わりません。";
}

std::string DuplicatesText(std::span<const TRecordedCheck> checks)
{
    constexpr std::size_t Named = 5;
    std::size_t count = 0;
    std::string names;
    for (const TRecordedCheck& check : checks) {
        if (!check.Duplicate)
            continue;
        // Counts every duplicate but names the first five. With seven, count ends at 7, five
        // numbers are listed and the closing words for "and others" follow.
        if (++count <= Named)
            names += (count > 1 ? Cp932("、") : std::string()) + CardNumberText(check.Number);
    }
    if (count == 0)
        return {};
    // The names are CP932 already, so only the pieces around them are converted.
    return Cp932("二重 " + std::to_string(count) + " 件: ") + names + (count > Named ? Cp932(" ほか") : std::string());
}
