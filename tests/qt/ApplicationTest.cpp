// The application object: the exception display's text rule, and an
// exception escaping an event handler shown while the loop goes on.

#include "qt/Application.h"
#include "RecordingDesktop.h"

#include <QEvent>
#include <QTest>

#include <stdexcept>

namespace {

// Throws from its event handler, as a handler of the program's might.
class TThrowingObject final : public QObject {
public:
    int Handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        ++Handled;
        throw std::runtime_error("ファイルを読めません");
    }
};

TRecordingDesktop* Desktop = nullptr;

} // namespace

class TApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void FullStopFollowsTheLastCharacter_data();
    void FullStopFollowsTheLastCharacter();
    void EscapingExceptionIsShownAndTheLoopGoesOn();
};

void TApplicationTest::FullStopFollowsTheLastCharacter_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letter") << "disk full" << "disk full.";
    QTest::newRow("full stop") << "done." << "done.";
    QTest::newRow("below the full stop") << "done!" << "done!";
    QTest::newRow("comma sorts below") << "a," << "a,";
    QTest::newRow("digit") << "error 5" << "error 5.";
    // A double-byte character: its first byte (82, 81) sorts after ".".
    QTest::newRow("kana") << "'abc' は整数ではありません" << "'abc' は整数ではありません.";
    QTest::newRow("ideographic full stop") << "終わり。" << "終わり。.";
}

void TApplicationTest::FullStopFollowsTheLastCharacter()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ExceptionDisplayText(message), shown);
}

void TApplicationTest::EscapingExceptionIsShownAndTheLoopGoesOn()
{
    TThrowingObject object;
    QEvent first(QEvent::User);
    QEvent second(QEvent::User);

    QCoreApplication::sendEvent(&object, &first);
    QCoreApplication::sendEvent(&object, &second);

    QCOMPARE(object.Handled, 2);
    QCOMPARE(Desktop->Messages.size(), 2);
    const TRecordedMessage& shown = Desktop->Messages.front();
    QCOMPARE(shown.Text, QStringLiteral("ファイルを読めません."));
    QCOMPARE(shown.Caption, QStringLiteral("タビンコ"));
    QCOMPARE(shown.Icon, QMessageBox::Critical);
    QCOMPARE(shown.Owner, nullptr);  // the application's box
}

// The real application object, so that its notify is the one under test.
int main(int argc, char** argv)
{
    TTavinkoApplication application(argc, argv);
    TRecordingDesktop desktop;
    Desktop = &desktop;
    application.SetDesktop(&desktop);
    TApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
