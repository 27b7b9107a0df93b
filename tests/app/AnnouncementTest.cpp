// The announcement's text in the forms pages and articles use, each with the
// table it must give. The numbers are those of past draws.

#include "app/Announcement.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

namespace {

// Row names and notes are stored as CP932, while the expected texts in this program are UTF-8
// literals, so both are converted before they are compared.
std::string Utf8(const std::string& cp932)
{
    return Cp932ToUtf8Lossy(cp932);
}

// A table as one readable line: "１等 6 176357; ３等 2 86,65,32; 特別賞 5 71632 [C]".
std::string Described(const TPrizeTable& table)
{
    std::string text;
    for (const TPrizeRow& row : table.Rows) {
        if (!text.empty())
            text += "; ";
        text += Utf8(row.Name) + " " + std::to_string(row.Digits) + " ";
        for (std::size_t k = 0; k < row.Numbers.size(); ++k) {
            if (k > 0)
                text += ",";
            // PerNumber may be shorter than Numbers, or empty when no number has a 組 of its own,
            // so its size is checked before it is indexed. A number with its own 組 reads
            // "B1246:854381".
            if (k < row.Kumi.PerNumber.size() && !row.Kumi.PerNumber[k].empty())
                text += row.Kumi.PerNumber[k] + ":";
            text += row.Numbers[k];
        }
        if (!row.Kumi.Letters.empty())
            text += " [" + row.Kumi.Letters + "]";
        // A negative LastDigit stands for no limit. 0 is a last digit like the others, so the test
        // is >= 0; the 2020 special prize gives " [...3]".
        if (row.Kumi.LastDigit >= 0)
            text += " [..." + std::to_string(row.Kumi.LastDigit) + "]";
        if (!row.Note.empty())
            text += " <" + Utf8(row.Note) + ">";
    }
    return text;
}

std::string Described(const std::optional<TCalendarDate>& date)
{
    // A missing date still gives a text, so a case can say that none is expected.
    return date ? IsoDate(*date) : "-";
}

std::string Described(const std::optional<TExchangePeriod>& period)
{
    return period ? IsoDate(period->First) + ".." + IsoDate(period->Last) : "-";
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " | ") + line;
    return text;
}

// One text and what must come of it. DefaultYear is what the caller supplies for a text that names
// no year; in the cases whose text does name one and gives dates it differs on purpose, so taking
// the wrong one shows up in Draw and Exchange (2030 given, 2025 written).
struct TFormCase {
    const char* Name;
    const char* Text;
    int DefaultYear;
    const char* Table;
    const char* Draw;
    const char* Exchange;
    const char* NotUnderstood;  // the lines listed, " | " between
};

