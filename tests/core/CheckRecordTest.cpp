/*
 * Pins down the texts made from checked card numbers (list line, spreadsheet copy, CSV, summary,
 * spoken result) and the reading of pasted numbers. Most tests hand the record a prize table and
 * hit marks written as letters, so wording is tested apart from matching; a later group calls the
 * record's own Check and runs the real matching. Words go in as CP932, and lines come out as UTF-8
 * through the converter passed to them, so helpers turn them back before comparing. The case
 * tables and expected texts are namespace constants built from one another, which works because
 * constants of one source file are initialised in the order they are defined.
 */
#include "core/CheckRecord.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// CP932 texts of the record.
const std::string First = "\x82\x50\x93\x99";   // １等
const std::string Second = "\x82\x51\x93\x99";  // ２等
const std::string Third = "\x82\x52\x93\x99";   // ３等
const std::string Fifth = "\x82\x54\x93\x99";   // ５等
const std::string Hit = "\x93\x96\x82\xB9\x82\xF1";  // 当せん
// Begins with the same bytes as Hit, so a search for Hit would also succeed on a possible win. The
// tests that tell the two apart compare whole texts.
const std::string Possible =
    "\x93\x96\x82\xB9\x82\xF1\x82\xCC\x89\xC2\x94\x5C\x90\xAB\x82\xA0\x82\xE8";  // 当せんの可能性あり
const std::string Miss = "\x82\xCD\x82\xB8\x82\xEA";  // はずれ
const std::string Dot = "\x81\x45";                   // ・
const std::string WideSpace = "\x81\x40";             // 　

// The record's lines are UTF-8, made with the program's converter; these
// tests spell their words in CP932, so a line is compared as its exact CP932
// form (a CP932 word left unconverted is no UTF-8 and fails there).
std::string Cp932Of(const std::string& utf8)
{
    const std::optional<std::string> cp932 = Utf8ToCp932(utf8);
    // EXPECT and not ASSERT, since ASSERT returns from the function without a value and so
    // compiles only in a void one. On failure the fallback text below goes on to the caller, whose
    // own comparison then fails as well.
    EXPECT_TRUE(cp932) << utf8;
    return cp932.value_or("(no CP932 form)");
}
// This and the two helpers below serve texts that CP932 can write in full. A text with other
// characters, such as a foreign image name, fails inside Cp932Of and has to be compared as UTF-8.
std::string Line(const TRecordedCheck& check) { return Cp932Of(RecordLine(check, Cp932ToUtf8Lossy)); }
std::string Copied(const TRecordedCheck& check) { return Cp932Of(CopiedLine(check, Cp932ToUtf8Lossy)); }
std::string Csv(const TCheckRecord& record) { return Cp932Of(record.CsvText(Cp932ToUtf8Lossy)); }

// Every number typed (any digits): the record reads names and marks, and
// says more only of a table with empty fields.
TPrizeRow Row(const std::string& name, int digits, std::size_t count)
{
    // Row(Fifth, 2, 3) gives three numbers "00" and an empty note. The braces fill the row by
    // position: name, digits, numbers, note.
    return {name, digits, std::vector<std::string>(count, std::string(static_cast<std::size_t>(digits), '0')), ""};
}

// The 2004 shape; the record reads only names and marks.
const TPrizeTable Table2004{{Row(First, 6, 2), Row(Second, 5, 1), Row(Third, 4, 2),
                            Row("\x82\x53\x93\x99", 3, 1), Row(Fifth, 2, 3)}};

// Marks by row written as letters, rows apart by '|': '-' miss, 'H' hit, 'P' possible.
TTableCheckResult Marks(std::string_view letters)
{
    // Starts with one empty row, because the first letter is pushed into Marks.back() before any
    // '|' has been seen. "H-|-|--|-|---" thus gives five rows of 2, 1, 2, 1 and 3 marks, the shape
    // of Table2004. The letters have to follow the table's shape by hand, as nothing here compares
    // the two.
    TTableCheckResult result{{{}}, false};
    for (char c : letters) {
        if (c == '|') {
            result.Marks.emplace_back();
            continue;
        }
        // Any letter other than 'H' and 'P' gives a miss, not just '-'.
        const TSlotMark mark = c == 'H' ? smHit : c == 'P' ? smPossible : smMiss;
        result.Marks.back().push_back(mark);
        result.AnyMatched = result.AnyMatched || mark != smMiss;
    }
    return result;
}

// Month, hour, minute and second have one digit each, so the expected "09:05:07" and "2026-01-15"
// also show the padding with zeros.
const TRecordTime Morning{2026, 1, 15, 9, 5, 7};

const std::string Special = "\x93\xC1\x95\xCA\x8F\xDC";               // 特別賞
const std::string Note = "\x8A\xF1\x95\x8D\x8B\xE0\x95\x74\x82\xCC\x82\xDD";  // 寄附金付のみ
// The form in which a note follows its prize name in a result. It is joined from Note when the
// program starts, so it must stay below Note.
const std::string NoteMark = "\x81\xA6\x81\x69" + Note + "\x81\x6A";   // ※（寄附金付のみ）
const TPrizeTable TableWithNote{{Row(First, 6, 1), Row(Second, 4, 1), {Special, 4, {"0000"}, Note}}};

