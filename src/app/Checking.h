#pragma once
// Checking the entry against the table shown: the entry's text, what a
// change of it and a keypad digit do, a check and its record, pasted numbers
// and the auto-check choice.

#include "core/CheckRecord.h"
#include "app/Clock.h"
#include "app/MainView.h"
#include "app/Prompts.h"
#include "app/Season.h"
#include "app/ShownTable.h"

#include <memory>

#include <span>
#include <string>
#include <string_view>

// Text pasted into the entry (CP932) holds several numbers: the entry
// takes none of them, and OfferRecordPaste offers them to the record. A
// paste of one number, or of none, goes in as the entry takes digits.
bool HoldsSeveralNumbers(std::string_view cp932);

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
    // The user changed the 組 field to `text` (CP932): the marks and the
    // spoken result go, as for the entry; no auto-check.
    void KumiEdited(std::string text);
    // 確認: the check of the entry with the 組 field's 組 (none when it
    // holds none), its marks and sound, the record, the spoken result; the
    // entry selected for the next number and the 組 field emptied, as a 組
    // is one card's. A win that waits for the 組 puts the focus on its field.
    void Check();
    // Pasted numbers, each checked and recorded in order. The last one of
    // the paste (in the part marked `last`) is put into the entry and
    // checked as typed, once.
    void CheckPasted(std::span<const TCardNumber> numbers, bool last = true);
    // A number read from an image and confirmed by the user: checked against
    // the table shown and recorded as a typed one is, with the image (a UTF-8
    // host path) it came from. The entry and the marks stay as they are.
    void CheckRead(const TCardNumber& number, const std::string& image);
    // Several numbers pasted into the entry (CP932): asks whether to check
    // them all as the record's 貼り付けて確認 does. True: the user took it,
    // and the front-end shows the record and pastes the text there.
    bool OfferRecordPaste(std::string_view cp932);
    // Lines read back from a record file (ReadRecordRows): judged against the
    // table shown, marked 二重 where the record has them already, and kept
    // as read from a file with their image, place, pile, sender and 引換済み.
    void TakeReadLines(const std::vector<TRecordedCheck>& lines);

    // The start-up's count: ticked, nothing written. The menu's choices go
    // to the settings file at `settingsPath` (CP932; empty for none).
    void StartAutoCheck(int digits, std::string settingsPath);
    // The menu's choice: ticked and written to the settings, even when it
    // was ticked already.
    void ChooseAutoCheck(int digits);
    int AutoCheckDigits() const { return AutoDigits; }

    // The record kept as the season's, in the data folder (CP932); without
    // one, the record lasts until the program ends. The database is opened
    // at the first check or when the record window asks for it.
    void KeepSeasonIn(const std::string& dataFolder);
    // The set in use: its file (CP932; empty for 無題) and its name.
    void UseSet(const std::string& file, const std::string& name);
    // A set loaded or made anew (Open, New), before UseSet.
    void LoadedSet(const std::string& file, const std::string& name);
    // The set in use was saved as `file`: an untitled set's season goes with it.
    void SavedAs(const std::string& file, const std::string& name);
    // The season, when the record is kept; null otherwise.
    TSeason* Season() { return SeasonInUse.get(); }
    // A window's remembered value, in the record's store: none, and nothing
    // kept, when the record is not kept.
    std::optional<std::string> KeptValue(const std::string& key);
    void KeepValue(const std::string& key, const std::string& value);
    // The record window opening: the season of the set shown, from the store.
    void ShowSeason();
    // 記録を消去 (after its question), deleting lines, and Ctrl+Z: through
    // the season when the record is kept, so that the store follows.
    void ClearRecord();
    void DeleteLines(std::span<const std::size_t> indices);
    bool UndoDelete();
    // What the record window says of the season (CP932, a line each): a
    // record set aside at opening, the results the last change of numbers
    // changed, and why lines are not kept; empty when all is well.
    std::string SeasonNotes() const;

    TCheckRecord& Record() { return Checks; }
    const TCheckRecord& Record() const { return Checks; }

private:
    // The caption and the marks for the entry's length; its length.
    std::size_t ShowEntryState();
    void EntryChanged();
    // The season brought to the table before a check, and the lines it
    // gained stored after it.
    void Prepare(TPrizeTable& table);
    // The lines from `first` on are marked with their source and kept.
    void Keep(std::size_t first, TLineSource source, const std::string& place = {});

    TPrompts& Prompts;
    TMainView& View;
    TShownTable& Shown;
    std::string EntryText;
    std::string KumiText;  // the 組 field's, CP932
    TClock Clock;
    TCheckRecord Checks;
    std::unique_ptr<TSeasonStore> SeasonStore;
    std::unique_ptr<TSeason> SeasonInUse;
    std::string SetFile, SetName;
    std::string OpeningNotice, ChangeNotice;
    bool Pasting = false;  // the last number of a paste is checked as typed, but never asked about
    int AutoDigits = 0;  // 0 (off) or 1 to 6
    std::string SettingsFile;
};
