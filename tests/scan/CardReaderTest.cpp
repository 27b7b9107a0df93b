#include "CardGenerator.h"
#include "scan/CardReader.h"
#include "scan/cli/ImageDecoder.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {


// One reader for the whole suite: Tesseract takes a while to start.
class CardReaderTest : public testing::Test {
protected:
    // GoogleTest runs this once for each test suite, and ScanCase and EmptyImage inherit it, so
    // the one static pointer is filled and emptied again for each suite in turn. release() gives
    // up the owner that Create returned, which leaves the delete to TearDownTestSuite.
    static void SetUpTestSuite()
    {
        std::string error;
        Reader = TCardReader::Create(&error).release();
        ASSERT_NE(Reader, nullptr) << error;
    }
    static void TearDownTestSuite()
    {
        delete Reader;
        Reader = nullptr;
    }
    static TCardReader* Reader;
};
TCardReader* CardReaderTest::Reader = nullptr;


// tavinko-scan makes one reader a worker thread, all at once: making them
// together must neither crash (OpenCV's thread setting, once taken by every
// thread at the same moment, broke its thread pool) nor fail.
TEST(CardReaders, MadeInManyThreadsAtOnceAllWork)
{
    constexpr int Threads = 16;
    for (int round = 0; round < 10; ++round) {
        std::latch start(Threads);
        std::vector<std::unique_ptr<TCardReader>> readers(Threads);
        std::vector<std::thread> threads;
        for (int i = 0; i < Threads; ++i)
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                readers[static_cast<std::size_t>(i)] = TCardReader::Create();
            });
        for (std::thread& thread : threads)
            thread.join();
        for (const auto& reader : readers)
            EXPECT_NE(reader, nullptr);
    }
}

struct TScanCase {
    const char* Name;
    // A string, so that leading zeros count: 000417 must not come back as 417.
    std::string Number;
    TCardFace Face;
    TScanVariant Variant;
};

class ScanCase : public CardReaderTest, public testing::WithParamInterface<TScanCase> {};

// Every orientation and resolution that scanners give, in faces the reader
// was tuned on and faces it was not: the number read and accepted.
TEST_P(ScanCase, ReadsTheNumber)
{
    const TScanCase& c = GetParam();
    const TGeneratedImage scan = ScanImage(CardOf(c.Number, c.Face), c.Variant, 42);
    const std::vector<TCardRead> reads = Reader->Read(GreyPixels(scan.Image));
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].Number, c.Number);
    EXPECT_EQ(reads[0].Status, TReadStatus::Read) << CheckReasonKey(reads[0].Reason);
    EXPECT_GT(reads[0].Crop.Width, reads[0].Crop.Height);
}

// The lambda makes Name part of the test's name, so a new case needs a unique Name of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scans, ScanCase,
    testing::Values(TScanCase{"upright_300dpi", "834131", TCardFace::DejaVuSansBold, {300, 0}},
                    TScanCase{"leading_zeros_150dpi", "000417", TCardFace::FreeSansBold, {150, 0}},
                    TScanCase{"turned_5_100dpi", "290355", TCardFace::NimbusSansBold, {100, 5}},
                    TScanCase{"turned_minus_5_150dpi", "761858", TCardFace::LiberationSansBold, {150, -5}},
                    TScanCase{"quarter_300dpi", "065432", TCardFace::DejaVuSansCondensedBold, {300, 90}},
                    TScanCase{"upside_down_150dpi", "118473", TCardFace::FreeSansBold, {150, 180}},
                    TScanCase{"three_quarters_100dpi", "502937", TCardFace::NimbusSansNarrowBold, {100, 270}},
                    TScanCase{"jpeg_60_150dpi", "939393", TCardFace::NimbusSansBold, {150, 0, 60}},
                    TScanCase{"noise_and_uneven_light", "271828", TCardFace::DejaVuSansBold, {150, 2, 0, 12, 0, true}}),
    [](const testing::TestParamInfo<TScanCase>& info) { return std::string(info.param.Name); });

