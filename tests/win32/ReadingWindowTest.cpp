/*
 * Tests the window that reads card images through a separate reader process, from the quoting of
 * its command line to the recording of confirmed cards. The tests put a reader beside the program,
 * drop files on a window and pump messages until a condition holds, because rows arrive while the
 * loop runs. With the fake reader the image's name selects the behaviour, so a test plans its
 * outcome by naming its files. Rows build up in one reading window over several drops, with the
 * cards that need a look placed first. That window exists only after a reading has been started,
 * so its helpers must not be used earlier.
 */
#include "FormFixture.h"

#include "win32/ReaderProcess.h"
#include "win32/ReadingWindow.h"
#include "win32/Win32Text.h"
#include "store/TextCodec.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A host path of the build as Wine's Z: drive names it.
std::filesystem::path BuildPath(const char* unixPath)
{
    // For example, /build/reader.exe becomes Z:\build\reader.exe.
    std::wstring path = L"Z:" + WideOfUtf8(unixPath);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Runs the thread's messages, as the program's loop does, until `done`; a
// guard of a minute stops a test that would otherwise never end.
bool PumpUntil(TForm1& form, const std::function<bool()>& done)
{
    // The limit is looked at between waits, so a false return means that the condition did not
    // come true in time; callers assert on it.
    const ULONGLONG giveUp = GetTickCount64() + 60000;
    while (!done()) {
        if (GetTickCount64() > giveUp)
            return false;
        // Waits at most 50 ms, so that done is asked again even when no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        // Empties the queue before waiting again, since the wait wakes for new input and not for
        // messages already seen. TranslateKeys goes first; a message it takes must not be
        // dispatched a second time.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (!form.TranslateKeys(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
    }
    return true;
}

// Files dropped from Explorer: a DROPFILES block of wide names.
void Drop(HWND window, const std::vector<std::filesystem::path>& files)
{
    // The list format is each name followed by a null and one more null at the end: two files a
    // and b give a, 0, b, 0, 0.
    std::wstring names;
    for (const std::filesystem::path& file : files)
        names += file.wstring() + L'\0';
    names += L'\0';
    // GHND gives movable, zeroed memory, so the drop point and the non-client flag are zero
    // without being set.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    // The offset from the block's start to the names, which are copied directly behind the header
    // at drop + 1.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(block);
    // Sent and not posted, so the window has handled the drop, including a question it asks, when
    // Drop returns. The block is not freed here, because the receiver of WM_DROPFILES releases it
    // with DragFinish.
    SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

std::wstring CellText(HWND list, int row, int column)
{
    // Room for 511 characters and the terminator; a longer cell would come back cut.
    std::vector<wchar_t> text(512, L'\0');
    ListView_GetItemText(list, row, column, text.data(), static_cast<int>(text.size()));
    return text.data();
}

// Counts over the whole system, ignoring case, so processes of other programs' runs are included.
// Compare two counts and do not expect an exact number.
std::size_t ProcessesNamed(const wchar_t* name)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    // Process32FirstW fails unless the structure's size is filled in beforehand.
    entry.dwSize = sizeof entry;
    std::size_t count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        count += _wcsicmp(entry.szExeFile, name) == 0;
    CloseHandle(snapshot);
    return count;
}

// Adds to the form fixture what reading needs: a reader under the name the program looks for,
// image files, and short ways to the reading window and its list. Cards and ReadAll go through
// Reading, so they too need a reading window that already exists.
class ReadingWindowTest : public FormFixture {
protected:
    // The main window with `reader` beside it as tavinko-scan.exe.
    TForm1& StartWith(const std::filesystem::path& reader)
    {
        EXPECT_TRUE(CopyFileW(reader.c_str(), (Folder.Path() / L"tavinko-scan.exe").c_str(), FALSE));
        TForm1& form = StartForm();
        Prompts.Boxes.clear();  // the start-up's note of the table it made
        return form;
    }
    // The content is the same for every image, so the name alone tells the fake reader what to do:
    // 111111-read.png gives that number, 222222-check.png a card to look at.
    std::filesystem::path Image(const std::wstring& name)
    {
        const std::filesystem::path path = Folder.Path() / name;
        std::ofstream(path) << "an image";
        return path;
    }
    // The expectation reports a missing window but does not stop the test, so call this only after
    // a drop or the menu command has opened it.
    TReadingWindow& Reading() const
    {
        TReadingWindow* window = Form->ReadingWindowRef();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    HWND Cards() const { return Reading().Control("Cards"); }
    // Returns true as soon as no reading runs, whether it finished or was cancelled; false means
    // the minute ran out.
    bool ReadAll() { return PumpUntil(*Form, [this] { return !Reading().IsReading(); }); }
    // The index of the row the user is on, or -1 when there is none.
    int Focused() const { return ListView_GetNextItem(Cards(), -1, LVNI_FOCUSED); }
    std::vector<std::string> WarningTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : Prompts.Boxes)
            texts.push_back(box.Text);
        return texts;
    }
};

