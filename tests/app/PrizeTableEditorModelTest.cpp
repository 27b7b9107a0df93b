/*
 * Drives the editor's model without its window: a model is made from a table, its cells and dates
 * are set as typed text, and Accept turns them into either a TEditedTable or a TEditorFault. The
 * edited table has the new shape with empty numbers, plus the origin of each row, which tells
 * where its old numbers were. DroppedNumbers is asked after Accept, of the same model, since it
 * compares that result with the numbers the model was made from. EditorCellTakes is a separate,
 * stricter check for text still being typed.
 */
#include "app/PrizeTableEditorModel.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

namespace {

// The model's texts are CP932 while the literals here are UTF-8, so each Japanese text is
// converted on the way in or before a comparison.
std::string Cp932(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

// The 2019 shape: １等 6 digits, ２等 4, ３等 2 ×3; a note on ３等.
TPrizeTable Table2019()
{
    // The rows' conditions and the table's dates are left at their defaults, which mean any 組 and
    // no dates; tests that need them set them on their copy.
    return {{{Cp932("１等"), 6, {"455756"}, {}},
            {Cp932("２等"), 4, {"5037"}, {}},
            {Cp932("３等"), 2, {"73", "44", "84"}, Cp932("Ａ組のみ")}}};
}

using TOrigins = std::vector<std::optional<std::size_t>>;

TEST(PrizeTableEditorModel, TheKumiCellGivesTheRowsCondition)
{
    TPrizeTable table = Table2019();
    // The members are the letters, the last digit, with -1 for none, and one entry for each of the
    // row's three numbers. An empty entry means no condition for that number and shows as "－" in
    // the cell.
    table.Rows[2].Kumi = {"", -1, {"B1246", "", "B1230"}};
    TPrizeTableEditorModel model(table);
    EXPECT_EQ(model.Lines()[0].Cells[colKumi].Bytes, "");
    EXPECT_EQ(model.Lines()[2].Cells[colKumi].Bytes, Cp932("B1246組、－、B1230組"));
    // A full-width letter is read too, and is kept as the half-width "C".
    model.SetText(0, colKumi, {Cp932("Ｃ組"), true});
    model.SetText(1, colKumi, {Cp932("B組 末尾3"), true});
    model.SetText(2, colKumi, {Cp932("B1246組、B1231組、B1230組、B1229組"), true});  // one more than its numbers
    const auto accepted = model.Accept();
    // The text after << is evaluated only when the assertion fails. On success the variant holds
    // no fault, and std::get would throw.
    ASSERT_TRUE(std::holds_alternative<TEditedTable>(accepted)) << std::get<TEditorFault>(accepted).Message;
    const TPrizeTable& edited = std::get<TEditedTable>(accepted).Table;
    EXPECT_EQ(edited.Rows[0].Kumi, (TKumiCondition{"C", -1, {}}));
    EXPECT_EQ(edited.Rows[1].Kumi, (TKumiCondition{"B", 3, {}}));
    // The line's count is still 3, so the fourth entry, B1229, is left out without a fault.
    EXPECT_EQ(edited.Rows[2].Kumi.PerNumber, (std::vector<std::string>{"B1246", "B1231", "B1230"}));

    // What is no condition is named at its cell, and nothing is made.
    model.SetText(1, colKumi, {Cp932("末尾12"), true});
    // Accept leaves the model as it is, so the same one can be edited further and accepted again.
    const auto refused = model.Accept();
    ASSERT_TRUE(std::holds_alternative<TEditorFault>(refused));
    const TEditorFault& fault = std::get<TEditorFault>(refused);
    // Lines count from 0 in the fault but from 1 in its message, hence 1 here and "２行目" below.
    EXPECT_EQ(fault.Line, 1u);
    EXPECT_EQ(fault.Column, colKumi);
    EXPECT_EQ(Cp932ToUtf8Lossy(fault.Message),
              "２行目の組「末尾12」は組の条件として読めません。「C組」「末尾3」「B1246組、－」のように書いてください。");
    // The limit is inclusive and counts bytes: exactly MaxKumiCellBytes still fits.
    EXPECT_TRUE(EditorCellTakes(colKumi, std::string(MaxKumiCellBytes, 'B')));
    EXPECT_FALSE(EditorCellTakes(colKumi, std::string(MaxKumiCellBytes + 1, 'B')));
}

struct TDatesCase {
    const char* Name;
    std::array<const char*, EditorDateCount> Texts;  // draw, first, last
    std::optional<TCalendarDate> Draw;
    std::optional<TExchangePeriod> Exchange;
    // Set when Accept must refuse the dates; Draw and Exchange are then not compared.
    std::optional<TEditorDate> Fault;
    const char* Message;  // UTF-8, for a fault
};

class EditorDates : public testing::TestWithParam<TDatesCase> {};

TEST_P(EditorDates, GiveTheTablesDatesOrNameTheFault)
{
    const TDatesCase& c = GetParam();
    TPrizeTableEditorModel model(Table2019());
    // The index is cast straight to TEditorDate, so the texts of a case must stand in the order of
    // that enum.
    for (std::size_t d = 0; d < EditorDateCount; ++d)
        model.SetDateText(static_cast<TEditorDate>(d), {Cp932(c.Texts[d]), true});
    const auto accepted = model.Accept();
    if (c.Fault) {
        ASSERT_TRUE(std::holds_alternative<TEditorFault>(accepted));
        EXPECT_EQ(std::get<TEditorFault>(accepted).Date, c.Fault);
        EXPECT_EQ(Cp932ToUtf8Lossy(std::get<TEditorFault>(accepted).Message), c.Message);
        // A fault carries no table, so the checks below would throw from std::get.
        return;
    }
    ASSERT_TRUE(std::holds_alternative<TEditedTable>(accepted)) << std::get<TEditorFault>(accepted).Message;
    EXPECT_EQ(std::get<TEditedTable>(accepted).Table.DrawDate, c.Draw);
    EXPECT_EQ(std::get<TEditedTable>(accepted).Table.Exchange, c.Exchange);
}

// Dashes and slashes both work, with or without a leading zero and with blanks around: "2025/1/21"
// gives 2025, 1, 21. A day must exist in its year, so February 29 passes for 2024 and not for
// 2025. The two dates of the exchange period go together; with only the first given, the fault
// names the empty last one, and an end before its start is also put down to the last date.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorDates,
    testing::Values(
        TDatesCase{"None", {"", "", ""}, std::nullopt, std::nullopt, std::nullopt, ""},
        TDatesCase{"IsoAndSlashes", {"2025-01-20", "2025/1/21", " 2025/07/22 "}, TCalendarDate{2025, 1, 20},
                   TExchangePeriod{{2025, 1, 21}, {2025, 7, 22}}, std::nullopt, ""},
        TDatesCase{"OnlyTheDraw", {"2024/1/1", "", ""}, TCalendarDate{2024, 1, 1}, std::nullopt, std::nullopt, ""},
        TDatesCase{"LeapDay", {"", "2024-02-29", "2024-03-01"}, std::nullopt,
                   TExchangePeriod{{2024, 2, 29}, {2024, 3, 1}}, std::nullopt, ""},
        TDatesCase{"NoLeapDay", {"", "2025-02-29", "2025-03-01"}, std::nullopt, std::nullopt, dateFirst,
                   "引換期間の初日「2025-02-29」は日付として読めません。2025-01-21 のように書いてください。"},
        TDatesCase{"NoDate", {"1月20日", "", ""}, std::nullopt, std::nullopt, dateDraw,
                   "抽せん日「1月20日」は日付として読めません。2025-01-21 のように書いてください。"},
        TDatesCase{"OnlyTheFirst", {"", "2025-01-21", ""}, std::nullopt, std::nullopt, dateLast,
                   "引換期間の最終日「」: 引換期間は初日と最終日の両方を書いてください。"},
        TDatesCase{"EndBeforeStart", {"", "2025-07-22", "2025-01-21"}, std::nullopt, std::nullopt, dateLast,
                   "引換期間の最終日「2025-01-21」: 引換期間の最終日が初日より前です。"}),
    [](const testing::TestParamInfo<TDatesCase>& info) { return std::string(info.param.Name); });

TEST(PrizeTableEditorModel, TheDatesShowAsTheTableHasThem)
{
    TPrizeTable table = Table2019();
    table.DrawDate = TCalendarDate{2025, 1, 20};
    table.Exchange = TExchangePeriod{{2025, 1, 21}, {2025, 7, 22}};
    const TPrizeTableEditorModel model(table);
    // Dates show with dashes and two-digit months and days, a form that Accept reads back.
    EXPECT_EQ(model.DateText(dateDraw).Bytes, "2025-01-20");
    EXPECT_EQ(model.DateText(dateFirst).Bytes, "2025-01-21");
    EXPECT_EQ(model.DateText(dateLast).Bytes, "2025-07-22");
    // A table without a draw date shows an empty text, which Accept in turn takes as no date.
    EXPECT_EQ(TPrizeTableEditorModel(Table2019()).DateText(dateDraw).Bytes, "");
}

TEST(PrizeTableEditorModel, LinesShowTheTableAndAcceptGivesItBackWithEmptyNumbers)
{
    const TPrizeTableEditorModel model(Table2019());
    ASSERT_EQ(model.Lines().size(), 3u);
    EXPECT_EQ(model.Lines()[2].Cells[colName].Bytes, Cp932("３等"));
    EXPECT_EQ(model.Lines()[2].Cells[colDigits].Bytes, "2");
    EXPECT_EQ(model.Lines()[2].Cells[colCount].Bytes, "3");
    EXPECT_EQ(model.Lines()[2].Cells[colNote].Bytes, Cp932("Ａ組のみ"));

    const auto accepted = model.Accept();
    ASSERT_TRUE(std::holds_alternative<TEditedTable>(accepted));
    const TEditedTable& edited = std::get<TEditedTable>(accepted);
    TPrizeTable expected = Table2019();
    // Accept returns the shape only: each row keeps as many numbers as its count says, but all of
    // them empty. Comparing with the filled table would fail.
    for (TPrizeRow& row : expected.Rows)
        std::fill(row.Numbers.begin(), row.Numbers.end(), std::string());
    EXPECT_EQ(edited.Table, expected);
    // With no edits each row is its own origin.
    EXPECT_EQ(edited.Origins, (TOrigins{0, 1, 2}));
}

// Edits, then Accept: the table's shape (name, digits, count) and where each line came from.
struct TEditCase {
    const char* Name;
    // Changes the model before Accept. The expectations inside the cases check the returned index,
    // which is the line to choose after the edit.
    std::function<void(TPrizeTableEditorModel&)> Edit;
    std::vector<std::string> Names;  // UTF-8
    std::vector<int> Digits;
    std::vector<std::size_t> Counts;
    TOrigins Origins;
};

std::ostream& operator<<(std::ostream& os, const TEditCase& c) { return os << c.Name; }

class EditorEdits : public ::testing::TestWithParam<TEditCase> {};

TEST_P(EditorEdits, GiveTheShapeAndTheOrigins)
{
    TPrizeTableEditorModel model(Table2019());
    GetParam().Edit(model);
    const auto accepted = model.Accept();
    ASSERT_TRUE(std::holds_alternative<TEditedTable>(accepted)) << std::get<TEditorFault>(accepted).Message;
    const TEditedTable& edited = std::get<TEditedTable>(accepted);
    // Must hold before the loop, which indexes the expected lists by the rows of the result.
    ASSERT_EQ(edited.Table.Rows.size(), GetParam().Names.size());
    for (std::size_t r = 0; r < edited.Table.Rows.size(); ++r) {
        EXPECT_EQ(edited.Table.Rows[r].Name, Cp932(GetParam().Names[r])) << r;
        EXPECT_EQ(edited.Table.Rows[r].Digits, GetParam().Digits[r]) << r;
        EXPECT_EQ(edited.Table.Rows[r].Numbers.size(), GetParam().Counts[r]) << r;
    }
    EXPECT_EQ(edited.Origins, GetParam().Origins);
}

// Add returns the index of the new line, 3 after three lines, and that line has no origin. Remove
// returns the line that moved into the gap, so removing 1 gives 1; when the last line goes there
// is none, and the one before it is returned.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorEdits,
    ::testing::Values(
        TEditCase{"AddedLineIsTheNextPrizeOfSixDigitsAndOneNumber",
                  [](auto& m) { EXPECT_EQ(m.Add(), 3u); },
                  {"１等", "２等", "３等", "４等"}, {6, 4, 2, 6}, {1, 1, 3, 1}, {0, 1, 2, std::nullopt}},
        TEditCase{"RemovedLineGoes",
                  [](auto& m) { EXPECT_EQ(m.Remove(1), 1u); },
                  {"１等", "３等"}, {6, 2}, {1, 3}, {0, 2}},
        TEditCase{"RemovingTheLastLineChoosesTheOneBefore",
                  [](auto& m) { EXPECT_EQ(m.Remove(2), 1u); },
                  {"１等", "２等"}, {6, 4}, {1, 1}, {0, 1}},
        TEditCase{"UpAndDownSwapWithTheNeighbour",
                  [](auto& m) {
                      // From １等, ２等, ３等 this makes １等, ３等, ２等, and the next move makes ３等, １等, ２等.
                      // The origins go along with the lines, hence {2, 0, 1}.
                      EXPECT_EQ(m.Move(2, -1), 1u);
                      EXPECT_EQ(m.Move(0, +1), 1u);
                  },
                  {"３等", "１等", "２等"}, {2, 6, 4}, {3, 1, 1}, {2, 0, 1}},
        TEditCase{"MovesPastTheEndsChangeNothing",
                  [](auto& m) {
                      // A move that has no neighbour to swap with returns the line it was given.
                      EXPECT_EQ(m.Move(0, -1), 0u);
                      EXPECT_EQ(m.Move(2, +1), 2u);
                  },
                  {"１等", "２等", "３等"}, {6, 4, 2}, {1, 1, 3}, {0, 1, 2}},
        TEditCase{"TypedTextsWithBlanksAroundNumbers",
                  [](auto& m) {
                      m.SetText(0, colDigits, {" 5\t", true});
                      // Full-width blanks are cut off like spaces and tabs, though a full-width
                      // digit would be refused here.
                      m.SetText(1, colCount, {Cp932("　3　"), true});
                      m.SetText(2, colName, {Cp932("特別賞"), true});
                      // Leading zeros do no harm: "005" is read as 5.
                      m.SetText(2, colDigits, {"005", true});
                  },
                  {"１等", "２等", "特別賞"}, {5, 4, 5}, {1, 3, 3}, {0, 1, 2}}),
    [](const ::testing::TestParamInfo<TEditCase>& info) { return std::string(info.param.Name); });

