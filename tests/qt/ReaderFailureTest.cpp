// The reading window over readers that fail or misbehave: each end said
// with the reader's words and the images it did not get, bounded output,
// runs within the argument limit, long lists cut.

#include "ReadingFixture.h"

#include <QTest>

#include <utility>

class TReaderFailureTest : public QObject {
    Q_OBJECT
private slots:
    void AReaderThatFailsSaysSoAndNamesTheImagesItDidNotGet_data();
    void AReaderThatFailsSaysSoAndNamesTheImagesItDidNotGet();
    void ARogueReaderCannotFloodTheWindow();
    void ThousandsOfFilesGoInRunsWithinTheArgumentLimit();
    void AThousandBadFilesAreTenNamesAndACount();
};

void TReaderFailureTest::AReaderThatFailsSaysSoAndNamesTheImagesItDidNotGet_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");
    QTest::newRow("an error of its own") << QByteArray("echo 'tavinko-scan: /tmp/c: 切り抜きのフォルダを作れません。' >&2\nexit 2\n")
                                         << QStringLiteral("画像を読み取れませんでした。\r\n読み取りプログラムが終了コード 2 で終わりました。\r\n"
                                                           "tavinko-scan: /tmp/c: 切り抜きのフォルダを作れません。\r\n\r\n"
                                                           "読み取っていない画像:\r\na.png\r\nb.png");
    QTest::newRow("garbage") << QByteArray("echo 'Segmentation fault?'\necho '{\"x\":1}'\nexit 0\n")
                             << QStringLiteral("画像を読み取れませんでした。\r\n読み取りプログラムが終了コード 0 で終わりました。\r\n\r\n"
                                               "読み取っていない画像:\r\na.png\r\nb.png");
    QTest::newRow("killed") << QByteArray("kill -9 $$\n")
                            << QStringLiteral("画像を読み取れませんでした。\r\n読み取りプログラムが異常終了しました。\r\n\r\n"
                                              "読み取っていない画像:\r\na.png\r\nb.png");
}

// "はがき 0 枚" and no word was all a failed reader left: now its end, its
// words and the images it never read are said.
void TReaderFailureTest::AReaderThatFailsSaysSoAndNamesTheImagesItDidNotGet()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, message);
    QTemporaryDir programs;
    TReadingFixture f(RogueReader(programs, script));
    f.Window.show();
    f.Window.ReadImages({f.Card("a.png", "111111"), f.Card("b.png", "222222")});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 10000);
    QCOMPARE(f.Window.Cards->rowCount(), 0);
    QCOMPARE(f.Desktop.Messages.size(), 1);
    QCOMPARE(f.Desktop.Messages[0].Text, message);
    QCOMPARE(f.Desktop.Messages[0].Icon, QMessageBox::Warning);
}

// 10 MB on one line without an end and 5 MB on standard error: the line is
// dropped as it comes, the card after it still arrives, and the message
// shows the error's last lines, not megabytes.
void TReaderFailureTest::ARogueReaderCannotFloodTheWindow()
{
    QTemporaryDir programs;
    TReadingFixture f(RogueReader(programs,
                                  "head -c 10000000 /dev/zero | tr '\\0' x\n"
                                  "echo\n"
                                  "printf '{\"image\":\"%s\",\"card\":1,\"number\":\"123456\",\"status\":\"read\"}\\n' \"$5\"\n"
                                  "head -c 5000000 /dev/zero | tr '\\0' e >&2\n"
                                  "echo >&2\necho 'the last words' >&2\nexit 3\n"));
    f.Window.show();
    const QString card = f.Card("a.png", "111111");
    f.Window.ReadImages({card});
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 60000);
    QCOMPARE(f.Window.Cards->rowCount(), 1);
    QCOMPARE(f.Text(0, 1), QStringLiteral("123456"));
    QCOMPARE(f.Desktop.Messages.size(), 1);
    const QString& text = f.Desktop.Messages[0].Text;
    QVERIFY2(text.size() < 1000, qPrintable(QString::number(text.size())));
    QVERIFY(text.startsWith(QStringLiteral("画像の読み取りが途中で止まりました。")));
    QVERIFY(text.endsWith(QStringLiteral("…\r\nthe last words")));
}

// 10,000 names of 250 bytes are 2.5 MB of arguments, past Linux's 2 MB:
// the window gives them in runs, and every file is read.
void TReaderFailureTest::ThousandsOfFilesGoInRunsWithinTheArgumentLimit()
{
    QTemporaryDir programs;
    const QString runs = programs.filePath(QStringLiteral("runs"));
    TReadingFixture f(RogueReader(programs,
                                  "echo run >> '" + runs.toUtf8() + "'\nshift 4\n"
                                  "for f; do printf '{\"image\":\"%s\",\"error\":\"bad\"}\\n' \"$f\"; done\nexit 2\n"));
    QStringList files;
    const QString name = QString(246, u'n');
    for (int i = 0; i < 10000; ++i)
        files << f.Folder.filePath(QStringLiteral("%1%2").arg(i, 4, 10, QLatin1Char('0')).arg(name));
    f.Window.ReadImages(files);
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 60000);
    QFile log(runs);
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(log.readAll().count("run") > 1);
    // One message for all the runs: every file was given, each refused.
    QCOMPARE(f.Desktop.Messages.size(), 1);
    QVERIFY2(f.Desktop.Messages[0].Text.endsWith(QStringLiteral("\r\nほか 9990 件")),
             qPrintable(f.Desktop.Messages[0].Text.right(200)));
    QVERIFY(!f.Desktop.Messages[0].Text.contains(QStringLiteral("読み取っていない画像")));
}

// A thousand files that are no images: the first ten are named, then how
// many more, so that the box fits on a screen.
void TReaderFailureTest::AThousandBadFilesAreTenNamesAndACount()
{
    TReadingFixture f;
    f.Window.ReadImages(f.Files(1000, 12));
    QTRY_VERIFY_WITH_TIMEOUT(!f.Window.IsReading(), 60000);
    QCOMPARE(f.Desktop.Messages.size(), 1);
    const QStringList lines = f.Desktop.Messages[0].Text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 11);
    QVERIFY2(lines[0].startsWith(QStringLiteral("00000000.png: ")), qPrintable(lines[0]));
    QCOMPARE(lines[10], QStringLiteral("ほか 990 件"));
}

QTEST_MAIN(TReaderFailureTest)
#include "ReaderFailureTest.moc"
