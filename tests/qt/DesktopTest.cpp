// The real desktop's sounds: the sound library comes with the first sound,
// not with the start. Its opener of files: xdg-open, given the path as its
// one argument, its failures reported. Its message box: plain text at its
// normal size.

#include "qt/Desktop.h"

#include "qt/Cp932Text.h"
#include "app/PrizeTableEditorModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <variant>

#include <optional>

#include <dlfcn.h>

namespace {

bool SoundLibraryLoaded()
{
    void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (library)
        dlclose(library);
    return library != nullptr;
}

} // namespace

class TDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void SoundLibraryComesWithTheFirstSound();
    void OpenerErrorIsReported();
    void MissingOpenerIsReported();
    void MessageBoxShowsUserTextPlainAtItsNormalSize();
    // Each test's PATH back as it was.
    void cleanup() { qputenv("PATH", SavedPath); }

private:
    // A fake xdg-open alone on the PATH, which records its arguments.
    QTemporaryDir Bin;
    QByteArray SavedPath = qgetenv("PATH");
    void PutOpener(const QByteArray& script);
};

void TDesktopTest::PutOpener(const QByteArray& script)
{
    QFile opener(Bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\n" + script);
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(Bin.path()));
}

void TDesktopTest::OpenerErrorIsReported()
{
    PutOpener("exit 4\n");
    TSystemDesktop desktop;
    // A name that a shell would split or expand: the opener gets it whole.
    const QString path = Bin.filePath(QStringLiteral("説明 $(x) ; *.txt"));
    std::optional<TOpenFailure> failure;

    desktop.OpenFile(path, [&](const TOpenFailure& reported) { failure = reported; });

    QTRY_VERIFY(failure.has_value());
    QCOMPARE(int(failure->Kind), int(TOpenFailure::ErrorExit));
    QCOMPARE(failure->ExitCode, 4);
    QFile args(Bin.filePath(QStringLiteral("xdg-open.args")));
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(args.readAll()), QStringLiteral("1\n") + path + QStringLiteral("\n"));
}

void TDesktopTest::MissingOpenerIsReported()
{
    QFile::remove(Bin.filePath(QStringLiteral("xdg-open")));
    qputenv("PATH", QFile::encodeName(Bin.path()));  // no xdg-open in it
    TSystemDesktop desktop;
    std::optional<TOpenFailure> failure;

    desktop.OpenFile(Bin.filePath(QStringLiteral("tavinko.txt")),
                     [&](const TOpenFailure& reported) { failure = reported; });

    QTRY_VERIFY(failure.has_value());
    QCOMPARE(int(failure->Kind), int(TOpenFailure::NotStarted));
}

void TDesktopTest::SoundLibraryComesWithTheFirstSound()
{
    TSystemDesktop desktop;
    QVERIFY(!SoundLibraryLoaded());

    // Played, or (with no sound server here) the bell instead.
    desktop.Beep(TSound::NoMatch);

    QVERIFY(SoundLibraryLoaded());
}

void TDesktopTest::MessageBoxShowsUserTextPlainAtItsNormalSize()
{
    // The editor's warning for a name of 20,001 characters with markup and a line end.
    TPrizeTable table{{{"A", 6, {""}, {}}}};
    TPrizeTableEditorModel model(table);
    model.SetText(0, colName, {ToCp932Lossy(QStringLiteral("<h1>BIG</h1>") + QString(20000, u'賞') + u'\n'), true});
    const auto fault = model.Accept();
    QVERIFY(std::holds_alternative<TEditorFault>(fault));
    const QString text = FromCp932(std::get<TEditorFault>(fault).Message);

    TSystemDesktop desktop;
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QSize size;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        format = label->textFormat();
        shown = label->text();
        size = box->size();
        box->close();
    });
    desktop.ShowBox(nullptr, text, QStringLiteral("等級の編集"), QMessageBox::Warning, QMessageBox::Ok);
    QCOMPARE(format, Qt::PlainText);
    QVERIFY2(shown.startsWith(QStringLiteral("１行目の等級名「<h1>BIG</h1>賞")), qPrintable(shown));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(size.height() < 200 && size.width() <= screen.width() * 3 / 4,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
}

QTEST_MAIN(TDesktopTest)
#include "DesktopTest.moc"