// What the editor does not show stays with its line: a row's 組 condition
// (its 組 per number cut or filled to the new count), and the table's draw
// date and exchange period. A line added has none.
TEST(PrizeTableEditorModel, AcceptKeepsTheKumiConditionsAndTheDates)
{
    TPrizeTable table = Table2019();
    table.Rows[1].Kumi.Letters = "C";
    table.Rows[2].Kumi.LastDigit = 3;
    // One entry for each of the three numbers of ３等; the list has to follow the count when that
    // changes.
    table.Rows[2].Kumi.PerNumber = {"B1246", "", "B1230"};
    table.DrawDate = TCalendarDate{2025, 1, 20};
    table.Exchange = TExchangePeriod{{2025, 1, 21}, {2025, 7, 22}};

    TPrizeTableEditorModel model(table);
    model.Move(2, -1);                         // ３等 second
    model.SetText(1, colCount, {"2", true});   // its 組 per number cut to two
    model.SetText(2, colCount, {"2", true});   // ２等: nothing per number to fill
    model.Add();
    const auto accepted = model.Accept();
    ASSERT_TRUE(std::holds_alternative<TEditedTable>(accepted)) << std::get<TEditorFault>(accepted).Message;
    const TPrizeTable& edited = std::get<TEditedTable>(accepted).Table;
    ASSERT_EQ(edited.Rows.size(), 4u);
    EXPECT_TRUE(edited.Rows[0].Kumi.IsAny());
    EXPECT_EQ(edited.Rows[1].Kumi.LastDigit, 3);
    EXPECT_EQ(edited.Rows[1].Kumi.PerNumber, (std::vector<std::string>{"B1246", ""}));
    // Only letters were set on ２等, so raising its count from 1 to 2 makes no list for each number,
    // and the condition comes back unchanged.
    EXPECT_EQ(edited.Rows[2].Kumi, table.Rows[1].Kumi);
    EXPECT_TRUE(edited.Rows[3].Kumi.IsAny());
    EXPECT_EQ(edited.DrawDate, table.DrawDate);
    EXPECT_EQ(edited.Exchange, table.Exchange);

    // More numbers than 組 listed: the new ones are for any 組.
    TPrizeTableEditorModel grown(table);
    // From 3 to 5 numbers: the three entries stay in place and two empty ones are added at the
    // end.
    grown.SetText(2, colCount, {"5", true});
    const auto more = grown.Accept();
    ASSERT_TRUE(std::holds_alternative<TEditedTable>(more)) << std::get<TEditorFault>(more).Message;
    EXPECT_EQ(std::get<TEditedTable>(more).Table.Rows[2].Kumi.PerNumber,
              (std::vector<std::string>{"B1246", "", "B1230", "", ""}));
}

