/*
 * Runs the checks of typed, pasted, read and imported numbers against a copy of the shown table,
 * and enters them in the record held by Checks. Each recording path keeps one order: Prepare lets
 * the season load or judge lines again, the record's length is noted, lines are added, and Keep
 * marks those from that length on and has the season keep them. Until KeepSeasonIn has set up a
 * season, the same calls work on Checks alone. Check is the path that also speaks, beeps and moves
 * the focus.
 */
#include "app/Checking.h"

#include "app/MainTexts.h"
#include "core/NumberEntry.h"
#include "store/HostPath.h"
#include "store/Settings.h"

#include <utility>

bool HoldsSeveralNumbers(std::string_view cp932)
{
    return ParsePastedNumbers(cp932).Numbers.size() >= 2;
}

bool TChecking::OfferRecordPaste(std::string_view cp932)
{
    const TPastedNumbers pasted = ParsePastedNumbers(cp932);
    // Fewer than two numbers return false without a question, so false does not always mean the
    // user declined.
    if (pasted.Numbers.size() < 2)
        return false;
    // Yes first: the numbers were pasted to be checked.
    return Prompts.Ask({RecordPasteOfferText(pasted.Numbers.size()), TQuestionKind::YesNo, TAnswer::Yes}) ==
           TAnswer::Yes;
}

TChecking::TChecking(TPrompts& prompts, TMainView& view, TShownTable& shown, TClock clock)
    : Prompts(prompts), View(view), Shown(shown), Clock(std::move(clock))
{
}

std::size_t TChecking::ShowEntryState()
{
    // The result read on the entry is that of the number it holds, or none.
    View.SetSpokenResult({});
    const std::size_t length = EntryText.size();
    // When the length has no caption of its own, the one shown before stays.
    if (const auto caption = DigitCountCaption(length))
        View.SetDigitCountCaption(*caption);
    // The marks belong to the last check and no longer fit an entry that has changed.
    if (Shown.ShowsMarks())
        Shown.ClearMarks();
    return length;
}

void TChecking::EntryEdited(std::string text)
{
    EntryText = std::move(text);
    EntryChanged();
}

// Drops the old result as an edit of the entry does, but never starts a check by itself;
// auto-check hangs on the entry's length alone.
void TChecking::KumiEdited(std::string text)
{
    KumiText = std::move(text);
    View.SetSpokenResult({});
    if (Shown.ShowsMarks())
        Shown.ClearMarks();
}

void TChecking::KeypadDigit(int digit, std::size_t selStart, std::size_t selLength)
{
    std::optional<TKeypadResult> typed = ApplyKeypadDigit(EntryText, selStart, selLength, digit);
    if (!typed)
        return;
    // The view gets the text first, because the next line moves it out of `typed`.
    View.SetEntryText(typed->Text, typed->Caret);
    EntryText = std::move(typed->Text);
    EntryChanged();
}

void TChecking::EntryChanged()
{
    // ShowEntryState runs as the argument, so the old result and marks are gone before Check shows
    // new ones.
    if (IsAutoCheckDue(ShowEntryState(), AutoDigits))
        Check();
}

void TChecking::KeepSeasonIn(const std::string& dataFolder)
{
    // A folder that cannot be converted leaves no season, and the record then lives in Checks
    // only.
    const std::optional<std::filesystem::path> folder = ToHostPath(dataFolder);
    if (!folder)
        return;
    // The store comes first, as the season is built on it. The set chosen earlier is then handed
    // on, since UseSet may have run while there was no season.
    SeasonStore = std::make_unique<TSeasonStore>(*folder / std::string(SeasonFileName));
    SeasonInUse = std::make_unique<TSeason>(*SeasonStore, Checks);
    SeasonInUse->UseSet(SetFile, SetName);
}

std::optional<std::string> TChecking::KeptValue(const std::string& key)
{
    return SeasonStore ? SeasonStore->Value(key) : std::nullopt;
}

void TChecking::KeepValue(const std::string& key, const std::string& value)
{
    if (SeasonStore)
        SeasonStore->SetValue(key, value);  // a size not kept only costs the next opening its default
}

