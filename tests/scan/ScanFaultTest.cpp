// tavinko-scan on damaged, crafted and awkward input: a damaged image keeps
// what it gave and says so, a resource limit is named as such, nothing it
// writes goes missing without a word.
#include "ScanRun.h"

#include "scan/cli/ImageFile.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::string_literals;

QByteArray Jpeg(const QImage& image, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(92);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// Two scanned cards, one above the other: the first lies wholly in the
// file's first half.
QImage TwoCards()
{
    const QImage top = ScanImage(CardOf("834131", TCardFace::FreeSansBold), {200, 0}, 3).Image;
    const QImage bottom = ScanImage(CardOf("271828", TCardFace::FreeSansBold), {200, 0}, 4).Image;
    QImage sheet(std::max(top.width(), bottom.width()), top.height() + bottom.height(), QImage::Format_RGB32);
    sheet.fill(top.pixel(0, 0));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, top);
    painter.drawImage(0, top.height(), bottom);
    return sheet;
}

struct TDamage {
    const char* Name;
    QByteArray (*Make)(const QByteArray& whole);
    const char* Message;
};

QByteArray CutAfterTwoThirds(const QByteArray& whole)
{
    return whole.left(whole.size() * 2 / 3);
}

// Restart markers where the file has none, in the second card's data:
// libjpeg warns and goes on.
QByteArray StrayMarkers(const QByteArray& whole)
{
    QByteArray bytes = whole;
    for (qsizetype at = bytes.size() * 3 / 4; at < bytes.size() * 3 / 4 + 400; at += 40) {
        bytes[at] = '\xff';
        bytes[at + 1] = '\xd3';
    }
    return bytes;
}

class DamagedJpeg : public ScanCommandTest, public testing::WithParamInterface<TDamage> {};