TEST(PrizeTableEditorModel, WhatEachLineCanDo)
{
    TPrizeTableEditorModel model(Table2019());
    EXPECT_TRUE(model.CanAdd());
    // None means that no line is chosen, so there is nothing to remove or to move.
    EXPECT_FALSE(model.CanRemove(std::nullopt));
    EXPECT_TRUE(model.CanRemove(0));
    // Three lines have the indexes 0 to 2; an index past the end is refused rather than cut down
    // to the last line.
    EXPECT_FALSE(model.CanRemove(3));
    EXPECT_FALSE(model.CanMove(0, -1));
    EXPECT_TRUE(model.CanMove(0, +1));
    EXPECT_TRUE(model.CanMove(2, -1));
    EXPECT_FALSE(model.CanMove(2, +1));
    EXPECT_FALSE(model.CanMove(std::nullopt, +1));

    // Ends only because CanAdd turns false at MaxPrizeRows, so the same bound is tested for the
    // question and for Add itself.
    while (model.CanAdd())
        model.Add();
    EXPECT_EQ(model.Lines().size(), MaxPrizeRows);
    // A refused Add returns the last line, so the caller still has a valid index.
    EXPECT_EQ(model.Add(), MaxPrizeRows - 1);  // no ninth line
    EXPECT_EQ(model.Lines().size(), MaxPrizeRows);

    while (model.CanRemove(0))
        model.Remove(0);
    EXPECT_EQ(model.Lines().size(), 1u);  // a table keeps one prize
    EXPECT_EQ(model.Remove(0), 0u);
    EXPECT_EQ(model.Lines().size(), 1u);
}