// The names are remembered even without a season, for KeepSeasonIn to pass on later. LoadedSet and
// SavedAs do the same and differ in what they tell the season.
void TChecking::UseSet(const std::string& file, const std::string& name)
{
    SetFile = file;
    SetName = name;
    if (SeasonInUse)
        SeasonInUse->UseSet(file, name);
}

void TChecking::LoadedSet(const std::string& file, const std::string& name)
{
    SetFile = file;
    SetName = name;
    if (SeasonInUse)
        SeasonInUse->LoadSet(file, name);
}

void TChecking::SavedAs(const std::string& file, const std::string& name)
{
    SetFile = file;
    SetName = name;
    if (SeasonInUse)
        SeasonInUse->SavedAs(file, name);
}

void TChecking::Prepare(TPrizeTable& table)
{
    if (!SeasonInUse)
        return;
    // Noted before Ready so that lines it loads show up as a difference, even when it reports no
    // change.
    const std::size_t lines = Checks.Checks().size();
    const bool changed = SeasonInUse->Ready(table) > 0;
    // Replaced only by a new notice, so a later call with nothing to say does not wipe the one
    // SeasonNotes still shows.
    if (std::string notice = SeasonInUse->TakeOpeningNotice(); !notice.empty())
        OpeningNotice = std::move(notice);
    if (changed)
        ChangeNotice = SeasonInUse->TakeChangeNotice();
    // Lines loaded or judged again; the checks that follow tell of their own.
    if (changed || Checks.Checks().size() != lines)
        View.RecordChanged();
}

// Expects `first` to be the record's length from before the lines were added, but after Prepare; a
// smaller index would overwrite the origin of older lines. An empty `place` leaves each line's
// own.
void TChecking::Keep(std::size_t first, TLineSource source, const std::string& place)
{
    for (std::size_t i = first; i < Checks.Checks().size(); ++i) {
        Checks.At(i).Origin = source;
        if (!place.empty())
            Checks.At(i).Place = place;
    }
    if (SeasonInUse)
        SeasonInUse->Keep();
}

void TChecking::ShowSeason()
{
    // Prepare needs a table to judge by; this copy is dropped afterwards, and only the record and
    // the notices remain.
    TPrizeTable table = Shown.Table();
    Prepare(table);
}

void TChecking::ClearRecord()
{
    // The change notice tells of lines that are now going; the opening notice stays.
    ChangeNotice.clear();
    if (SeasonInUse)
        SeasonInUse->DeleteAll();
    else
        Checks.Clear();
}

// Only a deletion made through the season can be taken back: without one, UndoDelete returns false
// and the lines are gone.
void TChecking::DeleteLines(std::span<const std::size_t> indices)
{
    if (SeasonInUse)
        SeasonInUse->Delete(indices);
    else
        Checks.Take(indices);
}

bool TChecking::UndoDelete()
{
    if (!SeasonInUse || !SeasonInUse->CanUndo())
        return false;
    SeasonInUse->Undo();
    return true;
}

std::string TChecking::SeasonNotes() const
{
    std::string notes;
    // The braces make a list of strings that lives through the loop, so the text returned by
    // NotKeptText can be referred to safely.
    for (const std::string& note :
         {OpeningNotice, ChangeNotice, SeasonInUse ? SeasonInUse->NotKeptText() : std::string()})
        if (!note.empty())
            notes += (notes.empty() ? "" : "\n") + note;
    return notes;
}

void TChecking::Check()
{
    const TCardNumber entry{EntryText, KumiText.empty() ? std::nullopt : ParseKumi(KumiText)};
    TPrizeTable table = Shown.Table();
    // Before the question about duplicates, so that lines loaded here are among those Contains
    // searches.
    Prepare(table);
    const TTableCheckResult result = CheckPrizeTable(entry, table);
    // A number the record has already is recorded again only when the user
    // says so, and then as 二重.
    const bool record = Pasting || entry.Digits.empty() || !Checks.Contains(entry)
                        || Prompts.Ask({DuplicateQuestionText(entry)}) == TAnswer::Yes;
    // A screen reader following the focus finds the result on the entry:
    // this check's, or none when it recorded nothing, never an older one.
    const TRecordTime time = Clock();
    // Taken after Prepare, or Keep would mark the season's freshly loaded lines as typed.
    const std::size_t first = Checks.Checks().size();
    const TRecordedCheck* check = record ? Checks.Add(entry, table, result, time) : nullptr;
    Keep(first, Pasting ? TLineSource::Pasted : TLineSource::Typed);
    // When no line was added, a check is built just for speaking, so a number the user chose not
    // to record again can still have its result read out.
    const std::optional<TRecordedCheck> shown = check ? *check : RecordedCheckOf(entry, table, result, time);
    View.SetSpokenResult(shown ? SpokenResult(*shown) : std::string());
    View.RecordChanged();
    Shown.ShowCheck(table, result);
    Prompts.Beep(result.AnyMatched ? TCheckSound::Match : TCheckSound::NoMatch);
    // A kumi serves one check; left in place it would be applied to the next number too.
    if (!KumiText.empty()) {
        KumiText.clear();
        View.SetKumiText(KumiText);
    }
    // When the kumi is asked for, the entry keeps its digits, so the next check joins them with
    // the kumi typed then.
    if (result.KumiAsked)
        View.FocusKumi();
    else
        View.SelectEntry();
}

