// The real desktop's sounds: the sound library comes with the first sound,
// not with the start. Its message box: plain text at its normal size.

#include "Desktop.h"

#include "Cp932Text.h"
#include "PrizeTableEditorModel.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <variant>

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
    void MessageBoxShowsUserTextPlainAtItsNormalSize();
};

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
    TPrizeTable table{{"A", 6, {""}, {}}};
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
    desktop.MessageBox(nullptr, text, QStringLiteral("等級の編集"), QMessageBox::Warning, QMessageBox::Ok);
    QCOMPARE(format, Qt::PlainText);
    QVERIFY2(shown.startsWith(QStringLiteral("１行目の等級名「<h1>BIG</h1>賞")), qPrintable(shown));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(size.height() < 200 && size.width() <= screen.width() * 3 / 4,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
}

QTEST_MAIN(TDesktopTest)
#include "DesktopTest.moc"