// One check with its marks given by hand. The marks need not agree with the numbers in the table,
// which are all zeros; the result comes from the marks alone.
struct RecordCase {
    const char* name;
    TPrizeTable table;
    std::string entry;
    std::string marks;
    TCheckOutcome outcome;
    // Plain prize names in table order, without their notes; a note shows up only in the spoken
    // text.
    std::vector<std::string> prizes;
    std::string spoken;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the message
// would be a dump of the struct's bytes. It has to be in the namespace of the struct to be found.
std::ostream& operator<<(std::ostream& os, const RecordCase& c) { return os << c.name; }

class RecordedCheckTable : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordedCheckTable, ResultByPrizeName)
{
    const RecordCase& c = GetParam();
    const auto check = RecordedCheckOf({c.entry}, c.table, Marks(c.marks), Morning);
    // Must stop the test here, since the lines below dereference the optional.
    ASSERT_TRUE(check);
    EXPECT_EQ(check->Number.Digits, c.entry);
    EXPECT_EQ(check->Outcome, c.outcome);
    EXPECT_EQ(check->Prizes, c.prizes);
    EXPECT_EQ(SpokenResult(*check), c.spoken);
    // The expected line is cut out of the spoken text, so that text must be the entry, exactly one
    // space, then the result. For "43 ５等 当せん" the entry is bytes 0 and 1, the space at 2 is
    // dropped, and the rest from 3 follows the second wide space.
    EXPECT_EQ(Line(*check), "09:05:07" + WideSpace + c.spoken.substr(0, c.entry.size()) + WideSpace
                                      + c.spoken.substr(c.entry.size() + 1));
}

// One hit anywhere makes the outcome a win, and then just the rows hit are named: "P-|-|--|-|H--"
// gives ５等 alone, though １等 was possible. Without a hit, the rows marked possible are named
// instead. Names are joined by the middle dot in table order, and two rows of one name give that
// name once.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordedCheckTable,
    testing::Values(
        RecordCase{"AWin", Table2004, "834131", "H-|-|--|-|---", TCheckOutcome::Won, {First},
                   "834131 " + First + " " + Hit},
        RecordCase{"AWinOfAShortPrize", Table2004, "43", "--|-|--|-|-H-", TCheckOutcome::Won, {Fifth},
                   "43 " + Fifth + " " + Hit},
        RecordCase{"APossibleWin", Table2004, "3", "--|-|--|-|-PP", TCheckOutcome::Possible, {Fifth},
                   "3 " + Fifth + " " + Possible},
        RecordCase{"PossibleWinsOfSeveralPrizes", Table2004, "1", "P-|-|--|P|---",
                   TCheckOutcome::Possible, {First, "\x82\x53\x93\x99"},
                   "1 " + First + Dot + "\x82\x53\x93\x99 " + Possible},
        RecordCase{"AMiss", Table2004, "7", "--|-|--|-|---", TCheckOutcome::Miss, {}, "7 " + Miss},
        RecordCase{"SeveralPrizesAtOnce", Table2004, "834131", "H-|-|--|-|H--", TCheckOutcome::Won,
                   {First, Fifth}, "834131 " + First + Dot + Fifth + " " + Hit},
        RecordCase{"AWinOutweighsPossibleWins", Table2004, "56", "P-|-|--|-|H--", TCheckOutcome::Won,
                   {Fifth}, "56 " + Fifth + " " + Hit},
        RecordCase{"TwoRowsOfOneNameCountOnce", TPrizeTable{{Row(Third, 2, 1), Row(Third, 2, 1)}}, "73",
                   "H|H", TCheckOutcome::Won, {Third}, "73 " + Third + " " + Hit},
        RecordCase{"AnyYearsTable", TPrizeTable{{Row(First, 6, 1), Row(Second, 4, 1), Row(Third, 2, 3)}},
                   "5037", "-|H|---", TCheckOutcome::Won, {Second}, "5037 " + Second + " " + Hit},
        // A prize's note goes with its name: "２等・特別賞※（寄附金付のみ） 当せん".
        RecordCase{"AWinWithANote", TableWithNote, "105037", "-|H|H", TCheckOutcome::Won, {Second, Special},
                   "105037 " + Second + Dot + Special + NoteMark + " " + Hit},
        RecordCase{"APossibleWinWithANote", TableWithNote, "37", "-|P|P", TCheckOutcome::Possible,
                   {Second, Special}, "37 " + Second + Dot + Special + NoteMark + " " + Possible}));

// An entry without digits is not a check: Add returns null and stores nothing, and the summary
// stays at zero without the bracketed list of prizes.
TEST(CheckRecord, AnEmptyEntryAddsNothing)
{
    TCheckRecord record;
    EXPECT_EQ(record.Add({""}, Table2004, Marks("--|-|--|-|---"), Morning), nullptr);
    EXPECT_FALSE(RecordedCheckOf({""}, Table2004, Marks("--|-|--|-|---"), Morning));
    EXPECT_TRUE(record.Checks().empty());
    EXPECT_EQ(record.Summary(), "\x8A\x6D\x94\x46 0 \x96\x87" + WideSpace + Hit + " 0 \x96\x87");
}

TEST(CheckRecord, KeepsEveryCheckInOrder)
{
    TCheckRecord record;
    // The returned pointer is read only before the next Add, so the test asks nothing about how
    // long it stays valid once the record grows.
    const TRecordedCheck* added = record.Add({"43"}, Table2004, Marks("--|-|--|-|-H-"), Morning);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Number.Digits, "43");
    record.Add({"7"}, Table2004, Marks("--|-|--|-|---"), {2026, 1, 15, 9, 6, 0});
    ASSERT_EQ(record.Checks().size(), 2u);
    EXPECT_EQ(record.Checks()[0].Number.Digits, "43");
    EXPECT_EQ(record.Checks()[1].Number.Digits, "7");
    EXPECT_EQ(record.Checks()[1].Time.Minute, 6);
}

// "確認 N 枚　当せん M 枚（…）"
std::string Summary(int checked, int won, const std::string& prizes)
{
    std::string text = "\x8A\x6D\x94\x46 " + std::to_string(checked) + " \x96\x87" + WideSpace + Hit + " "
                       + std::to_string(won) + " \x96\x87";
    return prizes.empty() ? text : text + "\x81\x69" + prizes + "\x81\x6A";
}

