// The main window's start-up when the program folder cannot hold the settings
// and the fixed files: the user's data folder, or none at all.
//
// Tests run as root, which writes through every permission bit, so folders
// are made unusable in ways that stop root too: "file" is a regular file, and
// nothing can be made under it; "é" (U+00E9) is a writable folder whose name
// has no CP932 form.

#include "FormFixture.h"

#include "store/Settings.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QFileInfo>
#include <QDirIterator>
#include <QLineEdit>
#include <QTest>

namespace {

const QString NoCp932 = QStringLiteral("\u00e9");

// Every file and folder under the program folder, with each file's bytes.
QStringList Tree(const TProgramFolder& folder)
{
    QStringList entries;
    const QDir root(folder.Host(QString()));
    QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = root.relativeFilePath(path);
        entries << (it.fileInfo().isDir() ? name + "/" : name + "=" + folder.Read(name).toHex());
    }
    entries.sort();
    return entries;
}

} // namespace

class TDataFolderTest : public QObject {
    Q_OBJECT

private slots:
    void UnusableProgramFolderKeepsTheFilesInTheUserFolder();
    void NoUsableFolderWarnsAndWritesNothing();
    void InstalledProgramWithoutAUserFolderWarnsAndWritesNothing();
    void AnInstalledProgramsNewSetIsFirstSavedInTheDocumentsFolder();
};

void TDataFolderTest::UnusableProgramFolderKeepsTheFilesInTheUserFolder()
{
    TProgramFolder folder;
    QVERIFY(QDir(folder.Host(QString())).mkdir(NoCp932));
    // Settings there cannot be named in CP932, so they are not read.
    folder.Write(NoCp932 + "/tavinko.ini", "[Data]\r\nAuto=5\r\n");
    const TForm1Folders folders{folder.Host(NoCp932), folder.Host("share/タビンコ")};
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folders);

    // A first start, as in the program folder, but in the user's folder.
    const QString file2004 = "share/タビンコ/" + File2004;
    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Information);
    // Not beside the program: the notice says where.
    QCOMPARE(desktop.Messages[0].Text,
             QStringLiteral("2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を作成しました。\r\n"
                            "（この構成ファイルはオリジナルのものも作れます）\r\n"
                            "作成した場所: ユーザーのデータ フォルダ「%1/」")
                 .arg(folder.Host("share/タビンコ")));
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(form->Checking.AutoCheckDigits(), 0);
    QVERIFY(form->mmmAuto0->isChecked());
    QCOMPARE(form->windowTitle(), QStringLiteral("2004年の当せん番号.dat - タビンコ"));
    QCOMPARE(form->Document.OpenDialogName(), folder.Cp932(file2004));
    QCOMPARE(form->Document.Path(), folder.Cp932(file2004));
    QCOMPARE(folder.Read("share/タビンコ/tavinko.ini"), folder.FileSetting(file2004));

    // Later setting writes go there too; the program folder stays as it was.
    form->mmmAuto2->trigger();
    QCOMPARE(folder.Read("share/タビンコ/tavinko.ini"), folder.FileSetting(file2004) + "Auto=2\r\n");
    QCOMPARE(QDir(folder.Host(NoCp932)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"tavinko.ini"});
    QCOMPARE(folder.Read(NoCp932 + "/tavinko.ini"), QByteArray("[Data]\r\nAuto=5\r\n"));
}

