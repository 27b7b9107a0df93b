/*
 * Runs the main window from its start to its redrawing and compares the controls, the recorded
 * boxes and sounds and the files in the folder with what is expected. Files a test supplies are
 * written before the start or the menu command that reads them, and input then arrives as messages
 * through the fixture. The expected numbers and marks are arrays in slot order, and SlotNames
 * turns the same index into a control's name. Checks leave state behind, such as marks and a
 * selected entry, so the steps within a test depend on their order.
 */
#include "FormFixture.h"

#include "core/PrizeSlots.h"
#include "win32/Program.h"
#include "app/MainLayout.h"
#include "app/PrizeGridLayout.h"
#include "app/StartupTexts.h"
#include "store/TextCodec.h"
#include "win32/Win32Text.h"
#include "win32/WorkArea.h"

#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The position in this array is the slot's index, so the order must match that of the number and
// mark arrays below.
constexpr std::array<std::string_view, SlotCount> SlotNames{
    "Edit1_1", "Edit1_2", "Edit2_1", "Edit3_1", "Edit3_2", "Edit4_1", "Edit5_1", "Edit5_2", "Edit5_3"};

// Turns a colour into a word so that a failed comparison names the mark. The first match wins,
// which matters for the miss colour: it is the system's button face and follows the user's colour
// scheme.
std::string ColourName(COLORREF colour)
{
    if (colour == HitColour())
        return "hit";
    if (colour == PossibleColour())
        return "possible";
    if (colour == MissColour())
        return "miss";
    if (colour == WhiteColour())
        return "white";
    return "other";
}

using MainWindowTest = FormFixture;

// A control's place in the window's client coordinates.
RECT ClientRectOf(HWND form, HWND control)
{
    RECT at{};
    GetWindowRect(control, &at);
    // The rectangle is passed as two points, its top-left and bottom-right corners, and the null
    // window means that they are in screen coordinates.
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&at), 2);
    return at;
}

TEST_F(MainWindowTest, FirstStartMakesThe2004FileAndShowsItAtTheLayoutsPlaces)
{
    TForm1& form = StartForm();
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Inform);
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder.Host("2004\x94\x4e\x82\xcc\x93\x96\x82\xb9\x82\xf1\x94\xd4\x8d\x86.dat")));
    EXPECT_EQ(WindowText(form.Handle()), L"2004年の当せん番号.dat - タビンコ");

    // In slot order: the second number of the first prize is empty, and its field must still exist
    // and be white like the others.
    const std::array<std::wstring, SlotCount> numbers{L"834131", L"", L"24826", L"4332", L"7237",
                                                      L"411",    L"10", L"43",  L"83"};
    for (std::size_t slot = 0; slot < SlotCount; ++slot) {
        EXPECT_EQ(Text(SlotNames[slot]), numbers[slot]) << SlotNames[slot];
        EXPECT_EQ(Colour(SlotNames[slot]), WhiteColour()) << SlotNames[slot];
    }
    EXPECT_EQ(Text("Lab1"), L"下１桁～６桁:");
    EXPECT_EQ(Text("Lab2"), L"（");
    EXPECT_EQ(Text("BtnOk"), L"確認");
    EXPECT_EQ(Text("LabT1"), L"１等(　 ６桁):");
    EXPECT_EQ(Text("Grp"), L"当せん番号 （Ａ組Ｂ組共通）");

    // At 96 dpi the client coordinates of the layout, the fields inside the group box.
    struct TPlace {
        std::string_view Name;
        RECT At;
    };
    // Right and bottom are exclusive, so BtnN7 from 8 to 45 and from 60 to 85 is 37 wide and 25
    // high.
    const std::vector<TPlace> places{
        {"Edit", {8, 28, 125, 52}},       {"BtnN7", {8, 60, 45, 85}},     {"BtnN0", {8, 144, 45, 169}},
        {"BtnOk", {48, 144, 125, 169}},   {"Grp", {132, 8, 333, 169}},    {"Edit1_1", {204, 27, 261, 50}},
        {"Edit1_2", {268, 27, 325, 50}},  {"Edit5_3", {288, 139, 325, 162}},
    };
    for (const TPlace& place : places) {
        RECT at{};
        GetWindowRect(Control(place.Name), &at);
        MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&at), 2);
        EXPECT_EQ(at.left, place.At.left) << place.Name;
        EXPECT_EQ(at.top, place.At.top) << place.Name;
        EXPECT_EQ(at.right, place.At.right) << place.Name;
        EXPECT_EQ(at.bottom, place.At.bottom) << place.Name;
    }
    // Every key and label where the one layout table of both front-ends puts it.
    for (const TKeypadKey& key : KeypadKeysAt) {
        const std::string name = "BtnN" + std::to_string(key.Digit);
        const RECT at = ClientRectOf(form.Handle(), Control(name));
        EXPECT_EQ(at.left, key.Left) << name;
        EXPECT_EQ(at.top, key.Top) << name;
        EXPECT_EQ(at.right - at.left, KeypadKeyWidth) << name;
        EXPECT_EQ(at.bottom - at.top, KeypadKeyHeight) << name;
    }
    for (const TFixedLabel& label : EntryLabelsAt) {
        const RECT at = ClientRectOf(form.Handle(), Control(label.Name));
        EXPECT_EQ(at.left, label.Left) << label.Name;
        EXPECT_EQ(at.top, label.Top) << label.Name;
    }
    RECT client{};
    GetClientRect(form.Handle(), &client);
    // The group box ends at 333 across and 169 down, so the client area leaves 8 pixels beyond it,
    // the same margin as at the left and top.
    EXPECT_EQ(client.right, 341);
    EXPECT_EQ(client.bottom, 177);
}