TEST_P(DamagedJpeg, KeepsTheCardsItGaveMarksThemAndExitsTwo)
{
    const TDamage& c = GetParam();
    const QString whole = Folder.filePath("whole.jpg");
    ASSERT_TRUE(TwoCards().save(whole, "JPEG", 92));
    QFile file(whole);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString damaged = Write(c.Name, c.Make(file.readAll()));
    const TRun run = RunScan({"--json", damaged});
    EXPECT_EQ(run.Status, 2) << run.Err;
    EXPECT_NE(run.Err.find(damaged.toStdString() + ": " + c.Message), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("\"error\":\""s + c.Message), std::string::npos) << run.Out;
    // The first card came through whole: kept, with the mark.
    const std::size_t card = run.Out.find("\"number\":\"834131\"");
    ASSERT_NE(card, std::string::npos) << run.Out;
    const std::string line = run.Out.substr(card, run.Out.find('\n', card) - card);
    EXPECT_NE(line.find("\"damaged\":true"), std::string::npos) << line;
    EXPECT_NE(line.find(c.Message), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedJpeg,
                         testing::Values(TDamage{"truncated.jpg", CutAfterTwoThirds, "画像が途中で切れています"},
                                         TDamage{"corrupt.jpg", StrayMarkers, "画像が壊れています"}),
                         [](const testing::TestParamInfo<TDamage>& info) { return std::string(info.param.Make == CutAfterTwoThirds ? "Truncated" : "Corrupt"); });

// The last scan of a progressive JPEG, repeated before its end: each copy is
// one more pass over the whole image for the decoder.
QByteArray WithScansRepeated(const QByteArray& progressive, int copies)
{
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xff\xda", 2));
    const qsizetype end = progressive.lastIndexOf(QByteArray("\xff\xd9", 2));
    QByteArray bytes = progressive.left(end);
    for (int i = 0; i < copies; ++i)
        bytes += progressive.mid(lastScan, end - lastScan);
    return bytes + progressive.mid(end);
}

TEST_F(ScanCommandTest, AProgressiveJpegIsReadAndOneWithThousandsOfScansIsRefused)
{
    const QByteArray progressive = Jpeg(ScanImage(CardOf("141421", TCardFace::FreeSansBold), {200, 0}, 5).Image, true);
    ASSERT_GT(JpegLayoutOf(progressive.toStdString()).Scans, 1);
    const QString fine = Write("progressive.jpg", progressive);
    const QString bomb = Write("scans.jpg", WithScansRepeated(progressive, 3000));
    const TRun run = RunScan({fine, bomb});
    EXPECT_EQ(run.Status, 2) << run.Err;
    EXPECT_NE(run.Out.find("\t141421\t読み取り済み\t"), std::string::npos) << run.Out << run.Err;
    EXPECT_NE(run.Err.find(bomb.toStdString() + ": 画像が壊れています（プログレッシブ JPEG のスキャンが 30"), std::string::npos)
        << run.Err;
}

// A white PNG of the given size and bit depth, written row by row so that
// the test never holds its pixels.
QByteArray WhitePng(quint32 width, quint32 height, int bitDepth, int colourType)
{
    auto be32 = [](QByteArray& bytes, quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    };
    auto chunk = [&](QByteArray& png, const QByteArray& type, const QByteArray& data) {
        be32(png, static_cast<quint32>(data.size()));
        const QByteArray body = type + data;
        png += body;
        be32(png, static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), body.size())));
    };
    QByteArray header;
    be32(header, width);
    be32(header, height);
    header += static_cast<char>(bitDepth);
    header += static_cast<char>(colourType);
    header += QByteArray(3, '\0');
    const int channels = colourType == 2 ? 3 : 1;
    QByteArray row(1 + static_cast<qsizetype>(width) * channels * bitDepth / 8, '\xff');
    row[0] = 0;  // no filter
    z_stream z{};
    deflateInit(&z, 6);
    QByteArray data;
    QByteArray out(1 << 16, '\0');
    for (quint32 y = 0; y <= height; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = static_cast<uInt>(out.size());
            deflate(&z, flush);
            data.append(out.constData(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", data);
    chunk(png, "IEND", {});
    return png;
}

TEST_F(ScanCommandTest, ASixteenBitImageWithinThePixelLimitIsDecoded)
{
    // 60 million pixels: 480 MB as Qt's 16-bit colour image.
    const QString image = Write("deep.png", WhitePng(8000, 7500, 16, 2));
    const TRun run = RunScan({"--jobs", "1", image});
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Err.find(image.toStdString() + ": はがきが見つかりませんでした"), std::string::npos) << run.Err;
}

TEST_F(ScanCommandTest, TheJobsShareAMemoryBudgetAndAnImageOverItIsOutOfMemory)
{
    // 12 million grey pixels: about 60 MB decoded and read.
    const QString first = Write("a.png", WhitePng(4000, 3000, 8, 0));
    const QString second = Write("b.png", WhitePng(4000, 3000, 8, 0));
    const QString third = Write("c.png", WhitePng(4000, 3000, 8, 0));
    // Room for one at a time: each waits for the one before it.
    const TRun shared = RunScan({"--jobs", "3", "--memory", "100", first, second, third});
    EXPECT_EQ(shared.Status, 1) << shared.Err;
    EXPECT_EQ(shared.Err.find("メモリ"), std::string::npos) << shared.Err;
    const TRun tooSmall = RunScan({"--jobs", "3", "--memory", "20", first, second});
    EXPECT_EQ(tooSmall.Status, 2);
    EXPECT_NE(tooSmall.Err.find(first.toStdString() + ": メモリが足りません"), std::string::npos) << tooSmall.Err;
    EXPECT_NE(tooSmall.Err.find(second.toStdString() + ": メモリが足りません"), std::string::npos) << tooSmall.Err;
}

TEST_F(ScanCommandTest, ACropsFolderThatCannotBeWrittenStopsTheRun)
{
    const QString file = Write("file.txt", "not a folder");
    const QString image = Scan("card.png", "161803");
    for (const QString& crops : {file + "/crops", Folder.filePath(QString(300, u'x'))}) {
        const TRun run = RunScan({"--json", "--crops", crops, image});
        EXPECT_EQ(run.Status, 2) << crops.toStdString();
        EXPECT_NE(run.Err.find("切り抜きのフォルダ"), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out.find("\"crop\":\"\""), std::string::npos) << run.Out;
    }
}

TEST_F(ScanCommandTest, CropsAreNamedByNumbersWhateverTheImagesName)
{
    // 252 bytes, near the system's limit of 255: a crop named after it would pass it.
    const QString image = Scan(QString::fromUtf8("𠮷").repeated(62) + ".png", "161803");
    const TRun run = RunScan({"--json", "--crops", Folder.filePath("crops"), image});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const QString crop = Folder.filePath("crops/1-1.png");
    EXPECT_NE(run.Out.find("\"crop\":\"" + crop.toStdString() + "\""), std::string::npos) << run.Out;
    EXPECT_FALSE(QImage(crop).isNull());
}

// What the manual page says of --crops: one PNG a card, named by the image's
// place among the arguments and the card's; a read card's is the strip of its
// number, one whose number was not found shows both ends of the card, one
// above the other, each as wide as the card.
TEST_F(ScanCommandTest, ACropIsTheNumbersStripOrBothEndsOfTheCard)
{
    const QString read = Scan("read.png", "161803");
    TCardContent blank = CardOf("161803", TCardFace::FreeSansBold);
    blank.NumberPrinted = false;
    const QString none = Folder.filePath("none.png");
    ASSERT_TRUE(ScanImage(blank, {200, 0}, 9).Image.save(none));
    const TRun run = RunScan({"--json", "--crops", Folder.filePath("crops"), read, none});
    EXPECT_EQ(run.Status, 1) << run.Err;
    const QImage strip(Folder.filePath("crops/1-1.png"));
    const QImage ends(Folder.filePath("crops/2-1.png"));
    ASSERT_FALSE(strip.isNull());
    ASSERT_FALSE(ends.isNull());
    EXPECT_NE(run.Out.find("\"crop\":\"" + Folder.filePath("crops/2-1.png").toStdString() + "\""), std::string::npos);
    EXPECT_NE(run.Out.find("\"status\":\"notfound\""), std::string::npos) << run.Out;
    // The number's strip: a line, wider than high, a part of the card's width.
    EXPECT_GT(strip.width(), 2 * strip.height());
    EXPECT_LT(strip.width(), ends.width() / 2);
    // Both ends, stacked: the card's 100 mm wide by twice the 18 mm looked
    // into from each edge (one end alone would be 100 by 18).
    EXPECT_NEAR(static_cast<double>(ends.width()) / ends.height(), 100.0 / (2 * 18), 0.1);
}

TEST_F(ScanCommandTest, OutputThatCannotBeWrittenIsAFailure)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    const std::filesystem::path image = Scan("card.png", "161803").toStdString();
    EXPECT_EQ(RunScanCommand({image}, full, err), 2);
    std::fclose(full);
    EXPECT_NE(Contents(err).find("結果を書き出せません"), std::string::npos);
}

