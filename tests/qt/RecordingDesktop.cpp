/*
 * Answers the program's boxes and dialogs without blocking: each call is logged first, then
 * answered from the front of a queue, so a test fills the queues before it triggers the action.
 * ShowBox and RunModal run their hooks while the caller still waits. An empty queue gives a fixed
 * answer.
 */
#include "RecordingDesktop.h"

QMessageBox::StandardButton TRecordingDesktop::ShowBox(QWidget* owner, const QString& text,
                                                          const QString& caption,
                                                          QMessageBox::Icon icon,
                                                          QMessageBox::StandardButtons buttons,
                                                          QMessageBox::StandardButton defaultButton)
{
    Messages.append({owner, text, caption, icon, buttons, defaultButton});
    // Messages already holds this box, and Answers is read afterwards, so the hook can inspect the
    // box and still queue its answer.
    if (WhileMessage)
        WhileMessage();
    if (Answers.empty())
        return QMessageBox::Ok;
    const auto answer = Answers.front();
    Answers.pop_front();
    return answer;
}

QMessageBox::StandardButton TRecordingDesktop::Question(QWidget* owner, const QString& text,
                                                       const QString& caption,
                                                       QMessageBox::StandardButtons buttons,
                                                       QMessageBox::StandardButton defaultButton,
                                                       const QList<TButtonCaption>& captions)
{
    QStringList shown;
    for (const TButtonCaption& button : captions)
        shown << button.Caption;
    Questions.append({owner, text, caption, buttons, defaultButton, shown});
    // With nothing queued, Save|Discard|Cancel gives Discard and Yes|No gives No.
    if (QuestionAnswers.empty())
        return buttons & QMessageBox::Discard ? QMessageBox::Discard : QMessageBox::No;
    const auto answer = QuestionAnswers.front();
    QuestionAnswers.pop_front();
    return answer;
}

bool TRecordingDesktop::RunFileDialog(QFileDialog& dialog)
{
    const QStringList shown = dialog.selectedFiles();
    FileDialogStartNames.append(shown.isEmpty() ? QString() : shown.first());
    if (FileAnswers.empty())
        return false;
    const QString answer = FileAnswers.front();
    FileAnswers.pop_front();
    // An empty text is used up as well, so the next answer goes to the next dialog.
    if (answer.isEmpty())
        return false;
    dialog.selectFile(answer);
    return true;
}

void TRecordingDesktop::RunModal(QDialog& dialog)
{
    ++ModalRuns;
    // show() returns at once, unlike exec(), which leaves the hook to drive the dialog.
    dialog.show();
    if (WhileModal)
        WhileModal(dialog);
    dialog.close();
}
