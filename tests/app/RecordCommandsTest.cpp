#include "RecordCommands.h"

#include "TextCodec.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

std::string Cp932(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

struct PasteTextCase {
    const char* name;
    std::string pasted;  // UTF-8, as the clipboard gives it
    std::string counts;
    std::string skipped;
};

std::ostream& operator<<(std::ostream& os, const PasteTextCase& c) { return os << c.name; }

class PasteTextTable : public testing::TestWithParam<PasteTextCase> {};

TEST_P(PasteTextTable, CountsAndNamesTheSkippedParts)
{
    const PasteTextCase& c = GetParam();
    const TPastedNumbers pasted = ParsePastedNumbers(Cp932(c.pasted));
    EXPECT_EQ(PasteCountsText(pasted), Cp932(c.counts));
    EXPECT_EQ(SkippedPartsText(pasted), Cp932(c.skipped));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasteTextTable,
    testing::Values(
        PasteTextCase{"NothingSkipped", "455756、105037", "読み取り 2 件　読み飛ばし 0 件", ""},
        PasteTextCase{"Nothing", "", "読み取り 0 件　読み飛ばし 0 件", ""},
        PasteTextCase{"OneSkipped", "12組455756 43", "読み取り 1 件　読み飛ばし 1 件", "読み飛ばし: 「12組455756」"},
        PasteTextCase{"ThreeNamed", "45-5756・2026年・1234567・7", "読み取り 1 件　読み飛ばし 3 件",
                      "読み飛ばし: 「45-5756」「2026年」「1234567」"},
        PasteTextCase{"MoreThanThree", "a b c d e 1", "読み取り 1 件　読み飛ばし 5 件",
                      "読み飛ばし: 「a」「b」「c」 ほか 2 件"},
        PasteTextCase{"SentencesAreSkippedParts", "番号は下のとおりです。抽せん日は一月十五日でした 12",
                      "読み取り 1 件　読み飛ばし 2 件", "読み飛ばし: 「番号は下のとおりです」「抽せん日は一月十五日でした」"},
        PasteTextCase{"MoreThanTwentyCharacters", "abcdefghijklmnopqrstuvwxyz",
                      "読み取り 0 件　読み飛ばし 1 件", "読み飛ばし: 「abcdefghijklmnopqrst…」"}));

struct FailureCase {
    const char* name;
    TStoreFault fault;
    std::string cause;
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

class SaveFailureTable : public testing::TestWithParam<FailureCase> {};

TEST_P(SaveFailureTable, NamesTheFileAndTheCause)
{
    const FailureCase& c = GetParam();
    const std::string file = Cp932("/home/user/確認の記録.xlsx");
    EXPECT_EQ(RecordSaveFailureText(file, c.fault),
              Cp932("確認の記録をファイル '/home/user/確認の記録.xlsx' に保存できませんでした。\r\n" + c.cause));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailureTable,
    testing::Values(FailureCase{"FolderMissing", TStoreFault::FolderMissing, "保存先のフォルダがありません。"},
                    FailureCase{"ReadOnly", TStoreFault::FileReadOnly, "ファイルが読み取り専用です。"},
                    FailureCase{"DiskFull", TStoreFault::DiskFull, "ディスクに空きがありません。"},
                    FailureCase{"Failed", TStoreFault::Failed, "ファイルを書き込めませんでした。"}));

TEST(RecordCommands, FileNamesAndFiltersByFormat)
{
    EXPECT_EQ(RecordFileName(TRecordFormat::Csv), Cp932("確認の記録.csv"));
    EXPECT_EQ(RecordFileName(TRecordFormat::Xlsx), Cp932("確認の記録.xlsx"));
    EXPECT_EQ(RecordFileSuffix(TRecordFormat::Csv), "csv");
    EXPECT_EQ(RecordFileSuffix(TRecordFormat::Xlsx), "xlsx");
    EXPECT_EQ(RecordFileFilter(TRecordFormat::Csv), Cp932("CSV ファイル (*.csv)"));
    EXPECT_EQ(RecordFileFilter(TRecordFormat::Xlsx), Cp932("Excel ブック (*.xlsx)"));
}

TEST(RecordCommands, ClearAsksOnlyWhenThereIsSomethingToLoseAndDefaultsToNo)
{
    TCheckRecord record;
    EXPECT_FALSE(ClearNeedsQuestion(record));
    TPrizeTable table{{"A", 2, {"43"}, ""}};
    record.Check("43", table, {});
    EXPECT_TRUE(ClearNeedsQuestion(record));
    const TRecordQuestion question = ClearRecordQuestion();
    EXPECT_EQ(question.Text, Cp932("確認の記録をすべて消去しますか？"));
    EXPECT_FALSE(question.DefaultYes);  // Enter keeps the record
}

TEST(RecordCommands, CancelledPasteSaysHowManyWereLeftOut)
{
    EXPECT_EQ(PasteCancelledText(10000, 40000),
              Cp932("貼り付けの確認を中止しました。10000 件を確認し、残りの 40000 件は確認していません。"));
}

TEST(RecordCommands, EveryTextHasItsCp932Form)
{
    // A "?" would be a character the UTF-8 literal has and CP932 lacks.
    for (const std::string& text :
         {XlsxUnavailableText(), XlsxLoadFailureText(), RecordProgressText(TRecordTask::Paste), RecordProgressText(TRecordTask::Copy),
          RecordProgressText(TRecordTask::Export), RecordProgressCancel(), ClearRecordQuestion().Text,
          PasteCancelledText(1, 2), RecordWindowTitle(), RecordSummaryName(),
          RecordCommandCaption(TRecordCommand::Paste), RecordCommandCaption(TRecordCommand::SaveCsv),
          RecordCommandCaption(TRecordCommand::SaveXlsx), RecordCommandCaption(TRecordCommand::Clear)})
        EXPECT_EQ(text.find('?'), std::string::npos) << Cp932ToUtf8Lossy(text);
}

}  // namespace
