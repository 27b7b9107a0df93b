/*
 * Drives the main window's menu through a real form and checks what a user would notice: field
 * texts, the window title, the boxes shown and the bytes on disk. The tests share the fixture's
 * form, its temporary folder and a recording prompt object that stands in for dialogs and message
 * boxes. An answer or a file name has to be queued in Prompts before the command runs, because the
 * command asks for it while it is still being handled. Boxes keeps growing through a test, so it
 * is cleared wherever the start-up's own box would upset a count.
 */
#include "FormFixture.h"

#include "app/CardReading.h"
#include "app/MainTexts.h"
#include "app/MenuTexts.h"
#include "store/WinningNumberFile.h"
#include "win32/Win32Text.h"

#include <string>
#include <vector>

namespace {

using MenuCommandsTest = FormFixture;

// Reads by position, since separators have no caption to look up. The buffer starts zeroed, so an
// item without text gives an empty string; a text beyond 255 characters would be cut.
std::wstring MenuString(HMENU menu, UINT position)
{
    wchar_t text[256] = {};
    GetMenuStringW(menu, position, text, static_cast<int>(std::size(text)), MF_BYPOSITION);
    return text;
}

TEST_F(MenuCommandsTest, TheMenuBarShowsTheLayersCaptionsWithTheShortcutsAfterATab)
{
    TForm1& form = StartForm();
    HMENU bar = GetMenu(form.Handle());
    const auto menus = MainMenu();
    // Has to stop the test on a mismatch: the loop below uses the table's indices on the real menu
    // bar.
    ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(menus.size()));
    for (UINT m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(MenuString(bar, m), WideOfUtf8(menus[m].Caption));
        HMENU menu = GetSubMenu(bar, static_cast<int>(m));
        std::vector<std::wstring> expected;
        for (const TMenuItemText& item : menus[m].Items) {
            const std::string shortcut = ShortcutName(item.Shortcut);
            // A separator is expected as an empty text, and an item without a shortcut must carry
            // no trailing tab.
            expected.push_back(item.Separator() ? L""
                                                : WideOfUtf8(std::string(item.Caption))
                                                      + (shortcut.empty() ? L"" : L"\t" + WideOfUtf8(shortcut)));
        }
        ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected.size()));
        for (UINT i = 0; i < expected.size(); ++i)
            EXPECT_EQ(MenuString(menu, i), expected[i]) << m << ' ' << i;
    }
    // The loop takes its expectations from the same table the menu shows, so this literal pins one
    // caption and its shortcut independently.
    EXPECT_EQ(MenuString(GetSubMenu(bar, 0), 0), L"構成をファイルから開く(&O)...\tCtrl+O");
    // Offered with no reader beside the program too: its use says where the reader comes from.
    EXPECT_EQ(GetMenuState(bar, CmdImages, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// Spelled as CP932 bytes because WriteBytes puts them on disk as they are, whereas Japanese
// literals in this file are compared as UTF-8 or wide text.
const std::string Section = "[\x8d\x5c\x90\xac\x97\x76\x91\x66]\r\n";  // [構成要素]

// The refused file holds a valid section with different numbers, so only its extension can be the
// reason, and a wrong load would show as 333333.
TEST_F(MenuCommandsTest, OpenTakesADatFileAndRefusesAnyOther)
{
    WriteBytes(Folder.Host("other.dat"), Section + "First1=111111\r\nSecond=22222\r\n");
    WriteBytes(Folder.Host("other.txt"), Section + "First1=333333\r\n");
    TForm1& form = StartForm();
    Prompts.Boxes.clear();

    Prompts.Files.push_back(Folder.Host("other.txt"));
    Menu(CmdOpen);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Warn);
    EXPECT_EQ(Prompts.Boxes[0].Text, NotADatFileText());
    // The refusal leaves the fields on the table the form started with.
    EXPECT_EQ(Text("Edit1_1"), L"834131");

    Prompts.Files.push_back(Folder.Host("other.dat"));
    Menu(CmdOpen);
    EXPECT_EQ(Text("Edit1_1"), L"111111");
    EXPECT_EQ(Text("Edit2_1"), L"22222");
    // The file has no key for this field, so opening must empty it and not leave the former
    // table's number behind.
    EXPECT_EQ(Text("Edit5_1"), L"");
    EXPECT_EQ(WindowText(form.Handle()), L"other.dat - タビンコ");
    // The ini file is searched as raw bytes, so the name is given in its CP932 form.
    EXPECT_NE(ReadBytes(Folder.Host("tavinko.ini")).find("File=" + Folder.Cp932("other.dat")), std::string::npos);

    // Ctrl+O is the same command.
    Prompts.Files.push_back(std::nullopt);
    // The message goes straight to TranslateKeys and never through the queue. Its Ctrl state
    // therefore has to be set by hand with SetKeyboardState; the queued nullopt is a dialog closed
    // without a choice.
    MSG key{Control("Edit"), WM_KEYDOWN, 'O', 1, 0, {}};
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    const bool taken = form.TranslateKeys(key);
    // Ctrl is released before the expectations, so the pressed state does not leak into later
    // tests on this thread.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_TRUE(taken);
    // Two menu commands and this key press make three dialogs.
    EXPECT_EQ(Prompts.DialogStarts.size(), 3u);
}

TEST_F(MenuCommandsTest, SaveWritesTheNineKeysAndRefusesATextAFileCannotHold)
{
    TForm1& form = StartForm();
    SetText("Edit2_1", L"12345");
    // The asterisk marks an edit that is not yet saved.
    EXPECT_EQ(WindowText(form.Handle()), L"*2004年の当せん番号.dat - タビンコ");

    SetText("Edit3_1", L"1\x20ac");  // no CP932 form
    Prompts.Files.push_back(Folder.Host("new.dat"));
    Menu(CmdSave);
    ASSERT_FALSE(Prompts.Boxes.empty());
    EXPECT_EQ(Prompts.Boxes.back().Text, UnstorableFieldText("\x82\x52\x93\x99 1", "\xE2\x82\xAC"));  // ３等 1, €
    EXPECT_NE(Prompts.Boxes.back().Text.find("\xE3\x80\x8C\xE2\x82\xAC\xE3\x80\x8D(U+20AC)"), std::string::npos);  // 「€」
    // One unstorable field stops the whole save: not even a partial file may appear.
    EXPECT_FALSE(std::filesystem::exists(Folder.Host("new.dat")));

    SetText("Edit3_1", L"4332");
    Prompts.Files.push_back(Folder.Host("new.dat"));
    Menu(CmdSave);
    // The start-up table with the two edits in it, 12345 and 4332. The empty second value is the
    // First2 that this table does not have.
    TWinningNumbers expected{"834131", "", "12345", "4332", "7237", "411", "10", "43", "83"};
    ASSERT_TRUE(SaveWinningNumbers(Folder.Cp932("expected.dat"), expected));
    // Compares whole files, so key order, line ends and encoding are checked along with the
    // values.
    EXPECT_EQ(ReadBytes(Folder.Host("new.dat")), ReadBytes(Folder.Host("expected.dat")));
    EXPECT_EQ(WindowText(form.Handle()), L"new.dat - タビンコ");
}

// A hand-made file: full-width digits fold in the fields, a value longer
// than its field is named, and a save after a check keeps the file's texts.
TEST_F(MenuCommandsTest, HandMadeValuesAreNamedAndKeptThroughACheckAndASave)
{
    const std::string file = Section + "First1=\x82\x53\x82\x54\x82\x54\x82\x56\x82\x54\x82\x55\r\n"  // ４５５７５６
                             "Second=12345678\r\n";
    WriteBytes(Folder.Host("hand.dat"), file);
    TForm1& form = StartForm();
    Prompts.Boxes.clear();
    Prompts.Files.push_back(Folder.Host("hand.dat"));
    Menu(CmdOpen);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Warn);
    EXPECT_NE(Prompts.Boxes[0].Text.find("Second=12345678（5 桁の欄）"), std::string::npos);
    EXPECT_EQ(Text("Edit1_1"), L"455756");
    // Opening only warns: all eight digits stay in the five-digit field until a check is made.
    EXPECT_EQ(Text("Edit2_1"), L"12345678");

    SetText("Edit", L"455756");
    Key("Edit", VK_RETURN);
    // The check cuts the field to its last five digits, 12345678 to 45678. The title below has no
    // asterisk, so this tidying does not count as an edit.
    EXPECT_EQ(Text("Edit2_1"), L"45678");
    EXPECT_EQ(WindowText(form.Handle()), L"hand.dat - タビンコ");
    Menu(CmdOverwrite);
    // The file keeps its full-width digits and its eight-digit value, not the 455756 and 45678 on
    // screen. The seven keys it lacked are appended empty, making nine.
    EXPECT_EQ(ReadBytes(Folder.Host("hand.dat")),
              file + "First2=\r\nThird1=\r\nThird2=\r\nFifth1=\r\nFourth1=\r\nFourth2=\r\nFourth3=\r\n");
}

