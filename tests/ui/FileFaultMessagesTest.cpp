// What the main window says when a file cannot be read or a save cannot go
// on: each message on the real window, with nothing moved or written.

#include "FormFixture.h"

#include "Cp932Text.h"
#include "FileBytes.h"
#include "StoreFault.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A program folder that has been started once: the 2004 file and the
// settings exist, so no notice comes up.
struct TStartedFolder {
    TProgramFolder Folder;
    TStartedFolder()
    {
        // This desktop takes the first start's notice and goes away with it. The window is a
        // temporary that is gone when its statement ends, so a test counts only the messages of
        // its own desktop.
        TRecordingDesktop desktop;
        CreateForm(desktop, Folder);
    }
    // Read from the disk at each call, so a value kept before an action can be compared with a
    // later one.
    QByteArray Settings() const { return Folder.Read(QStringLiteral("tavinko.ini")); }
};

// Builds the whole expected text: a first line with the path, then the cause's text, which is kept
// in CP932 and has to be decoded before the two can be joined.
QString ReadFault(const QString& path, TStoreFault cause)
{
    return QStringLiteral("ファイル '%1' は読み込めません。\r\n").arg(path) + FromCp932(StoreFaultText(cause));
}

QString SaveFault(const QString& path, TStoreFault cause)
{
    return QStringLiteral("構成をファイル '%1' に保存できませんでした。\r\n").arg(path)
           + FromCp932(StoreFaultText(cause));
}

} // namespace

class TFileFaultMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void OpenOfAFifoSaysItCannotBeReadAndMovesNothing();
    void StartUpOnAFolderNamedByTheSettingSaysSoFirst();
    void SaveIntoAFolderAnotherProgramIsSavingInStoresNothing();
    void SaveThatWouldPassTheSizeLimitSaysSo();
};

void TFileFaultMessagesTest::OpenOfAFifoSaysItCannotBeReadAndMovesNothing()
{
    TStartedFolder started;
    const QString fifo = started.Folder.Host("pipe.dat");
    // A pipe exists under its name but is no regular file. Nothing ever writes to it, so a plain
    // blocking open for reading would wait here for good instead of giving a message.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QByteArray settings = started.Settings();
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    const QString title = form->windowTitle();
    // The answer of the file dialog has to be queued before the action is triggered.
    desktop.FileAnswers.push_back(fifo);

    form->mmmOpen->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text, ReadFault(fifo, TStoreFault::NotAFile));
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(form->windowTitle(), title);
    QCOMPARE(started.Settings(), settings);
    // The refused file must not become the target of the next save: the name is still the 2004
    // file's.
    QCOMPARE(form->Save1FileName, started.Folder.Cp932(File2004));
}

void TFileFaultMessagesTest::StartUpOnAFolderNamedByTheSettingSaysSoFirst()
{
    // A folder never started before, unlike TStartedFolder, so the 2004 notice is still due and
    // comes as the second message.
    TProgramFolder folder;
    QVERIFY(QDir(folder.Host(QString())).mkdir(QStringLiteral("own.dat")));
    const QByteArray settings = folder.FileSetting(QStringLiteral("own.dat"));
    folder.Write(QStringLiteral("tavinko.ini"), settings);
    TRecordingDesktop desktop;

    auto form = CreateForm(desktop, folder);

    // First why the named file was not used, then the 2004 file's notice.
    QCOMPARE(desktop.Messages.size(), 2);
    QCOMPARE(desktop.Messages[0].Text, ReadFault(folder.Host("own.dat"), TStoreFault::NotAFile)
                                           + QStringLiteral("\r\n\r\n2004 年の当せん番号で起動します。"));
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(desktop.Messages[1].Icon, QMessageBox::Information);
    QCOMPARE(Texts(*form), Texts2004);
    // The setting goes on naming own.dat, although the window runs on the 2004 numbers.
    QCOMPARE(folder.Read(QStringLiteral("tavinko.ini")), settings);
}

void TFileFaultMessagesTest::SaveIntoAFolderAnotherProgramIsSavingInStoresNothing()
{
    TStartedFolder started;
    const QByteArray before = started.Folder.Read(File2004);
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // Another program holds the folder's lock, as a save in progress does.
    const int folderFd = open(QFile::encodeName(started.Folder.Host(QString())).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folderFd >= 0);
    // flock ties the lock to this one opening of the folder. A second opening conflicts with it
    // even inside the same process, so the test can play the other program.
    QCOMPARE(flock(folderFd, LOCK_EX), 0);
    // 9999 is not among the 2004 numbers, so a save that went through would change the file and
    // fail the last comparison.
    form->Edit3_2()->setText(QStringLiteral("9999"));
    desktop.FileAnswers.push_back(started.Folder.Host(File2004));

    form->mmmSave->trigger();
    // Closing the only descriptor drops the lock. It comes before the comparisons because a failed
    // QCOMPARE leaves the function at once.
    close(folderFd);

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text, SaveFault(started.Folder.Host(File2004), TStoreFault::FolderBusy));
    QCOMPARE(started.Folder.Read(File2004), before);
}

void TFileFaultMessagesTest::SaveThatWouldPassTheSizeLimitSaysSo()
{
    TStartedFolder started;
    // A file at the limit exactly: it opens, and one byte more is too many.
    QByteArray bytes = File2004Bytes() + "[Pad]\r\nx=";
    // The 2 is the closing line break. With a limit of 1000 and 200 bytes so far, 798 fillers and
    // the break make exactly 1000.
    bytes += QByteArray(static_cast<qsizetype>(MaxStoreFileBytes) - bytes.size() - 2, 'x') + "\r\n";
    started.Folder.Write("full.dat", bytes);
    started.Folder.Write("tavinko.ini", started.Folder.FileSetting("full.dat"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // Shows that the limit itself is still allowed: the full file was opened without a message.
    QVERIFY(desktop.Messages.isEmpty());
    // The field is empty in the 2004 set, so this digit makes the result longer than the full
    // file.
    form->Edit1_2()->setText(QStringLiteral("1"));
    desktop.FileAnswers.push_back(started.Folder.Host("full.dat"));

    form->mmmSave->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text, SaveFault(started.Folder.Host("full.dat"), TStoreFault::ResultTooLarge));
    QVERIFY(started.Folder.Read("full.dat") == bytes);
}

QTEST_MAIN(TFileFaultMessagesTest)
#include "FileFaultMessagesTest.moc"
