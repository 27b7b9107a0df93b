#pragma once
// The window "確認の記録": every check of this run, one line each, newest
// last, in a report-view list that asks for its lines as it shows them; the
// summary; checking the numbers of pasted text; the record as CSV; clearing
// it. Not modal; closing it only hides it.

#include "win32/Accessibility.h"
#include "core/CheckRecord.h"
#include "app/Prompts.h"
#include "app/RecordCommands.h"
#include "app/RecordSession.h"
#include "app/SeasonChoices.h"
#include "win32/Win32Prompts.h"

#include <windows.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TRecordWindow {
public:
    // Checks pasted numbers, in order, each as one check the record gets; a
    // long paste comes in parts, the last one marked `last`.
    using TCheckNumbers = std::function<void(std::span<const TCardNumber> numbers, bool last)>;
    // Clears the record when the user has said yes to the question.
    using TCleared = std::function<void()>;

    TRecordWindow(TPrompts& prompts, TCheckRecord& record, TCheckNumbers checkNumbers, TCleared cleared, HWND owner, const TAccessibility& accessible);
    ~TRecordWindow();
    TRecordWindow(const TRecordWindow&) = delete;
    TRecordWindow& operator=(const TRecordWindow&) = delete;

    // The season behind the record: deleting lines (their indices, the
    // Delete key), undoing the last deletion (Ctrl+Z; false: nothing to
    // undo), and the numbers the lines are judged against, for the list of
    // winners printed with Ctrl+P.
    // The season kept (null: the record is not kept) for the choosers of the
    // season and the pile and the sender and 引換済み of the selected lines;
    // lines read back from a record file go to TakeLines. The file dialogs
    // are the prompts', owned by this window.
    struct TSeasonCommands {
        std::function<void(std::span<const std::size_t> lines)> Delete;
        std::function<bool()> Undo;
        std::function<TPrizeTable()> Table;
        std::function<TSeason*()> Kept;
        std::function<void(const std::vector<TRecordedCheck>& lines)> TakeLines;
    };
    void SetSeasonCommands(TSeasonCommands commands);
    // 画像から読み取り: the button and files dropped on the window read images
    // (none: those the user chooses); without it the button is disabled.
    using TReadImages = std::function<void(const std::vector<std::filesystem::path>& files)>;
    void SetReadImages(TReadImages readImages);
    void DeleteSelectedLines();
    void UndoDelete();
    void PrintWinners();
    // 読み込み (the list's menu): a record's CSV or book back into the season.
    void ImportRecordFile();

    HWND Handle() const { return Window; }
    // LabSummary, RecordList, LabPaste, LabSkipped, BtnPaste, BtnSave, BtnSaveXlsx, BtnClear, BtnImages,
    // CmbSeason, CmbPile, EditSender, ChkExchanged.
    HWND Control(std::string_view name) const;
    // The text of a line of the list, as it shows it.
    std::wstring LineText(int index) const;

    // Shows the window without taking the keyboard from its owner; at its
    // first showing beside the owner, inside the work area.
    void ShowBeside();
    // The owner changed its size: beside it again when shown, else placed
    // anew at the next showing.
    void FollowOwner();
    // The record's lines and summary as they are now.
    void ShowNewChecks();
    // Tab, Enter and Ctrl+C in the window; true when the message was taken.
    bool TranslateKeys(MSG& message);

    void BtnPasteClick();
    // 貼り付けて確認 of a text (CP932) pasted elsewhere.
    void PasteText(const std::string& cp932);
    void BtnSaveClick();
    void BtnSaveXlsxClick();
    void SaveRecord(TRecordFormat format);
    void BtnClearClick();
    void BtnImagesClick();
    // The selected lines, in list order, to the clipboard as text. A paste,
    // a copy or a save that runs long shows its progress and can be stopped.
    void CopySelectedLines();

private:
    template <typename T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Build();
    void Layout();
    void FitColumn();
    void PlaceBeside();
    int ButtonRows(const struct TScale& scale) const;
    int ButtonWidth(HWND button, const struct TScale& scale) const;
    LRESULT ListNotify(NMHDR& header);
    void SetLabel(HWND label, const std::string& cp932);
    void BuildSeasonControls();
    int LayoutSeasonControls(int top, int width, const struct TScale& scale);
    void ShowSeasonChoices();
    void ShowSelectedMarks();
    void ChoosePile();
    void TakeSender();
    void ToggleExchanged();
    void ShowListMenu(LPARAM at);
    std::vector<std::size_t> SelectedLines() const;

    TOwnedPrompts Prompts;  // boxes owned by this window: the keyboard comes back here after them
    TCheckRecord& Record;
    TCheckNumbers CheckNumbers;
    std::unique_ptr<TRecordProgress> Progress;  // the progress window of a long command
    TRecordSession Session;
    TCleared Cleared;
    TSeasonCommands Season;
    TSeasonChoices Choices;
    std::optional<std::int64_t> ChoicesOf;  // the season the choosers were filled for
    TReadImages ReadImages;
    HWND Owner;
    const TAccessibility& Accessible;
    HWND Window = nullptr;
    HWND LabSummary = nullptr;
    HWND RecordList = nullptr;
    HWND LabPaste = nullptr;
    HWND LabSkipped = nullptr;
    std::array<HWND, 5> Buttons{};  // BtnPaste, BtnSave, BtnSaveXlsx, BtnClear, BtnImages
    // The season's controls and their labels: 記録, 束, 差出人, then 引換済み alone.
    HWND CmbSeason = nullptr, CmbPile = nullptr, EditSender = nullptr, ChkExchanged = nullptr;
    std::array<HWND, 3> SeasonLabels{};
    std::filesystem::path ImportFileName;  // the file last read back
    HWND Tips = nullptr;
    HFONT Font = nullptr;
    UINT Dpi = 96;  // the one laid out for
    HACCEL Accelerators = nullptr;
    std::array<HBRUSH, 2> LineBrushes{};
    std::filesystem::path CsvFileName;   // the file last saved in each format, offered by the next save
    std::filesystem::path XlsxFileName;
    bool Placed = false;
    std::wstring LineBuffer;  // the text a list item is shown with, until the next
};
