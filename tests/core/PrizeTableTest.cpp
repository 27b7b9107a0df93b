/*
 * Checks prize tables, which hold any rows of name, digit count, numbers and note, against the
 * fixed nine slots they generalise. The largest test runs CheckPrizeTable and CheckNumber side by
 * side over every entry of up to six digits and wants the same marks and the same normalised
 * texts. The others cover the conversion to nine slots and back, the captions as exact CP932
 * bytes, the limits PrizeTableFault and PrizeTableError report, and the templates for new tables.
 * Both checks rewrite the numbers they are given, so tests that check repeatedly start from a
 * fresh copy.
 */
#include "core/PrizeTable.h"

#include "core/NumberCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// In slot order, which the rows of TableOf2004 follow: two first prizes, one second, two thirds,
// one fourth, three fifths. The empty text is a slot without a winning number.
const TWinningNumbers Set2004{"834131", "", "24826", "4332", "7237", "411", "10", "43", "83"};

// The names and captions as CP932 bytes.
const std::string First = "\x82\x50\x93\x99";   // １等
const std::string Second = "\x82\x51\x93\x99";  // ２等
const std::string Third = "\x82\x52\x93\x99";   // ３等

// Marks one letter per number, rows apart: '-' miss, 'H' hit, 'P' possible.
std::string MarkLetters(const std::vector<std::vector<TSlotMark>>& marks)
{
    std::string letters;
    for (const auto& row : marks) {
        // The bar is left out only while nothing has been written, so each row needs at least one
        // number for the bars to line up with the rows.
        if (!letters.empty())
            letters += '|';
        for (TSlotMark mark : row)
            letters += mark == smHit ? 'H' : mark == smPossible ? 'P' : mark == smMiss ? '-' : 'U';
    }
    return letters;
}

// Every entry of `length` digits, in turn.
template <class TVisit>
void ForEachEntry(std::size_t length, TVisit visit)
{
    // Counts up like an odometer. Trailing nines turn to zeros and the digit before them goes up
    // by one, so 199 becomes 200. When all digits were nines, i reaches 0 and the count ends.
    // Length 0 visits the empty entry once and stops there.
    std::string entry(length, '0');
    for (;;) {
        visit(entry);
        std::size_t i = length;
        while (i > 0 && entry[i - 1] == '9')
            entry[--i] = '0';
        if (i == 0)
            return;
        ++entry[i - 1];
    }
}

// The 2004 set and one whose texts a check first brings to their widths.
class TableOf2004Equivalence : public testing::TestWithParam<TWinningNumbers> {};

// Lengths 0 to 6 make 1,111,111 entries, so the body is kept to plain comparisons and reports only
// on a difference.
TEST_P(TableOf2004Equivalence, GivesCheckNumbersMarksForEveryEntry)
{
    const TPrizeTable start = TableOf2004(GetParam());
    TPrizeTable table;
    std::size_t differences = 0;
    for (std::size_t length = 0; length <= 6; ++length) {
        ForEachEntry(length, [&](const std::string& entry) {
            // Both inputs are renewed for each entry because the checks normalise them in place.
            // Without this only the first entry would meet the unpadded texts.
            TWinningNumbers numbers = GetParam();
            table = start;
            const TCheckResult slots = CheckNumber(entry, numbers);
            const TTableCheckResult rows = CheckPrizeTable({entry}, table);

            // Row by row, the slots in their order, with the same texts after.
            bool same = rows.AnyMatched == slots.AnyMatched && rows.Marks.size() == table.Rows.size();
            // Runs on through all rows without going back to 0, and so maps row and position to
            // the flat slot index: the first number of the third row is slot 3.
            std::size_t slot = 0;
            for (std::size_t r = 0; same && r < table.Rows.size(); ++r) {
                same = rows.Marks[r].size() == table.Rows[r].Numbers.size();
                for (std::size_t k = 0; same && k < table.Rows[r].Numbers.size(); ++k, ++slot)
                    same = slot < SlotCount && rows.Marks[r][k] == slots.Marks[slot] &&
                           table.Rows[r].Numbers[k] == numbers[slot];
            }
            // The loops alone would accept a table with too few numbers, so the count must also
            // come out at exactly all slots.
            same = same && slot == SlotCount;
            // Every difference is counted but only the first five are printed, as one broken rule
            // could otherwise write a line for each entry.
            if (!same && ++differences <= 5)
                ADD_FAILURE() << "entry \"" << entry << "\" marks " << MarkLetters(rows.Marks);
        });
    }
    EXPECT_EQ(differences, 0u);
}

