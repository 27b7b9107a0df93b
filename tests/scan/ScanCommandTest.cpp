// tavinko-scan on files in a temporary folder: one line a card, a message
// a bad file, the others still read, and the exit status.
#include "ScanRun.h"

#include "CardGenerator.h"

#include "store/TextCodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <cstdio>
#include <filesystem>
#include <string>
#include <zlib.h>

#include <sys/stat.h>

namespace {

// A PNG header claiming the size, and the first bytes of its pixels.
QByteArray PngHeader(quint32 width, quint32 height)
{
    // Type and data are gathered apart from the length, because the checksum of a PNG chunk covers
    // the first two only.
    QByteArray chunk("IHDR");
    // Appends the value with its highest byte first, as PNG wants it: 20000 becomes 00 00 4e 20.
    auto be32 = [](QByteArray& bytes, quint32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xff);
    };
    be32(chunk, width);
    be32(chunk, height);
    chunk += QByteArray::fromHex("0800000000");  // 8-bit grey
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a");
    // The length counts the data without the type: width and height at 4 bytes each and 5 bytes of
    // format.
    be32(png, 13);
    png += chunk;
    // The checksum is right, so a reader gets as far as the claimed size and does not stop at a
    // damaged header.
    be32(png, static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), chunk.size())));
    // The start of the pixels, where a reader of the header stops.
    be32(png, 100);
    return png + "IDAT";
}

TEST_F(ScanCommandTest, EveryCardReadExitsZeroWithOneLineEach)
{
    const QString first = Scan("first.png", "834131");
    const QString second = Scan("second.jpg", "000512");
    const TRun run = RunScan({first, second});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Position 0 means that nothing is printed before the first image's line.
    EXPECT_EQ(run.Out.find(first.toStdString() + "\t1\t"), 0u) << run.Out;
    EXPECT_NE(run.Out.find("\t834131\t読み取り済み\t"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find(second.toStdString() + "\t1\t"), std::string::npos) << run.Out;
    // The leading zeros must survive: the number is text, not a value.
    EXPECT_NE(run.Out.find("\t000512\t読み取り済み\t"), std::string::npos) << run.Out;
}

TEST_F(ScanCommandTest, ACardToLookAtExitsOneAndTheJsonSaysWhy)
{
    const TRun run = RunScan({"--json", Scan("marked.png", "554433", true)});
    // Between 0, every card read, and 2, a file or command line that cannot be used.
    EXPECT_EQ(run.Status, 1) << run.Err;
    EXPECT_NE(run.Out.find("\"status\":\"check\""), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\"status_text\":\"要確認\""), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\"reason\":\"番号に別の線や印が重なっています\""), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\"reason_key\":\"mark-on-number\""), std::string::npos) << run.Out;
}

// The 組 printed before the number goes with it when it was read surely.
TEST_F(ScanCommandTest, TheJsonGivesTheGroupReadBeforeTheNumber)
{
    const TRun run = RunScan({"--json", Scan("grouped.png", "271828")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("\"number\":\"271828\",\"status\":\"read\""), std::string::npos) << run.Out;
    // The closing brace makes the group the last field of the line. The test passes no group; the
    // 12 is on the card that Scan draws.
    EXPECT_NE(run.Out.find(",\"group\":\"12\"}"), std::string::npos) << run.Out;
}

TEST_F(ScanCommandTest, TheTableGivesEachCardsResult)
{
    // 834131 equals First1. 222222 ends in none of the digits listed, and the empty First2 must
    // not match it either. The table is written in CP932 with CRLF line ends.
    const QString table =
        Write("numbers.dat", QByteArray::fromStdString(Utf8ToCp932Lossy("[構成要素]\r\nFirst1=834131\r\nFirst2=\r\nSecond=24826\r\nThird1=4332\r\n"
                                                           "Third2=7237\r\nFifth1=411\r\nFourth1=12\r\nFourth2=43\r\nFourth3=83\r\n")));
    const TRun run = RunScan({"--table", table, Scan("win.png", "834131"), Scan("miss.png", "222222")});
    // A losing card is no error: the status tells only whether the cards were read.
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("\t834131\t読み取り済み\t\t１等 当せん\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\t222222\t読み取り済み\t\tはずれ\n"), std::string::npos) << run.Out;
}

struct TBadTable {
    // Serves as the file's name and, with its dots replaced, as the test's.
    const char* Name;
    QByteArray Bytes;
    const char* Message;  // part of the message
};

class BadTable : public ScanCommandTest, public testing::WithParamInterface<TBadTable> {};

