// The keys a set gained after 2004: a prize's 組 condition and the table's
// draw date and exchange period. Only a table that has them writes them.

#include "store/WinningNumberFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

// Saves prize tables to a real file in a temporary folder, then checks both the raw bytes and what
// the loaders make of them. The helpers build tables with and without 組 conditions and dates, and
// the fixture names the one file a test works on. The tests cover the keys being written, being
// left out, and being removed by a later save. The last one feeds in lines that must be refused.
// Prize names are held as CP932 bytes, so they can be joined straight into the expected file text.
const std::string Kousei = "\x8D\x5C\x90\xAC\x97\x76\x91\x66";  // 構成要素
const std::string First = "\x82\x50\x93\x99";                  // １等
const std::string Tokutou = "\x93\xC1\x93\x99";                // 特等
const std::string Tokubetsu = "\x93\xC1\x95\xCA\x8F\xDC";      // 特別賞

// Without a fourth argument the row has no 組 condition, which is the plain row of an older table.
TPrizeRow Row(const std::string& name, int digits, std::vector<std::string> numbers, TKumiCondition kumi = {})
{
    TPrizeRow row{name, digits, std::move(numbers), {}};
    row.Kumi = std::move(kumi);
    return row;
}

TPrizeTable Table2025()
{
    // The -1 stands for no ending: this row is expected to write KumiLetters=C and no KumiEnding.
    TPrizeTable table{{Row(First, 6, {"176357"}), Row(Tokubetsu, 5, {"71632", "56540", "20161"}, {"C", -1, {}})}};
    table.DrawDate = TCalendarDate{2025, 1, 20};
    table.Exchange = TExchangePeriod{{2025, 1, 21}, {2025, 7, 22}};
    return table;
}

TPrizeTable Table2020()
{
    // The condition list runs parallel to the numbers: B1246 belongs to 854381, the empty entry
    // leaves 301532 without one, and B1231 belongs to 668186.
    return {{Row(Tokutou, 6, {"854381", "301532", "668186"}, {"", -1, {"B1246", "", "B1231"}}),
             Row(Tokubetsu, 6, {"457391"}, {"B", 3, {}})}};
}

class KumiFile : public testing::Test {
protected:
    // Must stay declared before Path and Host, which are built from it in declaration order and
    // name the same file.
    TTempFolder Folder;
    const std::string Path = Folder.Cp932("set.dat");
    const std::filesystem::path Host = Folder.Host("set.dat");
};

TEST_F(KumiFile, ConditionsAndDatesWrittenAsKeysOfTheirRows)
{
    ASSERT_TRUE(SavePrizeTable(Path, Table2025()));
    const std::string bytes = ReadBytes(Host);
    const std::string rows = bytes.substr(bytes.find("[Prize1]"));
    // The table's dates stand inside [Prize1], after that row's own keys, and not in a section of
    // their own.
    EXPECT_EQ(rows, "[Prize1]\r\nName=" + First + "\r\nDigits=6\r\nCount=1\r\nNumber1=176357\r\n"
                    "DrawDate=2025-01-20\r\nExchangeFrom=2025-01-21\r\nExchangeTo=2025-07-22\r\n"
                    "[Prize2]\r\nName=" + Tokubetsu + "\r\nDigits=5\r\nCount=3\r\nNumber1=71632\r\n"
                    "Number2=56540\r\nNumber3=20161\r\nKumiLetters=C\r\n");
    const TLoadedTable loaded = LoadPrizeTable(Path);
    EXPECT_EQ(loaded.Error, std::nullopt);
    EXPECT_EQ(loaded.Table, Table2025());
}

TEST_F(KumiFile, APrizeForSome組OnlyTakesNoneOfTheNineKeys)
{
    // 特別賞's five digits would take "Second" and win there for a B組 card.
    ASSERT_TRUE(SavePrizeTable(Path, Table2025()));
    EXPECT_EQ(LoadWinningNumbers(Path), (TWinningNumbers{"176357", "", "", "", "", "", "", "", ""}));
}

