#pragma once
// A desktop for tests: records every box, dialog, sound and opened address,
// and answers from queues instead of blocking.

#include "qt/Desktop.h"

#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <deque>
#include <functional>

struct TRecordedMessage {
    QWidget* Owner;  // nullptr: the application's box
    QString Text;
    QString Caption;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton DefaultButton;  // NoButton: the box's own choice
};

struct TRecordedQuestion {
    QWidget* Owner;
    QString Text;
    QString Caption;
    QMessageBox::StandardButtons Buttons;
    QMessageBox::StandardButton Default;
    QStringList ButtonCaptions;  // the captions given, in the order given
};

class TRecordingDesktop final : public TDesktop {
public:
    QList<TRecordedMessage> Messages;
    QList<TRecordedQuestion> Questions;
    // Answers for questions; with none queued, No (or Discard): what the
    // program did before it asked.
    std::deque<QMessageBox::StandardButton> QuestionAnswers;
    QList<TSound> Sounds;
    QList<QUrl> OpenedUrls;  // addresses, and files as file: addresses
    // The failure report of the last file opened: a test calls it as the
    // desktop would when the opener fails.
    TOpenFailed LastOpenFailed;
    QList<QString> FileDialogStartNames;  // the file the dialog showed when it came up
    int ModalRuns = 0;

    // Answers for message boxes with a choice; Ok when none is queued.
    std::deque<QMessageBox::StandardButton> Answers;
    // Answers for file dialogs: a host path to accept, or an empty text to cancel.
    std::deque<QString> FileAnswers;
    // Runs inside RunModal while the dialog is "up"; it closes afterwards.
    std::function<void(QDialog&)> WhileModal;
    // Runs inside ShowBox while the box is "up".
    std::function<void()> WhileMessage;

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
    void Beep(TSound sound) override { Sounds.append(sound); }
    void OpenUrl(const QUrl& url) override { OpenedUrls.append(url); }
    void OpenFile(const QString& path, TOpenFailed failed) override
    {
        OpenedUrls.append(QUrl::fromLocalFile(path));
        LastOpenFailed = std::move(failed);
    }
};