// What is on a card besides the number never becomes an accepted number.
TEST_F(CardReaderTest, ACardWithoutItsNumberIsNotFoundDespiteItsOtherDigits)
{
    TCardContent card = CardOf("123456", TCardFace::DejaVuSansBold);
    card.NumberPrinted = false;
    for (const double angle : {0.0, 180.0}) {
        const std::vector<TCardRead> reads = Reader->Read(GreyPixels(ScanImage(card, {300, angle}, 7).Image));
        ASSERT_EQ(reads.size(), 1u) << angle;
        EXPECT_EQ(reads[0].Status, TReadStatus::NotFound) << angle;
        EXPECT_EQ(reads[0].Number, "") << angle;
        // Both ends of the card are kept, one above the other, for typing its
        // number by eye: 100 mm wide, twice 18 mm tall.
        EXPECT_EQ(reads[0].Crop.Width * 36, reads[0].Crop.Height * 100) << angle;
    }
}

// A card whose right end is lost (under another card, outside the photo)
// ends where the cut is: a 1 cut through its foot is a 7 to both readers.
// Wherever the cut falls on the digits, the number is never taken wrong.
TEST_F(CardReaderTest, ACardCutThroughItsNumberIsNeverReadWrong)
{
    constexpr double PxPerMm = 300 / 25.4;
    const QImage card = RenderCard(CardOf("022011", TCardFace::DejaVuSansBold), PxPerMm, 1);
    int accepted = 0;
    for (double cutMm = 5; cutMm <= 16; cutMm += 0.5) {
        const int kept = static_cast<int>(card.width() - cutMm * PxPerMm);
        QImage scan(card.width() + 200, card.height() + 200, QImage::Format_RGB32);
        scan.fill(QColor(30, 30, 30));
        QPainter(&scan).drawImage(100, 100, card.copy(0, 0, kept, card.height()));
        for (const TCardRead& read : Reader->Read(GreyPixels(scan)))
            if (read.Status == TReadStatus::Read) {
                EXPECT_EQ(read.Number, "022011") << cutMm << " mm cut";
                ++accepted;
            }
    }
    // Cut clear of the digits the card still reads.
    EXPECT_GT(accepted, 0);
}

TEST_F(CardReaderTest, AMarkAcrossTheDigitsSendsTheCardToTheUser)
{
    TCardContent card = CardOf("554433", TCardFace::LiberationSansBold);
    card.MarkAcrossNumber = true;
    const std::vector<TCardRead> reads = Reader->Read(GreyPixels(ScanImage(card, {300, 0}, 3).Image));
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].Status, TReadStatus::Check);
    EXPECT_EQ(reads[0].Reason, TCheckReason::MarkOnNumber);
}

TEST_F(CardReaderTest, ACardWithoutConfusersReadsAsWell)
{
    TCardContent card = CardOf("990001", TCardFace::NimbusSansBold);
    card.Confusers = false;
    const std::vector<TCardRead> reads = Reader->Read(GreyPixels(ScanImage(card, {150, 0}, 5).Image));
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].Number, "990001");
    EXPECT_EQ(reads[0].Status, TReadStatus::Read) << CheckReasonKey(reads[0].Reason);
}

struct TLineCase {
    const char* Name;
    std::string OtherOnLine;  // printed right of the lottery number
    TScanVariant Variant;
};

class SecondNumber : public CardReaderTest, public testing::WithParamInterface<TLineCase> {};

// Another six-digit number on the lottery line makes the card one to look
// at; the choice never moves to that number.
TEST_P(SecondNumber, SendsTheCardToTheUserWithTheLotteryNumber)
{
    const TLineCase& c = GetParam();
    TCardContent card = CardOf("418207", TCardFace::FreeSansBold);
    card.OtherOnLine = c.OtherOnLine;
    const std::vector<TCardRead> reads = Reader->Read(GreyPixels(ScanImage(card, c.Variant, 21).Image));
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].Status, TReadStatus::Check);
    EXPECT_EQ(reads[0].Reason, TCheckReason::OtherOnLine) << CheckReasonKey(reads[0].Reason);
    EXPECT_TRUE(reads[0].Number.empty() || reads[0].Number == "418207") << reads[0].Number;
}