// The second set needs padding (56 to 000056), cutting (1834131 to 834131), an empty slot in
// another row, a text that is no digit, and two fifth prizes that both end up as 07.
INSTANTIATE_TEST_SUITE_P(Sets, TableOf2004Equivalence,
                         testing::Values(Set2004,
                                         TWinningNumbers{"56", "1834131", "7", "", "12", "90411",
                                                         "7", "x", "07"}));

// The draw of 2026: one first prize, one second, three thirds.
TPrizeTable Table2026()
{
    return {{{First, 6, {"455756"}, {}}, {Second, 4, {"5037"}, {}}, {Third, 2, {"73", "44", "84"}, {}}}};
}

// The expected marks have one letter per number and a bar between rows, such as -|H|--- for a hit
// on the second prize.
struct TableCheckCase {
    std::string entry;
    std::string marks;
};

std::ostream& operator<<(std::ostream& os, const TableCheckCase& c) { return os << c.entry; }

class CheckPrizeTable2026 : public testing::TestWithParam<TableCheckCase> {};

TEST_P(CheckPrizeTable2026, MarksEveryNumber)
{
    TPrizeTable table = Table2026();
    const TTableCheckResult result = CheckPrizeTable({GetParam().entry}, table);
    EXPECT_EQ(MarkLetters(result.Marks), GetParam().marks);
    // Possible matches count as well as hits.
    EXPECT_EQ(result.AnyMatched, GetParam().marks.find_first_of("HP") != std::string::npos);
    EXPECT_EQ(table, Table2026()) << "texts of their widths stay as they are";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CheckPrizeTable2026,
    testing::Values(TableCheckCase{"5037", "-|H|---"},     // second prize on all four digits
                    TableCheckCase{"73", "-|-|H--"},       // a third prize
                    TableCheckCase{"455756", "H|-|---"},   // 5756 and 56 match nothing lower
                    TableCheckCase{"56", "P|-|---"},       // the first prize ends in 56
                    TableCheckCase{"7", "-|P|---"},        // 5037 ends in 7
                    TableCheckCase{"", "-|-|---"}));

TEST(CheckPrizeTable, NormalisesEachNumberToItsRowsDigits)
{
    // The width comes from the row and not from its place in the table: five digits turn 7 into
    // 00007 and 1234567 into 34567, and one digit cuts 42 to 2, which the entry then hits in full.
    TPrizeTable table{{{First, 5, {"7", "1234567"}, {}}, {Second, 1, {"42"}, {}}}};
    const TTableCheckResult result = CheckPrizeTable({"2"}, table);
    EXPECT_EQ(table.Rows[0].Numbers, (std::vector<std::string>{"00007", "34567"}));
    EXPECT_EQ(table.Rows[1].Numbers, std::vector<std::string>{"2"});
    EXPECT_EQ(MarkLetters(result.Marks), "--|H");
}

TEST(TableOf2004, HoldsTheFivePrizesInSlotOrder)
{
    const TPrizeTable table = TableOf2004(Set2004);
    ASSERT_EQ(table.Rows.size(), 5u);
    const int digits[] = {6, 5, 4, 3, 2};
    // The counts add up to the nine slots.
    const std::size_t counts[] = {2, 1, 2, 1, 3};
    for (std::size_t r = 0; r < 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(table.Rows[r].Name, DefaultPrizeName(r + 1));
        EXPECT_EQ(table.Rows[r].Digits, digits[r]);
        EXPECT_EQ(table.Rows[r].Numbers.size(), counts[r]);
        EXPECT_EQ(table.Rows[r].Note, "");
    }
    // The fourth row holds the slot stored as "Fifth1", the fifth the "Fourth" ones.
    EXPECT_EQ(table.Rows[3].Numbers, std::vector<std::string>{"411"});
    EXPECT_EQ(table.Rows[4].Numbers, (std::vector<std::string>{"10", "43", "83"}));
    EXPECT_TRUE(Has2004Shape(table));
    // The way back must give the same texts in the same slots, the empty one included.
    EXPECT_EQ(NineSlotsOf(table), Set2004);
}