TEST_F(ScanCommandTest, LinksAndNamesAreWordedForWhatTheyAre)
{
    const std::string folder = Folder.path().toStdString();
    ASSERT_EQ(symlink("loop-b.png", (folder + "/loop-a.png").c_str()), 0);
    ASSERT_EQ(symlink("loop-a.png", (folder + "/loop-b.png").c_str()), 0);
    ASSERT_EQ(symlink("gone.png", (folder + "/dangling.png").c_str()), 0);
    // A name that is no UTF-8, as an old disk may hold.
    const std::string latin1 = folder + "/caf\xe9.png";
    ASSERT_TRUE(std::filesystem::copy_file(Scan("card.png", "577215").toStdString(), latin1));
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunScanCommand({"--json", folder + "/loop-a.png", folder + "/dangling.png", latin1}, out, err);
    const std::string printed = Contents(out), errors = Contents(err);
    for (const char* link : {"/loop-a.png", "/loop-b.png"})
        std::filesystem::remove(folder + link);  // a loop left behind stops the folder's removal
    EXPECT_EQ(status, 2);
    EXPECT_NE(errors.find("loop-a.png: シンボリック リンクが循環しているため開けません"), std::string::npos) << errors;
    EXPECT_NE(errors.find("dangling.png: シンボリック リンクの指す先のファイルがありません"), std::string::npos) << errors;
    // The file is there and is read; its name is shown as far as it is text.
    EXPECT_EQ(errors.find("caf"), std::string::npos) << errors;
    EXPECT_NE(printed.find("caf\xef\xbf\xbd.png\",\"card\":1,"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\"number\":\"577215\""), std::string::npos) << printed;
}

TEST_F(ScanCommandTest, TabsLineEndsAndControlCharactersInNamesAreEscaped)
{
    const QString image = Scan("a\tb\nc\x01\\d.png", "161803");
    const TRun run = RunScan({image});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string shown = (Folder.path() + "/a\\tb\\nc\\x01\\\\d.png\t1\t").toStdString();
    EXPECT_EQ(run.Out.find(shown), 0u) << run.Out;
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 1) << run.Out;
}