INSTANTIATE_TEST_SUITE_P(Lines, SecondNumber,
                         testing::Values(TLineCase{"serial_300dpi", "No.235339", {300, 0}},
                                         TLineCase{"serial_150dpi_upside_down", "No.235339", {150, 180}},
                                         TLineCase{"customer_200dpi", "お客様番号 605308", {200, 0}},
                                         TLineCase{"customer_150dpi_turned", "お客様番号 605308", {150, 3}}),
                         [](const testing::TestParamInfo<TLineCase>& info) { return std::string(info.param.Name); });

// Card-sized papers that are no postcards, with their own six digits along
// the bottom edge after 整理番号 or 会員番号: never a number read.
TEST_F(CardReaderTest, APaperThatIsNoPostcardIsNeverRead)
{
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
        TCardContent paper = RandomCard(700 + seed, {TCardFace::DejaVuSansBold, TCardFace::NimbusSansBold});
        paper.Postcard = false;
        const TScanVariant variant{seed % 2 ? 150.0 : 300.0, seed % 4 < 2 ? 0.0 : 180.0};
        const std::vector<TCardRead> reads = Reader->Read(GreyPixels(ScanImage(paper, variant, seed).Image));
        for (const TCardRead& read : reads)
            EXPECT_NE(read.Status, TReadStatus::Read) << seed << " " << read.Number;
    }
}

// A phone photo of several cards: every card found at its place, in
// reading order, each number read or passed to the user, none wrong accepted.
TEST_F(CardReaderTest, APhotoOfSixCardsOnADarkDesk)
{
    std::vector<TCardContent> cards;
    for (std::uint32_t i = 0; i < 6; ++i)
        cards.push_back(RandomCard(300 + i, {TCardFace::FreeSansBold, TCardFace::NimbusSansBold}));
    const TGeneratedImage photo = PhotoImage(cards, {6, true, 4000, 3000}, 11);
    const std::vector<TCardRead> reads = Reader->Read(GreyPixels(photo.Image));
    ASSERT_EQ(reads.size(), 6u);
    int read = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        double x = 0, y = 0;
        // The mean of the four corners, whatever their order. For (100,200), (500,200), (500,400)
        // and (100,400) x is 25+125+125+25 = 300 and y is 50+50+100+100 = 300.
        for (const TPoint& p : reads[i].Corners)
            x += p.X / 4, y += p.Y / 4;
        // Comparing index by index checks the order as well as the place; the centres must be less
        // than 100 pixels apart.
        EXPECT_LT(std::hypot(x - photo.Cards[i].Centre.x(), y - photo.Cards[i].Centre.y()), 100) << i;
        if (reads[i].Status == TReadStatus::Read) {
            EXPECT_EQ(reads[i].Number, photo.Cards[i].Number) << i;
            ++read;
        }
    }
    // One of the six may go to the user; an accepted wrong number fails above whatever this count
    // is.
    EXPECT_GE(read, 5);
}

// Each card of an image found at its place and read, or passed to the
// user; none read wrong. The least share read is the layout's own.
void ExpectCardsFound(const std::vector<TCardRead>& reads, const TGeneratedImage& image, double reach,
                      std::size_t leastRead)
{
    ASSERT_EQ(reads.size(), image.Cards.size());
    std::size_t read = 0;
    for (const TPlacedCard& card : image.Cards) {
        const TCardRead* nearest = nullptr;
        double distance = 1e30;
        for (const TCardRead& r : reads) {
            double x = 0, y = 0;
            for (const TPoint& p : r.Corners)
                x += p.X / 4, y += p.Y / 4;
            if (const double d = std::hypot(x - card.Centre.x(), y - card.Centre.y()); d < distance)
                distance = d, nearest = &r;
        }
        ASSERT_NE(nearest, nullptr);
        EXPECT_LT(distance, reach) << card.Number;
        if (nearest->Status == TReadStatus::Read) {
            EXPECT_EQ(nearest->Number, card.Number);
            ++read;
        }
    }
    EXPECT_GE(read, leastRead);
}

std::vector<TCardContent> Cards(std::uint32_t seed, std::size_t count)
{
    std::vector<TCardContent> cards;
    for (std::uint32_t i = 0; i < count; ++i)
        cards.push_back(RandomCard(seed + i, {TCardFace::FreeSansBold, TCardFace::NimbusSansBold}));
    return cards;
}

