#pragma once
// The main window: number entry, keypad, check button, the winning numbers
// of the prize table in use and the menu, bound to the application layer,
// which decides the start-up, the file commands and the checks.

#include "core/CheckRecord.h"
#include "app/Checking.h"
#include "qt/DesktopPrompts.h"
#include "qt/DigitEdit.h"
#include "app/Document.h"
#include "app/MainView.h"
#include "qt/MergedCaption.h"
#include "qt/PrizeGrid.h"
#include "core/PrizeSlots.h"
#include "core/PrizeTable.h"
#include "app/HostSeam.h"

#include <QIcon>
#include <QMainWindow>
#include <QString>

#include <array>
#include <filesystem>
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
class TSpokenResult;
class TWorkAreaCentring;

// The product's short name: application title, end of the caption, caption
// of the program's message boxes.
extern const QString AppTitle;

// The application icon MAINICON in its three sizes.
QIcon MainIcon();

// Where the main window looks for its files; host paths.
struct TForm1Folders {
    QString Program;   // the running program's folder: the readme, and the data when writable
    QString UserData;  // the user's data folder (QStandardPaths::AppDataLocation); may be empty
    QString Documents{};  // the user's documents folder, where a new set is first saved; may be empty
};

// The main window binds its widgets to the application layer's document and
// checking, and shows what they decide.
class TForm1 final : public QMainWindow, private TMainView {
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
    // The 組 row under the entry, built when a table with a 組 condition is
    // first shown; none before.
    QLabel* LabKumi = nullptr;
    QLineEdit* EditKumi = nullptr;
    // The deadline line at the foot, built when a table with exchange dates
    // is first shown; none before.
    QLabel* LabDeadline = nullptr;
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
    QAction* mmmOverwrite = nullptr;   // 上書き保存: the file in use, without a dialog
    QMenu* mmmNew = nullptr;           // the empty sets of the draws' tables
    std::vector<QAction*> NewItems;    // its items, in the order of the draws
    QAction* mmmEdit = nullptr;
    QAction* mmmFromAnnouncement = nullptr;  // 当せん番号を貼り付けて作成
    QAction* mmmCalendar = nullptr;  // カレンダーに追加: enabled while the table has exchange dates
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
    QFileDialog* SaveCalendar = nullptr;

    // What the window decides, in the application layer.
    TDesktopPrompts Prompts;
    TShownTable Numbers;  // the winning numbers shown, as data
    TChecking Checking;
    TDocument Document;
    // The checks of this run, and the window that shows them (built at its first showing).
    TCheckRecord& Record;
    TRecordWindow* RecordWindow = nullptr;
    TReadingWindow* ReadingWindow = nullptr;  // built at the first reading
    TSpokenResult* Spoken = nullptr;  // the last check's result, for screen readers

    // The same controls by role.
    // Every winning-number field, row by row: for the 2004 table Edit1_1 ... Edit5_3 in slot order.
    const std::vector<TDigitEdit*>& SlotFields() const;
    std::array<QAction*, 7> AutoItems{};             // mmmAuto0 ... mmmAuto6, by Tag

    // Handlers.
    void FormCreate();
    void FormShow();
    void BtnN0Click(int digit);
    void mmmEditClick();
    void mmmRecordClick();
    // Several numbers pasted into the entry (CP932): into the record's
    // 貼り付けて確認, with the record shown, when the user takes the offer.
    void OfferRecordPaste(const std::string& pasted);
    // Reads the cards of image files (host paths; none: the user chooses
    // them) in the reading window, which puts the confirmed ones into the record.
    void ReadImageFiles(const QStringList& files);
    // The files a start named (host paths, a later start's included): the
    // last set opens as Open opens it, the images are read.
    void TakeStartFiles(const std::vector<std::filesystem::path>& files);
    // A later start's files, and the window to the front for them.
    void TakeHandedFiles(const std::vector<std::filesystem::path>& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The main view, as the application layer sees the window.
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

    void BuildWindow();
    void BuildEntry(QWidget& client);
    void BuildKumiRow(QWidget& client);
    // The keypad and the check button below the entry, and the 組 row when shown.
    void PlaceKeypad();
    // The height the left column needs: the 2004 client's, and the 組 row's.
    int LeftColumnHeight() const;
    void BuildDeadlineLine(QWidget& client);
    void BuildKeypad(QWidget& client);
    void BuildSlots(QWidget& client);
    void ChainTabOrder();
    void FitToGrid();
    // The entry's labels to their captions in the window's face.
    void FitLabels();
    // After the grid took another table or shape: every field white, its
    // edits reported, the window fitted to the grid, the tab order row by row.
    void GridChanged();
    void BuildMenu();
    void BuildNewMenu(QMenu& parent, const QString& caption);
    QFileDialog& FileDialog(TFileDialogKind kind);
    void ConnectMenuCommands();
    void AttachMenuImages();
    bool FieldKeyPress(const QKeyEvent& event);

    TDesktop& DesktopRef;
    TForm1Folders Folders;
    bool Shown = false;          // FormShow has run
    bool SettingEntry = false;   // the program is putting a text into the entry
    bool KumiShown = false;      // the 組 row stands under the entry
    TWorkAreaCentring* Centring = nullptr;
    std::optional<TMergedCaption> DigitCaption;  // Lab1 to Lab3, read as one
};