// The path comes from the build as a macro, in the host's own spelling.
std::filesystem::path FakeReader()
{
    return BuildPath(TAVINKO_FAKE_READER);
}

// Uses Windows' own parser as the judge: whatever CommandLineOf quotes must split back unchanged.
TEST(ReaderCommandLine, SplitsBackIntoTheSameArguments)
{
    // Covers the hard cases: an empty argument, which vanishes unless quoted; backslashes before a
    // closing quote, which would escape it unless doubled; quotes inside a name; and shell
    // characters, which must pass untouched.
    const std::vector<std::wstring> arguments{
        L"C:\\Program Files\\tavinko\\tavinko-scan.exe", L"--json", L"", L"a b.png", L"say \"hi\".png",
        L"C:\\folder with space\\", L"ends\\\\", L"back\\\\\"slash", L"100%&^|<>.png", L"年賀 はがき.png", L"\t tab"};
    int count = 0;
    wchar_t** split = CommandLineToArgvW(CommandLineOf(arguments).c_str(), &count);
    ASSERT_NE(split, nullptr);
    std::vector<std::wstring> back(split, split + count);
    // The parser returns the array and its strings in one block, so one LocalFree is enough, after
    // the strings were copied.
    LocalFree(split);
    EXPECT_EQ(back, arguments);
}

TEST_F(ReadingWindowTest, TheCommandSaysWhereTheReaderComesFromWhenItIsNotBesideTheProgram)
{
    StartForm();
    Prompts.Boxes.clear();
    HMENU menu = GetMenu(Form->Handle());
    EXPECT_FALSE(GetMenuState(menu, CmdImages, MF_BYCOMMAND) & MF_GRAYED) << "a user can choose it and be told";
    Menu(CmdImages);
    ASSERT_EQ(Prompts.Boxes.size(), 1u) << "the reader is looked for, and missed, at the use";
    EXPECT_EQ(Prompts.Boxes[0].Text, Cp932ToUtf8Lossy(ReaderMissingText()));
    // Where Windows' reader comes from: the zip, beside the program; no apt here.
    EXPECT_NE(Prompts.Boxes[0].Text.find("tavinko-scan.exe と tessdata フォルダを、tavinko.exe と同じフォルダに"),
              std::string::npos) << Prompts.Boxes[0].Text;
    EXPECT_EQ(Prompts.Boxes[0].Text.find("apt"), std::string::npos);
    // A missing reader ends the command before a window is made.
    EXPECT_EQ(Form->ReadingWindowRef(), nullptr);

    // The first form has to go before StartWith makes another in the same folder, now with a
    // reader.
    Form.reset();
    StartWith(FakeReader());
    menu = GetMenu(Form->Handle());
    EXPECT_FALSE(GetMenuState(menu, CmdImages, MF_BYCOMMAND) & MF_GRAYED);
    std::wstring caption(128, L'\0');
    // GetMenuStringW returns the length without the terminator, which cuts the buffer down to the
    // caption.
    caption.resize(static_cast<std::size_t>(GetMenuStringW(menu, CmdImages, caption.data(), 128, MF_BYCOMMAND)));
    EXPECT_EQ(caption, WideOfCp932(ReadImagesCommandCaption())) << "no note of Linux";

    // From the menu, the files the dialog gives.
    const std::filesystem::path card = Image(L"455756-read.png");
    // Replaces the real file dialog, which would wait for a user.
    Form->SetImageFileDialog([&] { return std::vector<std::filesystem::path>{card}; });
    Menu(CmdImages);
    ASSERT_TRUE(ReadAll());
    ASSERT_EQ(ListView_GetItemCount(Cards()), 1);
    EXPECT_EQ(CellText(Cards(), 0, 0), L"455756");
    EXPECT_TRUE(IsWindowVisible(Reading().Handle()));
}

