#pragma once
// What the windows ask of the desktop: modal boxes and dialogs, sounds and
// opening a file or address. The program uses TSystemDesktop; tests answer
// and record through their own implementation, without blocking.

#include "app/HelpTexts.h"

#include <QMessageBox>
#include <QUrl>

#include <functional>

class QDialog;
class QFileDialog;
class QWidget;
struct ca_context;

// Refused: a field did not take all of a paste; it sounds as NoMatch does,
// the plain beep of a Windows edit field.
enum class TSound { Match, NoMatch, Refused };

class TDesktop {
public:
    virtual ~TDesktop() = default;

    // A plain-text message box. With an owner it is modal to that window;
    // without one it is the application's box: every window is blocked.
    // `defaultButton` is the one Enter gives (NoButton: the box's own choice).
    virtual QMessageBox::StandardButton ShowBox(QWidget* owner, const QString& text,
                                                   const QString& caption, QMessageBox::Icon icon,
                                                   QMessageBox::StandardButtons buttons,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) = 0;

    // A question: a message box whose Enter chooses `defaultButton`, some of
    // whose buttons carry captions of their own, and whose Escape and close
    // answer Cancel, else No. Without an override, a message box.
    struct TButtonCaption {
        QMessageBox::StandardButton Button;
        QString Caption;
    };
    virtual QMessageBox::StandardButton Question(QWidget* owner, const QString& text, const QString& caption,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton,
                                                 const QList<TButtonCaption>& captions)
    {
        static_cast<void>(captions);
        return ShowBox(owner, text, caption, QMessageBox::Question, buttons, defaultButton);
    }

    // Shows a file dialog modally; true when the user accepted a file.
    virtual bool RunFileDialog(QFileDialog& dialog) = 0;

    // Runs a modal dialog until it closes.
    virtual void RunModal(QDialog& dialog) = 0;

    virtual void Beep(TSound sound) = 0;

    // Opens an address with the desktop's default handler.
    virtual void OpenUrl(const QUrl& url) = 0;

    // Opens a local file (an absolute host path) with the desktop's default
    // handler. `failed` runs when the handler could not be started or ended
    // with an error, perhaps later, from the event loop.
    using TOpenFailed = std::function<void(const TOpenFailure&)>;
    virtual void OpenFile(const QString& path, TOpenFailed failed) = 0;
};

// The real desktop: QMessageBox, the dialogs' own loops, libcanberra,
// QDesktopServices, and xdg-open for files, whose exit status tells a failure.
class TSystemDesktop final : public TDesktop {
public:
    TSystemDesktop();
    ~TSystemDesktop() override;
    TSystemDesktop(const TSystemDesktop&) = delete;
    TSystemDesktop& operator=(const TSystemDesktop&) = delete;

    QMessageBox::StandardButton ShowBox(QWidget* owner, const QString& text,
                                           const QString& caption, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) override;
    QMessageBox::StandardButton Question(QWidget* owner, const QString& text, const QString& caption,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton defaultButton,
                                         const QList<TButtonCaption>& captions) override;
    bool RunFileDialog(QFileDialog& dialog) override;
    void RunModal(QDialog& dialog) override;
    void Beep(TSound sound) override;
    void OpenUrl(const QUrl& url) override;
    void OpenFile(const QString& path, TOpenFailed failed) override;

private:
    QMessageBox::StandardButton Run(QMessageBox& box, QWidget* owner);
    // libcanberra's context, made on the first sound; none when it cannot be.
    ca_context* SoundContext();

    ca_context* Sounds = nullptr;
    bool SoundsTried = false;
};