// The preview test reads entries 0 and 2 by position, so a new case belongs after them. Kumi2020
// also fixes that an extension in brackets moves the end of the exchange period: 2020-10-20, not
// 2020-07-20.
const TFormCase FormCases[] = {
    {"OfficialPage2025",
     "2025年（令和7年）用 お年玉付郵便はがき等 当せん番号\n"
     "抽せん日：2025年1月20日（月）\n"
     "1等（下6けた）176357番　現金30万円または電子マネー31万円分\n"
     "2等（下4けた）2832番　ふるさと小包など\n"
     "3等（下2けた）86番、65番、32番　お年玉切手シート\n"
     "<万博寄附金付限定> 特別賞（下5けた）71632番、56540番、20161番\n"
     "※特別賞は C組のみ\n"
     "引換期間は、2025年1月21日（火）から同年7月22日（火）まで\n",
     2030,
     "１等 6 176357; ２等 4 2832; ３等 2 86,65,32; 特別賞 5 71632,56540,20161 [C] <万博寄附金付限定>",
     "2025-01-20", "2025-01-21..2025-07-22", ""},
    {"NewsArticleFullWidthNoDigits2026",
     "お年玉付年賀はがきの当せん番号が決まりました。\r\n"
     "１等　４５５７５６\r\n"
     "２等　５０３７\r\n"
     "３等　７３、４４、８４\r\n"
     "引換期間　1月20日～7月21日\r\n",
     2026, "１等 6 455756; ２等 4 5037; ３等 2 73,44,84", "-", "2026-01-20..2026-07-21",
     "お年玉付年賀はがきの当せん番号が決まりました。"},
    {"Kumi2020",
     "令和2年用 お年玉付年賀はがき\n"
     "1等 (下6けた) 895123\n"
     "2等 (下4けた) 9406\n"
     "3等 (下2けた) 67 37 16\n"
     "特等 B1246組 854381\n"
     "B1231組 301532, B1231組 668186\n"
     "B1230組　８９４０１６\n"
     "特別賞（東京2020大会観戦チケット） B組のうち組番号の末尾が3 (下6けた) 457391\n"
     "引換期間 1月20日～7月20日（10月20日まで延長）\n"
     "抽せん日 1月19日\n",
     2019,
     "１等 6 895123; ２等 4 9406; ３等 2 67,37,16; 特等 6 B1246:854381,B1231:301532,B1231:668186,B1230:894016; "
     "特別賞 6 457391 [B] [...3]",
     "2020-01-19", "2020-01-20..2020-10-20", ""},
    {"Heisei2014LastFive",
     "平成26年用お年玉付年賀はがき 当せん番号\n"
     "1等 下5けた 97085\n"
     "2等 下4けた 2344\n"
     "3等 下2けた 72・74\n"
     "抽せん日 平成26年1月19日\n"
     "引換期間 平成26年1月20日から7月22日まで\n",
     2020, "１等 5 97085; ２等 4 2344; ３等 2 72,74", "2014-01-19", "2014-01-20..2014-07-22", ""},
    {"KanjiNamesSpacedDigits2024",
     "一等\n3 9 4 3 7 2\n二等 1879番 三等 71番\n69番 00番\n", 2024,
     "１等 6 394372; ２等 4 1879; ３等 2 71,69,00", "-", "-", ""},
    {"LineBreaksInsideNumbers2019",
     "1等(下6けた)7101\n29番\n2等(下4けた)17\n63番\n3等(下2けた)78、42、02\n", 2019,
     "１等 6 710129; ２等 4 1763; ３等 2 78,42,02", "-", "-", ""},
    {"NumbersJoinedByBanSixDigitsWord2016",
     "1等 6桁 667085番 2等 下４桁 9648番 3等 下２桁 69番90番\n", 2016,
     "１等 6 667085; ２等 4 9648; ３等 2 69,90", "-", "-", ""},
    {"EveryKumiAndFullWidthKumi",
     "１等（各組共通）下６けた １７６３５７\n特別賞 Ｃ０８組 １７１６３２\n", 2025,
     "１等 6 176357; 特別賞 6 C08:171632", "-", "-", ""},
    {"ConditionInBracketsNamesTheKumi",
     "＜Ｃ組限定＞特別賞 下5けた 71632、56540、20161\n", 2025,
     "特別賞 5 71632,56540,20161 [C] <C組限定>", "-", "-", ""},
    {"ProseAndStrayNumbersListed",
     "176357\n"
     "1等 176357 賞品は現金30万円\n"
     "お問い合わせは 0120-23-2886 まで\n"
     "2等 (下4けた) 2832\n",
     2025, "１等 6 176357; ２等 4 2832", "-", "-", "176357 | お問い合わせは 0120-23-2886 まで"},
    {"NumberTooLongForItsDigitsListed",
     "1等（下6けた）1763570\n2等（下4けた）2832\n", 2025, "２等 4 2832", "-", "-", "1等（下6けた）1763570"},
};

class AnnouncementForms : public testing::TestWithParam<TFormCase> {};

TEST_P(AnnouncementForms, GiveTheirTable)
{
    const TFormCase& c = GetParam();
    const TAnnouncement announcement = ParseAnnouncement(c.Text, c.DefaultYear);
    // These forms all settle the number of digits by themselves, either in words such as 下4けた or
    // by the length of the numbers, so nothing is left to ask the user.
    EXPECT_TRUE(PrizesToAsk(announcement).empty());
    const TAnnouncedTable table = TableOfAnnouncement(announcement);
    EXPECT_EQ(Described(table.Table), c.Table);
    EXPECT_EQ(Described(announcement.DrawDate), c.Draw);
    EXPECT_EQ(Described(announcement.Exchange), c.Exchange);
    // The table has to carry the same two dates as the announcement it is made from.
    EXPECT_EQ(table.Table.Exchange, announcement.Exchange);
    EXPECT_EQ(table.Table.DrawDate, announcement.DrawDate);
    EXPECT_EQ(Joined(table.NotUnderstood), c.NotUnderstood);
    // Whatever the parser makes must also pass the check on prize tables, not just read well.
    EXPECT_FALSE(PrizeTableError(table.Table).has_value());
}

// The case's Name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(PastYears, AnnouncementForms, testing::ValuesIn(FormCases),
                         [](const testing::TestParamInfo<TFormCase>& info) { return info.param.Name; });