void TChecking::CheckPasted(std::span<const TCardNumber> numbers, bool last)
{
    if (numbers.empty())
        return;
    TPrizeTable table = Shown.Table();
    Prepare(table);
    const TRecordTime time = Clock();
    const std::size_t first = Checks.Checks().size();
    // All but the last, which is handled below according to `last`. The bound cannot wrap, as an
    // empty span has returned already.
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        Checks.Check(numbers[i], table, time);
    if (!last) {  // the record's window shows the lines when the paste ends
        Checks.Check(numbers.back(), table, time);
        Keep(first, TLineSource::Pasted);
        return;
    }
    // Keeps the earlier lines now, because Check notes its own start and keeps only the line it
    // adds.
    Keep(first, TLineSource::Pasted);
    // The last one is checked as typed, once: not again by auto-check.
    EntryText = CardNumberText(numbers.back());
    View.SetEntryText(EntryText, EntryText.size());
    KumiText = numbers.back().Group.value_or(std::string());
    View.SetKumiText(KumiText);
    ShowEntryState();
    // While set, Check skips the question about duplicates and marks its line as pasted. It must
    // be reset, or numbers typed later would be treated the same way.
    Pasting = true;
    Check();
    Pasting = false;
}

// Asks nothing about a number already in the record and leaves the entry, the shown marks and the
// sound alone, unlike Check.
void TChecking::CheckRead(const TCardNumber& number, const std::string& image)
{
    TPrizeTable table = Shown.Table();
    Prepare(table);
    const TTableCheckResult result = CheckPrizeTable(number, table);
    const std::size_t first = Checks.Checks().size();
    if (Checks.Add(number, table, result, Clock(), image)) {
        Keep(first, TLineSource::Read);
        View.RecordChanged();
    }
}

void TChecking::TakeReadLines(const std::vector<TRecordedCheck>& lines)
{
    if (lines.empty())
        return;
    TPrizeTable table = Shown.Table();
    Prepare(table);
    const std::size_t first = Checks.Checks().size();
    for (const TRecordedCheck& line : lines) {
        // Each line is judged anew by the present table; its old outcome is not taken over, only
        // its number, time, source and the fields copied below.
        const TTableCheckResult result = CheckPrizeTable(line.Number, table);
        if (!Checks.Add(line.Number, table, result, line.Time, line.Source))
            continue;
        // Add has put the line at the end, so the last index is the new one.
        TRecordedCheck& added = Checks.At(Checks.Checks().size() - 1);
        added.Place = line.Place;
        added.Pile = line.Pile;
        added.Sender = line.Sender;
        added.Exchanged = line.Exchanged;
    }
    // After the fields are copied, so the season keeps the lines complete. Their origin becomes
    // Imported, whatever it was before.
    Keep(first, TLineSource::Imported);
    View.RecordChanged();
}

// Takes over a setting without writing it. It must come before ChooseAutoCheck, which writes to
// the path stored here.
void TChecking::StartAutoCheck(int digits, std::string settingsPath)
{
    SettingsFile = std::move(settingsPath);
    AutoDigits = digits;
    View.SetAutoCheckTick(digits);
}

void TChecking::ChooseAutoCheck(int digits)
{
    AutoDigits = digits;
    View.SetAutoCheckTick(digits);
    WriteAutoSetting(SettingsFile, digits);
}