// The program itself, as the window runs it.
QProcess* StartProgram(const QStringList& arguments, QProcessEnvironment environment)
{
    auto* program = new QProcess;
    program->setProcessEnvironment(environment);
    program->start(TAVINKO_SCAN_PROGRAM, arguments);
    EXPECT_TRUE(program->waitForStarted());
    return program;
}

// The program, in whatever environment it inherits (a platform without its
// display, no runtime folder as under cron or ssh), reads a scan, a PDF page
// and a WebP photo, and prints nothing of its libraries' own on standard error.
struct InheritedEnvironment {
    const char* name;
    std::vector<std::pair<QString, QString>> set;
    QStringList removed;
};

std::ostream& operator<<(std::ostream& os, const InheritedEnvironment& e) { return os << e.name; }

class ProgramEnvironment : public ScanCommandTest, public testing::WithParamInterface<InheritedEnvironment> {};

TEST_P(ProgramEnvironment, ReadsAndPrintsNothingOnStandardError)
{
    const QString pdf = Folder.filePath("cards.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(200);
        QPainter painter(&writer);
        painter.drawImage(QPointF(40, 40), ScanImage(CardOf("345612", TCardFace::NimbusSansBold), {200, 0}, 7).Image);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : GetParam().set)
        environment.insert(name, value);
    for (const QString& name : GetParam().removed)
        environment.remove(name);
    // WebP through one of Qt's image plugins, which a program must still find.
    const QString webp = Folder.filePath("photo.webp");
    ASSERT_TRUE(ScanImage(CardOf("930518", TCardFace::NimbusSansBold), {200, 0}, 4).Image.save(webp, "webp", 100));
    std::unique_ptr<QProcess> program(StartProgram({"--json", Scan("card.png", "161803"), pdf, webp}, environment));
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(program->readAllStandardError().toStdString(), "");
    const QByteArray out = program->readAllStandardOutput();
    EXPECT_TRUE(out.contains("\"number\":\"161803\"")) << out.toStdString();
    EXPECT_TRUE(out.contains("\"number\":\"345612\"")) << out.toStdString();
    EXPECT_TRUE(out.contains("\"number\":\"930518\"")) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ScanCommand, ProgramEnvironment,
    testing::Values(InheritedEnvironment{"XcbWithoutADisplay", {{"QT_QPA_PLATFORM", "xcb"}}, {"DISPLAY", "WAYLAND_DISPLAY"}},
                    InheritedEnvironment{"NoRuntimeFolder", {}, {"XDG_RUNTIME_DIR"}},
                    InheritedEnvironment{"AWaylandSessionWithNeither",
                                         {{"XDG_SESSION_TYPE", "wayland"}, {"WAYLAND_DISPLAY", "wayland-0"}},
                                         {"XDG_RUNTIME_DIR", "DISPLAY"}}),
    [](const testing::TestParamInfo<InheritedEnvironment>& info) { return std::string(info.param.name); });

class StoppedBySignal : public ScanCommandTest, public testing::WithParamInterface<int> {};

TEST_P(StoppedBySignal, RemovesTheCropsFolderItMade)
{
    const QString image = Scan("card.png", "161803");
    const QString crops = Folder.filePath("crops");
    QStringList arguments{"--jobs", "1", "--crops", crops};
    for (int i = 0; i < 200; ++i)
        arguments << image;
    std::unique_ptr<QProcess> program(StartProgram(arguments, QProcessEnvironment::systemEnvironment()));
    // Stopped once it has written its first crop.
    while (!QFile::exists(crops + "/1-1.png") && program->state() == QProcess::Running)
        program->waitForReadyRead(50);
    ASSERT_EQ(program->state(), QProcess::Running) << "finished before it could be stopped";
    ::kill(static_cast<pid_t>(program->processId()), GetParam());
    ASSERT_TRUE(program->waitForFinished(60000));
    EXPECT_EQ(program->exitStatus(), QProcess::CrashExit);  // ended by the signal, as before
    EXPECT_FALSE(QFileInfo::exists(crops));
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedBySignal, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) { return info.param == SIGTERM ? "Term" : "Int"; });

}  // namespace
