// The printed list of winners through GDI: painted into a real enhanced
// metafile and read back record by record with EnumEnhMetaFile.

#include "win32/WinnersPrint.h"

#include "store/Settings.h"
#include "win32/Win32Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the numbers in the order given against the 2004 table. The time is fixed, so the record
// does not depend on the clock.
TCheckRecord CheckedRecord(const std::vector<std::string>& numbers)
{
    TPrizeTable table = TableOf2004(Default2004Numbers());
    TCheckRecord record;
    for (const std::string& number : numbers)
        record.Check({number}, table, {2027, 1, 17, 20, 0, 0});
    return record;
}

// Called once for each record of the metafile; returning 0 would stop the reading early.
int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM texts)
{
    if (record->iType == EMR_EXTTEXTOUTW) {
        const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
        // offString counts bytes from the start of the record, hence the step through BYTE. The
        // length comes from nChars, as the text need not end in a null.
        const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record)
                                                             + text->emrtext.offString);
        reinterpret_cast<std::vector<std::string>*>(texts)->push_back(
            Utf8OfWide(std::wstring_view(chars, text->emrtext.nChars)));
    }
    return 1;
}

// The texts drawn, in the order drawn, and the pages the painting took.
std::vector<std::string> DrawnTexts(const TWinnersPage& page, int* pages = nullptr)
{
    // With no file name the metafile is kept in memory.
    HDC dc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    const int taken = PaintWinnersPage(dc, 2100, 2970, page);
    if (pages)
        *pages = taken;
    // Closing ends the device context and gives the handle to read from, which has to be deleted
    // afterwards.
    HENHMETAFILE file = CloseEnhMetaFile(dc);
    std::vector<std::string> texts;
    EnumEnhMetaFile(nullptr, file, CollectText, &texts, nullptr);
    DeleteEnhMetaFile(file);
    return texts;
}

TEST(WinnersPrint, TheMetafileCarriesTheCountsTheWinnersAndTheCaution)
{
    // 999999 wins nothing and must not be drawn. No number wins ２等 or ４等, so those prizes get
    // neither a count nor a heading.
    TCheckRecord record = CheckedRecord({"834131", "999999", "000043", "100083", "554332"});
    // The pile belongs to the first number checked, so 束：家 stands behind 834131 alone.
    record.At(0).Pile = Cp932OfWideLossy(L"家");
    const TPrizeTable table = TableOf2004(Default2004Numbers());
    const std::vector<std::string> texts = DrawnTexts(WinnersPageOf(record, table));
    const std::vector<std::string> expected = {
        "当せんしたはがき",
        "１等 1 枚",
        "３等 1 枚",
        "５等 2 枚（切手シート 2 枚。切手シート引渡証に枚数を書きます）",
        "番号を切り取らないでください。はがきはそのまま窓口へ持って行きます。",
        "・１等・２等: 本人確認書類（運転免許証など）",
        "・会社あてのはがき: その会社の人であることを示すもの（社員証など）",
        "・代わりの人が行くとき: 委任状と、その人の本人確認書類",
        "【１等】　□ 窓口",
        "834131　束：家",
        "【３等】　□ 窓口",
        "554332",
        "【５等】　□ 窓口",
        "000043",
        "100083",
    };
    // Comparing the whole list also catches a text too many or out of order.
    EXPECT_EQ(texts, expected);
}

TEST(WinnersPrint, ASetsExchangePeriodStandsUnderTheTitle)
{
    TPrizeTable table = TableOf2004(Default2004Numbers());
    table.Exchange = TExchangePeriod{{2025, 1, 21}, {2025, 7, 22}};
    TCheckRecord record;
    record.Check({"834131"}, table, {2025, 1, 25, 20, 0, 0});
    const std::vector<std::string> texts = DrawnTexts(WinnersPageOf(record, table));
    // Stops here when texts are missing, before the indexes below reach past the end.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "当せんしたはがき");
    // Both days fall in 2025, so the year is written once.
    EXPECT_EQ(texts[1], "引換期間 2025年1月21日～7月22日");
    EXPECT_EQ(texts[2], "１等 1 枚");
}

TEST(WinnersPrint, AListLongerThanAPageGoesOnToTheNext)
{
    // The numbers run from 100043 to 111943, all different and all ending in 43.
    std::vector<std::string> numbers;
    for (int i = 0; i < 120; ++i)
        numbers.push_back(std::to_string(100000 + i * 100 + 43));  // each wins ５等
    int pages = 0;
    const std::vector<std::string> texts =
        DrawnTexts(WinnersPageOf(CheckedRecord(numbers), TableOf2004(Default2004Numbers())), &pages);
    EXPECT_GE(pages, 3);
    // The last number checked is the last text drawn, so the list was not cut off at the foot of a
    // page.
    EXPECT_EQ(texts.back(), numbers.back());
}

}  // namespace
