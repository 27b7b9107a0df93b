// The printed list of winners: the page painted into a real PDF with
// QPdfWriter and read back with pdftotext, as a user would find it on paper.

#include "qt/WinnersPrint.h"

#include "store/Settings.h"
#include "store/TextCodec.h"

#include <QApplication>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The page's text, as pdftotext gives it from the PDF the writer made; its
// pages parted by form feeds.
QString PrintedText(const TWinnersPage& page, QString* pdfFile = nullptr)
{
    // Lives until the program ends, and each call writes the same file name over the last PDF.
    static QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("winners.pdf"));
    {
        // The inner block destroys the writer, which completes the PDF, before pdftotext opens the
        // file.
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        PaintWinnersPage(writer, page);
    }
    if (pdfFile)
        *pdfFile = file;
    QProcess reader;
    // The last argument sends the text to standard output; -layout keeps the page's arrangement,
    // so lines stay in their order down the paper.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // A failure comes back as text, not as an empty string, so the caller's search fails and
    // prints the cause. A pdftotext that is not installed ends here as well.
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return QStringLiteral("(pdftotext failed: %1)").arg(QString::fromLocal8Bit(reader.readAllStandardError()));
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// Checks each number in a call of its own, all at one fixed time, so the result does not depend on
// the clock.
TCheckRecord CheckedRecord(const std::vector<std::string>& numbers)
{
    TPrizeTable table = TableOf2004(Default2004Numbers());
    TCheckRecord record;
    for (const std::string& number : numbers)
        record.Check({number}, table, {2027, 1, 17, 20, 0, 0});
    return record;
}

}  // namespace

class TWinnersPrintTest : public QObject {
    Q_OBJECT

private slots:
    void ThePrintedPageCarriesTheCountsTheWinnersAndTheCaution();
    void AListLongerThanAPageGoesOnToTheNext();
    void ASetsExchangePeriodStandsUnderTheTitle();
};

void TWinnersPrintTest::ThePrintedPageCarriesTheCountsTheWinnersAndTheCaution()
{
    // One first prize, one third (554332), two fifths (000043 and 100083) and a loser, 999999. The
    // third prize is checked last but expected before the fifths, so the page must go by prize and
    // not by the order of checking.
    TCheckRecord record = CheckedRecord({"834131", "999999", "000043", "100083", "554332"});
    // The record holds its texts in CP932, while the page is compared in Unicode below.
    record.At(0).Pile = Utf8ToCp932Lossy("家");
    record.At(0).Sender = Utf8ToCp932Lossy("佐藤さん");
    const TPrizeTable table = TableOf2004(Default2004Numbers());
    const QString text = PrintedText(WinnersPageOf(record, table));
    const QStringList expected = {
        QStringLiteral("当せんしたはがき"),
        QStringLiteral("１等 1 枚"),
        QStringLiteral("３等 1 枚"),
        QStringLiteral("５等 2 枚（切手シート 2 枚。切手シート引渡証に枚数を書きます）"),
        QStringLiteral("番号を切り取らないでください"),
        QStringLiteral("本人確認書類"),
        QStringLiteral("委任状"),
        QStringLiteral("834131　束：家　差出人：佐藤さん"),
        QStringLiteral("554332"),
        QStringLiteral("000043"),
        QStringLiteral("100083"),
    };
    // Each in this order down the page; blanks as pdftotext lays them out.
    const QString flat = text.simplified();
    // Where the next search starts. It moves past each part found, so a part that is on the page
    // but too early counts as missing.
    qsizetype at = 0;
    for (const QString& wide : expected) {
        // Folds every run of blanks into one plain space, the full-width ones in the expected
        // texts included, just as was done to the page's text.
        const QString part = wide.simplified();
        const qsizetype found = flat.indexOf(part, at);
        QVERIFY2(found >= 0, qPrintable(QStringLiteral("%1 not after %2 in:\n%3").arg(part).arg(at).arg(text)));
        at = found + part.size();
    }
    QVERIFY(!text.contains(QStringLiteral("999999")));
    QVERIFY(!text.contains(QStringLiteral("引換期間")));  // the 2004 set knows none
}

void TWinnersPrintTest::ASetsExchangePeriodStandsUnderTheTitle()
{
    TPrizeTable table = TableOf2004(Default2004Numbers());
    table.Exchange = TExchangePeriod{{2025, 1, 21}, {2025, 7, 22}};
    TCheckRecord record;
    // Checked on 25 January, inside the period set above.
    record.Check({"834131"}, table, {2025, 1, 25, 20, 0, 0});
    const QString flat = PrintedText(WinnersPageOf(record, table)).simplified();
    const qsizetype title = flat.indexOf(QStringLiteral("当せんしたはがき"));
    // CP932's 0x8160 shows as the wave dash on this side.
    const qsizetype period = flat.indexOf(QStringLiteral("引換期間 2025年1月21日\u301C7月22日"));
    const qsizetype count = flat.indexOf(QStringLiteral("１等 1 枚"));
    // A missing text gives -1, so the chain of comparisons also fails when the period or the count
    // is not there.
    QVERIFY2(title >= 0 && title < period && period < count, qPrintable(flat));
}

void TWinnersPrintTest::AListLongerThanAPageGoesOnToTheNext()
{
    std::vector<std::string> numbers;
    // Gives 100043, 100143 and so on up to 111943: 120 different numbers, all ending in 43.
    for (int i = 0; i < 120; ++i)
        numbers.push_back(std::to_string(100000 + i * 100 + 43));  // each wins ５等
    const TPrizeTable table = TableOf2004(Default2004Numbers());
    const QString text = PrintedText(WinnersPageOf(CheckedRecord(numbers), table));
    // pdftotext ends each page with a form feed, so one page gives one and two pages give two.
    QVERIFY(text.count(QChar(u'\f')) >= 2);
    // The first and the last number, to show that nothing is lost at either end of the list.
    for (const std::string& number : {numbers.front(), numbers.back()})
        QVERIFY(text.contains(QString::fromStdString(number)));
}

int main(int argc, char** argv)
{
    // Must exist before the test paints, since Qt needs the application object for its fonts.
    QApplication application(argc, argv);
    TWinnersPrintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WinnersPrintTest.moc"
