// `cmake --install` into a fresh prefix: every file in its place, the desktop
// entry and the AppStream file valid and agreeing with each other and with the
// program, and the installed program finding its readme and keeping its data
// in the user's folder, where it carries over what it kept in its own.

#include "app/Product.h"
#include "qt/Application.h"
#include "qt/Cp932Text.h"
#include "FormFixture.h"
#include "RecordingDesktop.h"
#include "store/Settings.h"
#include "qt/Unit1.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <map>
#include <utility>
#include <vector>

namespace {

// Also the base name of the desktop entry, the AppStream file and the icons, so one change here
// moves all the expected paths.
const QString AppId = QStringLiteral("jp.example.tavinko.Tavinko");
const QString ResourceDir = QStringLiteral(TAVINKO_RESOURCE_DIR);
// Relative to the prefix, like the data folders below: they are joined to it by At() and compared
// with the relative paths in Installed.
const QString BinDir = QStringLiteral(TAVINKO_INSTALL_BINDIR);
const QString DataDir = QStringLiteral(TAVINKO_INSTALL_DATADIR);
const QString ShareDir = QStringLiteral(TAVINKO_INSTALL_DATADIR "/tavinko");
const QString DocDir = QStringLiteral(TAVINKO_INSTALL_DATADIR "/doc/tavinko");

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened reads as empty, so a caller cannot tell it from an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs a tool to its end; its exit code, or -1 when it did not run.
int Run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CMake puts DESTDIR in front of the install path. Inherited from a package build, it would
    // send the files somewhere other than the fresh prefix.
    environment.remove(QStringLiteral("DESTDIR"));
    process.setProcessEnvironment(environment);
    // Error output is where tools explain a failure, so it is merged into the text that the tests
    // print.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Not started, still running after 30 seconds and crashed all end here with -1, and output is
    // left as it was. A process still running is killed when the QProcess goes out of scope.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitCode();
}

// The keys of a desktop entry's main group.
std::map<QString, QString> DesktopEntry(const QString& path)
{
    std::map<QString, QString> keys;
    bool inMainGroup = false;
    for (const QByteArray& line : ReadAll(path).split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        // Other groups may repeat keys such as Name or Exec, which would overwrite those of the
        // main group, so their lines are skipped. A line is split at its first '=', so a value may
        // hold more of them; blank lines have none and are passed over.
        if (text.startsWith(u'['))
            inMainGroup = text == QStringLiteral("[Desktop Entry]");
        else if (const qsizetype equals = text.indexOf(u'='); inMainGroup && equals > 0)
            keys[text.left(equals).trimmed()] = text.mid(equals + 1).trimmed();
    }
    return keys;
}

// The texts of an AppStream file's simple elements by name, with the language
// as "name[ja]", and attributes as "element@attribute"; the first of each.
std::map<QString, QString> AppStream(const QString& path)
{
    const QStringList texts{"id", "name", "summary", "launchable", "binary", "developer_name"};
    std::map<QString, QString> values;
    QXmlStreamReader xml(ReadAll(path));
    // A syntax error also makes atEnd() true, so a broken file ends the loop with the values read
    // up to there.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString element = xml.name().toString();
        const QString lang = xml.attributes().value(QStringLiteral("xml:lang")).toString();
        const QString key = lang.isEmpty() ? element : element + "[" + lang + "]";
        // The attributes come first, because reading the text moves the reader on to the end of
        // the element. emplace leaves a key that is already there alone, which is what keeps the
        // first of each.
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            values.emplace(key + "@" + attribute.qualifiedName().toString(), attribute.value().toString());
        if (texts.contains(element))
            values.emplace(key, xml.readElementText().simplified());
    }
    return values;
}

} // namespace

class TInstallTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void EveryFileInItsPlace();
    void IconsHaveTheirSizes();
    void DesktopEntryAndAppStreamFileValidate();
    void EntryAppStreamAndProgramAgree();
    void AppStreamReleasesAreTheChangelogs();
    void InstalledProgramFindsItsReadme();
    void InstalledProgramKeepsItsDataInTheUserFolder();
    void FirstStartCarriesOverTheProgramFolderFiles();

private:
    QTemporaryDir Prefix;
    QStringList Installed;  // relative paths of the files, right after the install

    QString At(const QString& relative) const { return Prefix.filePath(relative); }
    // Relative, as in the list of installed files; opening it takes At().
    QString DesktopFile() const { return DataDir + "/applications/" + AppId + ".desktop"; }
    QString MetainfoFile() const { return DataDir + "/metainfo/" + AppId + ".metainfo.xml"; }
};