TEST(CheckRecord, SummaryCountsCardsAndEachPrizeInTableOrder)
{
    TCheckRecord record;
    // Fifty-four misses and possible wins, then ３等 before ２等: the summary keeps the table's order.
    for (int i = 0; i < 50; ++i)
        record.Add({std::to_string(i)}, Table2004, Marks("--|-|--|-|---"), Morning);
    // Possible wins count as cards checked but neither as winning cards nor under their prize, so
    // ５等 is absent from the first summary below.
    for (int i = 0; i < 4; ++i)
        record.Add({std::to_string(103 + 10 * i)}, Table2004, Marks("--|-|--|-|-PP"), Morning);
    record.Add({"4332"}, Table2004, Marks("--|-|H-|-|---"), Morning);
    record.Add({"24826"}, Table2004, Marks("--|H|--|-|---"), Morning);
    record.Add({"7237"}, Table2004, Marks("--|-|-H|-|---"), Morning);
    // 50 misses, 4 possible wins and 3 wins make 57 cards. ３等 was won by two cards in different
    // slots of its row, which add up to one entry with a 2.
    EXPECT_EQ(record.Summary(), Summary(57, 3, Second + " 1" + Dot + Third + " 2"));

    // A card that wins two prizes is one winning card and a win of each.
    record.Add({"834131"}, Table2004, Marks("H-|-|--|-|H--"), Morning);
    // Four winning cards but five prizes won (1 + 1 + 2 + 1), because the last card counts under
    // both １等 and ５等.
    EXPECT_EQ(record.Summary(),
              Summary(58, 4, First + " 1" + Dot + Second + " 1" + Dot + Third + " 2" + Dot + Fifth + " 1"));

    // Clearing has to reset the counts along with the list, or the next summary would still carry
    // the old wins.
    record.Clear();
    EXPECT_TRUE(record.Checks().empty());
    EXPECT_EQ(record.Summary(), Summary(0, 0, ""));
}

TEST(CheckRecord, CsvTextHasAHeaderAndOneLinePerCheck)
{
    TCheckRecord record;
    record.Add({"834131"}, Table2004, Marks("H-|-|--|-|---"), {2026, 1, 15, 9, 5, 7});
    // Together with the first check this covers one-digit and two-digit months, days and hours.
    // The entry "07" must keep its leading zero in the CSV.
    record.Add({"07"}, Table2004, Marks("--|-|--|-|---"), {2027, 12, 1, 23, 59, 0});
    EXPECT_EQ(Csv(record), "\x94\xD4\x8D\x86,\x8C\x8B\x89\xCA,\x8E\x9E\x8D\x8F\r\n"
                                "834131," + First + " " + Hit + ",2026-01-15 09:05:07\r\n"
                                "07," + Miss + ",2027-12-01 23:59:00\r\n");
}

TEST(CheckRecord, CsvQuotesNamesWithACommaOrAQuote)
{
    // The prize name and the result share one cell, so a comma or quote in the name puts the whole
    // cell in quotes, with inner quotes doubled: "C" becomes """C"" 当せん". The second byte of ソ is
    // the byte of a backslash, and it must neither cause quoting nor be escaped.
    const TPrizeTable table{{Row("A,B", 2, 1), Row("\"C\"", 3, 1), Row("\x83\x5C", 4, 1)}};  // ソ: 83 5C
    TCheckRecord record;
    record.Add({"12"}, table, Marks("H|-|-"), Morning);
    record.Add({"123"}, table, Marks("-|H|-"), Morning);
    record.Add({"1234"}, table, Marks("-|-|H"), Morning);
    EXPECT_EQ(Csv(record), "\x94\xD4\x8D\x86,\x8C\x8B\x89\xCA,\x8E\x9E\x8D\x8F\r\n"
                                "12,\"A,B " + Hit + "\",2026-01-15 09:05:07\r\n"
                                "123,\"\"\"C\"\" " + Hit + "\",2026-01-15 09:05:07\r\n"
                                "1234,\x83\x5C " + Hit + ",2026-01-15 09:05:07\r\n");
}

// A card read from an image says so in its line and gives the CSV a column
// naming the image; typed cards beside it have that column empty.
TEST(CheckRecord, AReadCardNamesItsImageInTheLineAndAddsTheCsvColumn)
{
    // The folder tells apart the two forms of the source: the list line shows just "scan,1.jpg",
    // while the CSV holds the full path. The comma also makes the CSV quote that cell.
    const std::string source = "/home/画像/scan,1.jpg";  // a host path, UTF-8
    TCheckRecord record;
    record.Add({"07"}, Table2004, Marks("--|-|--|-|---"), Morning);
    // Taken while the record holds typed cards only. It serves again at the end, to show that the
    // image column goes away once the record is cleared.
    const std::string typedCsv = Csv(record);
    const TRecordedCheck* read = record.Add({"834131"}, Table2004, Marks("H-|-|--|-|---"), Morning, source);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Line(*read), "09:05:07" + WideSpace + "834131" + WideSpace + First + " " + Hit +
                                     "\x81\x69\x89\xE6\x91\x9C\x82\xA9\x82\xE7\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x81\x46"
                                     "scan,1.jpg\x81\x6A");
    EXPECT_EQ(Line(record.Checks()[0]), "09:05:07" + WideSpace + "07" + WideSpace + Miss);
    EXPECT_EQ(typedCsv, "\x94\xD4\x8D\x86,\x8C\x8B\x89\xCA,\x8E\x9E\x8D\x8F\r\n"
                        "07," + Miss + ",2026-01-15 09:05:07\r\n");
    // The header and the earlier typed card both change as soon as one read card is present: the
    // typed line now ends in a bare comma, so that every line has four fields.
    EXPECT_EQ(Csv(record), "\x94\xD4\x8D\x86,\x8C\x8B\x89\xCA,\x8E\x9E\x8D\x8F,\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x8C\xB3\r\n"
                                "07," + Miss + ",2026-01-15 09:05:07,\r\n"
                                "834131," + First + " " + Hit + ",2026-01-15 09:05:07,\"" + Cp932Of(source) + "\"\r\n");
    EXPECT_TRUE(record.HasReadCards());
    record.Clear();
    EXPECT_FALSE(record.HasReadCards());
    record.Add({"07"}, Table2004, Marks("--|-|--|-|---"), Morning);
    EXPECT_EQ(Csv(record), typedCsv);
}

