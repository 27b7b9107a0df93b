// The main window's 画像から読み取り: without the reader it says what to
// install; with it, image files given or dropped are read in the reading
// window, and confirmed cards land in the record naming their image.

#include "CardGenerator.h"
#include "qt/Cp932Text.h"
#include "FormFixture.h"
#include "qt/ReadingWindow.h"
#include "qt/RecordWindow.h"
#include "store/TextCodec.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// PATH holding only what the test puts there, put back afterwards.
class TPathFolder {
public:
    TPathFolder() : Saved(qgetenv("PATH")) { qputenv("PATH", Dir.path().toLocal8Bit()); }
    ~TPathFolder() { qputenv("PATH", Saved); }
    void LinkReader() const
    {
        QFile::link(QStringLiteral(TAVINKO_SCAN_PROGRAM), Dir.filePath(QStringLiteral("tavinko-scan")));
    }

private:
    QTemporaryDir Dir;
    QByteArray Saved;
};

} // namespace

class TReadImagesCommandTest : public QObject {
    Q_OBJECT
private slots:
    void WithoutTheReaderItSaysWhatToInstall();
    void AFolderNamedLikeTheReaderIsNoReader();
    void DroppedImagesAreReadAndConfirmedCardsRecorded();
};

void TReadImagesCommandTest::WithoutTheReaderItSaysWhatToInstall()
{
    TPathFolder path;
    TRecordingDesktop desktop;
    TStartedFolder started;
    auto form = ShowForm(desktop, started.Folder);
    form->mmmImages->trigger();
    QCOMPARE(desktop.Messages.size(), 1);
    const QString text = desktop.Messages[0].Text;
    QVERIFY(text.contains(QStringLiteral("パッケージ tavinko-scan をインストールしてください")));
    // From a repository by its name; a downloaded .deb only by its path,
    // which the file name the packages are built with fits.
    QVERIFY(text.contains(QStringLiteral(": sudo apt install tavinko-scan\r\n")));
    const QRegularExpression local(QStringLiteral("sudo apt install (\\./tavinko-scan_\\*\\.deb)$"));
    const QRegularExpressionMatch match = local.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    const QString built = QStringLiteral("./tavinko-scan_2.4.1.0+1_amd64.deb");
    QVERIFY(QRegularExpression::fromWildcard(match.captured(1), Qt::CaseSensitive).match(built).hasMatch());
    QCOMPARE(desktop.Messages[0].Icon, QMessageBox::Warning);
    QVERIFY(desktop.FileDialogStartNames.isEmpty());
    QVERIFY(!form->ReadingWindow);
}

// A folder "tavinko-scan" beside the program has its x bits, but is no
// program: the reader is taken only as an executable file.
void TReadImagesCommandTest::AFolderNamedLikeTheReaderIsNoReader()
{
    TPathFolder path;
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavinko-scan"));
    QVERIFY(QDir().mkdir(beside));
    const std::unique_ptr<void, std::function<void(void*)>> removed(&path, [&](void*) { QDir().rmdir(beside); });
    QCOMPARE(FindCardReader(), QString());
    path.LinkReader();
    QVERIFY(!FindCardReader().isEmpty());
    QVERIFY(FindCardReader() != beside);
}

// The image's name and the crops' temporary folder have a character CP932
// lacks (𠮷): both stay host paths, so the crop shows and the record names
// the image as it is.
void TReadImagesCommandTest::DroppedImagesAreReadAndConfirmedCardsRecorded()
{
    TPathFolder path;
    path.LinkReader();
    TRecordingDesktop desktop;
    TStartedFolder started;
    const QString temporary = started.Folder.Host(QStringLiteral("𠮷"));
    QVERIFY(QDir().mkdir(temporary));
    const QByteArray savedTemporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary));
    const std::unique_ptr<void, std::function<void(void*)>> restored(&path, [&](void*) {
        qputenv("TMPDIR", savedTemporary);
    });
    auto form = ShowForm(desktop, started.Folder);
    const QString image = started.Folder.Host(QStringLiteral("𠮷野家.png"));
    QVERIFY(ScanImage(CardOf("834131", TCardFace::FreeSansBold), {200, 0}, 3).Image.save(image));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(image)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);

    TReadingWindow* reading = form->ReadingWindow;
    QVERIFY(reading);
    QVERIFY(reading->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!reading->IsReading(), 30000);
    QCOMPARE(reading->Cards->rowCount(), 1);
    // The 2004 numbers: 834131 is the first prize.
    QCOMPARE(reading->Cards->item(0, 3)->text(), QStringLiteral("１等 当せん"));
    QVERIFY(reading->Cards->item(0, 4)->text().startsWith(QStringLiteral("𠮷野家.png")));
    QVERIFY(!reading->Cards->item(0, 0)->data(Qt::DecorationRole).value<QPixmap>().isNull());
    QTest::mouseClick(reading->BtnRecord, Qt::LeftButton);
    form->mmmRecord->trigger();
    QVERIFY(form->RecordWindow);
    QCOMPARE(form->Record.Checks().size(), std::size_t(1));
    const TRecordedCheck& check = form->Record.Checks()[0];
    QCOMPARE(check.Number.Digits, std::string("834131"));
    QCOMPARE(QString::fromStdString(check.Source), image);
    QVERIFY(form->RecordWindow->RecordList->model()->index(0, 0).data().toString().endsWith(
        QStringLiteral("１等 当せん（画像から読み取り：𠮷野家.png）")));
    const QString csv = QString::fromStdString(form->Record.CsvText(Cp932ToUtf8Lossy));
    QVERIFY(csv.startsWith(QStringLiteral("番号,結果,時刻,読み取り元\r\n")));
    QVERIFY(csv.endsWith(u',' + image + QStringLiteral("\r\n")));
    QVERIFY(desktop.Messages.isEmpty());
}

QTEST_MAIN(TReadImagesCommandTest)
#include "ReadImagesCommandTest.moc"
