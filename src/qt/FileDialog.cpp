/*
 * Puts a check of the typed name in front of Qt's accept, which runs only when the name passes or
 * none can be read.
 */
#include "qt/FileDialog.h"

#include "app/Product.h"
#include "app/TypedFileName.h"
#include "qt/Desktop.h"

#include <QDir>
#include <QLineEdit>

TFileDialog::TFileDialog(TDesktop& desktop, QWidget* parent) : QFileDialog(parent), Desktop(desktop)
{
    // accept() looks up the name field among the dialog's child widgets, which a native dialog
    // would not show.
    setOption(QFileDialog::DontUseNativeDialog);
}

void TFileDialog::accept()
{
    // The name as typed: what the dialog makes of it has lost the quotes.
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text() : QString();
    if (!typed.isEmpty()) {
        // A relative name is resolved against the directory shown; an absolute one keeps its own
        // path.
        const QString file = QDir(directory()).absoluteFilePath(typed);
        const std::optional<std::string> refusal = TypedFileNameRefusal(
            typed.toStdString(), std::filesystem::path(QFile::encodeName(file).toStdString()),
            fileMode() == QFileDialog::ExistingFile);
        if (refusal) {
            Desktop.ShowBox(this, QString::fromStdString(*refusal), QString::fromUtf8(ProductNameUtf8.data(), static_cast<qsizetype>(ProductNameUtf8.size())),
                               QMessageBox::Warning, QMessageBox::Ok);
            return;
        }
    }
    QFileDialog::accept();
}