// On a white lid the card is told from the lid only by its faint edge and
// its shadow, and at 150 dpi by little more.
TEST_F(CardReaderTest, ACardOnAWhiteLidIsFoundByItsEdge)
{
    for (const double dpi : {300.0, 150.0}) {
        const TCardContent card = RandomCard(811, {TCardFace::NimbusSansBold});
        const TGeneratedImage scan = ScanImage(card, {dpi, -2, 0, 3, 0, false, TLid::White}, 12);
        ExpectCardsFound(Reader->Read(GreyPixels(scan.Image)), scan, dpi / 25.4 * 5, 1);
    }
}

// Four cards filling the A4 glass with their edges touching: four cards,
// parted by the card's size and the edges between them, on either lid.
TEST_F(CardReaderTest, FourTouchingCardsOnAnA4GlassAreFourCards)
{
    for (const TLid lid : {TLid::White, TLid::Dark}) {
        const TGeneratedImage sheet = SheetImage(Cards(820, 4), {200, lid, TSheetLayout::Grid2x2, 0}, 13);
        ExpectCardsFound(Reader->Read(GreyPixels(sheet.Image)), sheet, 200 / 25.4 * 8, 4);
    }
}

// Cards lying a millimetre over each other, two side by side and one
// across below them.
TEST_F(CardReaderTest, CardsOverEachOtherArePartedByTheirSize)
{
    const TGeneratedImage sheet = SheetImage(Cards(830, 3), {200, TLid::White, TSheetLayout::Row, 1.0}, 14);
    ExpectCardsFound(Reader->Read(GreyPixels(sheet.Image)), sheet, 200 / 25.4 * 10, 2);
}

// A phone photo of cards on a wooden table with its grain and planks, the
// camera tilted 12°.
TEST_F(CardReaderTest, APhotoOnWoodFindsItsCards)
{
    TPhotoVariant variant;
    variant.Cards = 6;
    variant.Textured = true;
    variant.Table = TTable::DarkWood;
    variant.TiltDeg = 12;
    variant.OverlapMm = -10;
    const TGeneratedImage photo = PhotoImage(Cards(840, 6), variant, 15);
    ExpectCardsFound(Reader->Read(GreyPixels(photo.Image)), photo, 150, 4);
}

// Sixteen cards in a 12 MP photo, in rows a millimetre over each other,
// each casting its shadow, on tables of colour and of grain: each card at
// its place and half of them read at least.
TEST_F(CardReaderTest, OverlappingCardsInAPhotoArePartedOneByOne)
{
    for (const TTable table : {TTable::DarkWood, TTable::Kotatsu}) {
        TPhotoVariant variant;
        variant.Cards = 16;
        variant.Textured = true;
        variant.Table = table;
        variant.TiltDeg = 15;
        variant.OverlapMm = 1;
        variant.Shadows = true;
        const TGeneratedImage photo = PhotoImage(Cards(850, 16), variant, 16);
        ExpectCardsFound(Reader->Read(GreyPixels(photo.Image)), photo, 150, 8);
    }
}

// The colour of a photo tells card paper from the table: it comes with the
// grey pixels, and a grey image has none.
TEST(GreyPixels, KeepHowColouredEachPixelIs)
{
    QImage colour(4, 1, QImage::Format_RGB32);
    const QRgb shades[] = {qRgb(250, 248, 244), qRgb(150, 100, 50), qRgb(0, 0, 0), qRgb(255, 0, 0)};
    for (int x = 0; x < 4; ++x)
        colour.setPixel(x, 0, shades[x]);
    const TGreyImage pixels = GreyPixels(colour);
    ASSERT_EQ(pixels.Saturation.size(), 4u);
    EXPECT_LT(pixels.Saturation[0], 10);   // card paper
    EXPECT_GT(pixels.Saturation[1], 150);  // wood
    EXPECT_EQ(pixels.Saturation[2], 0);    // black
    EXPECT_EQ(pixels.Saturation[3], 255);  // pure red
    QImage grey(4, 1, QImage::Format_Grayscale8);
    grey.fill(200);
    EXPECT_TRUE(GreyPixels(grey).Saturation.empty());
    EXPECT_TRUE(GreyPixels(grey.convertToFormat(QImage::Format_RGB32)).Saturation.empty());
}