void TInstallTest::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip the other tests, so none of them runs on a
    // missing or half-made tree.
    QVERIFY(Prefix.isValid());
    QString output;
    const int code = Run(QStringLiteral(TAVINKO_CMAKE_COMMAND),
                         {QStringLiteral("--install"), QStringLiteral(TAVINKO_BUILD_DIR),
                          QStringLiteral("--prefix"), Prefix.path()},
                         &output);
    QVERIFY2(code == 0, qPrintable(output));
    // Hidden files are listed too, so that a stray one counts as a difference. The iterator
    // promises no order, hence the sort below.
    QDirIterator it(Prefix.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        Installed << QDir(Prefix.path()).relativeFilePath(it.next());
    Installed.sort();
}

void TInstallTest::EveryFileInItsPlace()
{
    const QString icons = DataDir + "/icons/hicolor/";
    // Installed name, and the source file it must be a copy of (none: made by the build).
    const std::map<QString, QString> expected{
        {BinDir + "/tavinko", QString()},
        {ShareDir + "/tavinko.txt", "tavinko.txt"},
        {DocDir + "/copyright", "debian/copyright"},
        {DocDir + "/changelog.gz", QString()},
        {DataDir + "/man/man1/tavinko.1.gz", QString()},
        {DataDir + "/lintian/overrides/tavinko", "debian/tavinko.lintian-overrides"},
        {DesktopFile(), AppId + ".desktop"},
        {MetainfoFile(), AppId + ".metainfo.xml"},
        {icons + "16x16/apps/" + AppId + ".png", "MAINICON-16.png"},
        {icons + "32x32/apps/" + AppId + ".png", "MAINICON-32.png"},
        {icons + "48x48/apps/" + AppId + ".png", "MAINICON-48.png"},
        {icons + "scalable/apps/" + AppId + ".svg", "MAINICON.svg"},
#ifdef TAVINKO_INSTALLS_SCAN
        // The card reader's command line, where it is built.
        {BinDir + "/tavinko-scan", QString()},
        {DataDir + "/man/man1/tavinko-scan.1.gz", QString()},
        {DataDir + "/doc/tavinko-scan/copyright", "debian/copyright"},
        {DataDir + "/doc/tavinko-scan/changelog.gz", QString()},
#endif
    };
    QStringList names;
    for (const auto& [name, source] : expected)
        names << name;
    names.sort();
    QCOMPARE(Installed, names);

    for (const auto& [name, source] : expected) {
        if (source.isEmpty())
            continue;
        QVERIFY2(ReadAll(At(name)) == ReadAll(ResourceDir + "/" + source), qPrintable(name));
    }
    const QFileInfo program(At(BinDir + "/tavinko"));
    QVERIFY(program.isExecutable());
    QVERIFY(program.size() > 0);
}

void TInstallTest::IconsHaveTheirSizes()
{
    for (const int size : {16, 32, 48}) {
        // %2 stands twice and both are replaced by the same size, giving 16x16. An image that does
        // not load has the size 0 by 0 and fails the comparison.
        const QImage icon(At(QStringLiteral("%1/icons/hicolor/%2x%2/apps/%3.png").arg(DataDir).arg(size).arg(AppId)));
        QCOMPARE(icon.size(), QSize(size, size));
    }
    const QByteArray svg = ReadAll(At(DataDir + "/icons/hicolor/scalable/apps/" + AppId + ".svg"));
    QVERIFY(svg.contains("<svg"));
}

void TInstallTest::DesktopEntryAndAppStreamFileValidate()
{
    // Both tools come from scripts/debian-packages.
    QString output;
    // The code -1 is tested on its own, so that a tool that is not there is reported as such and
    // not as an invalid file.
    int code = Run(QStringLiteral("desktop-file-validate"), {At(DesktopFile())}, &output);
    QVERIFY2(code != -1, "desktop-file-validate did not run (package desktop-file-utils)");
    // The output must be empty as well, so a remark that leaves the exit code at 0 still fails the
    // test.
    QVERIFY2(code == 0 && output.trimmed().isEmpty(), qPrintable(output));
    // --no-net keeps the result independent of a network connection. Here only the exit code
    // decides, and the output just explains a failure.
    code = Run(QStringLiteral("appstreamcli"),
               {QStringLiteral("validate"), QStringLiteral("--no-net"), At(MetainfoFile())}, &output);
    QVERIFY2(code != -1, "appstreamcli did not run (package appstream)");
    QVERIFY2(code == 0, qPrintable(output));
}

