// The document: what each command does to the files, the caption, the
// setting and the boxes; the save question before the set in use is replaced.

#include "AppFixture.h"

#include "app/Document.h"
#include "app/MainTexts.h"
#include "store/HostPath.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Typed is Mine after 111111 went into the first field, so it is what a save of that edit must
// give. Other differs from both in its first number, which shows at once whose contents a file or
// the view holds.
const std::string Mine = NineKeys("455756", "73");
const std::string Typed = NineKeys("111111", "73");
const std::string Other = NineKeys("999999", "11");
const std::string InvalidRows = "[Prize1]\r\nDigits=9\r\n";

// A program folder whose settings name mine.dat, started.
struct TStarted : TAppFixture {
    // The files have to be there before Start, which reads the settings and then the set they
    // name. other.dat is only laid ready for the tests that open it or compare it.
    explicit TStarted(const std::string& mine = Mine)
    {
        Write("tavinko.ini", SettingsNaming(Folder.Cp932("mine.dat")));
        Write("mine.dat", mine);
        Write("other.dat", Other);
        Start();
    }
    std::string Settings() const { return Read("tavinko.ini"); }
    // Gives the whole settings text for a file name, so comparing it with Settings() also catches
    // a key that was added or lost, not just a wrong name.
    std::string SettingFor(std::string_view name) const { return SettingsNaming(Folder.Cp932(name)); }
    std::string CaptionUtf8() const { return Cp932ToUtf8Lossy(View.Caption); }
    // Keeps the order in which the boxes appeared. Questions are among them as TBoxKind::Ask, so
    // an expected empty list also says that nothing was asked.
    std::vector<TBoxKind> BoxKinds() const
    {
        std::vector<TBoxKind> kinds;
        for (const TBox& box : Prompts.Boxes)
            kinds.push_back(box.Kind);
        return kinds;
    }
};

// One command with all it must leave behind. File is what mine.dat holds before the start and
// FileAfter what it holds at the end, even when the command has moved on to another file.
struct TCommandCase {
    const char* Name;
    std::string File;  // mine.dat at the start
    std::function<void(TStarted&)> Command;
    std::vector<TBoxKind> Boxes;  // after the start-up's
    const char* Caption;
    const char* Setting;  // the file the settings name afterwards
    std::string FileAfter;
};

class DocumentCommand : public testing::TestWithParam<TCommandCase> {};

// Clears the start-up's boxes before the command runs, since a set with invalid sections already
// warns there. Answers and file names must be queued by the command itself before it calls the
// document, which takes them while it runs.
TEST_P(DocumentCommand, GivesBoxesCaptionSettingAndFile)
{
    const TCommandCase& c = GetParam();
    TStarted app(c.File);
    app.Prompts.Boxes.clear();
    c.Command(app);
    EXPECT_EQ(app.BoxKinds(), c.Boxes);
    EXPECT_EQ(app.CaptionUtf8(), c.Caption);
    EXPECT_EQ(app.Settings(), app.SettingFor(c.Setting));
    EXPECT_EQ(app.Read("mine.dat"), c.FileAfter);
}

const auto Nothing = [](TStarted&) {};

