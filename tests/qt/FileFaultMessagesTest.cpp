// What the main window says when a file cannot be read or a save cannot go
// on: each message on the real window, with nothing moved or written.

#include "FormFixture.h"

#include "qt/Cp932Text.h"
#include "store/FileBytes.h"
#include "store/StoreFault.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The reason comes from StoreFaultText instead of being spelled out, so the tests pin the first
// line, the path in it and which cause is reported, but not the wording of each cause.
QString ReadFault(const QString& path, TStoreFault cause)
{
    return QStringLiteral("ファイル '%1' は読み込めません。\r\n").arg(path) + FromCp932(StoreFaultText(cause));
}

// Same shape as ReadFault, for a save. A message that goes on after the cause, as the one for a
// value the encoding cannot hold does, is completed by the test itself.
QString SaveFault(const QString& path, TStoreFault cause)
{
    return QStringLiteral("構成をファイル '%1' に保存できませんでした。\r\n").arg(path)
           + FromCp932(StoreFaultText(cause));
}

} // namespace

// Each test builds its own temporary folder and recording desktop, so the tests share no state and
// may run in any order. The desktop is declared before the form because the form goes on showing
// messages through it and has to be destroyed first.
class TFileFaultMessagesTest : public QObject {
    Q_OBJECT

private slots:
    void OpenOfAFifoSaysItCannotBeReadAndMovesNothing();
    void StartUpOnAFolderNamedByTheSettingSaysSoFirst();
    void ASettingsFileThatIsAFolderIsWarnedOfAtTheStart();
    void SaveIntoAFolderAnotherProgramIsSavingInStoresNothing();
    void SaveThatWouldPassTheSizeLimitSaysSo();
    void OpenNamesTheRowsLeftOutAfterAGap();
    void SaveThatMakesAKeptSectionARowAsksFirst();
    void SaveOfAValueTheFilesEncodingCannotHoldNamesIt();
};

void TFileFaultMessagesTest::OpenOfAFifoSaysItCannotBeReadAndMovesNothing()
{
    TStartedFolder started;
    const QString fifo = started.Folder.Host("pipe.dat");
    // Nothing ever writes to this pipe. A plain blocking open for reading would wait for a writer
    // for ever, so the test also shows that the window turns the path down without hanging.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QByteArray settings = started.Settings();
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    const QString title = form->windowTitle();
    // Queued before the trigger, because the file dialog asks for its answer while the action is
    // still running.
    desktop.FileAnswers.push_back(fifo);

    form->mmmOpen->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text, ReadFault(fifo, TStoreFault::NotAFile));
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(form->windowTitle(), title);
    // A failed open must not become the remembered file: the settings keep the bytes they had
    // before the window started, and the document still points at the 2004 file.
    QCOMPARE(started.Settings(), settings);
    QCOMPARE(form->Document.Path(), started.Folder.Cp932(File2004));
}

void TFileFaultMessagesTest::StartUpOnAFolderNamedByTheSettingSaysSoFirst()
{
    TProgramFolder folder;
    QVERIFY(QDir(folder.Host(QString())).mkdir(QStringLiteral("own.dat")));
    const QByteArray settings = folder.FileSetting(QStringLiteral("own.dat"));
    folder.Write(QStringLiteral("tavinko.ini"), settings);
    TRecordingDesktop desktop;

    // CreateForm is enough here: the start-up and its messages have run by the time it returns, so
    // the window need not be shown.
    auto form = CreateForm(desktop, folder);

    // First why the named file was not used, then the 2004 file's notice.
    QCOMPARE(desktop.Messages.size(), 2);
    QCOMPARE(desktop.Messages[0].Text, ReadFault(folder.Host("own.dat"), TStoreFault::NotAFile)
                                           + QStringLiteral("\r\n\r\n2004 年の当せん番号で起動します。"));
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(desktop.Messages[1].Icon, QMessageBox::Information);
    QCOMPARE(Texts(*form), Texts2004);
    // The fallback to the 2004 numbers is for this run only. The setting still names own.dat,
    // although that could not be read.
    QCOMPARE(folder.Read(QStringLiteral("tavinko.ini")), settings);
}

