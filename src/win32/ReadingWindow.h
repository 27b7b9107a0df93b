#pragma once
// The window "画像から読み取り": the cards the reader finds in images, one row
// each with the crop of its number, the number to correct, the status and
// the result. What it reads and shows is TReadingSession's; the window keeps
// the reader's process and its list. Closing it stops a reading and hides
// it; the rows stay until the program ends.

#include "app/Prompts.h"
#include "app/ReadingSession.h"
#include "win32/ReaderProcess.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The files of a drop (WM_DROPFILES), which it then lets go.
std::vector<std::filesystem::path> DroppedFiles(HDROP drop);
// The reader beside the program, when it is there.
std::optional<std::filesystem::path> CardReaderIn(const std::filesystem::path& programFolder);

class TReadingWindow final : private TReadingView {
public:
    TReadingWindow(TPrompts& prompts, std::filesystem::path reader, TReadingSession::TTableInUse table,
                   TReadingSession::TRecordCard record, HWND owner);
    ~TReadingWindow() override;
    TReadingWindow(const TReadingWindow&) = delete;
    TReadingWindow& operator=(const TReadingWindow&) = delete;

    HWND Handle() const { return Window; }
    // LabSummary, Cards, Progress, BtnNext, BtnConfirm, BtnRecord, BtnCancel.
    HWND Control(std::string_view name) const;
    const TCardReading& Reading() const { return Session.Cards(); }
    bool IsReading() const { return Session.IsReading(); }
    // The season's record, for the cards already in it and the images read into it.
    void SetRecord(const TCheckRecord* record) { Session.SetRecord(record); }

    // Shows the window, at its first showing in the middle of the work area.
    void ShowWindowNow();
    // Reads the files and adds their cards to the rows; files given while a
    // reading runs wait for it.
    void ReadImages(const std::vector<std::filesystem::path>& files);
    // Enter on a row (confirms it), digits typed on a row (open its number
    // with them), Tab between the controls; true when the message was taken.
    bool TranslateKeys(MSG& message);

    void BtnNextClick();
    void BtnConfirmClick();
    void BtnRecordClick();
    void BtnCancelClick();

private:
    template <typename T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT ListNotify(NMHDR& header);
    void Build();
    void Layout();
    void StartNext();
    void TakeReader();
    void Rebuild();
    int CropImage(std::size_t row, const TShownCard& shown);
    // Widens the column to show the text whole; whether it did.
    bool FitColumn(int column, const std::wstring& text);
    // Widens the window to show every column and the summary whole.
    void FitWidth();

    // TReadingView
    void RowAdded(std::size_t row) override;
    void RowChanged(std::size_t row) override;
    void SummaryChanged() override;
    void ProgressChanged(bool running, std::size_t done, std::size_t total) override;
    void FocusRow(std::size_t row) override;
    void Beep() override;
    void Warn(const std::string& text) override;
    void Inform(const std::string& text) override;
    bool Ask(const std::string& text, bool yesByDefault) override;

    TPrompts& Prompts;
    std::filesystem::path Reader;
    TReadingSession Session;
    HWND Owner;
    HWND Window = nullptr;
    HWND LabSummary = nullptr;
    HWND Cards = nullptr;
    HWND Progress = nullptr;
    std::array<HWND, 4> Buttons{};  // BtnNext, BtnConfirm, BtnRecord, BtnCancel
    HFONT Font = nullptr;
    HIMAGELIST Crops = nullptr;
    std::map<std::pair<std::size_t, int>, int> CropImages;  // (arrival, scale) -> image
    std::unique_ptr<TReaderProcess> Process;  // the running run, or null
    std::filesystem::path CropFolder;          // made at the first reading, removed with the window
    bool ComStarted = false;
    bool Placed = false;
    // The user edits a number: rows that arrive meanwhile are shown when the
    // editor closes, so that it stays on its card.
    std::optional<std::size_t> EditedArrival;
    bool Stale = false;
};