// tavinko.ini as a folder would lose every setting in silence: the start
// warns of it once, and comes up with the 2004 file.
TEST_F(MainWindowTest, ASettingsFileThatIsAFolderIsWarnedOfAtTheStart)
{
    // The folder has to be there before StartForm, as the settings are looked for during the
    // start. The warning then comes ahead of the box about the new 2004 file.
    ASSERT_TRUE(std::filesystem::create_directory(Folder.Host("tavinko.ini")));
    TForm1& form = StartForm();
    ASSERT_EQ(Prompts.Boxes.size(), 2u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Warn);
    EXPECT_EQ(Prompts.Boxes[0].Text.rfind("設定ファイル '", 0), 0u) << Prompts.Boxes[0].Text;
    EXPECT_NE(Prompts.Boxes[0].Text.find("tavinko.ini' を使えません。"), std::string::npos) << Prompts.Boxes[0].Text;
    EXPECT_EQ(Prompts.Boxes[1].Kind, TRecordingPrompts::TKind::Inform);
    EXPECT_EQ(WindowText(form.Handle()), L"2004年の当せん番号.dat - タビンコ");
}

TEST_F(MainWindowTest, StartsWithTheFileOfTheSettingsAndItsAutoCheck)
{
    // With a settings file naming a table that exists, the start has nothing to report, so no box
    // at all is expected.
    WriteBytes(Folder.Host("tavinko.ini"), "[Data]\r\nFile=" + Folder.Cp932("mine.dat") + "\r\nAuto=2\r\n");
    WriteBytes(Folder.Host("mine.dat"), "[\x8d\x5c\x90\xac\x97\x76\x91\x66]\r\nFirst1=123456\r\nFourth1=56\r\n");
    TForm1& form = StartForm();
    EXPECT_TRUE(Prompts.Boxes.empty());
    EXPECT_EQ(WindowText(form.Handle()), L"mine.dat - タビンコ");
    EXPECT_EQ(Text("Edit1_1"), L"123456");
    EXPECT_EQ(Text("Edit5_1"), L"56");

    // After "5" the entry is too short for Auto=2; "56" is checked. It is all of Edit5_1's number,
    // a hit, but only the end of 123456, which stays possible. The two marks give one sound, and
    // the exact comparison also shows that the first digit made none.
    Type("Edit", L"56");  // the second digit checks
    EXPECT_EQ(ColourName(Colour("Edit1_1")), "possible");
    EXPECT_EQ(ColourName(Colour("Edit5_1")), "hit");
    EXPECT_EQ(Prompts.Sounds, std::vector<TCheckSound>{TCheckSound::Match});
}