struct TGroupCase {
    const char* Name;
    std::string Group;     // printed before the number
    std::string Expected;  // what the reader gives: digits read surely, a letter never
    double Dpi;
};

class GroupCase : public CardReaderTest, public testing::WithParamInterface<TGroupCase> {};

// The 組 before the number: its two or more digits when both readers are
// sure of them; a letter, which only one of them knows, a lone character,
// or a first digit drawn like a letter (8 and B), never.
TEST_P(GroupCase, IsGivenOnlyWhenReadSurely)
{
    const TGroupCase& c = GetParam();
    for (const std::uint32_t seed : {21u, 22u, 23u}) {
        TCardContent card = CardOf("508142", TCardFace::NimbusSansBold);
        card.Group = c.Group;
        const std::vector<TCardRead> reads = Reader->Read(GreyPixels(ScanImage(card, {c.Dpi, 0}, seed).Image));
        ASSERT_EQ(reads.size(), 1u);
        EXPECT_EQ(reads[0].Number, "508142");
        EXPECT_EQ(reads[0].Group, c.Expected) << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Labels, GroupCase,
                         testing::Values(TGroupCase{"two_digits", "37", "37", 300},
                                         TGroupCase{"two_digits_150dpi", "62", "62", 150},
                                         TGroupCase{"one_digit", "5", "", 200},
                                         TGroupCase{"eight_like_b", "84", "", 300},
                                         TGroupCase{"a_letter", "C", "", 300},
                                         TGroupCase{"b_like_eight", "B", "", 300},
                                         TGroupCase{"letter_and_digit", "D3", "", 200}),
                         [](const testing::TestParamInfo<TGroupCase>& info) { return std::string(info.param.Name); });

// A sheet of one dpi whose bright region cannot be parted into cards is a
// row of its own, never read as a card.
TEST_F(CardReaderTest, ASheetThatCannotBePartedIsOneRowNeverRead)
{
    QImage sheet(1654, 2339, QImage::Format_RGB32);  // A4 at 200 dpi
    sheet.fill(QColor(40, 40, 44));
    {
        QPainter painter(&sheet);
        // One paper of three cards' width and one card's height: no grid of
        // cards fits it.
        painter.fillRect(QRect(100, 300, 1400, 1170), QColor(245, 244, 240));
    }
    sheet.setDotsPerMeterX(7874);
    sheet.setDotsPerMeterY(7874);
    const std::vector<TCardRead> reads = Reader->Read(GreyPixels(sheet));
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].Reason, TCheckReason::CannotSplit);
    EXPECT_EQ(reads[0].Status, TReadStatus::NotFound);
    EXPECT_GT(reads[0].Crop.Width, reads[0].Crop.Height);
}

struct TEmptyCase {
    const char* Name;
    int Width, Height;
    std::uint8_t Grey;
};

class EmptyImage : public CardReaderTest, public testing::WithParamInterface<TEmptyCase> {};

TEST_P(EmptyImage, HasNoCard)
{
    const TEmptyCase& c = GetParam();
    TGreyImage image{c.Width, c.Height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(c.Width) * static_cast<std::size_t>(c.Height), c.Grey), 0, {}};
    EXPECT_TRUE(Reader->Read(image).empty());
}

INSTANTIATE_TEST_SUITE_P(Images, EmptyImage,
                         testing::Values(TEmptyCase{"one_pixel", 1, 1, 255}, TEmptyCase{"a_line", 4000, 1, 0},
                                         TEmptyCase{"dark_desk", 1200, 900, 40},
                                         TEmptyCase{"nothing_at_all", 0, 0, 0}),
                         [](const testing::TestParamInfo<TEmptyCase>& info) { return std::string(info.param.Name); });

TEST_F(CardReaderTest, PixelsThatDoNotFillTheImageAreRefused)
{
    TGreyImage image{100, 100, std::vector<std::uint8_t>(50, 255), 0, {}};
    EXPECT_TRUE(Reader->Read(image).empty());
}

} // namespace