// Type takes a row, a number within the row and the text: (0, 0) is the first number of the first
// prize, and (4, 0) the first of the two-digit row. Where a case queues no file name, the file
// dialog counts as cancelled.
INSTANTIATE_TEST_SUITE_P(
    Commands, DocumentCommand,
    testing::Values(
        TCommandCase{"StartUp", Mine, Nothing, {}, "mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"OverwriteUnchanged", Mine, [](TStarted& a) { a.Document.Overwrite(); }, {},
                     "mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"TypedShowsTheMark", Mine, [](TStarted& a) { a.Type(0, 0, "111111"); }, {},
                     "*mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"TypedAndTypedBackIsNoChange", Mine,
                     [](TStarted& a) {
                         // The mark has to follow the contents and not the fact of typing: 111111
                         // differs from the saved 455756, and typing 455756 again takes the mark
                         // away.
                         a.Type(0, 0, "111111");
                         a.Type(0, 0, "455756");
                     },
                     {}, "mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"OverwriteTyped", Mine,
                     [](TStarted& a) {
                         a.Type(0, 0, "111111");
                         a.Document.Overwrite();
                     },
                     {}, "mine.dat - タビンコ", "mine.dat", Typed},
        TCommandCase{"ACheckNormalisingIsNoChange", NineKeys("455756", "5"),
                     [](TStarted& a) {
                         // The check pads 5 to 05 both in the view and in the table behind it.
                         // Neither may count as an edit, or the user would be asked to save after
                         // merely checking a card; the file keeps its 5.
                         a.Checking.EntryEdited("123456");
                         a.Checking.Check();
                         ASSERT_EQ(a.View.Table.Rows[4].Numbers[0], "05");
                         ASSERT_EQ(a.Shown.Table().Rows[4].Numbers[0], "05");
                     },
                     {}, "mine.dat - タビンコ", "mine.dat", NineKeys("455756", "5")},
        TCommandCase{"SaveUnderANewName", Mine,
                     [](TStarted& a) {
                         // Saving under a new name moves the caption and the setting to new.dat,
                         // while mine.dat keeps the old number.
                         a.Type(0, 0, "111111");
                         a.Prompts.Files.push_back(a.Folder.Host("new.dat"));
                         a.Document.Save();
                         EXPECT_EQ(a.Read("new.dat"), Typed);
                     },
                     {}, "new.dat - タビンコ", "new.dat", Mine},
        TCommandCase{"SaveCancelled", Mine,
                     [](TStarted& a) {
                         a.Type(0, 0, "111111");
                         a.Document.Save();
                     },
                     {}, "*mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"SaveRefusesAnUnstorableField", Mine,
                     [](TStarted& a) {
                         // A text with no CP932 form: the save names its field and the character.
                         a.View.Table.Rows.at(2).Numbers.at(1) = "1?";
                         // The text alone would be saved as a plain "1?". The false flag marks it
                         // as not storable, and the third value keeps the character itself, so
                         // that the warning can name it with its code point.
                         a.Document.FieldEdited(2, 1, {"1?", false, "\xE2\x82\xAC"});  // 1€
                         a.Document.Overwrite();
                         EXPECT_EQ(a.Prompts.Boxes.back().Text,
                                   "「３等 2」の欄に、ファイルに保存できない文字「€」(U+20AC) があります。\r\n"
                                   "構成は保存しませんでした。");
                     },
                     {TBoxKind::Warn}, "*mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"OpenRefusesANameWithoutDat", Mine,
                     [](TStarted& a) {
                         // The contents are a good table, so it is the name alone that is refused.
                         // The dialog remembers x.txt for the next try, while the set in use stays
                         // mine.dat.
                         a.Write("x.txt", Other);
                         a.Prompts.Files.push_back(a.Folder.Host("x.txt"));
                         a.Document.Open();
                         EXPECT_EQ(a.Document.OpenDialogName(), a.Folder.Cp932("x.txt"));
                         EXPECT_EQ(a.Document.Path(), a.Folder.Cp932("mine.dat"));
                     },
                     {TBoxKind::Warn}, "mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"OpenAnother", Mine,
                     [](TStarted& a) {
                         a.Prompts.Files.push_back(a.Folder.Host("other.dat"));
                         a.Document.Open();
                         EXPECT_EQ(a.View.Table.Rows[0].Numbers[0], "999999");
                     },
                     {}, "other.dat - タビンコ", "other.dat", Mine},
        // A set named by a second start: the unsaved question first, as for Open.
        TCommandCase{"OpenNamedAsksAndKeepsTheSetWhenCancelled", Mine,
                     [](TStarted& a) {
                         // Cancel leaves everything as it was: the typed number, the mark in the
                         // caption, and mine.dat as the set in use.
                         a.Type(0, 0, "111111");
                         a.Prompts.Answers.push_back(TAnswer::Cancel);
                         a.Document.OpenNamed(a.Folder.Host("other.dat"));
                         EXPECT_EQ(a.View.Table.Rows[0].Numbers[0], "111111");
                     },
                     {TBoxKind::Ask}, "*mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"OpenNamedOpensWhenTheChangesAreLetGo", Mine,
                     [](TStarted& a) {
                         a.Type(0, 0, "111111");
                         // No lets the typed number go, so mine.dat keeps its old contents. The
                         // name came with the call, so no file dialog may start.
                         a.Prompts.Answers.push_back(TAnswer::No);
                         a.Document.OpenNamed(a.Folder.Host("other.dat"));
                         EXPECT_EQ(a.View.Table.Rows[0].Numbers[0], "999999");
                         EXPECT_TRUE(a.Prompts.DialogStarts.empty());
                     },
                     {TBoxKind::Ask}, "other.dat - タビンコ", "other.dat", Mine},
        TCommandCase{"OpenNamedRefusesANameWithoutDat", Mine,
                     [](TStarted& a) {
                         a.Write("x.txt", Other);
                         a.Document.OpenNamed(a.Folder.Host("x.txt"));
                         EXPECT_EQ(a.Document.OpenDialogName(), a.Folder.Cp932("x.txt"));
                     },
                     {TBoxKind::Warn}, "mine.dat - タビンコ", "mine.dat", Mine},
        // A CSV renamed: refused, and it does not become the file in use.
        TCommandCase{"OpenRefusesAFileThatIsNoTable", Mine,
                     [](TStarted& a) {
                         // The name passes the .dat test, so the refusal must come from reading
                         // the contents, which have no section. The set in use and the setting
                         // both have to survive it.
                         a.Write("list.dat", "番号,結果\r\n834131,はずれ\r\n");
                         a.Prompts.Files.push_back(a.Folder.Host("list.dat"));
                         a.Document.Open();
                         EXPECT_EQ(a.Document.Path(), a.Folder.Cp932("mine.dat"));
                         EXPECT_NE(a.Prompts.Boxes.back().Text.find("当せん番号構成ファイルではありません"),
                                   std::string::npos);
                     },
                     {TBoxKind::Warn}, "mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"OpenOfAnEmptyFileSaysItHoldsNoNumbers", Mine,
                     [](TStarted& a) {
                         // An empty file is opened, unlike one with foreign text: it becomes the
                         // file in use with all its fields empty, and the box only informs.
                         a.Write("empty.dat", "");
                         a.Prompts.Files.push_back(a.Folder.Host("empty.dat"));
                         a.Document.Open();
                         EXPECT_EQ(NineSlotsOf(a.View.Table), TWinningNumbers{});
                         EXPECT_NE(a.Prompts.Boxes.back().Text.find("当せん番号が入っていません"), std::string::npos);
                     },
                     {TBoxKind::Inform}, "empty.dat - タビンコ", "empty.dat", Mine},
        TCommandCase{"NewIsUntitledAndWritesNothing", Mine,
                     [](TStarted& a) { a.Document.New(TableOf2004({})); }, {}, "無題 - タビンコ", "mine.dat",
                     Mine},
        TCommandCase{"OverwriteOfUntitledGoesThroughTheDialog", Mine,
                     [](TStarted& a) {
                         // A new set has no path to overwrite, so the command has to ask for one.
                         // The result holds 111111 alone: the 73 that was in mine.dat belonged to
                         // the old set and must not be carried over.
                         a.Document.New(TableOf2004({}));
                         a.Type(0, 0, "111111");
                         a.Prompts.Files.push_back(a.Folder.Host("mine.dat"));
                         a.Document.Overwrite();
                         EXPECT_EQ(a.Prompts.DialogStarts.size(), 1u);
                     },
                     {}, "mine.dat - タビンコ", "mine.dat", NineKeys("111111", "")},
        // The start-up warns about the rows; a save of the nine keys keeps them for mending.
        TCommandCase{"InvalidPrizeSectionsKeptByOverwrite", Mine + InvalidRows,
                     [](TStarted& a) {
                         // The section with nine digits is no row of the table, so a save that
                         // wrote only what the view shows would delete it. It has to come back
                         // unchanged behind the nine keys.
                         a.Type(0, 0, "111111");
                         a.Document.Overwrite();
                     },
                     {}, "mine.dat - タビンコ", "mine.dat", Typed + InvalidRows},
        // Another program (a second window, another machine on a shared
        // folder) saved the file since it was read: a save asks first.
        TCommandCase{"AnotherProgramsChangeStaysWhenTheSaveIsCancelled", Mine,
                     [](TStarted& a) {
                         // Writing the file behind the document's back stands in for the other
                         // program. Nothing was typed here, so the question depends on the file
                         // having changed and not on edits of the user's own.
                         a.Write("mine.dat", Other);
                         a.Prompts.Answers.push_back(TAnswer::Cancel);
                         EXPECT_FALSE(a.Document.Overwrite());
                         ASSERT_EQ(a.Prompts.Questions.size(), 1u);
                         EXPECT_EQ(a.Prompts.Questions[0].Kind, TQuestionKind::OverwriteReloadCancel);
                         // Cancel is the default because both other answers lose something: one
                         // the other program's numbers, the other the user's.
                         EXPECT_EQ(a.Prompts.Questions[0].Default, TAnswer::Cancel);
                         EXPECT_NE(a.Prompts.Questions[0].Text.find(Cp932ToUtf8Lossy(a.Folder.Cp932("mine.dat"))),
                                   std::string::npos);
                         EXPECT_EQ(a.View.Table.Rows[0].Numbers[0], "455756");
                     },
                     {TBoxKind::Ask}, "mine.dat - タビンコ", "mine.dat", Other},
        TCommandCase{"AnotherProgramsChangeIsOverwrittenWhenTheUserSaysSo", Mine,
                     [](TStarted& a) {
                         a.Type(0, 0, "111111");
                         a.Write("mine.dat", Other);
                         a.Prompts.Answers.push_back(TAnswer::Yes);
                         EXPECT_TRUE(a.Document.Overwrite());
                     },
                     {TBoxKind::Ask}, "mine.dat - タビンコ", "mine.dat", Typed},
        TCommandCase{"AnotherProgramsChangeIsReadWhenTheUserSaysSo", Mine,
                     [](TStarted& a) {
                         a.Type(0, 0, "111111");
                         a.Write("mine.dat", Other);
                         // In this question No means reading the file again. Overwrite then
                         // returns false, since nothing was saved, and the typed 111111 gives way
                         // to 999999 without a mark in the caption.
                         a.Prompts.Answers.push_back(TAnswer::No);
                         EXPECT_FALSE(a.Document.Overwrite());
                         EXPECT_EQ(a.View.Table.Rows[0].Numbers[0], "999999");
                         EXPECT_FALSE(a.Document.Changed());
                     },
                     {TBoxKind::Ask}, "mine.dat - タビンコ", "mine.dat", Other},
        TCommandCase{"TheDialogOnTheFileInUseAsksToo", Mine,
                     [](TStarted& a) {
                         // Choosing the file in use in the dialog must not get round the question:
                         // the other program's contents stay, and Save reports that nothing was
                         // saved.
                         a.Write("mine.dat", Other);
                         a.Prompts.Files.push_back(a.Folder.Host("mine.dat"));
                         EXPECT_FALSE(a.Document.Save());
                     },
                     {TBoxKind::Ask}, "mine.dat - タビンコ", "mine.dat", Other},
        TCommandCase{"ItsOwnSavesAreNoChange", Mine,
                     [](TStarted& a) {
                         // Each save has to renew what the document remembers of the file. If it
                         // kept the state from the start, the second save would take the first one
                         // for another program's change and ask.
                         a.Type(0, 0, "111111");
                         a.Document.Overwrite();
                         a.Type(4, 0, "73");
                         a.Type(0, 0, "999999");
                         a.Document.Overwrite();
                         a.Prompts.Files.push_back(a.Folder.Host("mine.dat"));
                         a.Document.Save();
                     },
                     {}, "mine.dat - タビンコ", "mine.dat", NineKeys("999999", "73")},
        TCommandCase{"AFileGoneSinceIsWrittenAgain", Mine,
                     [](TStarted& a) {
                         // A file that is gone holds nothing the save could destroy, so it is
                         // written again without a question, even though the set has no changes.
                         std::filesystem::remove(a.Folder.Host("mine.dat"));
                         EXPECT_TRUE(a.Document.Overwrite());
                     },
                     {}, "mine.dat - タビンコ", "mine.dat", Mine},
        TCommandCase{"InvalidPrizeSectionsGoWithANewSet", Mine + InvalidRows,
                     [](TStarted& a) {
                         // The sections kept for mending belong to the set they were read with.
                         // After New they must be dropped, or saving over mine.dat would mix them
                         // into an unrelated set.
                         a.Document.New(TableOf2004({}));
                         a.Type(0, 0, "111111");
                         a.Prompts.Files.push_back(a.Folder.Host("mine.dat"));
                         a.Document.Save();
                     },
                     {}, "mine.dat - タビンコ", "mine.dat", NineKeys("111111", "")}),
    [](const testing::TestParamInfo<TCommandCase>& info) { return std::string(info.param.Name); });