TEST_F(MainWindowTest, ChecksThe2004ExamplesWithTheirMarksAndSounds)
{
    struct TCase {
        std::wstring Entry;
        std::array<std::string_view, SlotCount> Marks;
        TCheckSound Sound;
    };
    constexpr std::string_view H = "hit", P = "possible", M = "miss";
    // A number is hit when the entry ends with all of it: 12343 ends with 43. It is possible when
    // the entry is shorter and the number ends with it: 3 fits both 43 and 83, and 1 fits 834131
    // and 411. A possible win sounds as a match, while an empty entry misses everywhere.
    const std::vector<TCase> cases{
        {L"834131", {H, M, M, M, M, M, M, M, M}, TCheckSound::Match},
        {L"924826", {M, M, H, M, M, M, M, M, M}, TCheckSound::Match},
        {L"411", {M, M, M, M, M, H, M, M, M}, TCheckSound::Match},
        {L"12343", {M, M, M, M, M, M, M, H, M}, TCheckSound::Match},
        {L"3", {M, M, M, M, M, M, M, P, P}, TCheckSound::Match},
        {L"1", {P, M, M, M, M, P, M, M, M}, TCheckSound::Match},
        {L"999999", {M, M, M, M, M, M, M, M, M}, TCheckSound::NoMatch},
        {L"", {M, M, M, M, M, M, M, M, M}, TCheckSound::NoMatch},
    };
    StartForm();
    for (const TCase& c : cases) {
        // The one window serves all cases, so the sounds of the case before are dropped to leave
        // this check's sound alone in the list.
        Prompts.Sounds.clear();
        SetText("Edit", c.Entry);
        Key("Edit", VK_RETURN);  // Enter in the entry clicks 確認
        for (std::size_t slot = 0; slot < SlotCount; ++slot)
            EXPECT_EQ(ColourName(Colour(SlotNames[slot])), c.Marks[slot]) << Utf8OfWide(c.Entry) << " " << SlotNames[slot];
        EXPECT_EQ(Prompts.Sounds, std::vector<TCheckSound>{c.Sound}) << Utf8OfWide(c.Entry);
        // The whole entry selected, for the next number.
        DWORD start = 1, end = 0;
        // The start begins at 1 so that a message which wrote nothing could not pass as a
        // selection from 0. For the empty entry both ends are 0.
        SendMessageW(Control("Edit"), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(GetFocus(), Control("Edit"));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, c.Entry.size());
    }
}

TEST_F(MainWindowTest, TheEntryFollowsItsLengthAndAutoCheckFiresAtTheChosenCount)
{
    StartForm();
    // The auto-check commands are numbered in a row from CmdAuto0, so adding 3 chooses a check at
    // three digits. The choice is written to the settings file at once, not at the end of the
    // program.
    Menu(CmdAuto0 + 3);
    EXPECT_NE(ReadBytes(Folder.Host("tavinko.ini")).find("Auto=3"), std::string::npos);

    // The letter is filtered out, so the entry holds two digits, the caption counts two, and the
    // check at three has not yet fired.
    Type("Edit", L"4a1");
    EXPECT_EQ(Text("Edit"), L"41");
    EXPECT_EQ(Text("Lab2"), L"（下２");
    EXPECT_TRUE(Prompts.Sounds.empty());
    Type("Edit", L"1");
    EXPECT_EQ(ColourName(Colour("Edit4_1")), "hit");
    EXPECT_EQ(Prompts.Sounds.size(), 1u);

    // The next digit replaces the selected entry: the marks go, no check.
    Type("Edit", L"4");
    EXPECT_EQ(Text("Edit"), L"4");
    EXPECT_EQ(Text("Lab2"), L"（下１");
    for (std::string_view slot : SlotNames)
        EXPECT_EQ(ColourName(Colour(slot)), "white") << slot;
    EXPECT_EQ(Prompts.Sounds.size(), 1u);

    // Editing a winning number takes its own mark only.
    SetText("Edit", L"");
    // Three digits check again and bring the marks back, which the edit of Edit2_1 needs: its
    // field turns white while the hit on 411 remains.
    Type("Edit", L"411");
    SetText("Edit2_1", L"1");
    EXPECT_EQ(ColourName(Colour("Edit2_1")), "white");
    EXPECT_EQ(ColourName(Colour("Edit4_1")), "hit");
}

