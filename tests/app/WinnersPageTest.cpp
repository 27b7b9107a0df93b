/*
 * Checks the page that lists winning cards and the order in which the record's lines are shown.
 * Numbers are checked into a TCheckRecord against a prize table, and WinnersPageOf then turns that
 * record and the same table into counts, groups, things to bring and a deadline, which WinnersText
 * joins into one text. RecordViewOrder instead returns indices into the record. Results are CP932
 * and are converted to UTF-8 before they are compared.
 */
#include "app/WinnersPage.h"

#include "store/Settings.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fixed time keeps the records independent of the clock.
const TRecordTime Evening{2027, 1, 17, 20, 0, 0};

// A record checked against the 2004 numbers the program starts with
// (１等 834131, ２等 24826, ３等 4332 7237, ４等 411, ５等 10 43 83).
struct TChecked {
    TPrizeTable Table = TableOf2004(Default2004Numbers());
    TCheckRecord Record;

    // Lines enter the record in the order of the numbers given, so a position in that list is also
    // the index that Record.At and RecordViewOrder use.
    explicit TChecked(const std::vector<TCardNumber>& numbers)
    {
        for (const TCardNumber& number : numbers)
            Record.Check(number, Table, Evening);
    }
};

std::vector<std::string> Utf8(const std::vector<std::string>& texts)
{
    std::vector<std::string> utf8;
    for (const std::string& text : texts)
        utf8.push_back(Cp932ToUtf8Lossy(text));
    return utf8;
}

struct TPageCase {
    const char* Name;
    std::vector<TCardNumber> Numbers;
    std::vector<std::string> Counts;
    std::vector<std::string> Groups;  // "prize: numbers"
    bool AsksForIdentification;
};

// Flattens each group to one string such as "５等: 100010 555543", so that a mismatch in prize,
// number or order shows in a single comparison. A number checked with a 組 already carries it, as
// in "12組 834131".
std::vector<std::string> GroupsOf(const TWinnersPage& page)
{
    std::vector<std::string> groups;
    for (const TWinnersGroup& group : page.Groups) {
        std::string text = Cp932ToUtf8Lossy(group.Prize) + ":";
        for (const TWinnerLine& line : group.Lines)
            text += " " + Cp932ToUtf8Lossy(line.Number);
        groups.push_back(text);
    }
    return groups;
}

TEST(WinnersPage, GroupsTheWinnersByPrizeAndCountsTheStampSheets)
{
    // A card wins on its last digits: 554332 ends in 4332 and takes the ３等, 000083 ends in 83 and
    // takes the ５等. The same number twice is one card, but with 組 12 and 13 it is two. 4131 has
    // too few digits to settle the １等 834131, so it is left off the page.
    const std::vector<TPageCase> cases = {
        {"no winner", {{"999999"}, {"1"}}, {}, {}, false},
        {"stamp sheets only", {{"100010"}, {"555543"}, {"999999"}},
         {"５等 2 枚（切手シート 2 枚。切手シート引渡証に枚数を書きます）"}, {"５等: 100010 555543"}, false},
        {"each prize in table order", {{"554332"}, {"834131"}, {"000083"}},
         {"１等 1 枚", "３等 1 枚", "５等 1 枚（切手シート 1 枚。切手シート引渡証に枚数を書きます）"},
         {"１等: 834131", "３等: 554332", "５等: 000083"}, true},
        {"a repeat counts once", {{"834131"}, {"834131"}}, {"１等 1 枚"}, {"１等: 834131"}, true},
        {"a 組 is named with its number", {{"834131", "12"}, {"834131", "13"}}, {"１等 2 枚"},
         {"１等: 12組 834131 13組 834131"}, true},
        {"a possible win is no winner yet", {{"4131"}}, {}, {}, false},
    };
    for (const TPageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TChecked checked(c.Numbers);
        const TWinnersPage page = WinnersPageOf(checked.Record, checked.Table);
        EXPECT_EQ(Utf8(page.Counts), c.Counts);
        EXPECT_EQ(GroupsOf(page), c.Groups);
        // Both phrases must be in the first line, since the line about a person sent instead
        // mentions 本人確認書類 too and would match on that alone. The emptiness test comes first to
        // protect the index.
        const bool identification = !page.Bring.empty() && Cp932ToUtf8Lossy(page.Bring[0]).find("本人確認書類") != std::string::npos
                                    && Cp932ToUtf8Lossy(page.Bring[0]).find("１等・２等") != std::string::npos;
        EXPECT_EQ(identification, c.AsksForIdentification);
        // Finding the phrase at position 0 makes this a test of how the caution begins.
        EXPECT_EQ(Cp932ToUtf8Lossy(page.Caution).rfind("番号を切り取らないでください", 0), 0u);
        const std::string bring = Cp932ToUtf8Lossy(page.Bring.back());
        EXPECT_NE(bring.find("委任状"), std::string::npos);
    }
}