// An image name that CP932 cannot write stays the host's name, byte for
// byte, in the list's line, the copy and the CSV; so does a name whose
// UTF-8 bytes a CP932 scan would split (ソ's second byte is "\\", and
// 83 2F would swallow a "/").
class HostImageName : public testing::TestWithParam<const char*> {};

// Works on the UTF-8 results directly and not through Line, Copied and Csv, since their way back
// to CP932 fails for characters such as 𠮷.
TEST_P(HostImageName, StaysWholeInEveryText)
{
    const std::string name = GetParam();
    TCheckRecord record;
    // The folder also holds a character CP932 lacks. The list line and the copy drop the folder,
    // while the CSV has to carry it unchanged.
    const TRecordedCheck* read =
        record.Add({"834131"}, Table2004, Marks("H-|-|--|-|---"), Morning, "/tmp/\xF0\xA0\xAE\xB7/" + name);
    ASSERT_NE(read, nullptr);
    const std::string line = RecordLine(*read, Cp932ToUtf8Lossy);
    // Only the CP932 pieces around the name go through the converter; the name is joined in as raw
    // UTF-8. Converting the whole text at once would read the bytes of the name as CP932 and spoil
    // them.
    EXPECT_EQ(line, Cp932ToUtf8Lossy("09:05:07" + WideSpace + "834131" + WideSpace + First + " " + Hit
                                     + "\x81\x69\x89\xE6\x91\x9C\x82\xA9\x82\xE7\x93\xC7\x82\xDD\x8E\xE6\x82\xE8\x81\x46")
                        + name + Cp932ToUtf8Lossy("\x81\x6A"));
    EXPECT_EQ(CopiedLine(*read, Cp932ToUtf8Lossy), Cp932ToUtf8Lossy("09:05:07\t834131\t" + First + " " + Hit + "\t") + name);
    const std::string csv = record.CsvText(Cp932ToUtf8Lossy);
    // Skips the header, which ends at the first CR LF, and compares the single check line with its
    // own line end.
    EXPECT_EQ(csv.substr(csv.find("\r\n") + 2),
              Cp932ToUtf8Lossy("834131," + First + " " + Hit + ",2026-01-15 09:05:07,") + "/tmp/\xF0\xA0\xAE\xB7/" + name
                  + "\r\n");
}

// The last name could be written in CP932 and still has to pass untouched. Its first character is
// E3 82 BD in UTF-8, which a CP932 scan would read as the pair E3 82 and a lone BD.
INSTANTIATE_TEST_SUITE_P(CheckRecord, HostImageName,
                         testing::Values("\xF0\xA0\xAE\xB7\xE9\x87\x8E\xE5\xAE\xB6.png",  // 𠮷野家.png
                                         "\xED\x95\x9C\xEA\xB8\x80.jpg",                  // 한글.jpg
                                         "caf\xC3\xA9.tif",                                 // café.tif
                                         "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.png"));  // ソフト.png

// A cell that a spreadsheet program would take for a formula (a prize name
// or an image name starting with = + - @, a tab or a CR) gets a ' in front,
// inside the quotes when it has them; a sign inside a cell is text as it is.
struct FormulaCellCase {
    const char* name;
    std::string prize;
    std::string source;
    std::string line;  // the check's CSV line after "12,"
};

std::ostream& operator<<(std::ostream& os, const FormulaCellCase& c) { return os << c.name; }

class CsvFormulaCell : public testing::TestWithParam<FormulaCellCase> {};

// Each case gives an image name, so the fourth column is present and both the result cell and the
// image cell can be tested for the mark.
TEST_P(CsvFormulaCell, StartsWithAQuoteMark)
{
    const FormulaCellCase& c = GetParam();
    TCheckRecord record;
    // The mark, not the number, makes the entry a win, so the cell is the prize name followed by a
    // space and the word for a win.
    record.Add({"12"}, TPrizeTable{{Row(c.prize, 2, 1)}}, Marks("H"), Morning, c.source);
    const std::string text = Csv(record);
    EXPECT_EQ(text.substr(text.find("\r\n") + 2), "12," + c.line + "\r\n");
}

// In the quoted case the mark goes on first and the CSV quoting after it: =HYPERLINK("x",1)
// becomes '=HYPERLINK("x",1), then its quotes are doubled and the whole cell is enclosed. The
// other way round the mark would stand before the opening quote, and the cell would no longer read
// as a quoted one. The names returned by the lambda become parts of test names, so they must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cells, CsvFormulaCell,
    testing::Values(
        FormulaCellCase{"Equals", "=1+1", "a.png", "'=1+1 " + Hit + ",2026-01-15 09:05:07,a.png"},
        FormulaCellCase{"Plus", "+81", "a.png", "'+81 " + Hit + ",2026-01-15 09:05:07,a.png"},
        FormulaCellCase{"Minus", "-2+3", "a.png", "'-2+3 " + Hit + ",2026-01-15 09:05:07,a.png"},
        FormulaCellCase{"At", "@SUM", "a.png", "'@SUM " + Hit + ",2026-01-15 09:05:07,a.png"},
        FormulaCellCase{"AQuotedCell", "=HYPERLINK(\"x\",1)", "a.png",
                        "\"'=HYPERLINK(\"\"x\"\",1) " + Hit + "\",2026-01-15 09:05:07,a.png"},
        FormulaCellCase{"AnImageName", First, "=cmd|' /C calc'!A0.png",
                        First + " " + Hit + ",2026-01-15 09:05:07,'=cmd|' /C calc'!A0.png"},
        FormulaCellCase{"AnImageNameStartingWithATab", First, "\tx.png",
                        First + " " + Hit + ",2026-01-15 09:05:07,'\tx.png"},
        FormulaCellCase{"ASignInside", "A=B-C", "a-b@c.png", "A=B-C " + Hit + ",2026-01-15 09:05:07,a-b@c.png"}),
    [](const testing::TestParamInfo<FormulaCellCase>& info) { return std::string(info.param.name); });