TEST(Announcement, DigitsNeitherWrittenNorSaidByTheNumbersAreAskedFor)
{
    // The first prize needs no question, its one number having six digits. The special prize has
    // one number of five digits and one of six, which disagree, so prize 1, counted from 0, is the
    // one to ask about.
    TAnnouncement announcement = ParseAnnouncement("1等 176357\n特別賞 71632 620161\n", 2025);
    ASSERT_EQ(PrizesToAsk(announcement), std::vector<std::size_t>{1});
    // Without an answer the prize gets no row at all; its name goes to Unanswered instead, and the
    // rest of the table still stands.
    TAnnouncedTable unanswered = TableOfAnnouncement(announcement);
    EXPECT_EQ(Described(unanswered.Table), "１等 6 176357");
    EXPECT_EQ(unanswered.Unanswered, std::vector<std::string>{"特別賞"});

    // With five digits settled, 71632 fits and 620161 does not. The row keeps the number that
    // fits, and the whole line is listed so that the loss can be seen.
    announcement.Prizes[1].Digits = 5;  // the user's answer
    const TAnnouncedTable answered = TableOfAnnouncement(announcement);
    EXPECT_EQ(Described(answered.Table), "１等 6 176357; 特別賞 5 71632");
    EXPECT_EQ(Joined(answered.NotUnderstood), "特別賞 71632 620161");
}

TEST(Announcement, TheYearIsTheTextsElseTheOneGiven)
{
    // 令和 years count from 2019 as year 1, so 令和9年 is 2018 + 9 = 2027, and 元年, the first year, is
    // 2019. The year given is used only when the text has none.
    EXPECT_EQ(ParseAnnouncement("令和9年用\n1等 123456\n", 2020).Year, 2027);
    EXPECT_EQ(ParseAnnouncement("令和元年用\n1等 123456\n", 2020).Year, 2019);
    EXPECT_EQ(ParseAnnouncement("1等 123456\n", 2031).Year, 2031);
    EXPECT_EQ(Utf8(AnnouncedSetName(2027)), "2027年の当せん番号.dat");
}

TEST(Announcement, PreviewShowsWhatTheTableSays)
{
    const TAnnouncement announcement = ParseAnnouncement(FormCases[0].Text, 2030);
    // The preview is compared without conversion, being UTF-8 already. Six digits are shown
    // without 下, fewer with it, and the second date of the period leaves out the year it shares
    // with the first.
    EXPECT_EQ(AnnouncementPreview(TableOfAnnouncement(announcement)),
              "１等(　 ６桁) 176357\n"
              "２等(下４桁) 2832\n"
              "３等(下２桁) 86, 65, 32\n"
              "特別賞(下５桁) 71632, 56540, 20161　C組のみ　※万博寄附金付限定\n"
              "抽せん日 2025年1月20日\n"
              "引換期間 2025年1月21日～7月22日\n");
    const TAnnouncement kumi = ParseAnnouncement(FormCases[2].Text, 2030);
    const std::string preview = AnnouncementPreview(TableOfAnnouncement(kumi));
    // Only the parts about 組 are looked for here; the whole preview is printed when one is
    // missing.
    EXPECT_NE(preview.find("特等(　 ６桁) B1246組 854381, B1231組 301532"), std::string::npos) << preview;
    EXPECT_NE(preview.find("特別賞(　 ６桁) 457391　B組で末尾が 3 の組のみ\n"), std::string::npos) << preview;
}

TEST(Announcement, NothingToMakeATableOf)
{
    // No text, blank lines, prose, a prize without a number and bytes that are not UTF-8: each
    // must give a table without rows.
    for (const char* text : {"", "\n\n", "今年の当せん番号はまだ発表されていません。", "1等", "\xFF\xFE\x80"}) {
        const TAnnouncement announcement = ParseAnnouncement(text, 2027);
        EXPECT_TRUE(TableOfAnnouncement(announcement).Table.Rows.empty()) << text;
    }
}

TEST(Announcement, AtMostSixNumbersARowAndEightRows)
{
    // Seven numbers of two digits: the first six fill the row, 77 is left out, and the line is
    // listed as not fully taken.
    const TAnnouncedTable seven = TableOfAnnouncement(ParseAnnouncement("3等 11 22 33 44 55 66 77\n", 2027));
    EXPECT_EQ(Described(seven.Table), "３等 2 11,22,33,44,55,66");
    EXPECT_EQ(Joined(seven.NotUnderstood), "3等 11 22 33 44 55 66 77");

    std::string nine;
    // Nine prizes with one number each. The first eight fill the table, and the ninth is named in
    // Unanswered under its full-width name.
    for (int rank = 1; rank <= 9; ++rank)
        nine += std::to_string(rank) + "等 12\n";
    const TAnnouncedTable rows = TableOfAnnouncement(ParseAnnouncement(nine, 2027));
    EXPECT_EQ(rows.Table.Rows.size(), MaxPrizeRows);
    EXPECT_EQ(rows.Unanswered, std::vector<std::string>{"９等"});
}

}  // namespace
