#pragma once
// What the application layer asks of the desktop: message boxes, questions,
// the file dialogs, sounds and opening a document. Each front-end implements
// it; tests answer and record through their own. The texts of the boxes are
// UTF-8, since they may name a host file that CP932 cannot write; the caption
// of every box is the product's name.

#include <filesystem>
#include <optional>
#include <string>

// A box modal to the main window, or the application's box that blocks every window.
enum class TBoxScope { Window, Application };

// The buttons of a question, and its answer. The captions of a question of
// three answers are the layer's texts (QuestionButtons).
enum class TQuestionKind {
    YesNo,              // はい / いいえ
    SaveDiscardCancel,  // 保存 / 保存しない / キャンセル
    OverwriteReloadCancel,  // 上書き保存 / 読み込み直す / キャンセル: a file changed by another program
};
enum class TAnswer { Yes, No, Cancel };  // for three answers: the buttons in their order

struct TQuestion {
    std::string Text;
    TQuestionKind Kind = TQuestionKind::YesNo;
    TAnswer Default = TAnswer::No;  // the button Enter chooses
    TBoxScope Scope = TBoxScope::Window;
};

enum class TFileDialogKind {
    Open,  // an existing ".dat" file
    Save,  // any name; the overwrite question is the dialog's
    Calendar,  // any name for an ".ics" file, as Save asks
    RecordCsv,   // the record's ".csv", as Save asks
    RecordXlsx,  // the record's ".xlsx" book, as Save asks
    RecordImport,  // an existing record's ".csv" or ".xlsx" to read back
};

// The two sounds of a check, distinguishable from each other.
enum class TCheckSound { Match, NoMatch };

class TPrompts {
public:
    virtual ~TPrompts() = default;

    virtual void Inform(const std::string& text, TBoxScope scope) = 0;
    virtual void Warn(const std::string& text, TBoxScope scope) = 0;
    // The exception display: the application's box with the error icon.
    virtual void ShowError(const std::string& text) = 0;
    // A question, modal to the main window or the application's box by its
    // scope. Closing the box answers Cancel where there is one, else No.
    virtual TAnswer Ask(const TQuestion& question) = 0;
    // A whole number from `least` to `most` asked for, modal to the main
    // window; none when the user cancels.
    virtual std::optional<int> AskNumber(const std::string& text, int least, int most) = 0;

    // A file dialog that comes up showing `startName` (a host path: the
    // folder to list and, when not a folder, the name in the name field).
    // The host path accepted, or none when cancelled.
    virtual std::optional<std::filesystem::path> ChooseFile(TFileDialogKind kind,
                                                            const std::filesystem::path& startName) = 0;

    virtual void Beep(TCheckSound sound) = 0;

    // Opens a local file with the desktop's default handler; false when that
    // could not start. A handler that fails later is named by the front-end,
    // with the layer's text for it (ReadmeNotOpenedText).
    virtual bool OpenDocument(const std::filesystem::path& file) = 0;
    // Gives a web address (see IsWebAddress) to the browser; a browser that
    // cannot be started says nothing, the dialog stays as it was.
    virtual void OpenWebAddress(const std::string& address) = 0;
};