// A long note: the list's line cuts the note after 16 characters, and its
// result comes after it whole; the CSV and the spoken result keep the note.
TEST(CheckRecord, ALineCutsALongNoteNeverItsResult)
{
    // One-byte and two-byte characters alternate so that a cut by bytes shows up: 16 characters
    // are 24 bytes here, while 16 bytes would end after the eleventh character.
    std::string longNote;
    for (int i = 0; i < 100; ++i)
        longNote += i % 2 ? "\x82\xA0" : "a";  // a あ a あ ...: 100 characters
    std::string sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen += i % 2 ? "\x82\xA0" : "a";
    const TPrizeTable table{{{Special, 4, {"0000"}, longNote}, {Third, 2, {"00"}, Note}}};
    TCheckRecord record;
    const TRecordedCheck* check = record.Add({"5037"}, table, Marks("H|-"), Morning);
    ASSERT_NE(check, nullptr);
    // The ellipsis stands inside the brackets, so the shortened note is still closed before the
    // result follows.
    EXPECT_EQ(Line(*check), "09:05:07" + WideSpace + "5037" + WideSpace + Special + "\x81\xA6\x81\x69" + sixteen
                                      + "\x81\x63\x81\x6A " + Hit);
    EXPECT_NE(SpokenResult(*check).find(longNote), std::string::npos);
    EXPECT_NE(Csv(record).find(longNote), std::string::npos);
    // A short note stays whole in the line.
    const TRecordedCheck* shortOne = record.Add({"37"}, table, Marks("-|H"), Morning);
    ASSERT_NE(shortOne, nullptr);
    // This note has six characters, below the limit of 16, so it appears without an ellipsis.
    EXPECT_EQ(Line(*shortOne), "09:05:07" + WideSpace + "37" + WideSpace + Third + NoteMark + " " + Hit);
}

// The copy for a spreadsheet: a column per field apart by tabs, the whole
// note, the image's column kept (empty) before marks so that they line up,
// and a tab inside a note or a sender turned into a space.
struct CopiedLineCase {
    const char* name;
    std::string note;    // of the row hit
    std::string source;  // the image read; empty when typed
    bool duplicate;
    std::string sender;
    std::string copied;
};

std::ostream& operator<<(std::ostream& os, const CopiedLineCase& c) { return os << c.name; }

class CopiedLineTable : public testing::TestWithParam<CopiedLineCase> {};

TEST_P(CopiedLineTable, ColumnsApartByTabs)
{
    const CopiedLineCase& c = GetParam();
    // A single row with a single number, so the one mark "H" covers the whole table.
    const TPrizeTable table{{{Special, 4, {"5037"}, c.note}}};
    std::optional<TRecordedCheck> check = RecordedCheckOf({"5037"}, table, Marks("H"), Morning);
    ASSERT_TRUE(check);
    // The fields are set on the finished check because RecordedCheckOf is given none of them here.
    // Each case can then combine image, duplicate and sender freely.
    check->Source = c.source;
    check->Duplicate = c.duplicate;
    check->Sender = c.sender;
    EXPECT_EQ(Copied(*check), c.copied);
    // A line break would split one check over two spreadsheet rows when pasted.
    EXPECT_EQ(Copied(*check).find('\n'), std::string::npos);
}

// A lambda called on the spot, so the constant can be built in a loop. Its 40 characters are well
// over the 16 that a list line keeps.
const std::string LongNote = [] {
    std::string note;
    for (int i = 0; i < 40; ++i)
        note += "\x82\xA0";  // あ, more than a list line shows
    return note;
}();
const std::string SpecialHit = Special + " " + Hit;

// The columns are time, number, result, image, then the marks. With a duplicate mark and no image,
// the result is followed by two tabs, 二重, a tab and the sender. Without the duplicate mark the
// sender comes right after the empty image column, so only the image column is held open. A typed
// card without marks ends at its result, with no trailing tab.
INSTANTIATE_TEST_SUITE_P(
    CheckRecord, CopiedLineTable,
    testing::Values(
        CopiedLineCase{"TypedEndsAtItsResult", "", "", false, "", "09:05:07\t5037\t" + SpecialHit},
        CopiedLineCase{"ReadNamesItsImageOnly", "", "/tmp/a/scan 1.jpg", false, "",
                       "09:05:07\t5037\t" + SpecialHit + "\tscan 1.jpg"},
        CopiedLineCase{"LongNoteWhole", LongNote, "", false, "",
                       "09:05:07\t5037\t" + Special + "\x81\xA6\x81\x69" + LongNote + "\x81\x6A " + Hit},
        CopiedLineCase{"MarksAfterAnEmptyImageColumn", "", "", true, "\x93\x63\x92\x86",  // 田中
                       "09:05:07\t5037\t" + SpecialHit + "\t\t\x93\xF1\x8F\x64\t\x8D\xB7\x8F\x6F\x90\x6C\x81\x46"
                                                         "\x93\x63\x92\x86"},
        CopiedLineCase{"TabsInsideACellBecomeSpaces", "a\tb", "", false, "x\ty",
                       "09:05:07\t5037\t" + Special + "\x81\xA6\x81\x69" + "a b\x81\x6A " + Hit + "\t\t"
                           + "\x8D\xB7\x8F\x6F\x90\x6C\x81\x46" + "x y"}),
    [](const testing::TestParamInfo<CopiedLineCase>& info) { return std::string(info.param.name); });

