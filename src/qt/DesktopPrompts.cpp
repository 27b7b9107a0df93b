/*
 * Carries the application layer's prompts to the desktop: UTF-8 texts and host paths become
 * QStrings, scopes become owner windows, and the buttons pressed become answers again. Boxes,
 * dialogs and sounds all go through the TDesktop reference, so another implementation can answer
 * them without blocking. Most calls finish before they return, but a failure to open a document
 * may be reported later through a callback.
 */
#include "qt/DesktopPrompts.h"

#include "qt/Application.h"
#include "qt/Cp932Text.h"
#include "qt/Desktop.h"
#include "app/HelpTexts.h"
#include "app/MainTexts.h"
#include "app/Product.h"

#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>

namespace {

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Title()
{
    return FromUtf8(ProductNameUtf8);
}

QString HostName(const std::filesystem::path& path)
{
    // QFile's own decoding, which encodeName reverses in ChooseFile.
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

} // namespace

// Desktop and owner are held by reference and must outlive this object.
TDesktopPrompts::TDesktopPrompts(TDesktop& desktop, QWidget& owner, TDialogs dialog)
    : Desktop(desktop), Owner(owner), Dialog(std::move(dialog))
{
}

QWidget* TDesktopPrompts::OwnerFor(TBoxScope scope) const
{
    return scope == TBoxScope::Window ? &Owner : nullptr;
}

void TDesktopPrompts::Inform(const std::string& text, TBoxScope scope)
{
    Desktop.ShowBox(OwnerFor(scope), FromUtf8(text), Title(), QMessageBox::Information, QMessageBox::Ok);
}

void TDesktopPrompts::Warn(const std::string& text, TBoxScope scope)
{
    Desktop.ShowBox(OwnerFor(scope), FromUtf8(text), Title(), QMessageBox::Warning, QMessageBox::Ok);
}

void TDesktopPrompts::ShowError(const std::string& text)
{
    // Takes the same route as an exception caught in notify, so both look alike and block every
    // window.
    ShowException(Desktop, FromUtf8(text));
}

TAnswer TDesktopPrompts::Ask(const TQuestion& question)
{
    using Button = QMessageBox::StandardButton;
    // Maps the default answer to the button that Enter gives; yes and no sit on different buttons
    // in the two kinds of box.
    const auto shown = [](TAnswer answer, Button yes, Button no) {
        return answer == TAnswer::Yes ? yes : answer == TAnswer::No ? no : QMessageBox::Cancel;
    };
    if (question.Kind == TQuestionKind::YesNo) {
        const Button answer = Desktop.ShowBox(OwnerFor(question.Scope), FromUtf8(question.Text), Title(), QMessageBox::Question,
                                                 QMessageBox::Yes | QMessageBox::No,
                                                 shown(question.Default, QMessageBox::Yes, QMessageBox::No));
        // Whatever is not Yes counts as No, so this kind never answers Cancel.
        return answer == QMessageBox::Yes ? TAnswer::Yes : TAnswer::No;
    }
    const auto& captions = QuestionButtons(question.Kind);
    // Save and Discard stand for yes and no under captions taken in the order yes, no, cancel.
    // With a default of No, Enter gives Discard, which becomes TAnswer::No below.
    const Button answer = Desktop.Question(
        OwnerFor(question.Scope), FromUtf8(question.Text), Title(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        shown(question.Default, QMessageBox::Save, QMessageBox::Discard),
        {{QMessageBox::Save, FromUtf8(captions[0])},
         {QMessageBox::Discard, FromUtf8(captions[1])},
         {QMessageBox::Cancel, FromUtf8(captions[2])}});
    switch (answer) {
    case QMessageBox::Save: return TAnswer::Yes;
    case QMessageBox::Discard: return TAnswer::No;
    default: return TAnswer::Cancel;
    }
}

std::optional<int> TDesktopPrompts::AskNumber(const std::string& text, int least, int most)
{
    QInputDialog dialog(&Owner);
    dialog.setObjectName(QStringLiteral("AskNumber"));
    dialog.setWindowTitle(Title());
    dialog.setInputMode(QInputDialog::IntInput);
    dialog.setIntRange(least, most);
    // Accepting the dialog untouched therefore answers the lower bound.
    dialog.setIntValue(least);
    dialog.setLabelText(FromUtf8(text));
    Desktop.RunModal(dialog);
    // RunModal returns nothing, so the outcome is read from the dialog itself.
    if (dialog.result() != QDialog::Accepted)
        return std::nullopt;
    return dialog.intValue();
}

std::optional<std::filesystem::path> TDesktopPrompts::ChooseFile(TFileDialogKind kind,
                                                                 const std::filesystem::path& startName)
{
    if (!Dialog)
        return std::nullopt;
    QFileDialog& dialog = Dialog(kind);
    // A kept QFileDialog remembers the folder and name of a cancelled
    // showing: it is given the start name before each one.
    if (!startName.empty() && !startName.has_filename()) {
        // A path that ends in a separator, such as "/data/", names only a folder.
        dialog.setDirectory(HostName(startName));
        dialog.selectFile(QString());
    } else {
        // An empty start name comes here too, so no folder is set for it.
        dialog.selectFile(HostName(startName));
    }
    if (!Desktop.RunFileDialog(dialog))
        return std::nullopt;
    // An accepted dialog without a file is treated like a cancelled one.
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return std::filesystem::path(QFile::encodeName(files.first()).toStdString());
}

void TDesktopPrompts::Beep(TCheckSound sound)
{
    Desktop.Beep(sound == TCheckSound::Match ? TSound::Match : TSound::NoMatch);
}

bool TDesktopPrompts::OpenDocument(const std::filesystem::path& file)
{
    // A failure may come after the opener ran for a while: by then the window may be gone.
    const QString path = HostName(file);
    // The callback may run after this method has returned, so it holds the desktop pointer and the
    // path itself instead of using this object.
    TDesktop* desktop = &Desktop;
    // The QPointer becomes null when the window is destroyed, and the failure then goes
    // unreported. The message is built in CP932, so the path is converted lossily for display; the
    // file itself is opened by the unchanged path.
    Desktop.OpenFile(path, [window = QPointer<QWidget>(&Owner), desktop, path](const TOpenFailure& failure) {
        if (window)
            desktop->ShowBox(nullptr, FromCp932(ReadmeNotOpenedText(ToCp932Lossy(path), failure)), Title(),
                                QMessageBox::Warning, QMessageBox::Ok);
    });
    // Says only that the opening was requested; a failure arrives through the callback.
    return true;
}

void TDesktopPrompts::OpenWebAddress(const std::string& address)
{
    // Strict parsing makes a malformed address an invalid QUrl instead of a corrected one.
    Desktop.OpenUrl(QUrl(FromUtf8(address), QUrl::StrictMode));
}
