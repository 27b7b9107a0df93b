#include "Desktop.h"

#include "WorkAreaCentring.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QTimer>

#include <canberra.h>

namespace {

// A popup of a dialog can outlive it: the name field's completion list stays
// up when Enter accepts the dialog while it shows, and would swallow the
// next key or click. Nothing else can hold a popup while a modal runs.
void CloseStrayPopups()
{
    for (int left = 16; left > 0; --left) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->hide();
    }
}

} // namespace

TSystemDesktop::TSystemDesktop()
{
    if (ca_context_create(&Sounds) != CA_SUCCESS)
        Sounds = nullptr;
}

TSystemDesktop::~TSystemDesktop()
{
    if (Sounds)
        ca_context_destroy(Sounds);
}

QMessageBox::StandardButton TSystemDesktop::MessageBox(QWidget* owner, const QString& text,
                                                       const QString& caption,
                                                       QMessageBox::Icon icon,
                                                       QMessageBox::StandardButtons buttons)
{
    // The program's texts break lines with CR LF; a label wants LF alone.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, caption, shown, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    // Without an owner it is the application's box: every window waits for it.
    box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
    // An owner not shown yet (the first-start notice comes from the create
    // handler) would put the box at the screen's corner: centre it in the
    // work area, where the window will be.
    if (!owner || !owner->isVisible())
        (new TWorkAreaCentring(box))->CentreWhenShown();
    const int answer = box.exec();
    CloseStrayPopups();
    return static_cast<QMessageBox::StandardButton>(answer);
}

bool TSystemDesktop::RunFileDialog(QFileDialog& dialog)
{
    const bool accepted = dialog.exec() == QDialog::Accepted;
    CloseStrayPopups();
    return accepted;
}

void TSystemDesktop::RunModal(QDialog& dialog)
{
    dialog.exec();
    CloseStrayPopups();
}

void TSystemDesktop::Beep(TSound sound)
{
    const char* event = sound == TSound::Match ? "dialog-information" : "bell";
    if (Sounds && ca_context_play(Sounds, 0, CA_PROP_EVENT_ID, event, nullptr) == CA_SUCCESS)
        return;
    // No sound server or theme: the bell, twice for a match so that the two stay apart.
    QApplication::beep();
    if (sound == TSound::Match)
        QTimer::singleShot(150, qApp, [] { QApplication::beep(); });
}

void TSystemDesktop::OpenUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}
