#pragma once
// The main window: number entry, keypad, check button, the winning numbers
// of the table in use and the menu, bound to the application layer's
// document and checking. It shows what they decide and nothing else.

#include "win32/Accessibility.h"
#include "app/Checking.h"
#include "win32/Controls.h"
#include "win32/DigitField.h"
#include "app/Document.h"
#include "app/MainView.h"
#include "win32/PrizeGrid.h"
#include "app/Prompts.h"
#include "win32/ReadingWindow.h"
#include "win32/RecordWindow.h"

#include <windows.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The menu commands by id.
enum TCommandId : int {
    CmdOpen = 1000,
    CmdSave,
    CmdOverwrite,
    CmdEdit,
    CmdRecord,
    CmdImages,  // enabled when the card reader lies beside the program
    CmdExit,
    CmdUse,
    CmdReadme,
    CmdVersion,
    CmdFromAnnouncement,
    CmdCalendar,  // enabled while the table has exchange dates
    CmdAuto0 = 1100,  // CmdAuto0 + digits
    CmdNew1 = 1200,   // CmdNew1 + template number
};

// The window's faces at one DPI.
struct TFonts {
    HFONT Window = nullptr;  // labels, group box, 確認: "MS UI Gothic" 12 pixels
    HFONT Entry = nullptr;   // "ＭＳ Ｐゴシック" 16 pixels, bold
    HFONT Digits = nullptr;  // keypad and winning numbers: "ＭＳ Ｐゴシック" 15 pixels
    void Make(const TScale& scale);
    void Free();
};

class TForm1 final : public TMainView {
public:
    // The window and every control, hidden.
    TForm1(TPrompts& prompts, const TProgramFolders& folders);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // None when the system could not make the window.
    HWND Handle() const { return Window; }
    // The create handler's start-up with the folders' files, once the
    // window exists to own its boxes.
    void Start();
    // Shows the window the first time: marks cleared, centred in the work area.
    void Show();
    // The accelerators and the dialog keys (Tab, Enter on the default
    // button) of the window, F6 between it and the record; true when the
    // message was taken.
    bool TranslateKeys(MSG& message);
    // The files a start named (host paths): the last set opens as Open
    // opens it. Images wait for the card reader of this system.
    void TakeStartFiles(const std::vector<std::filesystem::path>& files);
    // A later start's files, the window to the front for them.
    void TakeHandedFiles(const std::vector<std::filesystem::path>& files);

    // A control by its name (ControlName); none when there is no such control.
    HWND Control(std::string_view name) const;
    // The mark a winning-number field shows; none for any other window.
    std::optional<TSlotMark> MarkOf(HWND field) const { return Grid->MarkOf(field); }
    // The brush and colours the window gives a field to paint with.
    HBRUSH FieldBrush(HDC dc, HWND field) const;
    TDocument& DocumentRef() { return Document; }
    TChecking& CheckingRef() { return Checking; }
    // The record window; null until 確認の記録 first shows it.
    TRecordWindow* RecordWindowRef() const { return RecordWindow.get(); }
    TAccessibility& AccessibilityRef() { return Accessible; }
    // The image files' open dialog of 画像から読み取り; the common dialog unless
    // told otherwise.
    using TChooseImages = std::function<std::vector<std::filesystem::path>()>;
    void SetImageFileDialog(TChooseImages dialog) { ImageFileDialog = std::move(dialog); }
    // The reading window; null until images are first read.
    TReadingWindow* ReadingWindowRef() const { return ReadingWindow.get(); }
    // Reads the files in the reading window; none: those the user chooses.
    void ReadImageFiles(const std::vector<std::filesystem::path>& files);

    // The winning numbers shown, as the application layer keeps them.
    const TShownTable& NumbersRef() const { return Numbers; }

    // TMainView
    void SetEntryText(const std::string& text, std::size_t caret) override;
    void SelectEntry() override;
    void ShowKumiField(bool shown) override;
    void SetKumiText(const std::string& text) override;
    void FocusKumi() override;
    void ShowDeadline(const std::optional<TDeadlineNotice>& notice) override;
    void ShowTable(const TPrizeTable& table) override;
    void ReshapeTable(const TPrizeTable& shape, const TRowOrigins& origins) override;
    void SetFieldText(std::size_t row, std::size_t number, const std::string& bytes) override;
    void ShowFieldMark(std::size_t row, std::size_t number, TSlotMark mark,
                       const std::optional<std::string>& note) override;
    void SetCaption(const std::string& caption) override;
    void SetDigitCountCaption(const std::string& caption) override;
    void SetSpokenResult(const std::string& text) override;
    void SetAutoCheckTick(int digits) override;
    void RecordChanged() override;

private:
    template <typename T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void BuildControls();
    void BuildMenu();
    // Every control at its place and in its face for the window's DPI; the
    // window sized to its client area.
    void Layout();
    void GridChanged();
    void PlaceDigitCount();
    void BuildKumiRow();
    void PlaceKumiRow();
    // How far a control of the 2004 layout stands lower: the keypad and 確認
    // below a shown 組 row.
    int ShiftOf(int id) const;
    void NameControls();
    void DrawMenuImage(const DRAWITEMSTRUCT& item) const;

    // Handlers.
    void Command(int id, int notification, HWND control);
    void BtnN0Click(int digit);
    static LRESULT CALLBACK ButtonKeys(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self);
    void FieldChanged(HWND field);
    void mmmAuto0Click(int digits);
    void mmmEditClick();
    void mmmRecordClick();
    // Several numbers pasted into the entry (CP932): into the record's
    // 貼り付けて確認, with the record shown, when the user takes the offer.
    void OfferRecordPaste(const std::string& pasted);
    // F6 in the window or the shown record: the other one active; false when
    // there is none to go to.
    bool SwitchWindows(HWND from);
    void mmmExitClick();
    void mmmUseClick();
    void mmmReadmeClick();
    void mmmVersionClick();
    void Close();

    TPrompts& Prompts;
    TProgramFolders Folders;
    TShownTable Numbers;
    TChecking Checking;
    TDocument Document;

    HWND Window = nullptr;
    HMENU Menu1 = nullptr;
    HMENU AutoMenu = nullptr;
    HACCEL Accelerators = nullptr;
    std::vector<std::pair<int, const wchar_t*>> MenuImages;  // command, icon resource
    TScale Scale;
    TFonts Fonts;
    TAccessibility Accessible;
    std::array<HBRUSH, smNearMiss + 1> MarkBrushes{};  // by TSlotMark

    HWND Bev1 = nullptr;
    HWND Lab1 = nullptr;
    HWND Lab2 = nullptr;
    HWND Lab3 = nullptr;
    std::unique_ptr<TDigitField> Edit;
    std::array<HWND, 10> Keypad{};  // BtnN0 ... BtnN9
    HWND BtnOk = nullptr;
    HWND Grp = nullptr;
    HWND LabKumi = nullptr;   // none until a table with a 組 condition is shown
    HWND EditKumi = nullptr;
    bool KumiShown = false;
    HWND LabDeadline = nullptr;  // none until a table with exchange dates is shown
    bool DeadlineWarned = false;  // its text in the warning colour
    std::unique_ptr<TPrizeGrid> Grid;
    std::unique_ptr<TRecordWindow> RecordWindow;
    std::unique_ptr<TReadingWindow> ReadingWindow;
    TChooseImages ImageFileDialog;

    // The program is putting texts into the fields: no change is the user's.
    bool Setting = false;
    bool Shown = false;
    // How far a face too wide for the digit count's caption moves the group box right (pixels).
    int CaptionShift = 0;
};