TEST(DocumentStart, WarnsOfInvalidPrizeSections)
{
    TStarted app(Mine + InvalidRows);
    ASSERT_EQ(app.BoxKinds(), std::vector<TBoxKind>{TBoxKind::Warn});
    EXPECT_NE(app.Prompts.Boxes[0].Text.find("Prize1"), std::string::npos);
}

// With no settings and no set in the folder, the start creates the 2004 file, opens it and says so
// in a single box. Auto-check starts at 0.
TEST(DocumentStart, MakesThe2004FileWithANotice)
{
    TAppFixture app;
    app.Start();
    ASSERT_EQ(app.Prompts.Boxes.size(), 1u);
    EXPECT_EQ(app.Prompts.Boxes[0].Kind, TBoxKind::Inform);
    EXPECT_EQ(Cp932ToUtf8Lossy(app.View.Caption), "2004年の当せん番号.dat - タビンコ");
    EXPECT_EQ(NineSlotsOf(app.View.Table), Default2004Numbers());
    EXPECT_EQ(app.View.AutoTick, 0);
}

// A hand-made file: its odd values are named at the start, full-width digits
// fold, and a save after a check gives the file back as it was.
TEST(DocumentStart, NamesHandMadeValuesAndASaveKeepsThem)
{
    // First1 has eight digits for a field of six, and Fifth1 has a letter among its three. Third1
    // is merely full-width, so it folds to 1234 and must not be named in the warning.
    const std::string handMade = Cp932("[構成要素]\r\nFirst1=12345678\r\nFirst2=\r\nSecond=24826\r\n"
                                       "Third1=１２３４\r\nThird2=7237\r\nFifth1=4a1\r\nFourth1=10\r\n"
                                       "Fourth2=43\r\nFourth3=83\r\n");
    TStarted app(handMade);
    ASSERT_EQ(app.BoxKinds(), std::vector<TBoxKind>{TBoxKind::Warn});
    const std::string& warning = app.Prompts.Boxes[0].Text;
    EXPECT_NE(warning.find("First1=12345678（6 桁の欄）"), std::string::npos) << warning;
    EXPECT_NE(warning.find("Fifth1=4a1（3 桁の欄）"), std::string::npos) << warning;
    EXPECT_EQ(warning.find("Third1"), std::string::npos) << warning;
    EXPECT_EQ(app.View.Table.Rows[2].Numbers[0], "1234");

    // A check normalises the fields, which gives the table every chance to drift from the file.
    // Changed must stay false, and the save must give back the full-width digits and the odd
    // values byte for byte.
    app.Checking.EntryEdited("123456");
    app.Checking.Check();
    EXPECT_FALSE(app.Document.Changed());
    ASSERT_TRUE(app.Document.Overwrite());
    EXPECT_EQ(app.Read("mine.dat"), handMade);
}