// tavinko.ini as a folder would lose every setting in silence: one warning
// at the start, then the 2004 file as on a first start.
void TFileFaultMessagesTest::ASettingsFileThatIsAFolderIsWarnedOfAtTheStart()
{
    TProgramFolder folder;
    QVERIFY(QDir(folder.Host(QString())).mkdir(QStringLiteral("tavinko.ini")));
    TRecordingDesktop desktop;

    auto form = CreateForm(desktop, folder);

    QCOMPARE(desktop.Messages.size(), 2);
    // Only the first line is pinned. The cause that follows it is left open, and the whole text is
    // printed if the check fails.
    QVERIFY2(desktop.Messages[0].Text.startsWith(QStringLiteral("設定ファイル '%1' を使えません。\r\n")
                                                     .arg(folder.Host(QStringLiteral("tavinko.ini")))),
             qPrintable(desktop.Messages[0].Text));
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QCOMPARE(desktop.Messages[1].Icon, QMessageBox::Information);
    QCOMPARE(Texts(*form), Texts2004);
    // This setting change has nowhere to be stored. The count must stay at two, so the warning
    // from the start is not repeated at each change.
    form->mmmAuto3->trigger();
    QCOMPARE(desktop.Messages.size(), 2);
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
    // A flock belongs to the open file description, not to the process. The lock taken through
    // this descriptor therefore conflicts with one the window takes through its own, and the test
    // can play the other program without starting one.
    QCOMPARE(flock(folderFd, LOCK_EX), 0);
    // Makes the window differ from the file. Without an edit, a save that wrongly went through
    // could leave the same bytes, and the last check would prove nothing.
    form->Edit3_2()->setText(QStringLiteral("9999"));
    desktop.FileAnswers.push_back(started.Folder.Host(File2004));

    form->mmmSave->trigger();
    // Closing the descriptor releases the lock, so it has to wait until the save has been tried.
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
    // With B bytes so far, the padding is the limit less B less 2, and the CR LF takes the last 2,
    // so the total is the limit itself. The padding sits in a section of its own, which a save has
    // to keep and so cannot shrink.
    bytes += QByteArray(static_cast<qsizetype>(MaxStoreFileBytes) - bytes.size() - 2, 'x') + "\r\n";
    started.Folder.Write("full.dat", bytes);
    started.Folder.Write("tavinko.ini", started.Folder.FileSetting("full.dat"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    // No message at the start proves that a file of exactly the limit is still accepted, so the
    // later fault comes from the save.
    QVERIFY(desktop.Messages.isEmpty());
    // First2 is empty in these numbers, so one digit there makes the result one byte longer: the
    // limit plus one.
    form->Edit1_2()->setText(QStringLiteral("1"));
    desktop.FileAnswers.push_back(started.Folder.Host("full.dat"));

    form->mmmSave->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text, SaveFault(started.Folder.Host("full.dat"), TStoreFault::ResultTooLarge));
    QVERIFY(started.Folder.Read("full.dat") == bytes);
}

namespace {

// Whole sections that can be joined in any choice. Each Number1 has as many digits as its Digits
// says (6, 4 and 2), and leaving out Row2 gives the gap that the next two tests need.
const QString Row1 = QStringLiteral("[Prize1]\r\nName=x\r\nDigits=6\r\nCount=1\r\nNumber1=455756\r\n");
const QString Row2 = QStringLiteral("[Prize2]\r\nName=y\r\nDigits=4\r\nCount=1\r\nNumber1=5037\r\n");
const QString Row3 = QStringLiteral("[Prize3]\r\nName=z\r\nDigits=2\r\nCount=1\r\nNumber1=73\r\n");

} // namespace

void TFileFaultMessagesTest::OpenNamesTheRowsLeftOutAfterAGap()
{
    TStartedFolder started;
    // Rows are read from [Prize1] upwards until a number is missing. Here [Prize2] is missing, so
    // the reading ends after one row and [Prize3] is named in the message.
    started.Folder.Write("gap.dat", NumberFile(QStringLiteral("First1=455756\r\n") + Row1 + Row3));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    desktop.FileAnswers.push_back(started.Folder.Host("gap.dat"));

    form->mmmOpen->trigger();

    // The gap is no failure: the file becomes the open one, and the message only tells what was
    // left out.
    QCOMPARE(form->windowTitle(), QStringLiteral("gap.dat - タビンコ"));
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text,
             QStringLiteral("ファイル '%1' の等級のセクション [Prize3] は、その前の番号の等級がないため読み込んでいません。\r\n"
                            "保存しても、これらのセクションは書き換えずに残します。")
                 .arg(started.Folder.Host("gap.dat")));
}

