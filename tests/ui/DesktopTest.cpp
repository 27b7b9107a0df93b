// The real desktop's sounds: the sound library comes with the first sound,
// not with the start. Its opener of files: xdg-open, given the path as its
// one argument, its failures reported.

#include "Desktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

private:
    // A fake xdg-open alone on the PATH, which records its arguments.
    QTemporaryDir Bin;
    QByteArray SavedPath = qgetenv("PATH");
    void PutOpener(const QByteArray& script);
    void cleanup() { qputenv("PATH", SavedPath); }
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

QTEST_MAIN(TDesktopTest)
#include "DesktopTest.moc"
