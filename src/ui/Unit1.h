#pragma once
// The main window: number entry, keypad, check button, the winning numbers
// of the prize table in use and the menu; the start-up load and the check.

#include "CheckRecord.h"
#include "DigitEdit.h"
#include "MergedCaption.h"
#include "PrizeGrid.h"
#include "PrizeSlots.h"
#include "PrizeTable.h"
#include "Settings.h"
#include "WinningNumberFile.h"

#include <QIcon>
#include <QMainWindow>
#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <vector>

class QAction;
class QActionGroup;
class QFileDialog;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QPushButton;
class TDesktop;
class TForm1;
class TReadingWindow;
class TRecordWindow;
class TWorkAreaCentring;

// The product's short name: application title, end of the caption, caption
// of the program's message boxes.
extern const QString AppTitle;
// The main window, set when it is created and before its create handler runs.
extern TForm1* Form1;
// True only while the keypad deletes the entry's selection.
extern bool SuppressEntryChange;

// "<file-name part> - タビンコ" for the CP932 path of the file in use.
QString CaptionForFile(std::string_view cp932Path);

// The application icon MAINICON in its three sizes.
QIcon MainIcon();

// Where the main window looks for its files; host paths.
struct TForm1Folders {
    QString Program;   // the running program's folder: the readme, and the data when writable
    QString UserData;  // the user's data folder (QStandardPaths::AppDataLocation); may be empty
};

class TForm1 final : public QMainWindow {
    Q_OBJECT

public:
    // The start-up takes the settings and the fixed files from the program
    // folder, else from the user's data folder (see ChooseDataFolder); with
    // neither it warns, comes up with the built-in 2004 numbers and writes
    // no settings.
    TForm1(TDesktop& desktop, TForm1Folders folders, QWidget* parent = nullptr);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The layout, each control under its own name (also its objectName).
    QWidget* Bev1 = nullptr;
    QLabel* Lab1 = nullptr;
    QLabel* Lab2 = nullptr;
    QLabel* Lab3 = nullptr;
    TDigitEdit* Edit = nullptr;
    QPushButton* BtnN0 = nullptr;
    QPushButton* BtnN1 = nullptr;
    QPushButton* BtnN2 = nullptr;
    QPushButton* BtnN3 = nullptr;
    QPushButton* BtnN4 = nullptr;
    QPushButton* BtnN5 = nullptr;
    QPushButton* BtnN6 = nullptr;
    QPushButton* BtnN7 = nullptr;
    QPushButton* BtnN8 = nullptr;
    QPushButton* BtnN9 = nullptr;
    QPushButton* BtnOk = nullptr;
    TPrizeGrid* Grp = nullptr;  // the winning numbers of the table in use
    // The labels and fields of the 2004 table by their names (none when the
    // table in use has no such row or number).
    QLabel* LabT1() const { return PrizeLabel(1); }
    QLabel* LabT2() const { return PrizeLabel(2); }
    QLabel* LabT3() const { return PrizeLabel(3); }
    QLabel* LabT4() const { return PrizeLabel(4); }
    QLabel* LabT5() const { return PrizeLabel(5); }
    TDigitEdit* Edit1_1() const { return PrizeField(1, 1); }
    TDigitEdit* Edit1_2() const { return PrizeField(1, 2); }
    TDigitEdit* Edit2_1() const { return PrizeField(2, 1); }
    TDigitEdit* Edit3_1() const { return PrizeField(3, 1); }
    TDigitEdit* Edit3_2() const { return PrizeField(3, 2); }
    TDigitEdit* Edit4_1() const { return PrizeField(4, 1); }
    TDigitEdit* Edit5_1() const { return PrizeField(5, 1); }
    TDigitEdit* Edit5_2() const { return PrizeField(5, 2); }
    TDigitEdit* Edit5_3() const { return PrizeField(5, 3); }
    // Row and number from 1, as in the names LabTR and EditR_K.
    QLabel* PrizeLabel(std::size_t row) const;
    TDigitEdit* PrizeField(std::size_t row, std::size_t number) const;

    QMenuBar* Menu1 = nullptr;
    QMenu* mmmFile = nullptr;
    QAction* mmmOpen = nullptr;
    QAction* mmmSave = nullptr;
    QMenu* mmmNew = nullptr;           // the empty sets of the draws' tables
    std::vector<QAction*> NewItems;    // its items, in the order of the draws
    QAction* mmmEdit = nullptr;
    QAction* mmmRecord = nullptr;
    QAction* mmmImages = nullptr;      // 画像から読み取り: cards read from image files
    QAction* mmm100 = nullptr;
    QAction* mmmExit = nullptr;
    QMenu* mmmAutoMenu = nullptr;
    QAction* mmmAuto1 = nullptr;
    QAction* mmmAuto2 = nullptr;
    QAction* mmmAuto3 = nullptr;
    QAction* mmmAuto4 = nullptr;
    QAction* mmmAuto5 = nullptr;
    QAction* mmmAuto6 = nullptr;
    QAction* mmmAuto0 = nullptr;
    QMenu* mmmHelp = nullptr;
    QAction* mmmUse = nullptr;
    QAction* mmmReadme = nullptr;
    QAction* mmm301 = nullptr;
    QAction* mmmVersion = nullptr;
    QActionGroup* AutoGroup = nullptr;  // the radio group of the seven auto-check items

