// tavinko-scan on the image files users have: TIFF as scanners write it,
// also a stack of pages in one file, WebP, and PDF pages.
#include "CardGenerator.h"
#include "ScanRun.h"

#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <string>

namespace {

class ImageFormatTest : public ScanCommandTest {
protected:
    static QImage Card(const std::string& number, std::uint32_t seed)
    {
        return ScanImage(CardOf(number, TCardFace::NimbusSansBold), {200, 0}, seed).Image;
    }
    QString Saved(const QImage& image, const QString& name, const char* format)
    {
        const QString path = Folder.filePath(name);
        QImageWriter writer(path, format);
        writer.setQuality(100);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }
};

// The lines of one number: found, read and accepted.
void ExpectRead(const TRun& run, const std::string& number)
{
    EXPECT_NE(run.Out.find("\"number\":\"" + number + "\",\"status\":\"read\""), std::string::npos)
        << run.Out << run.Err;
}

TEST_F(ImageFormatTest, ATiffAndAWebpAreReadLikeAPng)
{
    const QString tiff = Saved(Card("417263", 3), "scan.tif", "tiff");
    const QString webp = Saved(Card("930518", 4), "photo.webp", "webp");
    const TRun run = RunScan({"--json", tiff, webp});
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    ExpectRead(run, "417263");
    ExpectRead(run, "930518");
}

// A scanner's stack of pages in one TIFF: every page read, each card with
// its page.
TEST_F(ImageFormatTest, EveryPageOfAMultiPageTiffIsRead)
{
    const QString first = Saved(Card("120034", 5), "first.tif", "tiff");
    const QString second = Saved(Card("560078", 6), "second.tif", "tiff");
    const QString stack = Folder.filePath("stack.tif");
    ASSERT_EQ(QProcess::execute(QStringLiteral("tiffcp"), {first, second, stack}), 0);
    const TRun run = RunScan({"--json", stack});
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    ExpectRead(run, "120034");
    ExpectRead(run, "560078");
    EXPECT_NE(run.Out.find("\"number\":\"120034\""), std::string::npos);
    const std::size_t second_ = run.Out.find("\"number\":\"560078\"");
    ASSERT_NE(second_, std::string::npos);
    const std::string line = run.Out.substr(second_, run.Out.find('\n', second_) - second_);
    EXPECT_NE(line.find("\"page\":2"), std::string::npos) << line;
}

// A PDF of two pages, as a scanner's "scan to PDF" or a printed sheet gives:
// each page rendered and read, in order.
TEST_F(ImageFormatTest, EveryPageOfAPdfIsRead)
{
    const QString pdf = Folder.filePath("cards.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(200);
        QPainter painter(&writer);
        painter.drawImage(QPointF(40, 40), Card("345612", 7));
        writer.newPage();
        painter.drawImage(QPointF(60, 80), Card("789001", 8));
    }
    const TRun run = RunScan({"--json", pdf});
    EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
    ExpectRead(run, "345612");
    ExpectRead(run, "789001");
    EXPECT_LT(run.Out.find("345612"), run.Out.find("789001"));
}

TEST_F(ImageFormatTest, ABrokenPdfIsNamedWithoutACrash)
{
    const QString pdf = Write("broken.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >>\n%%EOF\n");
    const TRun run = RunScan({"--json", pdf});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("broken.pdf: PDF"), std::string::npos) << run.Err;
}

} // namespace