TEST(CheckRecord, CsvCarriesANoteAndQuotesItsComma)
{
    // The second note has a comma, which has to quote the whole result cell although the prize
    // name itself needs no quotes.
    const TPrizeTable table{{{Special, 4, {"0000"}, Note}, {Third, 2, {"00"}, "a,b"}}};
    TCheckRecord record;
    record.Add({"5037"}, table, Marks("H|-"), Morning);
    record.Add({"73"}, table, Marks("-|H"), Morning);
    EXPECT_EQ(Csv(record), "\x94\xD4\x8D\x86,\x8C\x8B\x89\xCA,\x8E\x9E\x8D\x8F\r\n"
                                "5037," + Special + NoteMark + " " + Hit + ",2026-01-15 09:05:07\r\n"
                                "73,\"" + Third + "\x81\xA6\x81\x69" "a,b\x81\x6A " + Hit + "\",2026-01-15 09:05:07\r\n");
    // The summary counts the prize by its name alone.
    EXPECT_EQ(record.Summary(), Summary(2, 2, Special + " 1" + Dot + Third + " 1"));
}

// The real check of any year's table, from the entry to the words.
struct TableCheckCase {
    const char* name;
    TPrizeTable table;
    std::string entry;
    std::string spoken;
};

std::ostream& operator<<(std::ostream& os, const TableCheckCase& c) { return os << c.name; }

class CheckedRecordTable : public testing::TestWithParam<TableCheckCase> {};

TEST_P(CheckedRecordTable, RecordsWhatTheCheckGives)
{
    const TableCheckCase& c = GetParam();
    // A copy, because the parameter is const while Check may rewrite the numbers of the table it
    // is given.
    TPrizeTable table = c.table;
    TCheckRecord record;
    const TRecordedCheck* check = record.Check({c.entry}, table, Morning);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(SpokenResult(*check), c.spoken);
}

// The nine numbers follow the slots of Table2004: two for １等, one, two, one, then three for ５等.
// The second slot of １等 is left empty on purpose.
const TPrizeTable Checked2004 =
    TableOf2004({"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"});
// 2026: １等 455756, ２等 5037, ３等 73 44 84.
const TPrizeTable Checked2026{{{First, 6, {"455756"}, ""}, {Second, 4, {"5037"}, ""},
                              {Third, 2, {"73", "44", "84"}, ""}}};

// An entry at least as long as a prize's number is matched by its last digits: 1273 ends in 73 and
// wins ３等. A shorter entry can only be a possible win, when a prize number ends in it: 56 fits the
// end of 455756 and 7 the end of 5037. 9 ends none of the 2026 numbers, so it is a miss.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckedRecordTable,
    testing::Values(TableCheckCase{"FirstPrize2004", Checked2004, "834131", "834131 " + First + " " + Hit},
                    TableCheckCase{"FifthPrize2004", Checked2004, "43", "43 " + Fifth + " " + Hit},
                    TableCheckCase{"Possible2004", Checked2004, "3", "3 " + Fifth + " " + Possible},
                    TableCheckCase{"Miss2004", Checked2004, "99", "99 " + Miss},
                    TableCheckCase{"SecondPrize2026", Checked2026, "5037", "5037 " + Second + " " + Hit},
                    TableCheckCase{"FirstPrize2026", Checked2026, "455756", "455756 " + First + " " + Hit},
                    TableCheckCase{"ThirdPrize2026", Checked2026, "1273", "1273 " + Third + " " + Hit},
                    TableCheckCase{"Possible2026", Checked2026, "56", "56 " + First + " " + Possible},
                    TableCheckCase{"PossibleOfTheSecond2026", Checked2026, "7", "7 " + Second + " " + Possible},
                    TableCheckCase{"Miss2026", Checked2026, "9", "9 " + Miss}));

// A field left empty may hold the win: every result against it says so,
// and the summary counts such checks. The 2004 set's own empty １等 is none.
const std::string EmptyFieldsNote = "\x81\x69\x93\x96\x82\xB9\x82\xF1\x94\xD4\x8D\x86\x82\xAA\x93\xFC"
                                    "\x82\xC1\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x97\x93\x82\xAA\x82\xA0\x82\xE8"
                                    "\x82\xDC\x82\xB7\x81\x6A";  // （当せん番号が入っていない欄があります）
// Checked2026 with the 44 of ３等 left out. An entry ending in 44 therefore wins against the full
// table and misses against this one.
const TPrizeTable Untyped2026{{{First, 6, {"455756"}, ""}, {Second, 4, {"5037"}, ""},
                               {Third, 2, {"73", "", "84"}, ""}}};
// Here the empty field is the first number of ３等, which the 2004 set does fill, unlike the second
// slot of １等.
const TPrizeTable Untyped2004 =
    TableOf2004({"834131", "", "24826", "", "7237", "411", "10", "43", "83"});

// 640144 shows why the note is needed: it ends in the 44 that is absent here, so the miss may be
// wrong. A win carries the note too, while the last case proves that the slot the 2004 set leaves
// empty adds none.
INSTANTIATE_TEST_SUITE_P(
    EmptyFields, CheckedRecordTable,
    testing::Values(TableCheckCase{"MissAgainstAnEmptyField", Untyped2026, "640144", "640144 " + Miss + EmptyFieldsNote},
                    TableCheckCase{"WinAgainstAnEmptyField", Untyped2026, "5037", "5037 " + Second + " " + Hit + EmptyFieldsNote},
                    TableCheckCase{"Empty2004Field", Untyped2004, "99", "99 " + Miss + EmptyFieldsNote},
                    TableCheckCase{"The2004SetsOwnEmptyFirstPrize", Checked2004, "99", "99 " + Miss}));

