#pragma once
// A desktop that answers every box with OK, cancels every dialog and plays
// and opens nothing: for the screenshot tool and the benchmarks.

#include "qt/Desktop.h"

class TQuietDesktop final : public TDesktop {
public:
    QMessageBox::StandardButton ShowBox(QWidget*, const QString&, const QString&,
                                           QMessageBox::Icon, QMessageBox::StandardButtons,
                                           QMessageBox::StandardButton = QMessageBox::NoButton) override
    {
        return QMessageBox::Ok;
    }
    bool RunFileDialog(QFileDialog&) override { return false; }
    void RunModal(QDialog&) override {}
    void Beep(TSound) override {}
    void OpenUrl(const QUrl&) override {}
    void OpenFile(const QString&, TOpenFailed) override {}
};