TEST_F(MenuCommandsTest, OverwritingAFileAnotherProgramHoldsSaysSoAndKeepsTheEdit)
{
    TForm1& form = StartForm();
    SetText("Edit2_1", L"12345");
    const std::filesystem::path file = Folder.Path() / FromUtf8("2004年の当せん番号.dat");
    const std::string before = ReadBytes(file);
    // As an editor holds it: reading shared, deleting not.
    const HANDLE holder = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without this handle the overwrite would simply succeed and the test would prove nothing.
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    Prompts.Boxes.clear();
    Menu(CmdOverwrite);
    // Closed before the assertions, since a failing ASSERT returns from the test and would leave
    // the file held.
    CloseHandle(holder);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_NE(Prompts.Boxes[0].Text.find("別のプログラムがこのファイルを開いています"), std::string::npos)
        << Prompts.Boxes[0].Text;
    // The message must name the real cause and not send the user to look at the folder.
    EXPECT_EQ(Prompts.Boxes[0].Text.find("フォルダ"), std::string::npos) << Prompts.Boxes[0].Text;
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(WindowText(form.Handle()), L"*2004年の当せん番号.dat - タビンコ");
}

// Another window saved the file in use: 上書き保存 asks first; キャンセル
// keeps the other's numbers, 読み込み直す shows them, 上書き保存 writes.
TEST_F(MenuCommandsTest, OverwriteAsksAboutAnotherProgramsChange)
{
    TForm1& form = StartForm();
    Prompts.Boxes.clear();
    const std::string name = "2004\x94\x4e\x82\xcc\x93\x96\x82\xb9\x82\xf1\x94\xd4\x8d\x86.dat";  // 2004年の当せん番号.dat
    const std::filesystem::path file = Folder.Host(name);
    const std::string other = Section + "First1=111111\r\nFirst2=222222\r\n";
    // Written behind the form's back, so the file no longer matches what the form loaded.
    WriteBytes(file, other);

    Prompts.Answers.push_back(TAnswer::Cancel);
    Menu(CmdOverwrite);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Ask);
    EXPECT_EQ(Prompts.Boxes[0].Text, FileChangedQuestion(Form->DocumentRef().Path()));
    EXPECT_NE(Prompts.Boxes[0].Text.find("2004年の当せん番号.dat"), std::string::npos);
    EXPECT_EQ(ReadBytes(file), other);
    EXPECT_EQ(Text("Edit1_1"), L"834131");

    // No stands for reloading here: the file stays as it is and the fields take its numbers.
    Prompts.Answers.push_back(TAnswer::No);
    Menu(CmdOverwrite);
    EXPECT_EQ(ReadBytes(file), other);
    EXPECT_EQ(Text("Edit1_1"), L"111111");
    EXPECT_EQ(Text("Edit1_2"), L"222222");
    EXPECT_EQ(WindowText(form.Handle()), L"2004年の当せん番号.dat - タビンコ");

    SetText("Edit1_2", L"333333");
    Menu(CmdOverwrite);
    // Still the two questions from before. Reloading made the file's present state the known one,
    // so this overwrite goes through without asking.
    EXPECT_EQ(Prompts.Boxes.size(), 2u);
    EXPECT_EQ(LoadWinningNumbers(Folder.Cp932(name))[1], "333333");
}