// The names arrive as they are: an argument list, quoted, never a shell's
// line; and stay the host's names (UTF-16 here), with characters CP932 lacks.
TEST_F(ReadingWindowTest, FilesDroppedOnTheMainOrRecordWindowAreReadWhateverTheirNames)
{
    StartWith(FakeReader());
    // The names hold what a shell would expand or split on, spaces including a full-width one, and
    // characters outside CP932, one of them a surrogate pair in UTF-16.
    const std::vector<std::filesystem::path> existing{Image(L"111111-read a b %PATH% &^.png"),
                                                      Image(L"333333-read 年賀　はがき .png"),
                                                      Image(L"834131-read \U00020BB7野家 한글 café.png")};
    Drop(Form->Handle(), existing);
    ASSERT_TRUE(ReadAll());
    ASSERT_EQ(ListView_GetItemCount(Cards()), 3) << (Prompts.Boxes.empty() ? "" : Prompts.Boxes[0].Text);
    // Keyed by number, so the test does not depend on the order of the rows.
    std::map<std::wstring, std::string> images;
    for (const TCardRow& row : Reading().Reading().Rows())
        images[WideOfCp932(row.Number.Digits)] = row.Image;
    EXPECT_EQ(images[L"111111"], Utf8OfWide(existing[0].wstring()));
    EXPECT_EQ(images[L"333333"], Utf8OfWide(existing[1].wstring()));
    EXPECT_EQ(images[L"834131"], Utf8OfWide(existing[2].wstring()));
    bool shown = false;
    // Looks for the start of the cell only, so text after the name does not matter, and in each
    // row, as the order is not fixed here.
    for (int row = 0; row < 3; ++row)
        shown = shown || CellText(Cards(), row, 3).starts_with(L"834131-read \U00020BB7野家 한글 café.png");
    EXPECT_TRUE(shown) << "the image's column shows the name as it is";
    EXPECT_TRUE(Prompts.Boxes.empty()) << Prompts.Boxes[0].Text;

    Menu(CmdRecord);
    TRecordWindow* record = Form->RecordWindowRef();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(IsWindowEnabled(record->Control("BtnImages")));
    Drop(record->Handle(), {Image(L"444444-notfound.png")});
    ASSERT_TRUE(ReadAll());
    // The record window feeds the same reading: three rows from before and one new.
    EXPECT_EQ(ListView_GetItemCount(Cards()), 4);
    EXPECT_EQ(CellText(Cards(), 0, 0), L"") << "the card without a number first, to be looked at";
}

// The real reader on a card drawn as a scanner sees it.
TEST_F(ReadingWindowTest, TheRealReaderReadsAScanAndTheConfirmedCardsGoIntoTheRecord)
{
#ifndef TAVINKO_SCAN_READER
    GTEST_SKIP() << "tavinko-scan.exe is not built here";
#else
    const char* cards = std::getenv("TAVINKO_READING_CARDS");
    if (!cards)
        GTEST_SKIP() << "no generated cards (scripts/test-windows makes them)";
    const std::filesystem::path folder = WideOfUtf8(cards);
    std::map<std::wstring, std::wstring> truth;  // file -> number
    std::wifstream list(folder / L"truth.txt");
    for (std::wstring name, number; list >> name >> number;)
        truth[name] = number;
    // Looking up an absent name in the map gives an empty string, so this catches a truth file
    // that was missing or not understood.
    ASSERT_FALSE(truth[L"scan-000.png"].empty());
    const std::filesystem::path reader = BuildPath(TAVINKO_SCAN_READER);
    // The engine's data has to sit in a tessdata folder beside the reader, and the reader is
    // copied into the program's folder.
    CreateDirectoryW((Folder.Path() / L"tessdata").c_str(), nullptr);
    ASSERT_TRUE(CopyFileW((reader.parent_path() / L"tessdata" / L"eng.traineddata").c_str(),
                          (Folder.Path() / L"tessdata" / L"eng.traineddata").c_str(), FALSE));
    StartWith(reader);
    Drop(Form->Handle(), {folder / L"scan-000.png", folder / L"scan-001.png"});
    ASSERT_TRUE(ReadAll());
    ASSERT_EQ(ListView_GetItemCount(Cards()), 2) << (Prompts.Boxes.empty() ? "" : Prompts.Boxes[0].Text);
    std::vector<std::wstring> numbers{CellText(Cards(), 0, 0), CellText(Cards(), 1, 0)};
    // Both sides are sorted, since the rows need not come in the order of the files.
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::wstring> expected{truth[L"scan-000.png"], truth[L"scan-001.png"]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(numbers, expected);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(CellText(Cards(), row, 1), WideOfCp932(CardStatusText(TCardStatus::Read, false)));
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        // A list item without a picture would have a negative image index.
        ASSERT_TRUE(ListView_GetItem(Cards(), &item));
        EXPECT_GE(item.iImage, 0) << "the crop shown";
    }
    SendMessageW(Reading().Control("BtnRecord"), BM_CLICK, 0, 0);
    // Cards with the status Read are recorded without the user confirming each one.
    ASSERT_EQ(Form->CheckingRef().Record().Checks().size(), 2u);
    for (const auto& check : Form->CheckingRef().Record().Checks())
        EXPECT_NE(check.Source.find("scan-00"), std::string::npos) << check.Source;
#endif
}