// A folder where the 2004 file must go: the program folder's rights allow
// files, yet the write fails, as in a folder Wine calls writable.
TEST(DocumentStart, AFailedWriteInTheProgramFolderMovesTheFilesToTheUserFolder)
{
    TAppFixture app;
    std::filesystem::create_directory(app.Folder.Host("program"));
    // A folder under the file's own name makes the write fail whatever rights the tests run with,
    // which taking away write permission would not do for root.
    std::filesystem::create_directory(app.Folder.Host("program/" + Cp932("2004年の当せん番号.dat")));
    app.Document.Start({app.Folder.Host("program"), app.Folder.Host("user")});

    const std::string user = app.Document.DataFolder().Path;  // with the host's delimiter at its end
    EXPECT_EQ(app.Document.DataFolder().Kind, TDataFolderKind::User);
    // Compares the files themselves and not the spelling of their paths, since the document's path
    // carries the host's delimiter and may be written differently from the fixture's.
    EXPECT_TRUE(std::filesystem::equivalent(*ToHostPath(user + "tavinko.ini"), app.Folder.Host("user/tavinko.ini")));
    EXPECT_EQ(app.Document.SettingsPath(), user + "tavinko.ini");
    EXPECT_EQ(app.Document.Path(), user + Cp932("2004年の当せん番号.dat"));
    EXPECT_EQ(NineSlotsOf(app.View.Table), Default2004Numbers());
    EXPECT_NE(app.Read("user/" + Cp932("2004年の当せん番号.dat")).find("First1=834131"), std::string::npos);
    ASSERT_EQ(app.Prompts.Boxes.size(), 1u);
    EXPECT_EQ(app.Prompts.Boxes[0].Kind, TBoxKind::Inform);
    // The sentence of the notice, then where the files went.
    EXPECT_EQ(app.Prompts.Boxes[0].Text,
              "2004 年の当せん番号構成ファイル '2004年の当せん番号.dat' を作成しました。\r\n"
              "（この構成ファイルはオリジナルのものも作れます）\r\n"
              "作成した場所: ユーザーのデータ フォルダ「" + Cp932ToUtf8Lossy(user) + "」");
}

