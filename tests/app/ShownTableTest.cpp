// The table shown as data: the bytes a field was given stay until the user
// edits it, what a file can store, what a check writes back and marks, and
// the rows a new shape keeps.

#include "AppFixture.h"

#include "app/PrizeGridLayout.h"
#include "app/ShownTable.h"

#include <gtest/gtest.h>

namespace {

struct TShown {
    TFakeView View;
    TShownTable Table{View};

    std::string Number(std::size_t row, std::size_t number) const
    {
        return Table.Table().Rows.at(row).Numbers.at(number);
    }
};

TEST(ShownTable, KeepsTheBytesGivenUntilTheFieldIsEdited)
{
    TShown shown;
    // 87 90 is the NEC form of "≒"; the text shown converts back to 81 E0.
    TWinningNumbers numbers{};
    numbers[0] = "\x87\x90";
    numbers[1] = "123456";
    shown.Table.Show(TableOf2004(numbers));
    EXPECT_EQ(shown.Number(0, 0), "\x87\x90");
    // An edit of another field leaves it as it was.
    shown.Table.Edited(0, 1, {"12345", true});
    EXPECT_EQ(shown.Number(0, 0), "\x87\x90");
    EXPECT_EQ(shown.Table.Storable().Table->Rows[0].Numbers[0], "\x87\x90");
    // Its own edit: the text's bytes from now on.
    shown.Table.Edited(0, 0, {"\x81\xe0" "1", true});
    EXPECT_EQ(shown.Number(0, 0), "\x81\xe0" "1");
}

struct TStorableCase {
    const char* Name;
    TFieldText Typed;             // into the field ３等 2 (row 2, number 1)
    bool Stored;
};

class Storable : public testing::TestWithParam<TStorableCase> {};

TEST_P(Storable, RefusesWhatAFileCannotHoldNamingTheField)
{
    const TStorableCase& c = GetParam();
    TShown shown;
    shown.Table.Show(TableOf2004({}));
    shown.Table.Edited(2, 1, c.Typed);
    const TStorableTable storable = shown.Table.Storable();
    EXPECT_EQ(storable.Table.has_value(), c.Stored);
    if (c.Stored)
        EXPECT_EQ(storable.Table->Rows[2].Numbers[1], c.Typed.Cp932);
    else
        EXPECT_EQ(storable.BadField, Cp932("３等 2"));
    // A check compares the lossy form either way.
    EXPECT_EQ(shown.Number(2, 1), c.Typed.Cp932);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Storable,
    testing::Values(TStorableCase{"Digits", {"5037", true}, true},
                    TStorableCase{"NoCp932Form", {"1?", false}, false},
                    TStorableCase{"LineEnd", {"12\r\n", true}, false},
                    TStorableCase{"Nul", {std::string("1\0", 2), true}, false}),
    [](const testing::TestParamInfo<TStorableCase>& info) { return std::string(info.param.Name); });

TEST(ShownTable, ACheckWritesBackTheNormalisedNumbersThatHaveACp932Form)
{
    TShown shown;
    TWinningNumbers numbers{};
    numbers[0] = "90411";  // six digits: 090411
    numbers[6] = "5";      // two digits: 05
    shown.Table.Show(TableOf2004(numbers));
    shown.Table.Edited(0, 1, {"7?", false});  // compared as it converts, left as it is
    TPrizeTable table = shown.Table.Table();
    const TTableCheckResult result = CheckPrizeTable({"090411"}, table);
    shown.Table.ShowCheck(table, result);
    EXPECT_EQ(shown.View.Table.Rows[0].Numbers[0], "090411");
    EXPECT_EQ(shown.View.Table.Rows[4].Numbers[0], "05");
    EXPECT_EQ(shown.View.FieldTextsSet, 2);
    EXPECT_EQ(shown.Number(0, 0), "090411");
    EXPECT_EQ(shown.Number(0, 1), "7?");
    EXPECT_EQ(shown.View.Marks[0][0], smHit);
    EXPECT_TRUE(shown.Table.ShowsMarks());
}

TEST(ShownTable, ANumberTooShortToWinSaysSoAfterACheck)
{
    TShown shown;
    shown.Table.Show(TableOf2004({}));
    // 12 in the five-digit field of ２等: normalised to 00012 after the note.
    shown.Table.Edited(1, 0, {"12", true});
    TPrizeTable table = shown.Table.Table();
    const TTableCheckResult result = CheckPrizeTable({"834131"}, table);
    shown.Table.ShowCheck(table, result);
    EXPECT_EQ(shown.View.Notes[1][0], ShortNumberNote("12", 5));
    EXPECT_TRUE(shown.View.Notes[1][0].has_value());
    EXPECT_FALSE(shown.View.Notes[0][0].has_value());  // empty: no note
    shown.Table.ClearMarks();
    EXPECT_FALSE(shown.View.Notes[1][0].has_value());
    EXPECT_FALSE(shown.View.Marked());
}

TEST(ShownTable, AnEditTakesItsOwnMarkAwayAndTheFirstFieldTellsWhetherMarksAreShown)
{
    TShown shown;
    shown.Table.Show(TableOf2004(Default2004Numbers()));
    TPrizeTable table = shown.Table.Table();
    shown.Table.ShowCheck(table, CheckPrizeTable({"834131"}, table));
    shown.Table.Edited(1, 0, {"1", true});
    EXPECT_EQ(shown.View.Marks[1][0], smUnchecked);
    EXPECT_EQ(shown.View.Marks[0][0], smHit);
    EXPECT_TRUE(shown.Table.ShowsMarks());
    shown.Table.Edited(0, 0, {"1", true});
    EXPECT_FALSE(shown.Table.ShowsMarks());  // the others still show theirs
    EXPECT_TRUE(shown.View.Marked());
}

TEST(ShownTable, AReshapeKeepsTheFieldsOfTheRowsItTakesOverWithTheirBytes)
{
    TShown shown;
    TWinningNumbers numbers{};
    numbers[0] = "\x87\x90";
    numbers[3] = "5037";
    shown.Table.Show(TableOf2004(numbers));
    TPrizeTable shape = TableOf2004({});
    std::swap(shape.Rows[0], shape.Rows[2]);
    shape.Rows.push_back(shape.Rows[1]);
    shown.Table.Reshape(shape, {2, 1, 0, std::nullopt});
    EXPECT_EQ(shown.Number(2, 0), "\x87\x90");
    EXPECT_EQ(shown.Number(0, 0), "5037");
    EXPECT_EQ(shown.Number(3, 0), "");
    EXPECT_EQ(shown.View.Table, shown.Table.Table());
}

TEST(ShownTable, LabelRoomIsTheWidestCaptionOf2004)
{
    std::size_t widest = 0;
    for (const TPrizeRow& row : TableOf2004({}).Rows)
        widest = std::max(widest, RowCaption(row).size());
    EXPECT_EQ(LabelRoom([](const std::string& caption) { return static_cast<int>(caption.size()); }),
              static_cast<int>(widest));
}

} // namespace