TEST_F(KumiFile, KumiPerNumberAndEndingReadBack)
{
    ASSERT_TRUE(SavePrizeTable(Path, Table2020()));
    const std::string bytes = ReadBytes(Host);
    EXPECT_NE(bytes.find("Kumi1=B1246\r\n"), std::string::npos);
    // The gap keeps its place: no Kumi2 is written, yet the third condition is still Kumi3, so
    // reading can match it to Number3.
    EXPECT_EQ(bytes.find("Kumi2="), std::string::npos);
    EXPECT_NE(bytes.find("Kumi3=B1231\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("KumiLetters=B\r\nKumiEnding=3\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("Date"), std::string::npos);
    EXPECT_EQ(bytes.find("Exchange"), std::string::npos);
    EXPECT_EQ(LoadPrizeTable(Path).Table, Table2020());
}

TEST_F(KumiFile, A2004ShapedTableNeverGainsTheKeys)
{
    const TWinningNumbers set2004{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};
    ASSERT_TRUE(SaveWinningNumbers(Path, set2004));
    // Taken before the second save, which writes to the same file.
    const std::string nine = ReadBytes(Host);
    TPrizeTable dated = TableOf2004(set2004);
    dated.DrawDate = TCalendarDate{2004, 1, 18};
    dated.Exchange = TExchangePeriod{{2004, 1, 19}, {2004, 7, 20}};
    ASSERT_TRUE(SavePrizeTable(Path, dated));
    // The dates set above are dropped, because a table of this shape is written as the nine keys
    // alone.
    EXPECT_EQ(ReadBytes(Host), nine);
}

TEST_F(KumiFile, ATableWithoutConditionsKeepsItsOldBytes)
{
    // A file of before: saved again unchanged, byte for byte.
    const std::string before = "[" + Kousei + "]\r\nFirst1=455756\r\n; mine\r\n[Prize1]\r\nName=" + First +
                               "\r\nDigits=6\r\nCount=1\r\nNumber1=455756\r\n";
    WriteBytes(Host, before);
    const TLoadedTable loaded = LoadPrizeTable(Path);
    ASSERT_EQ(loaded.Error, std::nullopt);
    ASSERT_TRUE(SavePrizeTable(Path, loaded.Table));
    const std::string after = ReadBytes(Host);
    EXPECT_EQ(after.substr(after.find("[Prize1]")), before.substr(before.find("[Prize1]")));
}

TEST_F(KumiFile, ConditionsDroppedLeaveNoKeys)
{
    // This first save puts the keys in the file, so the second has something to remove.
    ASSERT_TRUE(SavePrizeTable(Path, Table2025()));
    TPrizeTable plain = Table2025();
    plain.Rows[1].Kumi = {};
    plain.DrawDate.reset();
    plain.Exchange.reset();
    ASSERT_TRUE(SavePrizeTable(Path, plain));
    const std::string bytes = ReadBytes(Host);
    for (const char* key : {"KumiLetters", "DrawDate", "ExchangeFrom", "ExchangeTo"})
        EXPECT_EQ(bytes.find(key), std::string::npos) << key;
    EXPECT_EQ(LoadPrizeTable(Path).Table, plain);
}

TEST_F(KumiFile, ValuesNotOfTheirFormMakeTheTableInvalid)
{
    const std::string rows = "[Prize1]\r\nName=" + First + "\r\nDigits=6\r\nCount=1\r\nNumber1=176357\r\n";
    // Each line alone spoils a good table: 2025 has no 29 February, and an ExchangeTo without its
    // ExchangeFrom is half a period.
    for (const char* line : {"KumiLetters=c", "KumiLetters=CC", "KumiEnding=12", "KumiEnding=x", "Kumi1=B12345",
                             "DrawDate=2025-02-29", "ExchangeFrom=2025-01-21", "ExchangeTo=2025-07-22",
                             "DrawDate=2025/01/20"}) {
        std::string extra = std::string(line) + "\r\n";
        if (std::string(line) == "ExchangeFrom=2025-01-21")
            extra += "ExchangeTo=2025-01-20\r\n";  // ends before it starts
        // The whole file is written anew each turn, so no bad line carries over to the next.
        WriteBytes(Host, "[" + Kousei + "]\r\nFirst1=176357\r\n" + rows + extra);
        const TLoadedTable loaded = LoadPrizeTable(Path);
        EXPECT_EQ(loaded.Fault, TStoreFault::InvalidTable) << line;
        EXPECT_TRUE(loaded.Error.has_value()) << line;
    }
}

}  // namespace