    // The menu images by image number: open, save, exit.
    std::array<QIcon, 3> Image1;

    // Built on their first showing and kept: none until then.
    QFileDialog* Open1 = nullptr;
    QFileDialog* Save1 = nullptr;
    // The dialogs' file names (CP932 paths): the file in use, given to the
    // dialog before each showing.
    std::string Open1FileName;
    std::string Save1FileName;

    // The checks of this run, and the window that shows them (built at its first showing).
    TCheckRecord Record;
    TRecordWindow* RecordWindow = nullptr;
    TReadingWindow* ReadingWindow = nullptr;  // built at the first reading

    // The same controls by role.
    // Every winning-number field, row by row: for the 2004 table Edit1_1 ... Edit5_3 in slot order.
    const std::vector<TDigitEdit*>& SlotFields() const;
    std::array<QAction*, 7> AutoItems{};             // mmmAuto0 ... mmmAuto6, by Tag

    // Handlers.
    void FormCreate();
    void FormShow();
    void BtnOkClick();
    void EditChange();
    void EditKeyPress(char& key);
    void BtnN0Click(QPushButton& button);
    void mmmOpenClick();
    void mmmSaveClick();
    // A new set of the table with empty numbers, in no file yet.
    void mmmNewClick(const TPrizeTable& table);
    // The table editor on the table in use.
    void mmmEditClick();
    void mmmRecordClick();
    // Reads the cards of image files (host paths; none: the user chooses
    // them) in the reading window, which puts the confirmed ones into the record.
    void ReadImageFiles(const QStringList& files);
    void mmmAuto0Click(const QAction& item);
    void mmmExitClick();
    void mmmUseClick();
    void mmmReadmeClick();
    void OpenReadme(const QString& path);
    void mmmVersionClick();

    // The start-up sequence's window steps; the path of the file in use, or
    // none when the "Auto" setting stopped it.
    std::optional<std::string> LoadAtStartup();
    // The table's rows and numbers into the group box, all white; the window
    // grows when the table needs more room.
    void ShowTable(const TPrizeTable& table);
    // After the grid took another table or shape: every field white, the
    // window fitted to the grid, the tab order row by row.
    void GridChanged();
    // Pasted numbers: each checked and recorded in order; the last of the
    // paste (in the part marked `last`) as if typed.
    void CheckPastedNumbers(std::span<const std::string> numbers, bool last);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildWindow();
    void BuildEntry(QWidget& client);
    void BuildKeypad(QWidget& client);
    void BuildSlots(QWidget& client);
    void ChainTabOrder();
    void FitToGrid();
    void BuildMenu();
    void BuildNewMenu();
    QFileDialog& OpenDialog();
    QFileDialog& SaveDialog();
    void ConnectMenuCommands();
    // The CP932 path of the file accepted in a dialog, after it was shown
    // with `fileName`; none when cancelled or when the name has no CP932 form.
    std::optional<std::string> ChooseFile(QFileDialog& dialog, const std::string& fileName);
    void Warn(const QString& text);
    // Why the start-up's file gave no table of its own, and what came up instead.
    void WarnTableNotLoaded(const std::string& path, const TLoadedTable& loaded);
    // "ファイル '<name>' は読み込めません。" with the cause, and what happens instead.
    void WarnFileNotRead(const std::string& path, const std::string& cause, const QString& outcome);
    // Prize sections after a gap that the load left out, named; none: no word.
    void WarnRowsLeftOut(const std::string& path, const std::vector<std::string>& sections);
    // Whether to save though the saved file would read these kept sections as rows.
    bool AskToSaveRowsReadAfter(const std::string& path, const std::vector<std::string>& sections);
    // The table into the file; see KeepInvalidPrizeSections. None: the user
    // chose not to save. `refusedField`: the key of a value the file's
    // encoding cannot hold.
    std::optional<TStoreFault> StoreTableInUse(const std::string& path, const TPrizeTable& table,
                                               std::string& refusedField);
    void AttachMenuImages();
    void ShowCreatedNotice(TStoreFault fault);
    void WarnNoDataFolder();
    bool FieldKeyPress(const QKeyEvent& event);
    // The check into the record, its result onto the entry for a screen reader.
    void RecordCheck(std::string_view entry, const TPrizeTable& table, const TTableCheckResult& result);

    TDesktop& DesktopRef;
    TForm1Folders Folders;
    TDataFolder DataFolder;  // chosen by FormCreate
    bool Shown = false;          // FormShow has run
    // The table in use stands in for the start-up file's invalid Prize
    // sections: a save of it over such sections keeps them, so that the user
    // can mend them by hand. Cleared by a new set, the editor and Open.
    bool KeepInvalidPrizeSections = false;
    TWorkAreaCentring* Centring = nullptr;
    std::optional<TMergedCaption> DigitCaption;  // Lab1 to Lab3, read as one
};
