/*
 * Checks the texts and small decisions behind the record's commands: what a paste reports, how a
 * failed save is worded, which file names go with a format, when clearing asks first, and how a
 * long paste is checked in steps. The functions return CP932, so expected texts are written in
 * UTF-8 and converted before comparing. The paste tests come in two halves: one parses text and
 * words its counts, the other passes ready numbers to CheckPastedInParts and follows its two
 * callbacks. A table's cases share one test body, so a new case needs only a new row.
 */
#include "app/RecordCommands.h"

#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::string Cp932(std::string_view utf8)
{
    return Utf8ToCp932Lossy(utf8);
}

struct PasteTextCase {
    const char* name;
    // Converted to CP932 before parsing, as the parser is given that form.
    std::string pasted;  // UTF-8, as the clipboard gives it
    std::string counts;
    std::string skipped;
};

// GoogleTest prints a failing case through this operator, so it shows the name and not the raw
// bytes.
std::ostream& operator<<(std::ostream& os, const PasteTextCase& c) { return os << c.name; }

class PasteTextTable : public testing::TestWithParam<PasteTextCase> {};

TEST_P(PasteTextTable, CountsAndNamesTheSkippedParts)
{
    const PasteTextCase& c = GetParam();
    const TPastedNumbers pasted = ParsePastedNumbers(Cp932(c.pasted));
    EXPECT_EQ(PasteCountsText(pasted), Cp932(c.counts));
    EXPECT_EQ(SkippedPartsText(pasted), Cp932(c.skipped));
}

// A part that mixes digits with other text is skipped whole: 12番455756 gives no number, while the
// 43 after it does. Seven digits are too many, so 1234567 is skipped as well. At most three parts
// are named: of the five in "a b c d e 1" two are only counted. A name is cut after 20 characters,
// not bytes: the sentence of 13 full-width characters takes 26 bytes in CP932 and still stays
// whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteTextTable,
    testing::Values(
        PasteTextCase{"NothingSkipped", "455756、105037", "読み取り 2 件　読み飛ばし 0 件", ""},
        PasteTextCase{"Nothing", "", "読み取り 0 件　読み飛ばし 0 件", ""},
        PasteTextCase{"OneSkipped", "12番455756 43", "読み取り 1 件　読み飛ばし 1 件", "読み飛ばし: 「12番455756」"},
        // A 組 goes with its number; one with no number after it is named.
        PasteTextCase{"KumiWithTheirNumbers", "12組455756 C08組 156540 B組", "読み取り 2 件　読み飛ばし 1 件",
                      "読み飛ばし: 「B組」"},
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
    // The path is shown in full, and the cause stands on a line of its own after \r\n.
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
    TPrizeTable table{{{"A", 2, {"43"}, ""}}};
    // Check adds a line to the record, which is then no longer empty and has something to lose.
    record.Check({"43"}, table, {});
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

// One paste cut into steps: parts holds the expected size of each step, checked their sum.
struct PartsCase {
    const char* name;
    std::size_t numbers;
    std::size_t stopAfter;  // the count at which goOn says no; 0: never
    std::vector<std::size_t> parts;
    std::size_t checked;
};

std::ostream& operator<<(std::ostream& os, const PartsCase& c) { return os << c.name; }

class PartsTable : public testing::TestWithParam<PartsCase> {};

TEST_P(PartsTable, ChecksInStepsAndStopsBetweenThem)
{
    const PartsCase& c = GetParam();
    std::vector<TCardNumber> numbers(c.numbers);
    // Different digits for each number, so a lost, repeated or swapped one shows when seen is
    // compared.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        numbers[i].Digits = std::to_string(i);
    std::vector<std::size_t> parts;
    std::vector<TCardNumber> seen;
    bool lastSeen = false;
    const std::size_t checked = CheckPastedInParts(
        numbers,
        [&](std::span<const TCardNumber> part, bool last) {
            // Once a part was marked as the last, no other may follow.
            EXPECT_FALSE(lastSeen);
            lastSeen = last;
            parts.push_back(part.size());
            seen.insert(seen.end(), part.begin(), part.end());
        },
        [&](std::size_t done) {
            // goOn is asked after a part was checked, so done already counts that part.
            EXPECT_EQ(done, seen.size());
            return done != c.stopAfter;
        });
    EXPECT_EQ(parts, c.parts);
    EXPECT_EQ(checked, c.checked);
    // In order, none twice; the last part is marked only when every number was checked.
    EXPECT_EQ(seen, std::vector<TCardNumber>(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(checked)));
    // With no numbers at all no part is handed out, so nothing is marked. After a stop with
    // numbers left, the last part given stays unmarked too.
    EXPECT_EQ(lastSeen, checked == c.numbers && c.numbers > 0);
}

constexpr std::size_t Step = RecordStepLines;
// In "exactly one step" goOn would say no at the very count where the numbers run out; the part
// must still be marked as last, because nothing is left. 2 * Step + 1 numbers give two full parts
// and one of a single number; stopped at Step, only the first part is checked.
INSTANTIATE_TEST_SUITE_P(RecordCommands, PartsTable,
                         testing::Values(PartsCase{"none", 0, 0, {}, 0},
                                         PartsCase{"one part", 5, 0, {5}, 5},
                                         PartsCase{"exactly one step", Step, Step, {Step}, Step},
                                         PartsCase{"two and a bit", 2 * Step + 1, 0, {Step, Step, 1}, 2 * Step + 1},
                                         PartsCase{"stopped after the first", 2 * Step + 1, Step, {Step}, Step},
                                         PartsCase{"stopped after the second", 3 * Step, 2 * Step, {Step, Step},
                                                   2 * Step}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in a case's
                             // name, so "two and a bit" becomes two_and_a_bit.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Searching the bytes is enough: the second byte of a CP932 character starts at 0x40, so a 0x3F is
// a real "?" and never half of a character. The full-width ？ in the clear question does not match.
// A new text belongs in this list to be covered.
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