// A bad cell on the second line: Accept names the line and the column.
struct TFaultCase {
    const char* Name;
    TEditorColumn Column;
    // The bytes of the cell, and whether the typed text has a CP932 form. When that is false, even
    // a harmless looking "?" is refused.
    TEditorText Text;
    std::string Message;  // UTF-8
};

std::ostream& operator<<(std::ostream& os, const TFaultCase& c) { return os << c.Name; }

class EditorFaults : public ::testing::TestWithParam<TFaultCase> {};

TEST_P(EditorFaults, NameTheLineAndTheColumn)
{
    TPrizeTableEditorModel model(Table2019());
    // The other cells stay valid, so a fault can only come from the one changed here.
    model.SetText(1, GetParam().Column, GetParam().Text);
    const auto accepted = model.Accept();
    ASSERT_TRUE(std::holds_alternative<TEditorFault>(accepted));
    const TEditorFault& fault = std::get<TEditorFault>(accepted);
    EXPECT_EQ(fault.Line, 1u);
    EXPECT_EQ(fault.Column, GetParam().Column);
    EXPECT_EQ(Cp932ToUtf8Lossy(fault.Message), GetParam().Message);
}

// One message serves for each way a digits cell can be wrong: out of range, empty, signed or
// full-width.
const std::string NotDigits = "２行目の桁数は１～６の数にしてください。";
const std::string NotCount = "２行目の番号の数は１～６の数にしてください。";

