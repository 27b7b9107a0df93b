#pragma once
// Checking the entry against the table shown: the entry's text, what a
// change of it and a keypad digit do, a check and its record, pasted numbers
// and the auto-check choice.

#include "core/CheckRecord.h"
#include "app/Clock.h"
#include "app/MainView.h"
#include "app/Prompts.h"
#include "app/ShownTable.h"

#include <span>
#include <string>

class TChecking {
public:
    TChecking(TPrompts& prompts, TMainView& view, TShownTable& shown, TClock clock);

    // The user changed the entry to `text` (CP932, lossy as a check compares
    // it): the digit-count caption, the marks cleared, the spoken result
    // gone, and a check when auto-check is due.
    void EntryEdited(std::string text);
    // A keypad button: its digit replaces the entry's selection (bytes from
    // `selStart`, `selLength` long) or goes in at the caret; the entry then
    // changed as typed, once. A full entry with nothing selected takes none.
    void KeypadDigit(int digit, std::size_t selStart, std::size_t selLength);
    // The entry's text (CP932).
    const std::string& Entry() const { return EntryText; }
    // 確認: the check of the entry, its marks and sound, the record, the
    // spoken result; the entry selected for the next number.
    void Check();
    // Pasted numbers, each checked and recorded in order. The last one of
    // the paste (in the part marked `last`) is put into the entry and
    // checked as typed, once.
    void CheckPasted(std::span<const TCardNumber> numbers, bool last = true);
    // A number read from an image and confirmed by the user: checked against
    // the table shown and recorded as a typed one is, with the image (a CP932
    // path) it came from. The entry and the marks stay as they are.
    void CheckRead(const TCardNumber& number, const std::string& image);

    // The start-up's count: ticked, nothing written. The menu's choices go
    // to the settings file at `settingsPath` (CP932; empty for none).
    void StartAutoCheck(int digits, std::string settingsPath);
    // The menu's choice: ticked and written to the settings, even when it
    // was ticked already.
    void ChooseAutoCheck(int digits);
    int AutoCheckDigits() const { return AutoDigits; }

    TCheckRecord& Record() { return Checks; }
    const TCheckRecord& Record() const { return Checks; }

private:
    // The caption and the marks for the entry's length; its length.
    std::size_t ShowEntryState();
    void EntryChanged();

    TPrompts& Prompts;
    TMainView& View;
    TShownTable& Shown;
    std::string EntryText;
    TClock Clock;
    TCheckRecord Checks;
    int AutoDigits = 0;  // 0 (off) or 1 to 6
    std::string SettingsFile;
};