TEST_F(MainWindowTest, TheKeypadEntersDigitsAtTheSelectionAndStopsAtSix)
{
    StartForm();
    Menu(CmdAuto0 + 1);
    Click("BtnN7");  // one digit checks at once
    EXPECT_EQ(Text("Edit"), L"7");
    // 7237 ends with 7, so a single digit can only make it possible.
    EXPECT_EQ(ColourName(Colour("Edit3_2")), "possible");
    Click("BtnN3");  // the entry was selected by the check: replaced
    EXPECT_EQ(Text("Edit"), L"3");

    Menu(CmdAuto0);
    SetText("Edit", L"12345");
    // The selection from 2 to 4 covers "34" in 12345. The 6 takes its place, giving 1265, and the
    // caption follows to four digits.
    SendMessageW(Control("Edit"), EM_SETSEL, 2, 4);
    Click("BtnN6");
    EXPECT_EQ(Text("Edit"), L"1265");
    EXPECT_EQ(Text("Lab2"), L"（下４");

    SetText("Edit", L"123456");
    // With the caret at the end and nothing selected, a seventh digit has no room and the entry
    // stays as it was.
    SendMessageW(Control("Edit"), EM_SETSEL, 6, 6);
    Click("BtnN7");
    EXPECT_EQ(Text("Edit"), L"123456");
    EXPECT_EQ(Text("Lab2"), L"（　 ６");

    // Digits and Backspace typed on a keypad button go to the entry.
    SetText("Edit", L"");
    Click("BtnN1");
    // The characters are all sent to the button itself: 1 from the click grows to 125, and
    // Backspace leaves 12. The focus has moved to the entry by the end.
    Type("BtnN1", L"25\b");
    EXPECT_EQ(Text("Edit"), L"12");
    EXPECT_EQ(GetFocus(), Control("Edit"));
}

// A CBT hook that refuses the main window, as a system out of window
// handles would.
HHOOK Refusing = nullptr;
LRESULT CALLBACK RefuseMainWindow(int code, WPARAM wParam, LPARAM lParam)
{
    // At this point the window exists but its creation is not finished, so its class can be read
    // from the handle. A nonzero return makes the system destroy it, and CreateWindowExW gives
    // null; other classes pass on to the next hook.
    if (code == HCBT_CREATEWND) {
        wchar_t name[64] = {};
        GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
        if (std::wstring_view(name) == L"TavinkoMainWindow")
            return 1;
    }
    return CallNextHookEx(Refusing, code, wParam, lParam);
}

TEST_F(MainWindowTest, WithoutAMainWindowTheProgramSaysSoAndEnds)
{
    // The hook covers this thread only and must be in place before the form is constructed, where
    // the window is made. It is removed straight after, so that RunMainWindow meets the missing
    // window and not the hook.
    Refusing = SetWindowsHookExW(WH_CBT, &RefuseMainWindow, nullptr, GetCurrentThreadId());
    ASSERT_NE(Refusing, nullptr);
    TForm1 form(Prompts, TProgramFolders{Folder.Path() / L"", {}});
    UnhookWindowsHookEx(Refusing);
    EXPECT_EQ(form.Handle(), nullptr);

    EXPECT_EQ(RunMainWindow(form, Prompts), 1);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Warn);
    EXPECT_EQ(Prompts.Boxes[0].Text, Cp932ToUtf8Lossy(MainWindowFailedText()));
    // Nothing was started: no file made in the program folder.
    EXPECT_TRUE(std::filesystem::is_empty(Folder.Path()));
}

} // namespace