// The huge values check that a number too long for an integer type is refused for its range and
// does not wrap into 1 to 6. Names end at 16 bytes and notes at 200, so 17 and 201 are the first
// lengths refused. A line end inside a cited text is shown as a blank, which keeps the message on
// one line.
INSTANTIATE_TEST_SUITE_P(
    Table, EditorFaults,
    ::testing::Values(
        TFaultCase{"SevenDigits", colDigits, {"7", true}, NotDigits},
        TFaultCase{"NoDigits", colDigits, {"0", true}, NotDigits},
        TFaultCase{"EmptyDigits", colDigits, {"", true}, NotDigits},
        TFaultCase{"HugeDigits", colDigits, {"99999999999999999999", true}, NotDigits},
        TFaultCase{"SignedDigits", colDigits, {"+3", true}, NotDigits},
        TFaultCase{"FullWidthDigits", colDigits, {Cp932("３"), true}, NotDigits},
        TFaultCase{"NoCount", colCount, {"0", true}, NotCount},
        TFaultCase{"SevenNumbers", colCount, {"7", true}, NotCount},
        TFaultCase{"HugeCount", colCount, {"2147483647", true}, NotCount},
        TFaultCase{"FractionCount", colCount, {"2.5", true}, NotCount},
        TFaultCase{"NameWithoutCp932Form", colName, {"?", false},
                   "２行目の等級名「?」には、ファイルに保存できない文字か改行があります。"},
        TFaultCase{"NoteWithALineEnd", colNote, {"a\nb", true},
                   "２行目の備考「a b」には、ファイルに保存できない文字か改行があります。"},
        TFaultCase{"EmptyName", colName, {"", true}, "２行目の等級: 名前は１～１６バイト（全角で８文字）にしてください。"},
        TFaultCase{"NameOf17Bytes", colName, {std::string(17, 'n'), true},
                   "２行目の等級: 名前は１～１６バイト（全角で８文字）にしてください。"},
        TFaultCase{"NoteOf201Bytes", colNote, {std::string(201, 'n'), true},
                   "２行目の等級: 備考は２００バイト（全角で１００文字）までにしてください。"},
        // A long text is cited cut, so that the box keeps its normal size.
        TFaultCase{"LongUnstorableNameCitedCut", colName, {std::string(20000, 'n') + "\n", true},
                   "２行目の等級名「" + std::string(40, 'n') + "…」には、ファイルに保存できない文字か改行があります。"}),
    [](const ::testing::TestParamInfo<TFaultCase>& info) { return std::string(info.param.Name); });