// One way for the reader to fail. Rows counts the list after a good image and this one, so 1 means
// the failing file left no row and 2 that it got one.
struct TFailureCase {
    const char* Name;
    const wchar_t* File;
    int Rows;
    const char* Says;  // part of the box, empty for none
};

// googletest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const TFailureCase& c, std::ostream* out) { *out << c.Name; }

class ReaderFailure : public ReadingWindowTest, public testing::WithParamInterface<TFailureCase> {};

TEST_P(ReaderFailure, IsSaidAndWhatWasReadStays)
{
    const TFailureCase& c = GetParam();
    StartWith(FakeReader());
    // The good image comes first, so there is already a result that the failure could wrongly take
    // away.
    Drop(Form->Handle(), {Image(L"555555-read.png"), Image(c.File)});
    ASSERT_TRUE(ReadAll());
    EXPECT_EQ(ListView_GetItemCount(Cards()), c.Rows);
    // Tests the first character: an empty text means that no box at all may appear.
    if (!*c.Says) {
        EXPECT_TRUE(Prompts.Boxes.empty()) << Prompts.Boxes[0].Text;
        return;
    }
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_NE(Prompts.Boxes[0].Text.find(c.Says), std::string::npos) << Prompts.Boxes[0].Text;
    EXPECT_NE(Prompts.Boxes[0].Text.find("the engine broke"), std::string::npos) << Prompts.Boxes[0].Text;
}

// An exit code that names no image is told in a box; unreadable output lines are passed over and
// both images still get their rows.
INSTANTIATE_TEST_SUITE_P(Readers, ReaderFailure,
                         testing::Values(TFailureCase{"ExitTwoNamingNoImage", L"exit2.png", 1, "終了コード 2"},
                                         TFailureCase{"GarbageAndALongLine", L"garbage.png", 2, ""}));

// Goes through three ways to end a reader that hangs. Each hang image adds its row while the
// reader still runs, so waiting for the next count makes sure there is a live process to end.
TEST_F(ReadingWindowTest, CancelOrClosingTheWindowOrTheProgramEndsTheReader)
{
    StartWith(FakeReader());
    Drop(Form->Handle(), {Image(L"hang.png"), Image(L"666666-read.png")});
    ASSERT_TRUE(PumpUntil(*Form, [this] { return ListView_GetItemCount(Cards()) == 1; }));
    EXPECT_TRUE(IsWindowEnabled(Reading().Control("BtnCancel")));
    EXPECT_TRUE(IsWindowVisible(Reading().Control("Progress")));
    // 666666-read.png is still waiting at this point; if it were read after the cancel, the count
    // below would be 2.
    SendMessageW(Reading().Control("BtnCancel"), BM_CLICK, 0, 0);
    ASSERT_TRUE(ReadAll()) << "the reader ended, its pipes closed";
    EXPECT_EQ(ListView_GetItemCount(Cards()), 1) << "what was read stays; the file waiting is dropped";
    EXPECT_TRUE(Prompts.Boxes.empty()) << Prompts.Boxes[0].Text;
    EXPECT_FALSE(IsWindowEnabled(Reading().Control("BtnCancel")));

    Drop(Form->Handle(), {Image(L"hang2.png")});
    ASSERT_TRUE(PumpUntil(*Form, [this] { return ListView_GetItemCount(Cards()) == 2; }));
    // Closing stops the reader but only hides the window, so its handle can still be asked and its
    // rows carry over to the next drop.
    SendMessageW(Reading().Handle(), WM_CLOSE, 0, 0);
    ASSERT_TRUE(ReadAll());
    EXPECT_FALSE(IsWindowVisible(Reading().Handle()));

    Drop(Form->Handle(), {Image(L"hang3.png")});
    ASSERT_TRUE(PumpUntil(*Form, [this] { return ListView_GetItemCount(Cards()) == 3; }));
    // Taken while the reader is known to run. Other copies may be on the system, so the end is
    // proved by the count falling below this one and not by zero.
    const std::size_t running = ProcessesNamed(L"tavinko-scan.exe");
    EXPECT_GE(running, 1u);
    // Destroys the form with the reader still hanging; from here on Reading and Cards must not be
    // used.
    Form.reset();
    // The job ends it with the window; the system takes a moment to forget it.
    const ULONGLONG giveUp = GetTickCount64() + 10000;
    // Polls for at most ten seconds; the expectation after the loop decides, so a timeout shows as
    // a failure.
    while (ProcessesNamed(L"tavinko-scan.exe") >= running && GetTickCount64() < giveUp)
        Sleep(20);
    EXPECT_LT(ProcessesNamed(L"tavinko-scan.exe"), running);
}