TEST(CheckRecord, SummaryCountsChecksAgainstEmptyFields)
{
    TCheckRecord record;
    // Local copies again, as Check takes a table it can change and the constants are shared with
    // other tests.
    TPrizeTable full = Checked2026;
    TPrizeTable untyped = Untyped2026;
    record.Check({"640144"}, untyped, Morning);
    record.Check({"5037"}, untyped, Morning);
    record.Check({"9"}, full, Morning);
    // The third check against the table with the empty field. The check of 9 used the full table,
    // so the summary speaks of 3 out of 4.
    const TRecordedCheck* line = record.Check({"640145"}, untyped, Morning);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Line(*line), "09:05:07" + WideSpace + "640145" + WideSpace + Miss + EmptyFieldsNote);
    // 　当せん番号が入っていない欄のまま確認 3 枚
    EXPECT_EQ(record.Summary(), Summary(4, 1, Second + " 1") + WideSpace +
                                    "\x93\x96\x82\xB9\x82\xF1\x94\xD4\x8D\x86\x82\xAA\x93\xFC\x82\xC1\x82\xC4"
                                    "\x82\xA2\x82\xC8\x82\xA2\x97\x93\x82\xCC\x82\xDC\x82\xDC\x8A\x6D\x94\x46 3 \x96\x87");
    // The note belongs to the result cell and its brackets are full-width, so the cell ends at the
    // comma without quotes.
    EXPECT_NE(Csv(record).find("640144," + Miss + EmptyFieldsNote + ","), std::string::npos);
    // The count of checks against empty fields must be reset too; otherwise the summary of the
    // next check, made with a full table, would still mention them.
    record.Clear();
    record.Check({"9"}, full, Morning);
    EXPECT_EQ(record.Summary(), Summary(1, 0, ""));
}

// A number typed as "7" in a row of two digits is padded to "07" before matching, and the padded
// form is written back into the caller's table. The entry "07" therefore wins in full.
TEST(CheckRecord, CheckingNormalisesTheTableAsEveryCheckDoes)
{
    TPrizeTable table{{{Fifth, 2, {"7"}, ""}}};
    TCheckRecord record;
    const TRecordedCheck* check = record.Check({"07"}, table, Morning);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Outcome, TCheckOutcome::Won);
    EXPECT_EQ(table.Rows[0].Numbers[0], "07");
    // Check treats an empty entry as Add does: it returns null and leaves the size of the record
    // at 1.
    EXPECT_EQ(record.Check({""}, table, Morning), nullptr);
    EXPECT_EQ(record.Checks().size(), 1u);
}

struct PasteCase {
    const char* name;
    // CP932 bytes. Where a digit or one of A to F follows an escape, the literal is split in two,
    // since a hex escape takes in every hex digit after it.
    std::string text;
    // As CardNumberShown writes them: digits in half width, and a 組 placed before its number with
    // one space, whether or not the pasted text had one.
    std::vector<std::string> numbers;
    // Counts parts, not characters: "12a a12 1.5" is three. A 組 that finds no number counts as one
    // of its own.
    std::size_t skipped;
};

std::ostream& operator<<(std::ostream& os, const PasteCase& c) { return os << c.name; }

class PastedNumbersTable : public testing::TestWithParam<PasteCase> {};

TEST_P(PastedNumbersTable, ReadsNumbersAndCountsTheRest)
{
    const PasteCase& c = GetParam();
    const TPastedNumbers pasted = ParsePastedNumbers(c.text);
    std::vector<std::string> shown;
    for (const TCardNumber& number : pasted.Numbers)
        shown.push_back(CardNumberShown(number));
    EXPECT_EQ(shown, c.numbers);
    EXPECT_EQ(pasted.Skipped, c.skipped);
}

// A part is taken whole or skipped whole, and a number has one to six digits. "12番455756" is thus
// one skipped part and not two numbers. Text is read by characters, so in "12\x82,34" the byte 82
// takes the comma as its second byte, and no separator is left to part the digits. A 組 waits for
// the very next part on its own line: in "C08組 B12組 455756" the second takes the number and the
// first is skipped. The binary case passes its length because the text begins with a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, PastedNumbersTable,
    testing::Values(
        PasteCase{"Nothing", "", {}, 0},
        PasteCase{"OnlySeparators", " ,\t\r\n\r\n, ", {}, 0},
        PasteCase{"LineEnds", "834131\r\n43\n7\r", {"834131", "43", "7"}, 0},
        PasteCase{"CommasTabsAndBlanks", "1,22\t333 4444  ,55555", {"1", "22", "333", "4444", "55555"}, 0},
        PasteCase{"LeadingZerosStay", "007 0", {"007", "0"}, 0},
        PasteCase{"FullWidthDigitsAndSeparators",
                  "\x82\x57\x82\x52\x82\x53\x82\x50\x82\x52\x82\x50\x81\x40\x82\x53\x82\x52\x81\x43\x82\x56",
                  {"834131", "43", "7"}, 0},
        PasteCase{"MixedWidthDigits", "\x82\x50" "2", {"12"}, 0},
        PasteCase{"SevenDigits", "1234567 123456", {"123456"}, 1},
        PasteCase{"SevenFullWidthDigits", "\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56", {}, 1},
        PasteCase{"Letters", "abc 12 x", {"12"}, 2},
        PasteCase{"DigitsWithALetter", "12a a12 1.5", {}, 3},
        PasteCase{"OtherDoubleByteCharacters", "\x94\xD4\x8D\x86: 43", {"43"}, 1},  // 番号:
        PasteCase{"BinaryBytes", std::string("\x00\x01\xFF 12 \x7F", 8), {"12"}, 2},
        PasteCase{"ALeadByteAtTheEnd", "43 \x82", {"43"}, 1},
        PasteCase{"ALeadByteSwallowsASeparator", "12\x82,34", {}, 1},
        // 、 。 ・ ， ． ／ and the full-width space part a list as commas do.
        PasteCase{"JapaneseSeparators",
                  "455756\x81\x41" "105037\x81\x42" "1\x81\x45" "2\x81\x43" "3\x81\x44" "4\x81\x5E" "5\x81\x40" "6",
                  {"455756", "105037", "1", "2", "3", "4", "5", "6"}, 0},
        PasteCase{"MiddleDotBetweenNumbers", "123456\x81\x45" "234567", {"123456", "234567"}, 0},
        PasteCase{"DigitsWithAKanji", "12\x94\xD4" "455756", {}, 1},  // 12番455756
        // A 組 goes with the number it stands before, joined or as the part before.
        PasteCase{"AKumiJoined", "12\x91\x67" "455756", {"12\x91\x67 455756"}, 0},
        PasteCase{"AKumiAsThePartBefore", "C08\x91\x67 156540 7", {"C08\x91\x67 156540", "7"}, 0},
        PasteCase{"AFullWidthKumi",  // Ｃ０８組　１５６５４０
                  "\x82\x62\x82\x4F\x82\x57\x91\x67\x81\x40\x82\x50\x82\x54\x82\x55\x82\x54\x82\x53\x82\x4F",
                  {"C08\x91\x67 156540"}, 0},
        PasteCase{"KumiListedNumbers", "B1246\x91\x67 854381\x81\x41" "B1231\x91\x67 301532\r\n668186",
                  {"B1246\x91\x67 854381", "B1231\x91\x67 301532", "668186"}, 0},
        PasteCase{"AKumiAtTheEnd", "455756 C08\x91\x67", {"455756"}, 1},
        PasteCase{"AKumiAcrossATab", "C08\x91\x67\t156540\r\n", {"C08\x91\x67 156540"}, 0},
        // The number on the next line is another card's, and takes no 組.
        PasteCase{"AKumiAtALineEnd", "34033 44\x91\x67\n34033", {"34033", "34033"}, 1},
        PasteCase{"AKumiAtACrLf", "C08\x91\x67\r\n156540", {"156540"}, 1},
        PasteCase{"AKumiBeforeAnotherKumi", "C08\x91\x67 B12\x91\x67 455756", {"B12\x91\x67 455756"}, 1},
        PasteCase{"AKumiBeforeAJoinedOne", "C08\x91\x67 12\x91\x67" "455756", {"12\x91\x67 455756"}, 1},
        PasteCase{"AKumiBeforeASkippedPart", "C08\x91\x67 abc 12", {"12"}, 2},
        PasteCase{"AKumiBeforeSevenDigits", "C08\x91\x67 1234567", {}, 2},
        PasteCase{"NoKumiOfFiveDigits", "12345\x91\x67 1", {"1"}, 1},
        PasteCase{"NoKumiOfTwoLetters", "BC\x91\x67 1", {"1"}, 1},
        PasteCase{"AKumiWithSevenDigits", "12\x91\x67" "4557561", {}, 1},
        PasteCase{"AHyphenInside", "45-5756", {}, 1},
        PasteCase{"AYear", "2026\x94\x4E", {}, 1},  // 2026年
        PasteCase{"ALongRunAfterAJapaneseComma", "1234567\x81\x41" "12", {"12"}, 1}));

