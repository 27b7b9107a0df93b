// One window a user: a second start of the real program hands its file to
// the window running here, which opens it as Open does; a socket left by a
// crashed run does not stand in the way.

#include "FormFixture.h"

#include "app/StartArguments.h"
#include "qt/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

// Starts the real program as a second start would be started: in `folder`,
// with the runtime folder of the running window, and waits for its end.
// Its exit code; -1 when it did not end by itself (it became a second window).
int SecondStart(const QString& folder, const QString& runtime, const QStringList& arguments)
{
    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(folder);
    second.start(QStringLiteral(TAVINKO_WINDOW_PROGRAM), arguments);
    // The window here must read what the second start writes: the events
    // run while it waits.
    const QDeadlineTimer guard(60000);
    while (second.state() != QProcess::NotRunning && !guard.hasExpired())
        QTest::qWait(10);
    if (second.state() != QProcess::NotRunning || second.exitStatus() != QProcess::NormalExit) {
        second.kill();
        return -1;
    }
    return second.exitCode();
}

// A socket file as a crashed run leaves it: bound, then closed, never removed.
bool LeaveStaleSocket(const QString& path)
{
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const bool bound = ::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socketFd);
    return bound && QFile::exists(path);
}

} // namespace

class TSingleInstanceTest final : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(Runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
    }

    void ASecondStartsFileOpensInTheRunningWindow();
    void UnsavedChangesAreAskedAboutFirst();
    void ASocketLeftByACrashIsTakenOver();
    void ALiveInstanceKeepsItsSocket();

private:
    QTemporaryDir Runtime;
};

void TSingleInstanceTest::ASecondStartsFileOpensInTheRunningWindow()
{
    TProgramFolder folder;
    folder.Write("other.dat", NumberFile("First1=999999\r\n"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    desktop.Messages.clear();  // the first start's notice of the 2004 file
    const QString path = InstanceSocketPath();
    QVERIFY(path.startsWith(Runtime.path() + '/'));
    TInstanceServer server([&form](const QByteArray& message) {
        if (const auto files = FilesOfHandedMessage(std::string_view(message.constData(), message.size())))
            form->TakeHandedFiles(*files);
    });
    QVERIFY(server.Listen(path));

    // A name relative to the second start's own folder.
    QCOMPARE(SecondStart(folder.Host(QString()), Runtime.path(), {"other.dat"}), 0);
    QTRY_COMPARE(form->windowTitle(), QStringLiteral("other.dat - タビンコ"));
    QCOMPARE(form->Edit1_1()->text(), QStringLiteral("999999"));
    QVERIFY2(desktop.Messages.isEmpty(), qPrintable(desktop.Messages.value(0).Text));

    // A start with no file only brings the window forward.
    form->showMinimized();
    QCOMPARE(SecondStart(folder.Host(QString()), Runtime.path(), {}), 0);
    QTRY_VERIFY(!form->isMinimized());
    QCOMPARE(form->windowTitle(), QStringLiteral("other.dat - タビンコ"));
}

void TSingleInstanceTest::UnsavedChangesAreAskedAboutFirst()
{
    TProgramFolder folder;
    folder.Write("other.dat", NumberFile("First1=999999\r\n"));
    TRecordingDesktop desktop;
    auto form = ShowForm(desktop, folder);
    TInstanceServer server([&form](const QByteArray& message) {
        if (const auto files = FilesOfHandedMessage(std::string_view(message.constData(), message.size())))
            form->TakeHandedFiles(*files);
    });
    QVERIFY(server.Listen(InstanceSocketPath()));
    form->Edit1_1()->setFocus();
    QTest::keyClick(form->Edit1_1(), Qt::Key_End);
    QTest::keyClick(form->Edit1_1(), Qt::Key_Backspace);
    const QString changed = form->windowTitle();
    QVERIFY(changed.startsWith('*'));

    // キャンセル: the changed set stays.
    desktop.QuestionAnswers.push_back(QMessageBox::Cancel);
    QCOMPARE(SecondStart(folder.Host(QString()), Runtime.path(), {folder.Host("other.dat")}), 0);
    QTRY_COMPARE(desktop.Questions.size(), 1);
    QCOMPARE(desktop.Questions[0].Text,
             QStringLiteral("2004年の当せん番号.dat の当せん番号は変更されています。保存しますか？"));
    QCOMPARE(form->windowTitle(), changed);

    // 保存しない: the named set comes in.
    desktop.QuestionAnswers.push_back(QMessageBox::Discard);
    QCOMPARE(SecondStart(folder.Host(QString()), Runtime.path(), {folder.Host("other.dat")}), 0);
    QTRY_COMPARE(form->windowTitle(), QStringLiteral("other.dat - タビンコ"));
    QCOMPARE(desktop.Questions.size(), 2);
}

void TSingleInstanceTest::ASocketLeftByACrashIsTakenOver()
{
    const QString path = InstanceSocketPath();
    QVERIFY(LeaveStaleSocket(path));
    QByteArray received;
    TInstanceServer server([&received](const QByteArray& message) { received = message; });
    QVERIFY(server.Listen(path));

    TProgramFolder folder;
    QCOMPARE(SecondStart(folder.Host(QString()), Runtime.path(), {"a.png", "b.dat"}), 0);
    const QString base = folder.Host(QString());
    QTRY_COMPARE(FilesOfHandedMessage(std::string_view(received.constData(), received.size())),
                 (std::optional<std::vector<std::filesystem::path>>{{QFile::encodeName(QDir(base).filePath("a.png")).toStdString(),
                                                     QFile::encodeName(QDir(base).filePath("b.dat")).toStdString()}}));
}

void TSingleInstanceTest::ALiveInstanceKeepsItsSocket()
{
    const QString path = InstanceSocketPath();
    // The probe of the second server is no start: only the hand-over counts.
    int firstTook = 0;
    TInstanceServer first([&firstTook](const QByteArray& message) {
        if (FilesOfHandedMessage(std::string_view(message.constData(), message.size())))
            ++firstTook;
    });
    QVERIFY(first.Listen(path));
    TInstanceServer second([](const QByteArray&) { QFAIL("the second server took a start's files"); });
    QVERIFY(!second.Listen(path));
    const std::string handed = HandedFilesMessage(std::vector<std::filesystem::path>{"/x.dat"}, "/");
    QVERIFY(HandToRunningInstance(path, QByteArray::fromStdString(handed)));
    QTRY_COMPARE(firstTook, 1);
}

QTEST_MAIN(TSingleInstanceTest)
#include "SingleInstanceTest.moc"