void TInstallTest::EntryAppStreamAndProgramAgree()
{
    auto entry = DesktopEntry(At(DesktopFile()));
    QCOMPARE(entry["Type"], QStringLiteral("Application"));
    QCOMPARE(entry["Name[ja]"], AppTitle);
    QCOMPARE(entry["Icon"], AppId);
    // The files "Open with" gives are the program's arguments.
    QCOMPARE(entry["Exec"], QStringLiteral("tavinko %F"));
    QCOMPARE(entry["TryExec"], QStringLiteral("tavinko"));
    QVERIFY(QFileInfo(At(BinDir + "/" + entry["TryExec"])).isExecutable());
    // Every kind of file the card reader reads is declared.
    const QStringList types = entry["MimeType"].split(u';', Qt::SkipEmptyParts);
    for (const char* type : {"image/png", "image/jpeg", "image/tiff", "image/webp", "application/pdf"})
        QVERIFY2(types.contains(QLatin1String(type)), type);
    // The running window names its entry, so that the desktop matches the two.
    QCOMPARE(QGuiApplication::desktopFileName(), AppId);

    auto meta = AppStream(At(MetainfoFile()));
    QCOMPARE(meta["id"], AppId);
    QCOMPARE(meta["launchable"], AppId + ".desktop");
    QCOMPARE(meta["launchable@type"], QStringLiteral("desktop-id"));
    QCOMPARE(meta["name[ja]"], AppTitle);
    QCOMPARE(meta["summary[ja]"], QStringLiteral("お年玉付き年賀はがきの当せん番号確認"));
    QVERIFY(!meta["name"].isEmpty());
    QVERIFY(!meta["summary"].isEmpty());
    QCOMPARE(meta["binary"], entry["TryExec"]);
    // The newest release is the package's, built on the program's file version.
    QCOMPARE(meta["release@version"], QStringLiteral(TAVINKO_PACKAGE_VERSION));
    QVERIFY(meta["release@version"].startsWith(QString::fromLatin1(ProductFileVersion().data(), static_cast<qsizetype>(ProductFileVersion().size()))));
}

// The AppStream file lists the package's releases as its changelog does:
// each version with its day, newest first.
void TInstallTest::AppStreamReleasesAreTheChangelogs()
{
    std::vector<std::pair<QString, QString>> changelog;
    const QRegularExpression entry(QStringLiteral("^tavinko \\(([^)]+)\\) "));
    const QRegularExpression trailer(QStringLiteral("^ -- [^<]+<[^>]+>  (.+)$"));
    for (const QByteArray& line : ReadAll(ResourceDir + "/debian/changelog").split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (const QRegularExpressionMatch match = entry.match(text); match.hasMatch())
            changelog.emplace_back(match.captured(1), QString());
        else if (const QRegularExpressionMatch end = trailer.match(text); end.hasMatch() && !changelog.empty()) {
            const QDateTime when = QDateTime::fromString(end.captured(1), Qt::RFC2822Date);
            QVERIFY2(when.isValid(), qPrintable(text));
            changelog.back().second = when.toUTC().date().toString(Qt::ISODate);
        }
    }
    QVERIFY(changelog.size() >= 2);

    std::vector<std::pair<QString, QString>> releases;
    QXmlStreamReader xml(ReadAll(At(MetainfoFile())));
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("release"))
            releases.emplace_back(xml.attributes().value(QStringLiteral("version")).toString(),
                                  xml.attributes().value(QStringLiteral("date")).toString());
    QVERIFY(!xml.hasError());
    QCOMPARE(releases, changelog);
}

void TInstallTest::InstalledProgramFindsItsReadme()
{
    const QString bin = At(BinDir);
    // Records the addresses and messages the form hands over, so the test can read them back.
    TRecordingDesktop desktop;
    TForm1 form(desktop, TForm1Folders{bin, At(QStringLiteral("user-data"))});

    form.mmmReadme->trigger();
    QCOMPARE(desktop.OpenedUrls, QList<QUrl>{QUrl::fromLocalFile(At(ShareDir + "/tavinko.txt"))});

    // One beside the program comes first.
    QFile beside(bin + "/tavinko.txt");
    // An empty file will do, since only its presence counts. It stays in the program folder for
    // the tests after this one.
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.close();
    form.mmmReadme->trigger();
    // value(1) gives an empty URL when there was no second request, so the comparison fails
    // without reading past the list.
    QCOMPARE(desktop.OpenedUrls.value(1), QUrl::fromLocalFile(bin + "/tavinko.txt"));
    for (const TRecordedMessage& message : desktop.Messages)
        QVERIFY2(!message.Text.contains(QStringLiteral("説明ファイル")), qPrintable(message.Text));
}