namespace {

// Called for each top-level window of the thread. Returning FALSE ends the search at the first
// tooltip window; if there is none, the caller's handle stays null.
BOOL CALLBACK FindTip(HWND window, LPARAM found)
{
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring_view(name) != TOOLTIPS_CLASSW)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

// A note of 100 characters: the label's tip is lines of the layer's length,
// which the tip shows as lines (it has a width), and which read as the note.
TEST_F(MainWindowTest, ALongNotesTipIsABlockOfLines)
{
    std::wstring note = std::wstring(60, L'寄') + L"、" + std::wstring(39, L'附');
    WriteBytes(Folder.Host("long.dat"), Cp932OfWideLossy(L"[構成要素]\r\n[Prize1]\r\nName=特別賞\r\nDigits=6\r\n"
                                                         L"Number1=455756\r\nNote=" + note + L"\r\n"));
    TForm1& form = StartForm();
    // The path is given to the prompts before the command runs, since the open command asks them
    // for its file.
    Prompts.Files.push_back(Folder.Host("long.dat"));
    Menu(CmdOpen);
    HWND tips = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindTip, reinterpret_cast<LPARAM>(&tips));
    ASSERT_NE(tips, nullptr);
    // A tooltip with no maximum width answers -1 and shows its text on a single line, ignoring the
    // line breaks.
    EXPECT_GT(static_cast<int>(SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0)), 0);
    wchar_t text[1024] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = form.Handle();
    // A tool is found by its owner window and its id together, and here the id is the label's own
    // handle. Should the tool not be found, the zeroed buffer reads as one empty line and the
    // count below fails.
    tool.uId = reinterpret_cast<UINT_PTR>(Control("LabT1"));
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    std::wstring shown = text;
    std::vector<std::wstring> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = shown.find(L"\r\n", start);
        // For the last line no break is found, and the huge length that results is cut by substr
        // to what remains. The line is stored before the loop ends, so it is not lost.
        lines.push_back(shown.substr(start, end - start));
        if (end == std::wstring::npos)
            break;
        start = end + 2;
    }
    ASSERT_GE(lines.size(), 4u) << Cp932OfWideLossy(shown);
    std::wstring joined;
    for (const std::wstring& line : lines) {
        EXPECT_LE(line.size(), NoteTipLineChars);
        joined += line;
    }
    // The pieces are joined with nothing between them, so a character dropped or added at a line
    // break would show here.
    EXPECT_EQ(joined, note);
}

} // namespace

namespace {

// A table of eight rows grows the window: placed at the work area's
// bottom-right corner before, it is centred in the work area after, and
// drawn anew over its whole client area.
TEST_F(MainWindowTest, AGrownWindowStaysInTheWorkAreaAndIsDrawnAnew)
{
    std::string file = Cp932OfWideLossy(L"[構成要素]\r\n");
    // Eight rows of six fields, each for six digits, make the table both taller and wider than the
    // 2004 one; the last field is Edit8_6.
    for (int row = 1; row <= 8; ++row)
        file += "[Prize" + std::to_string(row) + "]\r\nDigits=6\r\nCount=6\r\n";
    WriteBytes(Folder.Host("eight.dat"), file);
    TForm1& form = StartForm();
    const TRect area = WorkArea();
    RECT before{};
    GetWindowRect(form.Handle(), &before);
    // Taking the window's size from the right and bottom edges puts it flush in the corner, so any
    // growth from there would leave the work area unless the window is moved.
    SetWindowPos(form.Handle(), nullptr, area.Right - (before.right - before.left),
                 area.Bottom - (before.bottom - before.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Painting what is pending now empties the update region, so that what is found in it later
    // comes from opening the larger table.
    UpdateWindow(form.Handle());
    Prompts.Files.push_back(Folder.Host("eight.dat"));
    Menu(CmdOpen);
    ASSERT_NE(form.Control("Edit8_6"), nullptr);
    RECT after{};
    GetWindowRect(form.Handle(), &after);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    EXPECT_GE(after.left, area.Left);
    EXPECT_GE(after.top, area.Top);
    EXPECT_LE(after.right, area.Right);
    EXPECT_LE(after.bottom, area.Bottom);
    // The centre is worked out from the size after growing; centring by the old size would give
    // another corner.
    const TPoint centred = CentreInWorkArea(after.right - after.left, after.bottom - after.top, area);
    EXPECT_EQ(after.left, centred.X);
    EXPECT_EQ(after.top, centred.Y);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    RECT update{};
    // The region is read before any message loop runs, as a WM_PAINT handled in between would
    // empty it. FALSE leaves the background unerased, and the rectangle comes in client
    // coordinates, ready to compare with the client area.
    ASSERT_TRUE(GetUpdateRect(form.Handle(), &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &client)) << update.left << ',' << update.top << ' ' << update.right << ','
                                              << update.bottom;
}

} // namespace