TEST(DefaultPrizeName, IsTheRowNumberInFullWidthDigits)
{
    // Row numbers start at 1 here, while Rows is indexed from 0. Each decimal digit becomes a
    // two-byte character, so 10 takes four bytes before 等.
    EXPECT_EQ(DefaultPrizeName(1), First);
    EXPECT_EQ(DefaultPrizeName(8), "\x82\x57\x93\x99");          // ８等
    EXPECT_EQ(DefaultPrizeName(10), "\x82\x50\x82\x4F\x93\x99");  // １０等
}

TEST(RowOrdinal, IsTheRowNumberInFullWidthDigits)
{
    EXPECT_EQ(FullWidthNumber(0), "\x82\x4F");                       // ０
    EXPECT_EQ(RowOrdinal(2), "\x82\x51\x8D\x73\x96\xDA");          // ２行目
    EXPECT_EQ(RowOrdinal(12), "\x82\x50\x82\x51\x8D\x73\x96\xDA");  // １２行目
}

// One edit made to a table that has the 2004 shape. The lambdas capture nothing, so they convert
// to the plain function pointer.
struct ShapeCase {
    const char* name;
    void (*change)(TPrizeTable&);
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c) { return os << c.name; }

class NotOf2004Shape : public testing::TestWithParam<ShapeCase> {};

TEST_P(NotOf2004Shape, HasNoNineSlots)
{
    // Starting from a table that does fit makes the single change the only possible reason for the
    // refusal.
    TPrizeTable table = TableOf2004(Set2004);
    GetParam().change(table);
    EXPECT_FALSE(Has2004Shape(table));
    EXPECT_EQ(NineSlotsOf(table), std::nullopt);
}