TEST_F(MenuCommandsTest, NewShowsTheDrawsTableEmptyAndTheCloseQuestionGuardsIt)
{
    TForm1& form = StartForm();
    // The commands for new tables have consecutive ids, so the draw is chosen by its offset from
    // CmdNew1.
    Menu(CmdNew1 + 3);  // 2019年以降: 1等 6桁, 2等 下4桁, 3等 下2桁 ×3
    EXPECT_EQ(WindowText(form.Handle()), L"無題 - タビンコ");
    EXPECT_EQ(Text("LabT3"), L"３等(下２桁):");
    EXPECT_EQ(Text("Edit3_3"), L"");
    // This draw has three prizes, so a fourth prize's field is not merely hidden: it does not
    // exist.
    EXPECT_EQ(form.Control("Edit4_1"), nullptr);

    SetText("Edit3_1", L"12");
    Prompts.Answers.push_back(TAnswer::Cancel);
    // The typed number makes the table unsaved, so closing asks, and Cancel must keep the window
    // alive.
    SendMessageW(form.Handle(), WM_CLOSE, 0, 0);
    ASSERT_EQ(Prompts.Boxes.back().Kind, TRecordingPrompts::TKind::Ask);
    EXPECT_TRUE(IsWindow(form.Handle()));
}

TEST_F(MenuCommandsTest, HelpShowsTheUsageAndOpensTheReadmeBesideTheProgram)
{
    StartForm();
    Prompts.Boxes.clear();
    Menu(CmdUse);
    Menu(CmdReadme);
    ASSERT_EQ(Prompts.Boxes.size(), 2u);
    EXPECT_EQ(Prompts.Boxes[0].Text, UsageText());
    EXPECT_EQ(Prompts.Boxes[1].Kind, TRecordingPrompts::TKind::Warn);
    EXPECT_EQ(Prompts.Boxes[1].Text, ReadmeMissingText());
    EXPECT_TRUE(Prompts.Opened.empty());

    // Created while the program runs: the readme is looked for at each use, so the same command
    // now succeeds.
    WriteBytes(Folder.Host("tavinko.txt"), "readme");
    Menu(CmdReadme);
    ASSERT_EQ(Prompts.Opened.size(), 1u);
    // Compares the files themselves and not their spelling, so a differently written path to the
    // same readme passes.
    EXPECT_TRUE(std::filesystem::equivalent(Prompts.Opened[0], Folder.Host("tavinko.txt")));
}

} // namespace