void TFileFaultMessagesTest::SaveThatMakesAKeptSectionARowAsksFirst()
{
    TStartedFolder started;
    // The window holds rows 1 and 2, while gap.dat has sections 1 and 3. Saving there writes
    // [Prize2], which closes the gap, so the untouched [Prize3] would be read as row 3 at the next
    // open. That is why the window asks first.
    started.Folder.Write("two.dat", NumberFile(QStringLiteral("First1=455756\r\n") + Row1 + Row2));
    started.Folder.Write("tavinko.ini", started.Folder.FileSetting("two.dat"));
    const QByteArray gap = NumberFile(QStringLiteral("First1=455756\r\n") + Row1 + Row3);
    started.Folder.Write("gap.dat", gap);
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    QVERIFY(desktop.Messages.isEmpty());
    const QString question =
        QStringLiteral("ファイル '%1' にある等級のセクション [Prize3] は、今は読み込まれていませんが、"
                       "この構成を保存すると、等級として読み込まれるようになります。\r\n保存しますか？")
            .arg(started.Folder.Host("gap.dat"));

    // No: nothing written, nothing moves.
    desktop.FileAnswers.push_back(started.Folder.Host("gap.dat"));
    desktop.Answers.push_back(QMessageBox::No);
    form->mmmSave->trigger();
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text, question);
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Question);
    QCOMPARE(started.Folder.Read("gap.dat"), gap);
    QCOMPARE(form->windowTitle(), QStringLiteral("two.dat - タビンコ"));

    // Yes: saved, and the kept section is the third row.
    desktop.FileAnswers.push_back(started.Folder.Host("gap.dat"));
    desktop.Answers.push_back(QMessageBox::Yes);
    form->mmmSave->trigger();
    // Two in all: the question from each save. The Yes brings no further message.
    QCOMPARE(desktop.Messages.size(), 2);
    QCOMPARE(form->windowTitle(), QStringLiteral("gap.dat - タビンコ"));
    const QByteArray saved = started.Folder.Read("gap.dat");
    QVERIFY(saved.contains("[Prize2]\r\nName=y\r\nDigits=4\r\nCount=1\r\nNumber1=5037\r\n"));
    // The kept section must come through byte for byte, beside the [Prize2] written from the
    // window.
    QVERIFY(saved.contains(Cp932Bytes(Row3)));
}

void TFileFaultMessagesTest::SaveOfAValueTheFilesEncodingCannotHoldNamesIt()
{
    TStartedFolder started;
    // ED 40 in a CP932 file: Unicode gives it back as FA 5C, so UTF-8 cannot hold it.
    started.Folder.Write("own.dat", NumberFile(QStringLiteral("First1=455756\r\n") + Row1)
                                        + "Note=\xED\x40\r\n");
    started.Folder.Write("tavinko.ini", started.Folder.FileSetting("own.dat"));
    // EF BB BF is the UTF-8 byte order mark. It makes the target a UTF-8 file, and a save into an
    // existing file follows that file's encoding, so the values brought from own.dat have to be
    // converted.
    const QByteArray utf8 = "\xEF\xBB\xBF[Other]\r\nk=v\r\n";
    started.Folder.Write("u8.dat", utf8);
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, started.Folder);
    QVERIFY(desktop.Messages.isEmpty());
    desktop.FileAnswers.push_back(started.Folder.Host("u8.dat"));

    form->mmmSave->trigger();

    QCOMPARE(desktop.Messages.size(), 1);
    // Note was added after the last line of Row1 and so belongs to [Prize1]. The message gives
    // that section and key, so the user can find the value.
    QCOMPARE(desktop.Messages[0].Text, SaveFault(started.Folder.Host("u8.dat"), TStoreFault::NotInFileEncoding)
                                           + QStringLiteral("（[Prize1] Note）"));
    QCOMPARE(started.Folder.Read("u8.dat"), utf8);
}

QTEST_MAIN(TFileFaultMessagesTest)
#include "FileFaultMessagesTest.moc"