void TInstallTest::InstalledProgramKeepsItsDataInTheUserFolder()
{
    // The program folder is writable, yet an installed program writes nothing there.
    const QString bin = At(BinDir);
    // Taken now and not written out as a fixed list, because the readme test has left its file
    // here.
    const QStringList before = QDir(bin).entryList(QDir::Files);
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, TForm1Folders{bin, At(QStringLiteral("fresh-user"))});

    QCOMPARE(desktop.Messages.size(), 1);  // the 2004 file's notice
    QVERIFY(QFileInfo(At("fresh-user/" + File2004)).isFile());
    QVERIFY(QFileInfo(At(QStringLiteral("fresh-user/tavinko.ini"))).isFile());
    QCOMPARE(Texts(*form), Texts2004);
    // Changes a setting after the start, so the comparison below covers a later change as well as
    // what the first start writes.
    form->mmmAuto4->trigger();
    QCOMPARE(QDir(bin).entryList(QDir::Files), before);
}

void TInstallTest::FirstStartCarriesOverTheProgramFolderFiles()
{
    // What an earlier program, installed where it could write, left in its folder.
    const QString bin = At(BinDir);
    const QString oldFile = bin + "/" + File2004;
    // "File" names the numbers in the program folder by their full path. Carried over unchanged,
    // it would lead the program back to the old file, so the test expects it to be rewritten.
    const QByteArray settings = "[Data]\r\nFile=" + Cp932Bytes(oldFile) + "\r\nAuto=2\r\n";
    const QByteArray numbers = NumberFile(QStringLiteral("First1=455756"));
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("tavinko.ini"), settings},
                                      std::pair{File2004, numbers}}) {
        // Destroyed at the end of each round, which closes it, so the bytes are on disk before the
        // form is made.
        QFile file(bin + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A name no other test uses, so this user has no files yet.
    const QString user = At(QStringLiteral("carried-user"));
    TRecordingDesktop desktop;
    auto form = CreateForm(desktop, TForm1Folders{bin, user});

    // One message only: the carry-over notice takes the place of the notice about the 2004 file,
    // as the numbers are already there.
    QCOMPARE(desktop.Messages.size(), 1);
    const TRecordedMessage& notice = desktop.Messages[0];
    QCOMPARE(notice.Icon, QMessageBox::Information);
    QCOMPARE(notice.Owner, static_cast<QWidget*>(form.get()));
    // Giving both paths to one arg() call replaces them in a single pass, so a % in the first path
    // cannot be taken for a marker.
    QCOMPARE(notice.Text,
             QStringLiteral("インストールされたタビンコは、設定と当せん番号構成ファイルをユーザーのデータ フォルダ"
                            "「%1/」に置きます。\r\nプログラムのフォルダ「%2/」にあったファイルを引き継ぎました。"
                            "元のファイルは消さずに残してあります。\r\n\r\nコピーしたファイル:\r\n"
                            "　2004年の当せん番号.dat\r\n　tavinko.ini\r\n")
                 .arg(user, bin));
    // The numbers and the setting come from the copies; "File" names the copy.
    QCOMPARE(Texts(*form).value(0), QStringLiteral("455756"));
    QCOMPARE(form->Checking.AutoCheckDigits(), 2);
    QCOMPARE(FromCp932(form->Document.OpenDialogName()), user + "/" + File2004);
    // Only the path differs from the old settings; the line with Auto is kept as it was.
    QCOMPARE(ReadAll(user + "/tavinko.ini"),
             "[Data]\r\nFile=" + Cp932Bytes(user + "/" + File2004) + "\r\nAuto=2\r\n");
    QCOMPARE(ReadAll(user + "/" + File2004), numbers);
    // Nothing is deleted or changed in the program folder.
    QCOMPARE(ReadAll(bin + "/tavinko.ini"), settings);
    QCOMPARE(ReadAll(oldFile), numbers);

    // Once: the next start finds its files in the user's folder.
    form.reset();
    // A recorder of its own, because the first still holds the notice from the start before.
    TRecordingDesktop next;
    form = CreateForm(next, TForm1Folders{bin, user});
    QVERIFY(next.Messages.isEmpty());
    QCOMPARE(Texts(*form).value(0), QStringLiteral("455756"));
}

int main(int argc, char** argv)
{
    // Has to exist before any form is made, as Qt allows no widget without an application object.
    // The desktop file name and the version compared above are read from the running application.
    // The test object is declared after it and so is destroyed first.
    TTavinkoApplication application(argc, argv);
    TInstallTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "InstallTest.moc"
