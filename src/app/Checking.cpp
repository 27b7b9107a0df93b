#include "app/Checking.h"

#include "core/NumberEntry.h"
#include "store/Settings.h"

#include <utility>

TChecking::TChecking(TPrompts& prompts, TMainView& view, TShownTable& shown, TClock clock)
    : Prompts(prompts), View(view), Shown(shown), Clock(std::move(clock))
{
}

std::size_t TChecking::ShowEntryState()
{
    // The result read on the entry is that of the number it holds, or none.
    View.SetSpokenResult({});
    const std::size_t length = EntryText.size();
    if (const auto caption = DigitCountCaption(length))
        View.SetDigitCountCaption(*caption);
    if (Shown.ShowsMarks())
        Shown.ClearMarks();
    return length;
}

void TChecking::EntryEdited(std::string text)
{
    EntryText = std::move(text);
    EntryChanged();
}

void TChecking::KeypadDigit(int digit, std::size_t selStart, std::size_t selLength)
{
    std::optional<TKeypadResult> typed = ApplyKeypadDigit(EntryText, selStart, selLength, digit);
    if (!typed)
        return;
    View.SetEntryText(typed->Text, typed->Caret);
    EntryText = std::move(typed->Text);
    EntryChanged();
}

void TChecking::EntryChanged()
{
    if (IsAutoCheckDue(ShowEntryState(), AutoDigits))
        Check();
}

void TChecking::Check()
{
    const TCardNumber entry{EntryText};
    TPrizeTable table = Shown.Table();
    const TTableCheckResult result = CheckPrizeTable(entry, table);
    // A screen reader following the focus finds the result on the entry:
    // this check's, or none when it recorded nothing, never an older one.
    const TRecordedCheck* check = Checks.Add(entry, table, result, Clock());
    View.SetSpokenResult(check ? SpokenResult(*check) : std::string());
    View.RecordChanged();
    Shown.ShowCheck(table, result);
    Prompts.Beep(result.AnyMatched ? TCheckSound::Match : TCheckSound::NoMatch);
    View.SelectEntry();
}

void TChecking::CheckPasted(std::span<const TCardNumber> numbers, bool last)
{
    if (numbers.empty())
        return;
    TPrizeTable table = Shown.Table();
    const TRecordTime time = Clock();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
        Checks.Check(numbers[i], table, time);
    if (!last) {  // the record's window shows the lines when the paste ends
        Checks.Check(numbers.back(), table, time);
        return;
    }
    // The last one is checked as typed, once: not again by auto-check.
    EntryText = CardNumberText(numbers.back());
    View.SetEntryText(EntryText, EntryText.size());
    ShowEntryState();
    Check();
}

void TChecking::CheckRead(const TCardNumber& number, const std::string& image)
{
    TPrizeTable table = Shown.Table();
    const TTableCheckResult result = CheckPrizeTable(number, table);
    if (Checks.Add(number, table, result, Clock(), image))
        View.RecordChanged();
}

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