// Neither folder can be written: a warning, and the built-in numbers in the fields.
TEST(DocumentStart, AFailedWriteWithoutAUserFolderStillShowsThe2004Numbers)
{
    TAppFixture app;
    // The same obstacle as above, but with no second folder to turn to. The kind stays Program,
    // and the numbers must come from the program itself because no file could be made.
    std::filesystem::create_directory(app.Folder.Host(Cp932("2004年の当せん番号.dat")));
    app.Start();

    EXPECT_EQ(app.Document.DataFolder().Kind, TDataFolderKind::Program);
    EXPECT_EQ(NineSlotsOf(app.View.Table), Default2004Numbers());
    ASSERT_EQ(app.Prompts.Boxes.size(), 1u);
    EXPECT_EQ(app.Prompts.Boxes[0].Kind, TBoxKind::Warn);
}

// "file" is a regular file: no folder can be made under it, not even by root.
// Every setting would be lost in silence: the start-up says so, once, and
// goes on with the 2004 file.
TEST(DocumentStart, WarnsOnceOfASettingsFileItCannotUse)
{
    // Two things that exist under the settings' name yet are no file. A FIFO without a writer
    // blocks a plain open for reading, so a start that opened it without a look at its type would
    // hang.
    const std::function<void(const std::filesystem::path&)> unusable[] = {
        [](const std::filesystem::path& ini) { std::filesystem::create_directory(ini); },
#ifndef _WIN32
        [](const std::filesystem::path& ini) { ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0); },
#endif
    };
    for (const auto& make : unusable) {
        TAppFixture app;
        make(app.Folder.Host("tavinko.ini"));
        app.Start();
        // Only the warnings are counted, because making the 2004 file brings its own notice in the
        // same start.
        std::vector<std::string> warnings;
        for (const TBox& box : app.Prompts.Boxes)
            if (box.Kind == TBoxKind::Warn)
                warnings.push_back(box.Text);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("設定ファイル '" + Cp932ToUtf8Lossy(app.Document.SettingsPath()) + "' を使えません。", 0), 0u)
            << warnings[0];
        EXPECT_EQ(app.View.Table.Rows[0].Numbers[0], "834131");
        // Choosing a digit count would write the setting. The number of boxes must not grow, since
        // the user was already told that settings can't be kept.
        const std::size_t boxes = app.Prompts.Boxes.size();
        app.Checking.ChooseAutoCheck(3);
        EXPECT_EQ(app.Prompts.Boxes.size(), boxes);
    }
}

// A file the start made has to be remembered just like one it read. Otherwise the first save would
// find a file it doesn't know and ask about a change by another program.
TEST(DocumentStart, TheFileItMadeIsNoChangeOfAnotherProgram)
{
    TAppFixture app;
    app.Start();
    app.Prompts.Boxes.clear();
    app.Type(0, 0, "111111");
    EXPECT_TRUE(app.Document.Overwrite());
    EXPECT_TRUE(app.Prompts.Boxes.empty());
}

TEST(DocumentStart, WithoutADataFolderShowsThe2004NumbersAndWritesNothing)
{
    // With a regular file in the middle of the path and no user folder, there is no place for any
    // data. The settings path is then empty, and later choices must write nothing, which the list
    // of names at the end shows.
    TAppFixture app;
    app.Write("file", "x");
    app.Document.Start({app.Folder.Host("file/data"), {}});
    ASSERT_EQ(app.Prompts.Boxes.size(), 1u);
    EXPECT_EQ(app.Prompts.Boxes[0].Kind, TBoxKind::Warn);
    EXPECT_EQ(Cp932ToUtf8Lossy(app.View.Caption), "タビンコ");
    EXPECT_EQ(NineSlotsOf(app.View.Table), Default2004Numbers());
    EXPECT_EQ(app.Document.SettingsPath(), "");

    app.Type(0, 0, "111111");
    // The mark works without a file name too: the caption is the program's name alone, with the
    // star in front once a number is typed.
    EXPECT_EQ(Cp932ToUtf8Lossy(app.View.Caption), "*タビンコ");
    app.Checking.ChooseAutoCheck(3);
    EXPECT_EQ(app.Folder.Names(), std::vector<std::string>{"file"});
}