// Rows that arrive never move the user off their card, nor close the number
// they are typing; Enter confirms only the row the user is on.
TEST_F(ReadingWindowTest, ArrivingRowsLeaveTheEditorOnItsCardAndEnterConfirmsOnlyTheUsersRow)
{
    StartWith(FakeReader());
    // The fake reader holds this image back until a file with the same name plus .go appears,
    // which lets the test choose when the second row arrives.
    const std::filesystem::path waiting = Image(L"wait-222222-check.png");
    Drop(Form->Handle(), {Image(L"111111-read.png"), waiting});
    ASSERT_TRUE(PumpUntil(*Form, [this] { return ListView_GetItemCount(Cards()) == 1; }));
    SetFocus(Cards());
    ListView_SetItemState(Cards(), 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    // A digit typed on the list opens the number's editor and becomes its first character; the
    // next one goes to the editor itself, giving 45.
    MSG digit{Cards(), WM_CHAR, L'4', 1, 0, {}};
    ASSERT_TRUE(Form->TranslateKeys(digit));
    HWND editor = ListView_GetEditControl(Cards());
    ASSERT_NE(editor, nullptr);
    SendMessageW(editor, WM_CHAR, L'5', 0);
    // Lets the second row arrive while the editor is open.
    std::ofstream(std::filesystem::path(waiting.wstring() + L".go")) << "go";
    ASSERT_TRUE(ReadAll());
    // The same handle, not merely an open editor: one that was closed and reopened would have lost
    // the user's typing position.
    EXPECT_EQ(ListView_GetEditControl(Cards()), editor) << "the editor stays open";
    EXPECT_EQ(WindowText(editor), L"45");
    // ... over the row that shows its card.
    int shown = -1;
    // The new row may have pushed the edited card down, so its row is found by its number.
    for (int row = 0; row < ListView_GetItemCount(Cards()); ++row)
        if (CellText(Cards(), row, 0) == L"111111")
            shown = row;
    ASSERT_GE(shown, 0);
    RECT item{}, box{};
    ListView_GetItemRect(Cards(), shown, &item, LVIR_BOUNDS);
    GetWindowRect(editor, &box);
    // The editor's rectangle is in screen coordinates and the item's in the list's own; mapping
    // its two corners makes them comparable.
    MapWindowPoints(nullptr, Cards(), reinterpret_cast<POINT*>(&box), 2);
    // Uses the middle, because the editor's edges may reach a little beyond the row.
    const int middle = (box.top + box.bottom) / 2;
    EXPECT_TRUE(middle >= item.top && middle < item.bottom) << middle << " not in " << item.top << "-" << item.bottom;
    SetWindowTextW(editor, L"455756");
    SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(ListView_GetEditControl(Cards()), nullptr);
    ASSERT_EQ(ListView_GetItemCount(Cards()), 2);
    // The check row came first; the edited card, now second, took the number.
    EXPECT_EQ(CellText(Cards(), 0, 0), L"222222");
    EXPECT_EQ(CellText(Cards(), 1, 0), L"455756");
    EXPECT_TRUE(Reading().Reading().Rows()[1].Confirmed);
    EXPECT_FALSE(Reading().Reading().Rows()[0].Confirmed);
    // Enter in the editor confirmed row 1, and the focus moved to row 0, the one still
    // unconfirmed.
    EXPECT_EQ(Focused(), 0) << "on to the row that needs a look";

    // Enter on the list confirms the row the user is on, and only it.
    MSG enter{Cards(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    ASSERT_TRUE(Form->TranslateKeys(enter));
    EXPECT_TRUE(Reading().Reading().Rows()[0].Confirmed);
    // Confirming keeps the status Check and changes only how it is worded.
    EXPECT_EQ(CellText(Cards(), 0, 1), WideOfCp932(CardStatusText(TCardStatus::Check, true)));
}

TEST_F(ReadingWindowTest, RowsToLookAtAreYellowAndRecordedOnesGreyAndClosed)
{
    StartWith(FakeReader());
    Drop(Form->Handle(), {Image(L"111111-read.png"), Image(L"222222-check.png"), Image(L"333333-notfound.png")});
    ASSERT_TRUE(ReadAll());
    // Sends the window the notification its list would send while painting a row, then reads back
    // the colours it filled in. The background starts as CLR_DEFAULT, so a row the window leaves
    // alone can be told from a coloured one.
    auto colours = [this](int row) {
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.hdr = {Cards(), static_cast<UINT_PTR>(GetDlgCtrlID(Cards())), static_cast<UINT>(NM_CUSTOMDRAW)};
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        draw.clrTextBk = CLR_DEFAULT;
        SendMessageW(Reading().Handle(), WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
        return std::pair(draw.clrTextBk, draw.clrText);
    };
    // The cards to look at take rows 0 and 1, and the plainly read 111111 comes last in row 2. The
    // checks below rely on this order.
    ASSERT_EQ(Focused(), 0) << "the first card to look at";
    EXPECT_EQ(colours(0).first, RGB(255, 200, 100)) << "the user's card to look at, darker";
    EXPECT_EQ(colours(1).first, RGB(255, 236, 179)) << "a card to look at";
    EXPECT_EQ(colours(2).first, static_cast<COLORREF>(CLR_DEFAULT));
    EXPECT_EQ(ListView_GetSelectedCount(Cards()), 0u) << "no highlight over the crops";

    SendMessageW(Reading().Control("BtnRecord"), BM_CLICK, 0, 0);
    // Only 111111 goes in: the other two cards still wait for the user.
    EXPECT_EQ(Form->CheckingRef().Record().Checks().size(), 1u) << "the unconfirmed cards stay out";
    EXPECT_EQ(colours(2).second, GetSysColor(COLOR_GRAYTEXT));
    // ListView_EditLabel returns null when the window refuses the edit; row 1 is not recorded and
    // still opens.
    EXPECT_EQ(ListView_EditLabel(Cards(), 2), nullptr) << "a recorded card's number is the record's";
    EXPECT_NE(ListView_EditLabel(Cards(), 1), nullptr);
}

// The season's warnings: an image read again is offered to be passed over,
// a card read twice says 二重, and closing with cards to look at asks first.
TEST_F(ReadingWindowTest, ReadingAgainAndClosingWithCardsToLookAtAskFirst)
{
    StartWith(FakeReader());
    const std::filesystem::path card = Image(L"222222-check.png");
    Drop(Form->Handle(), {card});
    ASSERT_TRUE(ReadAll());
    ASSERT_TRUE(Prompts.Boxes.empty());

    // Yes means passing the known image over and No means reading it again. Assigning the list
    // also drops answers left from an earlier step.
    Prompts.Answers = {TAnswer::Yes};
    Drop(Form->Handle(), {card});
    // Needs no pumping, because the question is asked while the drop message is being handled.
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Ask);
    EXPECT_NE(Prompts.Boxes[0].Text.find("222222-check.png"), std::string::npos) << Prompts.Boxes[0].Text;
    EXPECT_FALSE(Reading().IsReading()) << "passed over";
    EXPECT_EQ(ListView_GetItemCount(Cards()), 1);

    Prompts.Answers = {TAnswer::No};
    Drop(Form->Handle(), {card});
    ASSERT_TRUE(ReadAll());
    ASSERT_EQ(ListView_GetItemCount(Cards()), 2) << "read again, as asked";
    // Both rows now come from one image and share the number 222222, so the status names the
    // duplicate.
    EXPECT_NE(CellText(Cards(), 0, 1).find(WideOfUtf8("二重")), std::wstring::npos) << Utf8OfWide(CellText(Cards(), 0, 1));
    Prompts.Boxes.clear();

    // The cards are still unconfirmed, so closing asks: No keeps the window open, Yes further down
    // hides it.
    Prompts.Answers = {TAnswer::No};
    SendMessageW(Reading().Handle(), WM_CLOSE, 0, 0);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Ask);
    EXPECT_TRUE(IsWindowVisible(Reading().Handle())) << "kept open";
    Prompts.Answers = {TAnswer::Yes};
    SendMessageW(Reading().Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(Reading().Handle()));
}

} // namespace