struct NamedPartsCase {
    const char* name;
    std::string text;
    // Each entry is the text of a skipped part and whether it was cut. At most three are kept, in
    // the order of the text, however many were skipped.
    std::vector<TSkippedPart> named;
};

std::ostream& operator<<(std::ostream& os, const NamedPartsCase& c) { return os << c.name; }

class SkippedPartsTable : public testing::TestWithParam<NamedPartsCase> {};

TEST_P(SkippedPartsTable, NamesTheFirstThreeCut)
{
    const NamedPartsCase& c = GetParam();
    EXPECT_EQ(ParsePastedNumbers(c.text).FirstSkipped, c.named);
}

const std::string Kumi = "\x91\x67";  // 組

// The limit is 20 characters: 20 stay whole with the flag false, 21 are cut with it true. In the
// case of mixed widths, "1" and 25 組 are 26 characters, of which "1" and 19 組 remain. The leading
// one-byte digit shifts the pairs, so a cut after 20 bytes would fall inside a character.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkippedPartsTable,
    testing::Values(
        NamedPartsCase{"None", "12 34", {}},
        NamedPartsCase{"InOrderBetweenNumbers", "abc 12 1234567", {{"abc", false}, {"1234567", false}}},
        NamedPartsCase{"AKumiLeftWithoutItsNumber", "C08\x91\x67 abc", {{"C08\x91\x67", false}, {"abc", false}}},
        NamedPartsCase{"OnlyTheFirstThree", "a b c d e", {{"a", false}, {"b", false}, {"c", false}}},
        NamedPartsCase{"TwentyCharactersStayWhole", std::string(20, 'x'), {{std::string(20, 'x'), false}}},
        NamedPartsCase{"LongerIsCut", std::string(21, 'x'), {{std::string(20, 'x'), true}}},
        // Characters, not bytes: a double-byte character is never split.
        NamedPartsCase{"CutByCharacters", "1" + [] { std::string k; for (int i = 0; i < 25; ++i) k += Kumi; return k; }(),
                       {{"1" + [] { std::string k; for (int i = 0; i < 19; ++i) k += Kumi; return k; }(), true}}},
        NamedPartsCase{"TenMegabytesCutToTwenty", std::string(10 << 20, '9'), {{std::string(20, '9'), true}}}));

// Without a separator the whole run is one part, so its size must not add to the count.
TEST(PastedNumbers, TenMegabytesOfOneRunAreOneSkippedPart)
{
    const TPastedNumbers pasted = ParsePastedNumbers(std::string(10 << 20, '9'));
    EXPECT_TRUE(pasted.Numbers.empty());
    EXPECT_EQ(pasted.Skipped, 1u);
}

TEST(PastedNumbers, TenMegabytesOfLongNumbersAreAllCounted)
{
    std::string text;
    // Seven digits and a line end are 8 bytes, so 10 MiB holds 1,310,720 lines, each one digit too
    // long. The 43 added at the end proves that reading goes on to the last part.
    for (int i = 0; i < (10 << 20) / 8; ++i)
        text += "1234567\n";
    text += "43";
    const TPastedNumbers pasted = ParsePastedNumbers(text);
    EXPECT_EQ(pasted.Numbers, std::vector<TCardNumber>{{"43"}});
    // The count goes on past the three parts that are kept by name.
    EXPECT_EQ(pasted.Skipped, static_cast<std::size_t>((10 << 20) / 8));
}

}  // namespace
