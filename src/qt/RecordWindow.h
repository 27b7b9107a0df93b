#pragma once
// The window "確認の記録": every check of this run, one line each, newest
// last; the summary; checking the numbers of pasted text; the record as CSV
// or as an Excel book. Not modal; closing it only hides it. A paste, a copy
// or an export that runs for a second shows its progress and can be stopped.

#include "core/CheckRecord.h"
#include "app/RecordSession.h"
#include "app/RecordCommands.h"
#include "app/SeasonChoices.h"
#include "qt/DesktopPrompts.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QFileDialog;
class QLabel;
class QListView;
class QPushButton;
class QVBoxLayout;
class TDesktop;
class TRecordLines;

// The clock's local time as the record keeps it.
TRecordTime CurrentRecordTime();

class TRecordWindow final : public QWidget {
public:
    // Checks the numbers found in pasted text, in order, each as one check
    // that the record gets. A long paste comes in parts; `last` is set for
    // the part that ends it, after which the window is told through
    // ShowNewChecks (each part's lines would cost a pass over the list).
    using TCheckNumbers = std::function<void(std::span<const TCardNumber> numbers, bool last)>;

    // Clears the record when the user has said yes to the question.
    using TCleared = std::function<void()>;

    // Reads cards from image files (host paths) into the record; with none,
    // the user chooses them.
    using TReadImages = std::function<void(const QStringList& files)>;

    TRecordWindow(TDesktop& desktop, TCheckRecord& record, TCheckNumbers checkNumbers, TCleared cleared,
                  QWidget* parent);

    // The season behind the record: deleting lines (their indices), undoing
    // the last deletion (false: nothing to undo), and the notes to show.
    struct TSeasonCommands {
        std::function<void(std::span<const std::size_t> lines)> Delete;
        std::function<bool()> Undo;
        std::function<std::string()> Notes;  // CP932
        std::function<TPrizeTable()> Table;  // the numbers the lines are judged against
        std::function<TSeason*()> Kept;      // the season kept; null: the record is not kept
        // Lines read back from a record file, into the season.
        std::function<void(const std::vector<TRecordedCheck>& lines)> TakeLines;
    };
    void SetSeasonCommands(TSeasonCommands commands);

    QLabel* LabSummary = nullptr;
    QListView* RecordList = nullptr;  // one line per check, made when shown
    QLabel* LabNotes = nullptr;  // the season's notes: a record set aside, changed results, lines not kept
    QAction* ActDelete = nullptr;  // the Delete key and the list's menu
    QAction* ActUndo = nullptr;    // Ctrl+Z and the list's menu
    // In the list's menu: 当せんのみ and 等級順 (ticked), テキストでコピー (the
    // winners for mail or a chat) and the list of winners through the print
    // preview (Ctrl+P).
    QAction* ActWinnersOnly = nullptr;
    QAction* ActByPrize = nullptr;
    QAction* ActCopyWinners = nullptr;
    QAction* ActPrint = nullptr;
    // The season shown and the pile new lines go into (typed or chosen);
    // the sender and 引換済み of the selected lines.
    QComboBox* CmbSeason = nullptr;
    QComboBox* CmbPile = nullptr;
    QLineEdit* EditSender = nullptr;
    QCheckBox* ChkExchanged = nullptr;
    QAction* ActImport = nullptr;  // 読み込み: a record's CSV or book back into the season
    QFileDialog* OpenRecordFile = nullptr;
    QLabel* LabPaste = nullptr;
    QLabel* LabSkipped = nullptr;  // the first parts a paste skipped
    QPushButton* BtnPaste = nullptr;
    QPushButton* BtnSave = nullptr;
    QPushButton* BtnSaveXlsx = nullptr;  // disabled where the build writes no .xlsx
    QPushButton* BtnClear = nullptr;
    QPushButton* BtnImages = nullptr;  // 画像から読み取り: enabled once the window is given a reader
    QFileDialog* SaveCsv = nullptr;   // built at the first save of its kind
    QFileDialog* SaveXlsx = nullptr;

    // The lines of the checks the record got since the last call, and the summary.
    void ShowNewChecks();
    // Shows the window, without taking the keyboard from `window`; at its
    // first showing beside `window`, inside the work area.
    void ShowBeside(QWidget& window);
    // `window` changed its size: in view, this window goes beside it again
    // by the same rule; hidden, it does at its next showing.
    void FollowResized(QWidget& window);
    // The command of the images button and of image files dropped here.
    void SetReadImages(TReadImages readImages);
    // The user's documents folder, where a first save of the record starts.
    void SetDocumentsFolder(QString folder) { DocumentsFolder = std::move(folder); }

    void BtnPasteClick();
    // 貼り付けて確認 of a text (CP932) pasted elsewhere.
    void PasteText(const std::string& cp932);
    void BtnSaveClick();
    void BtnSaveXlsxClick();
    void BtnClearClick();
    // The selected lines, in list order, to the clipboard as text.
    void CopySelectedLines();
    void DeleteSelectedLines();
    void UndoDelete();
    void ImportRecordFile();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildButtons();
    void BuildWinnerActions();
    void BuildSeasonControls(QVBoxLayout& column);
    void ShowSeasonChoices();
    void ShowSelectedMarks();
    std::vector<std::size_t> SelectedLines() const;
    void ArrangeButtons(int columns);
    // The kept dialog of each of the window's kinds, built at its first showing.
    QFileDialog& FileDialog(TFileDialogKind kind);
    void SaveRecord(TRecordFormat format);
    void ShowSummary();
    // Beside `window`, which moves aside when no side of it has room.
    void PlaceBeside(QWidget& window);

    TDesktop& DesktopRef;
    TDesktopPrompts Prompts;  // its file dialogs, owned by this window
    TCheckRecord& Record;
    TCheckNumbers CheckNumbers;
    std::unique_ptr<TRecordProgress> Progress;  // the progress dialog of a long command
    TRecordSession Session;
    TCleared Cleared;
    TReadImages ReadImages;
    TSeasonCommands Season;
    TSeasonChoices Choices;
    std::optional<std::int64_t> ChoicesOf;  // the season the choosers were filled for
    TRecordLines* Lines = nullptr;  // the list's model over the record
    QString DocumentsFolder;
    QString CsvFileName;   // the file last saved, offered by the next Save
    QString XlsxFileName;
    bool Placed = false;
    int PreferredWidth = 0;  // as it comes up, before any narrowing
    QGridLayout* ButtonGrid = nullptr;
    QGridLayout* SeasonGrid = nullptr;  // the season's controls, arranged with the buttons
    std::pair<QLabel*, QWidget*> SeasonPairs[4] = {};  // side by side, or fewer a row when the window is narrow
    int ShownColumns = 0;
    int ArrangementWidths[3] = {};  // the least width of each arrangement, widest first
    int RowWidth = 0;  // the least width with the buttons side by side
};