// Nine bare texts have no place for a name, a digit count or a note, so a table that differs in
// one of these would lose it if it were taken for the 2004 shape. Order counts too: RowsSwapped
// holds the same rows and is still refused.
INSTANTIATE_TEST_SUITE_P(
    Changes, NotOf2004Shape,
    testing::Values(
        ShapeCase{"Name", [](TPrizeTable& t) { t.Rows[1].Name = "2"; }},
        ShapeCase{"Digits", [](TPrizeTable& t) { t.Rows[3].Digits = 2; }},
        ShapeCase{"Count", [](TPrizeTable& t) { t.Rows[4].Numbers.pop_back(); }},
        ShapeCase{"Note", [](TPrizeTable& t) { t.Rows[0].Note = "A"; }},
        ShapeCase{"RowsSwapped", [](TPrizeTable& t) { std::swap(t.Rows[3], t.Rows[4]); }},
        ShapeCase{"SixthRow", [](TPrizeTable& t) { t.Rows.push_back(t.Rows[4]); }},
        ShapeCase{"FourRows", [](TPrizeTable& t) { t.Rows.pop_back(); }}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(RowCaption, GivesThe2004LabelsByteForByte)
{
    // Six digits are the whole number, and their caption has an ideographic space and a space
    // where the shorter ones have 下.
    const std::vector<std::string> labels{
        "\x82\x50\x93\x99(\x81\x40 \x82\x55\x8C\x85):",  // １等(　 ６桁):
        "\x82\x51\x93\x99(\x89\xBA\x82\x54\x8C\x85):",   // ２等(下５桁):
        "\x82\x52\x93\x99(\x89\xBA\x82\x53\x8C\x85):",   // ３等(下４桁):
        "\x82\x53\x93\x99(\x89\xBA\x82\x52\x8C\x85):",   // ４等(下３桁):
        "\x82\x54\x93\x99(\x89\xBA\x82\x51\x8C\x85):",   // ５等(下２桁):
    };
    const TPrizeTable table = TableOf2004(Set2004);
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        EXPECT_EQ(RowCaption(table.Rows[r]), labels[r]) << "row " << r;
}

// The note "A" in the first case must not show up in the caption, which is made from name and
// digits alone.
TEST(RowCaption, NamesAnyRowsDigits)
{
    // 特別賞(下５桁):, ３等(下１桁):
    EXPECT_EQ(RowCaption({"\x93\xC1\x95\xCA\x8F\xDC", 5, {""}, "A"}),
              "\x93\xC1\x95\xCA\x8F\xDC(\x89\xBA\x82\x54\x8C\x85):");
    EXPECT_EQ(RowCaption({Third, 1, {""}, {}}), Third + "(\x89\xBA\x82\x50\x8C\x85):");
}

// An edit that breaks a valid table, with the index from 0 of the row to be named and the part of
// it at fault.
struct FaultCase {
    const char* name;
    void (*change)(TPrizeTable&);
    std::size_t row;  // of the fault
    TPrizeRowPart part;
};

std::ostream& operator<<(std::ostream& os, const FaultCase& c) { return os << c.name; }

class PrizeTableLimits : public testing::TestWithParam<FaultCase> {};

TEST_P(PrizeTableLimits, NameTheFirstBadRow)
{
    // The unchanged table passes the limits, as a later test checks, so the fault found comes from
    // the edit.
    TPrizeTable table = Table2026();
    GetParam().change(table);
    const auto fault = PrizeTableFault(table);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->Row, GetParam().row);
    EXPECT_EQ(fault->Part, GetParam().part);
    // The expected text borrows the row number from DefaultPrizeName: its first two bytes are one
    // full-width digit. That holds up to row 9, the highest a case here expects.
    const auto error = PrizeTableError(table);
    ASSERT_TRUE(error);
    // "N行目の等級: " and the problem.
    EXPECT_EQ(*error, DefaultPrizeName(GetParam().row + 1).substr(0, 2) +
                          "\x8D\x73\x96\xDA\x82\xCC\x93\x99\x8B\x89: " + fault->Problem);
}

// Most cases sit just outside a limit: 17 bytes of name, 201 of note, 0 or 7 digits, 0 or 7
// numbers. Too many rows are reported at the first row over the limit, index 8, and not for the
// table as a whole.
INSTANTIATE_TEST_SUITE_P(
    Rows, PrizeTableLimits,
    testing::Values(
        FaultCase{"EmptyName", [](TPrizeTable& t) { t.Rows[1].Name.clear(); }, 1, TPrizeRowPart::Name},
        FaultCase{"NameOf17Bytes", [](TPrizeTable& t) { t.Rows[2].Name = std::string(17, 'A'); }, 2, TPrizeRowPart::Name},
        FaultCase{"NameOf1023Bytes", [](TPrizeTable& t) { t.Rows[0].Name = std::string(1023, 'A'); }, 0, TPrizeRowPart::Name},
        FaultCase{"NoteOf201Bytes", [](TPrizeTable& t) { t.Rows[1].Note = std::string(201, 'N'); }, 1, TPrizeRowPart::Note},
        FaultCase{"NoteOf1024Bytes", [](TPrizeTable& t) { t.Rows[2].Note = std::string(1024, 'N'); }, 2, TPrizeRowPart::Note},
        FaultCase{"NoDigits", [](TPrizeTable& t) { t.Rows[1].Digits = 0; }, 1, TPrizeRowPart::Digits},
        FaultCase{"SevenDigits", [](TPrizeTable& t) { t.Rows[0].Digits = 7; }, 0, TPrizeRowPart::Digits},
        FaultCase{"NegativeDigits", [](TPrizeTable& t) { t.Rows[2].Digits = -1; }, 2, TPrizeRowPart::Digits},
        FaultCase{"NoNumbers", [](TPrizeTable& t) { t.Rows[2].Numbers.clear(); }, 2, TPrizeRowPart::Count},
        FaultCase{"SevenNumbers", [](TPrizeTable& t) { t.Rows[1].Numbers.resize(7); }, 1, TPrizeRowPart::Count},
        FaultCase{"NinthRow", [](TPrizeTable& t) { t.Rows.resize(9, t.Rows[0]); }, 8, TPrizeRowPart::Rows},
        FaultCase{"FirstBadRowFirst",
                  [](TPrizeTable& t) {
                      // Twelve rows are too many as well, but that fault belongs to index 8. The
                      // bad digit count at index 1 comes earlier and must be the one reported.
                      t.Rows.resize(12, t.Rows[0]);
                      t.Rows[1].Digits = 9;
                  },
                  1, TPrizeRowPart::Digits}),
    [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST(PrizeTableError, GivesTheProblemsInWords)
{
    // A fault in a row is introduced by its number counted from 1, so index 2 reads as row 3. A
    // table without rows has no row to name and gets a sentence of its own.
    TPrizeTable table = Table2026();
    table.Rows[2].Digits = 7;
    // ３行目の等級: 桁数は１～６にしてください。
    EXPECT_EQ(PrizeTableError(table),
              "\x82\x52\x8D\x73\x96\xDA\x82\xCC\x93\x99\x8B\x89: \x8C\x85\x90\x94\x82\xCD\x82\x50"
              "\x81\x60\x82\x55\x82\xC9\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2\x81\x42");
    // 等級がありません。
    EXPECT_EQ(PrizeTableError({}),
              "\x93\x99\x8B\x89\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42");
}

TEST(PrizeTableError, TakesTablesAtTheirLimits)
{
    // The counterpart of the fault cases: as many rows as allowed, with the longest name, six
    // digits and six numbers each. The lines below set single rows to the longest note and to the
    // smallest name, digit count and number count. The numbers are empty texts, which are no
    // fault.
    TPrizeTable table{std::vector<TPrizeRow>(MaxPrizeRows, TPrizeRow{std::string(16, 'A'), 6, std::vector<std::string>(6), "note"})};
    table.Rows[0].Note = std::string(MaxPrizeNoteBytes, 'N');
    table.Rows[1].Name = "A";
    table.Rows[2].Digits = 1;
    table.Rows[3].Numbers.resize(1);
    EXPECT_EQ(PrizeTableError(table), std::nullopt);
    EXPECT_EQ(PrizeTableError(Table2026()), std::nullopt);
    EXPECT_EQ(PrizeTableError(TableOf2004({})), std::nullopt);
}

TEST(PrizeTemplates, AreTheShapesOfTheDraws)
{
    const auto templates = PrizeTemplates();
    ASSERT_EQ(templates.size(), 4u);
    // The order is fixed along with the labels, as the tables below are compared by index. The
    // literals are split before 2015 and 2018 so that those digits are not read as part of the hex
    // escape.
    EXPECT_EQ(templates[0].MenuLabel, "2004\x94\x4E(&1)");
    EXPECT_EQ(templates[1].MenuLabel, "2014\x81\x60" "2015\x94\x4E(&2)");
    EXPECT_EQ(templates[2].MenuLabel, "2016\x81\x60" "2018\x94\x4E(&3)");
    EXPECT_EQ(templates[3].MenuLabel, "2019\x94\x4E\x88\xC8\x8D\x7E(&4)");
    EXPECT_EQ(templates[0].Table, TableOf2004({}));
    // Builds a row with count empty numbers, since a template gives the shape and leaves the
    // numbers to be filled in.
    const auto row = [](const std::string& name, int digits, std::size_t count) {
        return TPrizeRow{name, digits, std::vector<std::string>(count), {}};
    };
    // The last three shapes differ in one value each: the first prize goes from five digits to
    // six, then the third prize from two numbers to three.
    EXPECT_EQ(templates[1].Table, (TPrizeTable{{row(First, 5, 1), row(Second, 4, 1), row(Third, 2, 2)}}));
    EXPECT_EQ(templates[2].Table, (TPrizeTable{{row(First, 6, 1), row(Second, 4, 1), row(Third, 2, 2)}}));
    EXPECT_EQ(templates[3].Table, (TPrizeTable{{row(First, 6, 1), row(Second, 4, 1), row(Third, 2, 3)}}));
    // A new table must pass the limits before a single number is typed in.
    for (const auto& t : templates)
        EXPECT_EQ(PrizeTableError(t.Table), std::nullopt);
}

}  // namespace