// A file that is no table, or holds no number, ends the run before any image
// is read, with the status for a file that cannot be used.
TEST_P(BadTable, IsRefusedWithItsCause)
{
    const TBadTable& c = GetParam();
    const QString table = Write(c.Name, c.Bytes);
    // The image is a good one, so the empty output below can only come from the table being
    // refused.
    const TRun run = RunScan({"--table", table, Scan("card.png", "222222")});
    EXPECT_EQ(run.Status, 2) << run.Err;
    EXPECT_NE(run.Err.find(table.toStdString() + ": " + c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
}

// The first three are files of other kinds: settings, a CSV with a byte order mark, the start of a
// JPEG. The last two are accepted as tables but hold no number, and so get the other message; a
// file of no bytes belongs with these.
INSTANTIATE_TEST_SUITE_P(
    Files, BadTable,
    testing::Values(
        TBadTable{"tavinko.ini", "[Data]\r\nFile=/home/a/x.dat\r\nAuto=6\r\n", "当せん番号構成ファイルではありません"},
        TBadTable{"record.csv", "\xEF\xBB\xBF番号,結果,時刻\r\n834131,はずれ,2026-01-15 09:05:07\r\n",
                  "当せん番号構成ファイルではありません"},
        TBadTable{"photo.jpg", QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffdb"),
                  "当せん番号構成ファイルではありません"},
        TBadTable{"empty.dat", "", "当せん番号が１つも入っていません"},
        TBadTable{"section.dat", QByteArray::fromStdString(Utf8ToCp932Lossy("[構成要素]\r\nFirst1=\r\n")),
                  "当せん番号が１つも入っていません"}),
    [](const testing::TestParamInfo<TBadTable>& info) {
        // GoogleTest allows only letters, digits and underscores in such names, so empty.dat
        // becomes empty_dat.
        return QString(info.param.Name).replace('.', '_').toStdString();
    });

struct TBadFile {
    const char* Name;
    QByteArray Bytes;
    // Null for an image that can be decoded but shows no card. The run then ends with 1 instead of
    // 2, and the message says that no card was found.
    const char* Message;  // part of the message
};

class BadFile : public ScanCommandTest, public testing::WithParamInterface<TBadFile> {};

// A bad file gets its message, the good one after it is still read, and the
// run ends with the error status.
TEST_P(BadFile, IsNamedAndTheOthersStillRead)
{
    const TBadFile& c = GetParam();
    const QString bad = Write(c.Name, c.Bytes);
    const QString good = Scan("good.png", "314159");
    // The bad file comes first, so the good one is reached only if the run goes on after the
    // error.
    const TRun run = RunScan({"--json", bad, good});
    EXPECT_EQ(run.Status, c.Message ? 2 : 1) << run.Err;
    EXPECT_NE(run.Err.find(bad.toStdString() + ": " + (c.Message ? c.Message : "はがきが見つかりませんでした")),
              std::string::npos)
        << run.Err;
    // The bad file also gets a JSON line of its own, so a program reading only standard output
    // learns of it.
    EXPECT_NE(run.Out.find("{\"image\":\"" + bad.toStdString() + "\",\"error\":"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\"number\":\"314159\",\"status\":\"read\""), std::string::npos) << run.Out;
}

// Keeps the first third of a real card image: the header is still there to name the format, but
// most of the pixels are gone. That is why the message expected is "broken" and not "no image".
QByteArray Truncated(const char* format)
{
    TCardContent card;
    card.Number = "123456";
    card.Group = "1";
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    RenderCard(card, 4, 1).save(&buffer, format);
    return bytes.left(bytes.size() / 3);
}

// An all-white image, valid in itself, with nothing on it to find.
QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(255);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A small PNG with a text chunk before its end that claims 2 GB.
QByteArray PngWithALyingChunk()
{
    QByteArray bytes = Png(24, 16);
    // The first four bytes are the length, 0x7c000026, though only a few bytes of text follow. The
    // size is given by hand because the data contains zero bytes, at which a plain C string would
    // end; the 18 include the literal's own closing zero.
    const QByteArray chunk = QByteArray("\x7c\x00\x00\x26tEXtComment\0x", 18);
    // The closing IEND chunk is 12 bytes: length, type and checksum at 4 each, with no data. Going
    // in before it puts the false chunk where a reader still looks.
    bytes.insert(bytes.size() - 12, chunk);
    return bytes;
}

// huge.png claims 400 million pixels but brings none, so it has to be refused by its header; an
// attempt to decode it would find a broken image instead. sliver.png is valid but far too narrow
// for a card.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFile,
    testing::Values(TBadFile{"text.png", "これは画像ではありません\n", "画像として読めません"},
                    TBadFile{"document.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n", "PDF を開けません"},
                    TBadFile{"empty.jpg", "", "画像として読めません"},
                    TBadFile{"truncated.png", Truncated("PNG"), "画像が壊れているため読めません"},
                    TBadFile{"huge.png", PngHeader(20000, 20000), "画像が大きすぎます（20000 × 20000 ピクセル"},
                    TBadFile{"lying-chunk.png", PngWithALyingChunk(), "画像が壊れているため読めません"},
                    TBadFile{"one-pixel.png", Png(1, 1), nullptr},
                    TBadFile{"sliver.png", Png(16, 30000), nullptr},
                    // Bytes after the end are never read, whatever they claim.
                    TBadFile{"trailing-bytes.png", Png(24, 16) + QByteArray(16, '\xff'), nullptr}),
    [](const testing::TestParamInfo<TBadFile>& info) {
        // The same rule for test names as above, with hyphens too: lying-chunk.png becomes
        // lying_chunk_png.
        std::string name = info.param.Name;
        for (char& c : name)
            if (c == '.' || c == '-')
                c = '_';
        return name;
    });

TEST_F(ScanCommandTest, AFolderOrAPipeIsRefusedWithoutWaiting)
{
    // A folder with an image's ending, so its name alone cannot give it away.
    ASSERT_TRUE(QDir(Folder.path()).mkdir("sub.png"));
    const std::string pipe = Folder.filePath("pipe.jpg").toStdString();
    // Nobody writes to this pipe, so opening it for reading in the usual way would block for good.
    // The command has to look at the kind of file first.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const TRun run = RunScan({Folder.filePath("sub.png"), QString::fromStdString(pipe), Scan("a.png", "111111")});
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("sub.png: 画像ファイルではありません"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find("pipe.jpg: 画像ファイルではありません"), std::string::npos) << run.Err;
    EXPECT_NE(run.Out.find("\t111111\t読み取り済み\t"), std::string::npos) << run.Out;
}

TEST_F(ScanCommandTest, AMissingFileAndAWrongOptionAreErrors)
{
    EXPECT_EQ(RunScan({Folder.filePath("none.png")}).Status, 2);
    EXPECT_NE(RunScan({Folder.filePath("none.png")}).Err.find("ファイルがありません"), std::string::npos);
    EXPECT_EQ(RunScan({"--frobnicate", Folder.filePath("none.png")}).Status, 2);
    // No arguments at all is a wrong command line, not an empty run that succeeds.
    EXPECT_EQ(RunScan({}).Status, 2);
    // The image is good here; the missing table alone makes the run fail.
    EXPECT_EQ(RunScan({"--table", Folder.filePath("none.dat"), Scan("a.png", "111111")}).Status, 2);
}

// Asked for, the usage goes to standard output with success, whatever else
// is on the line; given for a wrong command line, to standard error with 2.
struct UsageCase {
    const char* name;
    QStringList arguments;
    // Whether the usage is expected on standard output; otherwise on standard error.
    bool onOut;
    int status;
};

// Lets GoogleTest print a case by its name when a test fails. It finds the operator because it
// stands in the same namespace as the type.
std::ostream& operator<<(std::ostream& os, const UsageCase& c) { return os << c.name; }

class ScanUsage : public ScanCommandTest, public testing::WithParamInterface<UsageCase> {};

TEST_P(ScanUsage, GoesWhereItWasAskedFor)
{
    const TRun run = RunScan(GetParam().arguments);
    EXPECT_EQ(run.Status, GetParam().status);
    const std::string& usage = GetParam().onOut ? run.Out : run.Err;
    // The stream that must stay empty, so the usage is never split between the two or printed
    // twice.
    const std::string& other = GetParam().onOut ? run.Err : run.Out;
    EXPECT_NE(usage.find("使い方: tavinko-scan "), std::string::npos) << usage;
    // Only usage that was asked for must stand at the very start; after a wrong command line,
    // other text may come before it.
    if (GetParam().onOut) {
        EXPECT_EQ(usage.find("使い方"), 0u) << usage;  // the usage alone
    }
    // An option's name shows that the options are listed as well, not just the first line.
    EXPECT_NE(usage.find("--crops"), std::string::npos);
    EXPECT_EQ(other, "");
}

INSTANTIATE_TEST_SUITE_P(
    ScanCommand, ScanUsage,
    testing::Values(UsageCase{"Help", {"--help"}, true, 0}, UsageCase{"ShortHelp", {"-h"}, true, 0},
                    UsageCase{"HelpBeforeAnImageThatIsNotThere", {"--help", "none.png"}, true, 0},
                    UsageCase{"HelpAfterOtherOptions", {"--json", "--jobs", "2", "--help"}, true, 0},
                    UsageCase{"NoImage", {}, false, 2}, UsageCase{"NoImageAfterOptions", {"--json"}, false, 2},
                    UsageCase{"AnUnknownOption", {"--frobnicate", "a.png"}, false, 2}),
    [](const testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

} // namespace