TEST(WinnersPage, TheTextCarriesEveryLineWithItsPileAndSender)
{
    // Pile, sender and the exchanged mark are set on the record after the check, and the page
    // picks them up from there. An exchanged card is still counted and listed, with 引換済み behind
    // its number.
    TChecked checked({{"834131"}, {"000043"}});
    checked.Record.At(0).Pile = Utf8ToCp932Lossy("家");
    checked.Record.At(0).Sender = Utf8ToCp932Lossy("佐藤さん");
    checked.Record.At(1).Exchanged = true;
    const std::string text = Cp932ToUtf8Lossy(WinnersText(WinnersPageOf(checked.Record, checked.Table)));
    EXPECT_EQ(text,
              "当せんしたはがき\r\n"
              "１等 1 枚\r\n"
              "５等 1 枚（切手シート 1 枚。切手シート引渡証に枚数を書きます）\r\n"
              "\r\n【１等】\r\n834131　束：家　差出人：佐藤さん\r\n"
              "\r\n【５等】\r\n000043　引換済み\r\n"
              "\r\n持って行くもの\r\n"
              "・１等・２等: 本人確認書類（運転免許証など）\r\n"
              "・会社あてのはがき: その会社の人であることを示すもの（社員証など）\r\n"
              "・代わりの人が行くとき: 委任状と、その人の本人確認書類\r\n"
              "番号を切り取らないでください。はがきはそのまま窓口へ持って行きます。\r\n");
}

TEST(WinnersPage, ASetWithItsExchangePeriodNamesItUnderTheTitle)
{
    // The special prize is tied to 組 beginning with C: 156540 ends in 56540 both times, yet only
    // C08 wins and B08 does not. Groups follow the table's rows, so the ３等 comes first although
    // its card was checked last.
    TPrizeTable table;
    table.Rows = {{Utf8ToCp932Lossy("１等"), 6, {"176357"}, ""},
                  {Utf8ToCp932Lossy("３等"), 2, {"32"}, ""},
                  {Utf8ToCp932Lossy("特別賞"), 5, {"56540"}, "", {"C", -1, {}}}};
    table.Exchange = TExchangePeriod{{2025, 1, 21}, {2025, 7, 22}};
    TCheckRecord record;
    record.Check({"156540", "C08"}, table, Evening);
    record.Check({"156540", "B08"}, table, Evening);  // the 組 ruled out: no winner
    record.Check({"000032"}, table, Evening);
    const TWinnersPage page = WinnersPageOf(record, table);
    EXPECT_EQ(Cp932ToUtf8Lossy(page.Deadline), "引換期間 2025年1月21日～7月22日");
    EXPECT_EQ(GroupsOf(page), (std::vector<std::string>{"３等: 000032", "特別賞: C08組 156540"}));
    // The stamp sheet is the ３等, not the special prize after it.
    const std::string text = Cp932ToUtf8Lossy(WinnersText(page));
    // Cuts the text before the blank line that opens the first group, leaving the title, the
    // period and the counts.
    EXPECT_EQ(text.substr(0, text.find("\r\n【")),
              "当せんしたはがき\r\n引換期間 2025年1月21日～7月22日\r\n"
              "３等 1 枚（切手シート 1 枚。切手シート引渡証に枚数を書きます）\r\n特別賞 1 枚\r\n");
    // The 2004 set knows no period: the page says none.
    table.Exchange.reset();
    // The period is read from the table each time a page is made; the record holds none, so the
    // same record now gives an empty deadline.
    EXPECT_EQ(WinnersPageOf(record, table).Deadline, "");
}

struct TOrderCase {
    const char* Name;
    TRecordViewChoice Choice;
    std::vector<std::size_t> Order;
};

// The first flag of the choice keeps only winners, the second sorts by prize. Sorted, the winners
// go １等, ３等, ５等 (2, 4, 0), and the lines without a win follow in the order they were checked (1,
// 3, 5). The repeat at 5 counts as no winner, so it is dropped or put at the end like a miss.
TEST(RecordView, ShowsOnlyTheWinnersOrSortsThemByPrize)
{
    // 0: ５等, 1: miss, 2: １等, 3: possible, 4: ３等, 5: a repeat of the １等.
    const TChecked checked({{"000010"}, {"999999"}, {"834131"}, {"4131"}, {"004332"}, {"834131"}});
    const std::vector<TOrderCase> cases = {
        {"everything as checked", {}, {0, 1, 2, 3, 4, 5}},
        {"当せんのみ", {true, false}, {0, 2, 4}},
        {"等級順", {false, true}, {2, 4, 0, 1, 3, 5}},
        {"当せんのみ, 等級順", {true, true}, {2, 4, 0}},
    };
    for (const TOrderCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RecordViewOrder(checked.Record, checked.Table, c.Choice), c.Order);
    }
}

}  // namespace
