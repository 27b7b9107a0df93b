#pragma once
// The application layer's two interfaces answered and recorded in memory,
// and a document with its checking over them in a fresh program folder.

#include "app/Checking.h"
#include "app/Document.h"
#include "app/MainView.h"
#include "app/Prompts.h"
#include "RecordingPrompts.h"
#include "TempFolder.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

using TBoxKind = TRecordingPrompts::TKind;
using TBox = TRecordingPrompts::TBox;

// The window as the layer drives it: what it was told to show.
class TFakeView final : public TMainView {
public:
    std::string Entry;  // as the program put it there
    std::size_t Caret = 0;
    TPrizeTable Table;
    std::vector<std::vector<TSlotMark>> Marks;
    std::vector<std::vector<std::optional<std::string>>> Notes;
    std::string Caption, DigitCaption, Spoken;
    int AutoTick = -1;
    int RecordChanges = 0;
    int FieldTextsSet = 0;
    bool KumiShown = false;
    std::string Kumi;          // the 組 field's text, as the program put it there
    std::string Focus;         // "entry" or "kumi": where the last check left the focus
    std::optional<TDeadlineNotice> Deadline;

    // Some field shows a check's mark.
    bool Marked() const;

    void SetEntryText(const std::string& text, std::size_t caret) override
    {
        Entry = text;
        Caret = caret;
    }
    void SelectEntry() override { Focus = "entry"; }
    void ShowKumiField(bool shown) override { KumiShown = shown; }
    void SetKumiText(const std::string& text) override { Kumi = text; }
    void FocusKumi() override { Focus = "kumi"; }
    void ShowDeadline(const std::optional<TDeadlineNotice>& notice) override { Deadline = notice; }
    void ShowTable(const TPrizeTable& table) override;
    void ReshapeTable(const TPrizeTable& shape, const TRowOrigins& origins) override;
    void SetFieldText(std::size_t row, std::size_t number, const std::string& bytes) override;
    void ShowFieldMark(std::size_t row, std::size_t number, TSlotMark mark,
                       const std::optional<std::string>& note) override;
    void SetCaption(const std::string& caption) override { Caption = caption; }
    void SetDigitCountCaption(const std::string& caption) override { DigitCaption = caption; }
    void SetSpokenResult(const std::string& text) override { Spoken = text; }
    void SetAutoCheckTick(int digits) override { AutoTick = digits; }
    void RecordChanged() override { ++RecordChanges; }
};

// A program folder, the fakes, and a document and its checking over them
// whose clock stands at 2026-01-15 10:20:30.
struct TAppFixture {
    TTempFolder Folder;
    TRecordingPrompts Prompts;
    TFakeView View;
    TShownTable Shown{View};
    TChecking Checking{Prompts, View, Shown, [] { return Today; }};
    TDocument Document{Prompts, Shown, View, Checking, [] { return Today; }};

    static constexpr TRecordTime Today{2026, 1, 15, 10, 20, 30};

    void Start();
    // A number typed into a field: row and number from 0; `exact`: the
    // text has a CP932 form.
    void Type(std::size_t row, std::size_t number, std::string_view text, bool exact = true);
    std::string Read(std::string_view cp932Name) const;
    void Write(std::string_view cp932Name, std::string_view bytes) const;
};

// CP932 bytes of UTF-8 text.
std::string Cp932(std::string_view utf8);
// A settings file naming a file, and a file of the nine keys with these First1 and Fourth1.
std::string SettingsNaming(std::string_view cp932Path);
std::string NineKeys(std::string_view first1, std::string_view fourth1);