// What typing may make of a cell: only what OK could take, or on the way to it.
TEST(PrizeTableEditorModel, CellsTakeWhileTypingOnlyWhatATableCanHold)
{
    // Typing is held to more than Accept is: " 3" is refused here although Accept cuts blanks off.
    // An empty cell is taken, because it has to be emptied before something else can be typed, yet
    // Accept refuses an empty name, digits or count. "0" and "12" cannot become a number from 1 to
    // 6 by typing on.
    const struct {
        TEditorColumn Column;
        std::string Text;
        bool Takes;
    } cases[] = {
        {colDigits, "", true},           {colDigits, "1", true},   {colDigits, "6", true},
        {colDigits, "7", false},         {colDigits, "0", false},  {colDigits, "12", false},
        {colDigits, "a", false},         {colDigits, " 3", false}, {colDigits, Cp932("３"), false},
        {colCount, "6", true},           {colCount, "7", false},   {colCount, "-", false},
        {colName, Cp932("特別賞"), true}, {colName, std::string(16, 'n'), true},
        {colName, Cp932("あいうえおかきく"), true},  // 8 full-width: 16 bytes
        {colName, Cp932("あいうえおかきくけ"), false}, {colName, std::string(17, 'n'), false},
        {colName, "", true},             {colNote, std::string(200, 'n'), true},
        {colNote, std::string(201, 'n'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorCellTakes(c.Column, c.Text), c.Takes) << c.Column << " " << Cp932ToUtf8Lossy(c.Text);
    // Whatever a cell takes while typing, OK refuses only for its range or its characters.
    for (const auto& c : cases)
        if (c.Takes && !c.Text.empty()) {
            // A new model for each case, so that one text cannot spoil the result of the next.
            // Empty texts are skipped above, as Accept may refuse them.
            TPrizeTableEditorModel model(Table2019());
            model.SetText(0, c.Column, {c.Text, true});
            EXPECT_TRUE(std::holds_alternative<TEditedTable>(model.Accept())) << Cp932ToUtf8Lossy(c.Text);
        }
}

TEST(PrizeTableEditorModel, TheFirstBadLineIsNamed)
{
    TPrizeTableEditorModel model(Table2019());
    // The later line is spoiled first, so the result shows that Accept goes by the order of the
    // lines and not by that of the edits.
    model.SetText(2, colCount, {"9", true});
    model.SetText(1, colName, {"", true});
    const auto accepted = model.Accept();
    ASSERT_TRUE(std::holds_alternative<TEditorFault>(accepted));
    EXPECT_EQ(std::get<TEditorFault>(accepted).Line, 1u);
    EXPECT_EQ(std::get<TEditorFault>(accepted).Column, colName);
}

TEST(PrizeTableEditorModel, WindowTexts)
{
    EXPECT_EQ(Cp932ToUtf8Lossy(EditorColumnTitle(colName)), "等級");
    EXPECT_EQ(Cp932ToUtf8Lossy(EditorColumnTitle(colDigits)), "桁数 (1～6)");
    EXPECT_EQ(Cp932ToUtf8Lossy(EditorColumnTitle(colCount)), "番号の数 (1～6)");
    EXPECT_EQ(Cp932ToUtf8Lossy(EditorColumnTitle(colNote)), "備考 (条件など)");
    EXPECT_EQ(Cp932ToUtf8Lossy(EditorCellName(2, colDigits)), "桁数 3");
    EXPECT_EQ(Cp932ToUtf8Lossy(EditorListName()), "等級の一覧");
}

}  // namespace

namespace {

TEST(PrizeTableEditorModel, ButtonCaptions)
{
    // The letter after "&" is the button's access key; the caption of Cancel has none.
    EXPECT_EQ(Cp932ToUtf8Lossy(EditorButtonCaption(TEditorButton::Add)), "追加(&A)");
    EXPECT_EQ(Cp932ToUtf8Lossy(EditorButtonCaption(TEditorButton::Down)), "下へ(&W)");
    EXPECT_EQ(Cp932ToUtf8Lossy(EditorButtonCaption(TEditorButton::Cancel)), "キャンセル");
}

}  // namespace

namespace {

// What an accepted edit would throw away, asked about before it goes.
struct TDropCase {
    const char* Name;
    std::function<void(TPrizeTableEditorModel&)> Edit;
    // Each entry is the row's name, a blank and the number, in the order of the table the model
    // was made from.
    std::vector<std::string> Dropped;  // UTF-8
};

std::ostream& operator<<(std::ostream& os, const TDropCase& c) { return os << c.Name; }

class EditorDrops : public ::testing::TestWithParam<TDropCase> {};

TEST_P(EditorDrops, NamesTheNumbersThatWouldGo)
{
    const TDropCase& c = GetParam();
    TPrizeTable table = Table2019();
    // With the row added below, two rows have nothing typed yet, so removing one of them must not
    // lead to a question.
    table.Rows[1].Numbers = {""};  // a field not typed yet is nothing to lose
    table.Rows.push_back({Cp932("４等"), 3, {""}, {}});
    TPrizeTableEditorModel model(table);
    c.Edit(model);
    const auto accepted = model.Accept();
    ASSERT_TRUE(std::holds_alternative<TEditedTable>(accepted));
    std::vector<std::string> dropped;
    // Takes the accepted result because the origins and new counts in it decide what stays: a
    // number goes when no row has its line as origin, or when its place is past the new count.
    for (const std::string& number : model.DroppedNumbers(std::get<TEditedTable>(accepted)))
        dropped.push_back(Cp932ToUtf8Lossy(number));
    EXPECT_EQ(dropped, c.Dropped);
}

// A lower count keeps the first numbers: of 73, 44 and 84, a count of 2 loses 84, and a count of 1
// loses 44 and 84. Changing the digits drops nothing, even where the old number, 455756, is longer
// than the new 5 digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorDrops,
    testing::Values(
        TDropCase{"Nothing", [](TPrizeTableEditorModel&) {}, {}},
        TDropCase{"CountLowered", [](TPrizeTableEditorModel& m) { m.SetText(2, colCount, {"2"}); }, {"３等 84"}},
        TDropCase{"CountLoweredToOne", [](TPrizeTableEditorModel& m) { m.SetText(2, colCount, {"1"}); },
                  {"３等 44", "３等 84"}},
        TDropCase{"CountRaised", [](TPrizeTableEditorModel& m) { m.SetText(2, colCount, {"4"}); }, {}},
        TDropCase{"RowRemoved", [](TPrizeTableEditorModel& m) { m.Remove(0); }, {"１等 455756"}},
        TDropCase{"EmptyRowRemoved", [](TPrizeTableEditorModel& m) { m.Remove(1); }, {}},
        TDropCase{"RowsMovedAndAdded",
                  [](TPrizeTableEditorModel& m) {
                      // Moved lines keep their origins and an added one has none, so each old
                      // number still has its row.
                      m.Move(2, -1);
                      m.Add();
                  },
                  {}},
        TDropCase{"DigitsChangedKeepTheNumber", [](TPrizeTableEditorModel& m) { m.SetText(0, colDigits, {"5"}); }, {}}),
    [](const testing::TestParamInfo<TDropCase>& info) { return std::string(info.param.Name); });

TEST(PrizeTableEditorModel, TheQuestionNamesEveryNumberThatGoes)
{
    // With nothing to lose the question is empty, which tells the caller that there is nothing to
    // ask.
    EXPECT_EQ(DroppedNumbersQuestion({}), "");
    // The numbers are listed in the order given, 84 before 44, each on a line of its own.
    EXPECT_EQ(Cp932ToUtf8Lossy(DroppedNumbersQuestion({Cp932("３等 84"), Cp932("３等 44")})),
              "この等級の構成にすると、次の当せん番号が消えます。\r\n　３等 84\r\n　３等 44\r\nよろしいですか？");
}

}  // namespace