void TDataFolderTest::NoUsableFolderWarnsAndWritesNothing()
{
    TProgramFolder folder;
    QVERIFY(QDir(folder.Host(QString())).mkdir(NoCp932));
    folder.Write("file", "x");
    const TForm1Folders folders{folder.Host(NoCp932), folder.Host("file/data")};
    const QStringList before = Tree(folder);
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folders);

    QCOMPARE(desktop.Messages.size(), 1);
    const TRecordedMessage& warning = desktop.Messages[0];
    QCOMPARE(warning.Text,
             QStringLiteral("設定ファイルと当せん番号構成ファイルを置けるフォルダがありません。\r\n"
                            "プログラムのフォルダ「%1」の名前は CP932 で表せません。\r\n"
                            "ユーザーのデータ フォルダ「%2」に書き込めません。\r\n\r\n"
                            "2004 年の当せん番号で起動します。設定は保存されません。")
                 .arg(folder.Host(NoCp932), folder.Host("file/data")));
    QCOMPARE(warning.Icon, QMessageBox::Warning);
    QCOMPARE(warning.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(warning.Owner, static_cast<QWidget*>(form.get()));
    QCOMPARE(warning.Buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

    QCOMPARE(Texts(*form), Texts2004);
    QVERIFY(form->mmmAuto0->isChecked());
    QCOMPARE(form->windowTitle(), QStringLiteral("タビンコ"));
    QCOMPARE(form->Document.OpenDialogName(), std::string());
    QCOMPARE(form->Document.SettingsPath(), std::string());
    QCOMPARE(Tree(folder), before);

    // Settings changes stay in the window; a file the user chooses is still saved.
    form->mmmAuto3->trigger();
    QCOMPARE(form->Checking.AutoCheckDigits(), 3);
    QCOMPARE(Tree(folder), before);
    desktop.FileAnswers.push_back(folder.Host("mine.dat"));
    form->mmmSave->trigger();
    QCOMPARE(desktop.Messages.size(), 1);
    QStringList after = before;
    after << "mine.dat=" + folder.Read("mine.dat").toHex();
    after.sort();
    QCOMPARE(Tree(folder), after);
    QCOMPARE(folder.Read("mine.dat"), File2004Bytes());
    QCOMPARE(form->windowTitle(), QStringLiteral("mine.dat - タビンコ"));
}

void TDataFolderTest::InstalledProgramWithoutAUserFolderWarnsAndWritesNothing()
{
    TProgramFolder folder;
    QVERIFY(QDir(folder.Host(QString())).mkpath(QStringLiteral("usr/bin")));
    QVERIFY(QDir(folder.Host(QString())).mkpath(QStringLiteral("usr/share/tavinko")));
    folder.Write("file", "x");
    const QStringList before = Tree(folder);
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, TForm1Folders{folder.Host("usr/bin"), folder.Host("file/data")});

    QCOMPARE(desktop.Messages.size(), 1);
    QCOMPARE(desktop.Messages[0].Text,
             QStringLiteral("設定ファイルと当せん番号構成ファイルを置けるフォルダがありません。\r\n"
                            "プログラムのフォルダ「%1」はインストール先なので、ファイルを置きません。\r\n"
                            "ユーザーのデータ フォルダ「%2」に書き込めません。\r\n\r\n"
                            "2004 年の当せん番号で起動します。設定は保存されません。")
                 .arg(folder.Host("usr/bin"), folder.Host("file/data")));
    QCOMPARE(Texts(*form), Texts2004);
    QCOMPARE(Tree(folder), before);
}

// The user's data folder is hidden: a new set's first save starts in the
// documents folder the window is given.
void TDataFolderTest::AnInstalledProgramsNewSetIsFirstSavedInTheDocumentsFolder()
{
    TProgramFolder folder;
    for (const char* made : {"usr/bin", "usr/share/tavinko", "Documents"})
        QVERIFY(QDir(folder.Host(QString())).mkpath(QString::fromLatin1(made)));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, TForm1Folders{folder.Host("usr/bin"), folder.Host("user"), folder.Host("Documents")});
    // The 2004 file made in the user's data folder, and said so.
    QCOMPARE(desktop.Messages.size(), 1);
    QVERIFY2(desktop.Messages[0].Text.contains(QStringLiteral("ユーザーのデータ フォルダ")), qPrintable(desktop.Messages[0].Text));
    form->mmmNew->actions().first()->trigger();
    form->mmmSave->trigger();  // cancelled: no answer given
    QCOMPARE(desktop.FileDialogStartNames.size(), 1);
    QCOMPARE(QFileInfo(desktop.FileDialogStartNames[0]).absolutePath(), folder.Host("Documents"));
    QVERIFY(desktop.FileDialogStartNames[0].endsWith(QStringLiteral("年の当せん番号.dat")));
}

QTEST_MAIN(TDataFolderTest)
#include "DataFolderTest.moc"