// The start ends at the error, before any set is shown, which is why the caption is still empty.
// Changed has to be false, or closing the window would ask about a set the user never saw.
TEST(DocumentStart, StopsAtAnAutoSettingThatIsNoNumber)
{
    TAppFixture app;
    app.Write("tavinko.ini", "[Data]\r\nAuto=abc\r\n");
    app.Start();
    ASSERT_EQ(app.Prompts.Boxes.size(), 1u);
    EXPECT_EQ(app.Prompts.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(app.View.Caption, "");
    EXPECT_FALSE(app.Document.Changed());
}

// Closing, New and Open with and without changes, by the answer to the question.
enum class TReplace { Close, New, Open };

// Answer is what the user would choose if asked. It has no effect on a case without changes, where
// the question must not appear.
struct TDiscardCase {
    TReplace Command;
    bool Changed;
    TAnswer Answer;
};

std::string Name(const TDiscardCase& c)
{
    // Both arrays are indexed by the enum values, so they must follow the order of TReplace and of
    // TAnswer, the latter as Yes, No, Cancel. A new value needs its word here, or the index runs
    // past the end.
    const char* commands[] = {"Close", "New", "Open"};
    const char* answers[] = {"Save", "DontSave", "Cancel"};
    return std::string(commands[static_cast<int>(c.Command)]) + (c.Changed ? "Changed" : "Unchanged")
           + answers[static_cast<int>(c.Answer)];
}

// Without changes the answer makes no difference, so only Yes is taken then. That gives four cases
// for each command, three changed and one unchanged, and twelve in all.
std::vector<TDiscardCase> DiscardCases()
{
    std::vector<TDiscardCase> cases;
    for (TReplace command : {TReplace::Close, TReplace::New, TReplace::Open})
        for (bool changed : {false, true})
            for (TAnswer answer : {TAnswer::Yes, TAnswer::No, TAnswer::Cancel})
                if (changed || answer == TAnswer::Yes)
                    cases.push_back({command, changed, answer});
    return cases;
}

// Whether the command went on: the window closes, the new set or the other file is shown.
bool RunCommand(TStarted& app, TReplace command)
{
    // Only MayClose reports its outcome. For New and Open it is read from what the user would see:
    // the untitled caption, or the path of the other file.
    switch (command) {
    case TReplace::Close: return app.Document.MayClose();
    case TReplace::New:
        app.Document.New(TableOf2004({}));
        return app.CaptionUtf8() == "無題 - タビンコ";
    case TReplace::Open:
        app.Prompts.Files.push_back(app.Folder.Host("other.dat"));
        app.Document.Open();
        return app.Document.Path() == app.Folder.Cp932("other.dat");
    }
    return false;
}

class DocumentDiscard : public testing::TestWithParam<TDiscardCase> {};

// The answer is queued even for an unchanged set; there it must remain unused, which the empty
// list of boxes proves. With changes, Yes saves mine.dat without a dialog, because the set has a
// path, so the queued other.dat is left for Open.
TEST_P(DocumentDiscard, AsksOnlyAboutChangesAndFollowsTheAnswer)
{
    const TDiscardCase& c = GetParam();
    TStarted app;
    if (c.Changed)
        app.Type(0, 0, "111111");
    app.Prompts.Answers.push_back(c.Answer);

    const bool wentOn = RunCommand(app, c.Command);

    const std::vector<TBoxKind> asked = c.Changed ? std::vector<TBoxKind>{TBoxKind::Ask} : std::vector<TBoxKind>{};
    EXPECT_EQ(app.BoxKinds(), asked);
    if (c.Changed) {
        EXPECT_EQ(app.Prompts.Boxes[0].Text, "mine.dat の当せん番号は変更されています。保存しますか？");
    }
    // Only Cancel to a question that was really asked holds the command back.
    EXPECT_EQ(wentOn, !c.Changed || c.Answer != TAnswer::Cancel);
    // mine.dat may change in one case only, a typed number with the answer Yes. other.dat is never
    // written, not even when it becomes the set in use.
    EXPECT_EQ(app.Read("mine.dat"), c.Changed && c.Answer == TAnswer::Yes ? Typed : Mine);
    EXPECT_EQ(app.Read("other.dat"), Other);
}

INSTANTIATE_TEST_SUITE_P(Answers, DocumentDiscard, testing::ValuesIn(DiscardCases()),
                         [](const testing::TestParamInfo<TDiscardCase>& info) { return Name(info.param); });

// A save that does not happen keeps the window: a 無題 set whose dialog is
// cancelled, a field a file cannot hold.
TEST(DocumentDiscard, AFailedOrCancelledSaveKeepsTheWindow)
{
    TStarted app;
    app.Document.New(TableOf2004({}));
    app.Type(0, 0, "111111");
    // One Yes for each of the two MayClose calls. The first save fails because no file is queued
    // for its dialog, the second because of the field, although a file name is ready.
    app.Prompts.Answers = {TAnswer::Yes, TAnswer::Yes};
    EXPECT_FALSE(app.Document.MayClose());
    EXPECT_EQ(app.Prompts.Boxes[0].Text, "無題 の当せん番号は変更されています。保存しますか？");
    EXPECT_EQ(app.Prompts.DialogStarts.size(), 1u);

    app.Type(0, 0, "?", false);
    app.Prompts.Files.push_back(app.Folder.Host("new.dat"));
    EXPECT_FALSE(app.Document.MayClose());
    // The listing shows that new.dat was not even created: a refused save may not leave an empty
    // or partial file behind.
    EXPECT_EQ(app.Folder.Names(), (std::vector<std::string>{"mine.dat", "other.dat", "tavinko.ini"}));
    EXPECT_EQ(app.CaptionUtf8(), "*無題 - タビンコ");
}

// A set with a file starts both dialogs at that file. An untitled one opens from the bare data
// folder, and its save adds the name suggested for the fixture's clock, January 2026.
TEST(DocumentDialogs, StartInTheFileInUseElseTheDataFolderWithTheSuggestedName)
{
    TStarted app;
    EXPECT_EQ(app.Document.OpenStartName(), app.Folder.Host("mine.dat"));
    EXPECT_EQ(app.Document.SaveStartName(), app.Folder.Host("mine.dat"));
    app.Document.New(TableOf2004({}));
    EXPECT_EQ(app.Document.OpenStartName(), app.Folder.Host(""));
    EXPECT_EQ(app.Document.SaveStartName(), app.Folder.Host(Cp932("2026年の当せん番号.dat")));
}

// A new set's first save: in the documents folder when the data folder is
// the user's hidden one, never there; a portable program's beside it; the
// data folder where the documents folder is not known.
TEST(DocumentDialogs, ANewSetsFirstSaveStartsInTheDocumentsFolderOfAnInstalledProgram)
{
    TAppFixture app;
    // A bin folder with share/tavinko beside it makes the program count as installed, so its data
    // goes to the user folder. The kind is asserted below because the rest of the test means
    // nothing without it.
    for (const char* folder : {"usr/bin", "usr/share/tavinko", "user", "Documents"})
        std::filesystem::create_directories(app.Folder.Host(folder));
    app.Document.Start({app.Folder.Host("usr/bin"), app.Folder.Host("user"), app.Folder.Host("Documents")});
    ASSERT_EQ(app.Document.DataFolder().Kind, TDataFolderKind::User);
    app.Document.New(TableOf2004({}));
    EXPECT_EQ(app.Document.SaveStartName(), app.Folder.Host("Documents") / app.Folder.Host(Cp932("2026年の当せん番号.dat")).filename());
    // Once saved, the set's own file is where the next save starts.
    app.Prompts.Files.push_back(app.Folder.Host("Documents/mine.dat"));
    ASSERT_TRUE(app.Document.Save());
    EXPECT_EQ(app.Document.SaveStartName(), app.Folder.Host("Documents/mine.dat"));

    // The same installation without a documents folder: the start falls back to the data folder,
    // hidden or not, so that the dialog still has somewhere to begin.
    TAppFixture unknown;
    for (const char* folder : {"usr/bin", "usr/share/tavinko", "user"})
        std::filesystem::create_directories(unknown.Folder.Host(folder));
    unknown.Document.Start({unknown.Folder.Host("usr/bin"), unknown.Folder.Host("user")});
    unknown.Document.New(TableOf2004({}));
    EXPECT_EQ(unknown.Document.SaveStartName(), *ToHostPath(unknown.Document.DataFolder().Path + Cp932("2026年の当せん番号.dat")));

    // Here the documents folder is known but must be ignored, because a portable program keeps its
    // sets beside itself.
    TAppFixture portable;
    std::filesystem::create_directories(portable.Folder.Host("Documents"));
    portable.Document.Start({portable.Folder.Path(), {}, portable.Folder.Host("Documents")});
    ASSERT_EQ(portable.Document.DataFolder().Kind, TDataFolderKind::Program);
    portable.Document.New(TableOf2004({}));
    EXPECT_EQ(portable.Document.SaveStartName(), portable.Folder.Host(Cp932("2026年の当せん番号.dat")));
}

struct TSuggestionCase {
    TRecordTime Today;
    const char* Name;
};

class SuggestedName : public testing::TestWithParam<TSuggestionCase> {};

TEST_P(SuggestedName, IsThisYearsUntilJuneThenTheNext)
{
    EXPECT_EQ(SuggestedFileName(GetParam().Today), Cp932(GetParam().Name));
}

// The year turns between the last second of 30 June and 1 July: the one still suggests 2026, the
// other 2027. December goes with July, so the next year's name is offered for the whole second
// half.
INSTANTIATE_TEST_SUITE_P(Dates, SuggestedName,
                         testing::Values(TSuggestionCase{{2026, 1, 1}, "2026年の当せん番号.dat"},
                                         TSuggestionCase{{2026, 6, 30, 23, 59, 59}, "2026年の当せん番号.dat"},
                                         TSuggestionCase{{2026, 7, 1}, "2027年の当せん番号.dat"},
                                         TSuggestionCase{{2026, 12, 31}, "2027年の当せん番号.dat"}));

// The shape comes without numbers, and the list says which old row each new row continues. Row 0
// continues old row 0 and so gets 455756 back; old row 4 isn't listed and goes with its numbers.
TEST(DocumentEditor, AnEditedTableIsAChangeAndKeepsTheRowsNumbers)
{
    TStarted app;
    TPrizeTable shape = TableOf2004({});
    shape.Rows.pop_back();  // the five-number row goes
    app.Document.TakeEditedTable(shape, {0, 1, 2, 3});
    EXPECT_EQ(app.View.Table.Rows[0].Numbers[0], "455756");
    EXPECT_EQ(app.CaptionUtf8(), "*mine.dat - タビンコ");
}


// A set that knows its exchange period, the fixture's clock at 2026-01-15.
TPrizeTable TableExchangedIn(const TExchangePeriod& period)
{
    TPrizeTable table{{{Cp932("１等"), 6, {"455756"}, ""}, {Cp932("２等"), 4, {"5037"}, ""}}};
    table.Exchange = period;
    return table;
}

// Shown is the whole notice, its text with both flags. An empty Shown means the view gets no
// notice at all, as for a set without a period.
struct TDeadlineShownCase {
    const char* Name;
    std::optional<TExchangePeriod> Period;
    std::optional<TDeadlineNotice> Shown;
};

class DeadlineShown : public testing::TestWithParam<TDeadlineShownCase> {};

TEST_P(DeadlineShown, FollowsTheTableInUse)
{
    const TDeadlineShownCase& c = GetParam();
    TStarted app;
    EXPECT_EQ(app.View.Deadline, std::nullopt);  // the 2004 file has no period
    // The period given here only fills the helper's parameter. The case's own replaces it in the
    // next line, because the helper can't make a table without one.
    TPrizeTable table = TableExchangedIn({{2026, 1, 20}, {2026, 7, 21}});
    table.Exchange = c.Period;
    app.Document.New(table);
    EXPECT_EQ(app.View.Deadline, c.Shown);
    // A check after the end still shows its result.
    app.Checking.EntryEdited("455756");
    // The period informs and doesn't judge: in the case that ended in 2025, the first number still
    // has to be marked as a hit.
    app.Checking.Check();
    EXPECT_EQ(app.View.Marks[0][0], smHit);
    // The editor's shape carries the period as the table does.
    table.Exchange = {{{2026, 1, 16}, {2026, 1, 29}}};
    app.Document.TakeEditedTable(table, {0, 1});
    EXPECT_EQ(app.View.Deadline, (TDeadlineNotice{"引換期限 1月29日（あと 14 日）", false, true}));
}

// The days are counted from 15 January: 16 to the end of that month, 150 from February to June and
// 21 in July make 187.
INSTANTIATE_TEST_SUITE_P(
    Periods, DeadlineShown,
    testing::Values(
        TDeadlineShownCase{"ThisYears", TExchangePeriod{{2026, 1, 20}, {2026, 7, 21}},
                           TDeadlineNotice{"引換期限 7月21日（あと 187 日）", false, false}},
        TDeadlineShownCase{"LastYearsEnded", TExchangePeriod{{2025, 1, 21}, {2025, 7, 22}},
                           TDeadlineNotice{"引換期間は終わりました（2025年7月22日まで）", true, true}},
        TDeadlineShownCase{"None", std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<TDeadlineShownCase>& info) { return std::string(info.param.Name); });

// The event stands on 21 July, the last day of the period, and not on its first. In iCalendar,
// TRIGGER:-P14D sets the reminder 14 days before it. The same file is then handed on to be opened,
// with no box in between.
TEST(Calendar, WritesTheDeadlineThroughTheDialogAndGivesItToTheDesktop)
{
    TStarted app;
    app.Document.New(TableExchangedIn({{2026, 1, 20}, {2026, 7, 21}}));
    const std::filesystem::path file = app.Folder.Host("deadline.ics");
    app.Prompts.Files.push_back(file);
    app.Document.AddToCalendar();
    EXPECT_EQ(app.Prompts.DialogStarts.back(), app.Folder.Host(Cp932("2026年の引換期限.ics")));
    const std::string written = ReadBytes(file);
    EXPECT_NE(written.find("DTSTART;VALUE=DATE:20260721\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("TRIGGER:-P14D\r\n"), std::string::npos) << written;
    EXPECT_EQ(app.Prompts.Opened, std::vector<std::filesystem::path>{file});
    EXPECT_TRUE(app.Prompts.Boxes.empty());
}

// The boxes are not cleared between the three steps, so the counts run on: one after the set
// without a period, still one after the cancelled dialog, two after the folder that isn't there.
TEST(Calendar, SaysWhyItWroteNothing)
{
    TStarted app;
    // The 2004 set has no period: no dialog.
    app.Document.AddToCalendar();
    ASSERT_EQ(app.Prompts.Boxes.size(), 1u);
    EXPECT_EQ(app.Prompts.Boxes[0].Kind, TBoxKind::Warn);
    EXPECT_EQ(app.Prompts.Boxes[0].Text, NoExchangePeriodText());
    EXPECT_TRUE(app.Prompts.DialogStarts.empty());

    // Cancelled: nothing said, nothing written.
    app.Document.New(TableExchangedIn({{2026, 1, 20}, {2026, 7, 21}}));
    app.Document.AddToCalendar();
    EXPECT_EQ(app.Prompts.Boxes.size(), 1u);

    // A folder that is not there: named with the cause, nothing opened.
    app.Prompts.Files.push_back(app.Folder.Host("missing/deadline.ics"));
    // The warning has to give the path and the cause. Opened must stay empty, because there is no
    // file the desktop could be given.
    app.Document.AddToCalendar();
    ASSERT_EQ(app.Prompts.Boxes.size(), 2u);
    EXPECT_EQ(app.Prompts.Boxes[1].Kind, TBoxKind::Warn);
    EXPECT_EQ(app.Prompts.Boxes[1].Text, CalendarNotSavedText(app.Folder.Cp932("missing/deadline.ics"),
                                                              TStoreFault::FolderMissing));
    EXPECT_TRUE(app.Prompts.Opened.empty());
}


// 特別賞 has one number of five figures and one of six, so their length can't settle its digits. The
// other two prizes have a single number each, which does, so just one question with the range 1 to
// 6 is expected.
TEST(Announced, DigitsNoOneToldAreAskedForAndTheAnswerMakesTheRow)
{
    const std::string text = "1等 176357\n特別賞 71632 620161\n3等 86";
    struct TCase {
        std::optional<int> Answer;
        std::vector<std::size_t> RowDigits;
        bool NamedAsLeftOut;
    };
    // Answering 5 puts the row between the other two, in the order of the text. Cancelling leaves
    // out that row alone and keeps the rest of the set.
    for (const TCase& c : {TCase{5, {6, 5, 2}, false}, TCase{std::nullopt, {6, 2}, true}}) {
        TStarted app;
        app.Prompts.Numbers.push_back(c.Answer);
        app.Prompts.Answers.push_back(TAnswer::Yes);  // the preview
        app.Document.NewFromAnnouncement(text);
        ASSERT_EQ(app.Prompts.NumberRanges, (std::vector<std::pair<int, int>>{{1, 6}}));
        ASSERT_FALSE(app.Prompts.Boxes.empty());
        EXPECT_EQ(app.Prompts.Boxes[0].Text,
                  "貼り付けた文からは「特別賞」の桁数がわかりませんでした。\r\n番号: 71632, 620161\r\n"
                  "下何けたの番号ですか？（1～6）\r\nキャンセルすると、この等級は入れません。");
        std::vector<std::size_t> digits;
        for (const TPrizeRow& row : app.View.Table.Rows)
            digits.push_back(static_cast<std::size_t>(row.Digits));
        EXPECT_EQ(digits, c.RowDigits);
        // The preview is the last question, so it can tell what became of the prize. It must name
        // 特別賞 as left out after a cancel, and must not when the digits were given.
        ASSERT_FALSE(app.Prompts.Questions.empty());
        EXPECT_EQ(app.Prompts.Questions.back().Text.find("入れなかった等級: 特別賞") != std::string::npos,
                  c.NamedAsLeftOut)
            << app.Prompts.Questions.back().Text;
    }
}

} // namespace
