/*
 * Builds the temporary program folder, the expected file contents and the running main window that
 * the window tests share. File names go through Host to a path inside the temporary folder, and
 * Cp932 turns that path into the form the program stores. Both ShowForm overloads end in
 * CreateForm, where constructing the window runs the start-up.
 */
#include "FormFixture.h"

#include "qt/Cp932Text.h"
#include "store/HostPath.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

const QString File2004 = QStringLiteral("2004年の当せん番号.dat");
// The same nine values as in File2004Bytes, in the same order, with the empty First2 second.
// Change both together.
const QStringList Texts2004{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};

QStringList Texts(const TForm1& form)
{
    QStringList texts;
    for (const QLineEdit* field : form.SlotFields())
        texts << field->text();
    return texts;
}

TProgramFolder::TProgramFolder() = default;

TForm1Folders TProgramFolder::Folders() const
{
    return {Dir.path(), Host(QStringLiteral("user-data"))};
}

std::string TProgramFolder::Cp932(const QString& name) const
{
    // The whole path must have a CP932 form, the temporary folder's own part included; otherwise
    // value() throws.
    return ToCp932Path(QFile::encodeName(Host(name)).toStdString()).value();
}

QString TProgramFolder::Host(const QString& name) const
{
    return Dir.filePath(name);
}

void TProgramFolder::Write(const QString& name, const QByteArray& bytes) const
{
    QFile file(Host(name));
    // A short write counts as a failure too. qFatal ends the whole run, since a test with a
    // half-made file would mislead.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

QByteArray TProgramFolder::Read(const QString& name) const
{
    QFile file(Host(name));
    // A missing file reads as empty, so an empty result does not prove that the file exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray TProgramFolder::FileSetting(const QString& name) const
{
    // Joined as bytes because the path is already CP932; SettingsFile would encode it a second
    // time.
    return QByteArray("[Data]\r\nFile=") + QByteArray::fromStdString(Cp932(name)) + "\r\n";
}

QByteArray Cp932Bytes(const QString& text)
{
    return QByteArray::fromStdString(ToCp932(text).value());
}

QByteArray SettingsFile(const QString& lines)
{
    return Cp932Bytes(QStringLiteral("[Data]\r\n") + lines);
}

QByteArray NumberFile(const QString& lines)
{
    return Cp932Bytes(QStringLiteral("[構成要素]\r\n") + lines);
}

QByteArray File2004Bytes()
{
    return NumberFile(QStringLiteral("First1=834131\r\nFirst2=\r\nSecond=24826\r\nThird1=4332\r\n"
                                     "Third2=7237\r\nFifth1=411\r\nFourth1=10\r\nFourth2=43\r\n"
                                     "Fourth3=83\r\n"));
}

std::unique_ptr<TForm1> CreateForm(TDesktop& desktop, const TForm1Folders& folders)
{
    return std::make_unique<TForm1>(desktop, folders);
}

std::unique_ptr<TForm1> CreateForm(TDesktop& desktop, const TProgramFolder& folder)
{
    return CreateForm(desktop, folder.Folders());
}

std::unique_ptr<TForm1> ShowForm(TDesktop& desktop, const TProgramFolder& folder)
{
    return ShowForm(desktop, folder.Folders());
}

std::unique_ptr<TForm1> ShowForm(TDesktop& desktop, const TForm1Folders& folders)
{
    auto form = CreateForm(desktop, folders);
    form->show();
    // Only a warning: the test goes on, and a later failure over focus or shortcuts may have its
    // cause here.
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the main window did not become active");
    return form;
}

TStartedFolder::TStartedFolder()
{
    TRecordingDesktop desktop;
    // The returned window is dropped at once. Only the files its start-up made remain, and the
    // notice goes with the local desktop.
    CreateForm(desktop, Folder);
}
