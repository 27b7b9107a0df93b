#include "FormFixture.h"

#include "win32/LongCommand.h"
#include "win32/Win32Prompts.h"
#include "app/RecordCommands.h"
#include "store/XlsxFile.h"
#include "store/TextCodec.h"
#include "Clipboard.h"
#include "win32/KnownFolders.h"
#include "win32/Win32Text.h"
#include "win32/WorkArea.h"

#include <commctrl.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// Stops the long command the window runs next, at its first look at its
// progress: a message posted now, taken by the command's own message loop.
void StopTheNextLongCommand()
{
    // Made at the first call and kept for the whole run, so the class is registered once. It is a
    // message-only window: never shown, but able to receive posted messages.
    static const HWND stopper = [] {
        WNDCLASSW windowClass{};
        windowClass.lpszClassName = L"TavinkoTestStopper";
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (message != WM_APP)
                return DefWindowProcW(window, message, wParam, lParam);
            // If no progress window exists when the message arrives, nothing is stopped and the
            // message is used up.
            if (HWND progress = FindWindowW(LongCommandClass, nullptr))
                SendMessageW(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        };
        RegisterClassW(&windowClass);
        return CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                               windowClass.hInstance, nullptr);
    }();
    // Posted, not sent: it waits in the queue until some loop runs. Call this directly before the
    // click, since any loop in between would take the message too early. The click itself is sent
    // and so does not empty the queue first.
    PostMessageW(stopper, WM_APP, 0, 0);
}

// Counts the entries directly in the folder, without looking into subfolders.
std::ptrdiff_t FileCount(const std::filesystem::path& folder)
{
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

// "0\r\n1\r\n..." : `count` numbers to paste.
std::wstring Numbers(int count)
{
    std::wstring text;
    // The remainder keeps a number to six digits at most. Below a million the number at position i
    // is i itself, which the stopped paste relies on to find its last card.
    for (int i = 0; i < count; ++i)
        text += std::to_wstring(i % 1000000) + L"\r\n";
    return text;
}

class RecordWindowTest : public FormFixture {
protected:
    TRecordWindow& OpenRecord()
    {
        Menu(CmdRecord);
        TRecordWindow* record = Form->RecordWindowRef();
        EXPECT_NE(record, nullptr);
        return *record;
    }
    void Check(std::wstring_view number) const
    {
        SetText("Edit", number);
        Key("Edit", VK_RETURN);
    }
    static int LineCount(const TRecordWindow& record)
    {
        return ListView_GetItemCount(record.Control("RecordList"));
    }
    // The list's line as the list view itself gives it (LVM_GETITEMTEXT,
    // answered through the window's LVN_GETDISPINFO).
    static std::wstring ItemText(const TRecordWindow& record, int item)
    {
        std::wstring text(4096, L'\0');
        LVITEMW request{};
        request.iSubItem = 0;
        request.pszText = text.data();
        request.cchTextMax = static_cast<int>(text.size());
        const auto length = SendMessageW(record.Control("RecordList"), LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                          reinterpret_cast<LPARAM>(&request));
        text.resize(static_cast<std::size_t>(length));
        return text;
    }
    // The line without its time ("10:20:30"), which the clock gives.
    static std::wstring Untimed(const std::wstring& line) { return line.size() > 8 ? line.substr(8) : line; }
};

TEST_F(RecordWindowTest, ShowsEveryCheckBesideTheWindowWithoutTakingTheKeyboard)
{
    TForm1& form = StartForm();
    Check(L"834131");
    Check(L"999999");
    TRecordWindow& record = OpenRecord();
    EXPECT_TRUE(IsWindowVisible(record.Handle()));
    EXPECT_EQ(GetFocus(), Control("Edit"));
    EXPECT_EQ(WindowText(record.Handle()), WideOfCp932(RecordWindowTitle()));
    ASSERT_EQ(LineCount(record), 2);
    EXPECT_EQ(Untimed(ItemText(record, 0)), L"\u3000" L"834131\u3000１等 当せん");
    EXPECT_EQ(Untimed(ItemText(record, 1)), L"\u3000" L"999999\u3000はずれ");
    EXPECT_EQ(WindowText(record.Control("LabSummary")), WideOfCp932(form.CheckingRef().Record().Summary()));

    // A check while it is shown is a line more; at the right of the main window.
    Check(L"43");
    EXPECT_EQ(LineCount(record), 3);
    RECT main{};
    RECT beside{};
    GetWindowRect(form.Handle(), &main);
    GetWindowRect(record.Handle(), &beside);
    EXPECT_TRUE(beside.left >= main.right || beside.right <= main.left);
    // The .xlsx button is usable where the build has the writer, and there
    // disabled (with its reason) where it has none.
    EXPECT_EQ(IsWindowEnabled(record.Control("BtnSaveXlsx")) != FALSE, XlsxWriterAvailable());
}

TEST_F(RecordWindowTest, PasteChecksEveryNumberAndTheLastAsTyped)
{
    StartForm();
    TRecordWindow& record = OpenRecord();
    SetClipboardText(L"411, 12ab\r\n43");
    SendMessageW(record.Control("BtnPaste"), BM_CLICK, 0, 0);
    EXPECT_EQ(LineCount(record), 2);
    TPastedNumbers pasted = ParsePastedNumbers("411, 12ab\r\n43");
    EXPECT_EQ(WindowText(record.Control("LabPaste")), WideOfCp932(PasteCountsText(pasted)));
    EXPECT_EQ(Text("Edit"), L"43");
    EXPECT_EQ(Colour("Edit5_2"), HitColour());

    // Ctrl+C copies the selected lines.
    ListView_SetItemState(record.Control("RecordList"), 1, LVIS_SELECTED, LVIS_SELECTED);
    record.CopySelectedLines();
    // The line shown, its columns apart by tabs for a spreadsheet's paste.
    const auto copied = [&record](int line) {
        std::wstring text = ItemText(record, line);
        std::replace(text.begin(), text.end(), L'\u3000', L'\t');
        return text + L"\r\n";
    };
    EXPECT_EQ(ClipboardText(), copied(1));

    // Ctrl+A in the list, then Ctrl+C: every line.
    HWND list = record.Control("RecordList");
    SetFocus(list);
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    for (const WPARAM key : {WPARAM('A'), WPARAM('C')}) {
        MSG message{list, WM_KEYDOWN, key, 1, 0, {}};
        EXPECT_TRUE(Form->TranslateKeys(message)) << char(key);
    }
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(ListView_GetSelectedCount(list), 2u);
    EXPECT_EQ(ClipboardText(), copied(0) + copied(1));
}

// A card read from an image whose name CP932 lacks (𠮷) keeps its host
// name in the list, the copy and the CSV.
TEST_F(RecordWindowTest, AReadCardNamesItsImageAsTheHostNamesIt)
{
    TForm1& form = StartForm();
    const std::filesystem::path image = Folder.Path() / L"\U00020BB7\u91CE\u5BB6.png";  // 𠮷野家.png
    const std::string imageUtf8 = Utf8OfWide(image.wstring());
    form.CheckingRef().CheckRead({"834131"}, imageUtf8);
    TRecordWindow& record = OpenRecord();
    ASSERT_EQ(LineCount(record), 1);
    EXPECT_EQ(Untimed(ItemText(record, 0)), L"\u3000" L"834131\u3000１等 当せん（画像から読み取り：\U00020BB7野家.png）");
    ListView_SetItemState(record.Control("RecordList"), 0, LVIS_SELECTED, LVIS_SELECTED);
    record.CopySelectedLines();
    EXPECT_EQ(Untimed(ClipboardText()), L"\t834131\t１等 当せん\t\U00020BB7野家.png\r\n");

    const std::filesystem::path chosen = Folder.Host("record.csv");
    Prompts.Files.push_back(chosen);
    SendMessageW(record.Control("BtnSave"), BM_CLICK, 0, 0);
    EXPECT_EQ(Prompts.DialogKinds, std::vector{TFileDialogKind::RecordCsv});
    const std::string csv = ReadBytes(chosen);
    EXPECT_NE(csv.find("\xEF\xBB\xBF番号,結果,時刻,読み取り元\r\n834131,１等 当せん,"), std::string::npos) << csv;
    EXPECT_EQ(csv.substr(csv.size() - imageUtf8.size() - 3), "," + imageUtf8 + "\r\n");
}

TEST_F(RecordWindowTest, SavesTheCsvAndNamesTheFileItCouldNotWrite)
{
    StartForm();
    Check(L"834131");
    TRecordWindow& record = OpenRecord();
    std::filesystem::path chosen = Folder.Host("record.csv");
    Prompts.Files.push_back(chosen);
    SendMessageW(record.Control("BtnSave"), BM_CLICK, 0, 0);
    const std::string csv = ReadBytes(chosen);
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csv.substr(3), Form->CheckingRef().Record().CsvText(Cp932ToUtf8Lossy));

    Prompts.Boxes.clear();
    chosen = Folder.Host("missing") / L"record.csv";
    Prompts.Files.push_back(chosen);
    SendMessageW(record.Control("BtnSave"), BM_CLICK, 0, 0);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Warn);
    EXPECT_NE(Prompts.Boxes[0].Text.find("record.csv"), std::string::npos);
}

// Excel 形式で保存 asks for an .xlsx name and writes the book the Linux
// program writes; openpyxl reads it back after the Windows tests.
TEST_F(RecordWindowTest, SavesTheRecordAsAnExcelBook)
{
    if (!XlsxWriterAvailable())
        GTEST_SKIP() << "built without libxlsxwriter";
    StartForm();
    Check(L"834131");
    Check(L"000044");
    TRecordWindow& record = OpenRecord();
    const std::filesystem::path chosen = Folder.Path() / L"確認の記録.xlsx";
    Prompts.Files.push_back(chosen);
    Prompts.Boxes.clear();
    SendMessageW(record.Control("BtnSaveXlsx"), BM_CLICK, 0, 0);
    EXPECT_EQ(Prompts.DialogKinds, std::vector{TFileDialogKind::RecordXlsx});
    // In the documents folder, not wherever a dialog was last.
    ASSERT_FALSE(DocumentsFolder().empty());
    ASSERT_EQ(Prompts.DialogStarts.size(), 1u);
    EXPECT_EQ(Prompts.DialogStarts[0], DocumentsFolder() / L"確認の記録.xlsx");
    EXPECT_TRUE(Prompts.Boxes.empty());
    ASSERT_EQ(ReadBytes(chosen).substr(0, 2), "PK");
    const char* checks = std::getenv("TAVINKO_BOOK_CHECKS");
    ASSERT_NE(checks, nullptr) << "TAVINKO_BOOK_CHECKS is not set: the book cannot be read back";
    const std::filesystem::path folder(checks);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(chosen, folder / "RecordWindowBook.xlsx", std::filesystem::copy_options::overwrite_existing);
    WriteBytes(folder / "RecordWindowBook.py", "import sys, openpyxl\n"
                                               "sheet = openpyxl.load_workbook(sys.argv[1]).active\n"
                                               "for row in sheet.iter_rows(max_col=2):\n"
                                               "    print('|'.join(c.data_type + ':' + str(c.value) for c in row))\n");
    // The same cells as the record holds, the number as text with its zeros.
    std::string expected = "s:番号|s:結果\n";
    for (const TRecordedCheck& check : Form->CheckingRef().Record().Checks())
        expected += "s:" + Cp932ToUtf8Lossy(CardNumberText(check.Number)) + "|s:" + Cp932ToUtf8Lossy(ResultText(check)) + "\n";
    EXPECT_NE(expected.find("s:000044|"), std::string::npos) << expected;
    WriteBytes(folder / "RecordWindowBook.expected", expected);
}

// The save's progress window is gone, and the windows take input again,
// before its failure is said: the box is never under the progress.
TEST_F(RecordWindowTest, AFailedSaveClosesItsProgressBeforeTheMessage)
{
    StartForm();
    Check(L"834131");
    TRecordWindow& record = OpenRecord();
    Prompts.Files.push_back(Folder.Host("missing") / L"record.csv");
    bool progressAtMessage = true, enabledAtMessage = false;
    Prompts.WhileWarning = [&] {
        progressAtMessage = FindWindowW(LongCommandClass, nullptr) != nullptr;
        enabledAtMessage = IsWindowEnabled(record.Handle()) != FALSE;
    };
    Prompts.Boxes.clear();
    SendMessageW(record.Control("BtnSave"), BM_CLICK, 0, 0);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_FALSE(progressAtMessage);
    EXPECT_TRUE(enabledAtMessage);
}

TEST_F(RecordWindowTest, ClearsOnlyAfterYes)
{
    StartForm();
    Check(L"834131");
    TRecordWindow& record = OpenRecord();
    // Taken in order: the No leaves the line in place, the Yes to the second click removes it.
    Prompts.Answers = {TAnswer::No, TAnswer::Yes};
    SendMessageW(record.Control("BtnClear"), BM_CLICK, 0, 0);
    EXPECT_EQ(LineCount(record), 1);
    SendMessageW(record.Control("BtnClear"), BM_CLICK, 0, 0);
    EXPECT_EQ(LineCount(record), 0);
    EXPECT_EQ(Prompts.Boxes.back().Text, Cp932ToUtf8Lossy(ClearRecordQuestion().Text));
}

// The paste's counts speak of the paste: a number typed after it takes them
// and the skipped parts away.
TEST_F(RecordWindowTest, APastesCountsGoWhenANumberIsTyped)
{
    StartForm();
    TRecordWindow& record = OpenRecord();
    SetClipboardText(L"411 43 abc");
    SendMessageW(record.Control("BtnPaste"), BM_CLICK, 0, 0);
    EXPECT_EQ(WindowText(record.Control("LabPaste")), WideOfCp932(PasteCountsText(ParsePastedNumbers("411 43 abc"))));
    EXPECT_NE(WindowText(record.Control("LabSkipped")), L"");
    record.ShowNewChecks();  // the same lines again: the counts stay
    EXPECT_NE(WindowText(record.Control("LabPaste")), L"");

    Check(L"834131");
    EXPECT_EQ(LineCount(record), 3);
    EXPECT_EQ(WindowText(record.Control("LabPaste")), L"");
    EXPECT_EQ(WindowText(record.Control("LabSkipped")), L"");
}

TEST_F(RecordWindowTest, AStoppedPasteKeepsTheCardsCheckedSoFar)
{
    TForm1& form = StartForm();
    TRecordWindow& record = OpenRecord();
    SetClipboardText(Numbers(50000));
    StopTheNextLongCommand();
    SendMessageW(record.Control("BtnPaste"), BM_CLICK, 0, 0);

    // Checked part by part; the parts done stay in the record and the list.
    const auto& checks = form.CheckingRef().Record().Checks();
    const std::size_t checked = checks.size();
    ASSERT_TRUE(checked > 0 && checked < 50000u) << checked;
    EXPECT_EQ(LineCount(record), static_cast<int>(checked));
    EXPECT_EQ(checks.back().Number.Digits, std::to_string(checked - 1));
    TPastedNumbers pasted;
    pasted.Numbers.resize(50000);
    EXPECT_EQ(WindowText(record.Control("LabPaste")),
              WideOfCp932(PasteCountsText(pasted) + "\r\n" + PasteCancelledText(checked, 50000 - checked)));
    EXPECT_EQ(FindWindowW(LongCommandClass, nullptr), nullptr);
    EXPECT_TRUE(IsWindowEnabled(form.Handle()));

    // Not stopped, the whole paste is checked.
    SetClipboardText(L"834131 43");
    SendMessageW(record.Control("BtnPaste"), BM_CLICK, 0, 0);
    EXPECT_EQ(checks.size(), checked + 2);
    // 43 was among the first part's: the paste names it as a repeat.
    EXPECT_EQ(WindowText(record.Control("LabPaste")),
              WideOfCp932(PasteCountsText(ParsePastedNumbers("834131 43")) + "\r\n") + L"二重 1 件: 43");
}

TEST_F(RecordWindowTest, AStoppedCsvWritesNothingAndALongCopyTakesEveryLine)
{
    TForm1& form = StartForm();
    TRecordWindow& record = OpenRecord();
    SetClipboardText(Numbers(30000));
    SendMessageW(record.Control("BtnPaste"), BM_CLICK, 0, 0);
    ASSERT_EQ(LineCount(record), 30000);

    const std::filesystem::path chosen = Folder.Host("record.csv");
    Prompts.Files.push_back(chosen);
    Prompts.Boxes.clear();
    const auto filesBefore = FileCount(chosen.parent_path());
    StopTheNextLongCommand();
    SendMessageW(record.Control("BtnSave"), BM_CLICK, 0, 0);
    EXPECT_FALSE(std::filesystem::exists(chosen));
    EXPECT_TRUE(Prompts.Boxes.empty());
    EXPECT_EQ(FileCount(chosen.parent_path()), filesBefore);  // no scratch file left either

    // Every line, each once, in list order, over more than one piece.
    ListView_SetItemState(record.Control("RecordList"), -1, LVIS_SELECTED, LVIS_SELECTED);
    record.CopySelectedLines();
    std::wstring all;
    for (const TRecordedCheck& check : form.CheckingRef().Record().Checks())
        all += WideOfUtf8(CopiedLine(check, Cp932ToUtf8Lossy)) + L"\r\n";
    EXPECT_EQ(ClipboardText(), all);
}

TEST_F(RecordWindowTest, FollowsTheMainWindowWhenItsSizeChanges)
{
    TForm1& form = StartForm();
    TRecordWindow& record = OpenRecord();
    const TRect area = WorkArea();
    // At the left of the work area, grown: the record is at its right again.
    RECT main{};
    GetWindowRect(form.Handle(), &main);
    SetWindowPos(form.Handle(), nullptr, area.Left, area.Top, main.right - main.left + 100,
                 main.bottom - main.top + 50, SWP_NOZORDER | SWP_NOACTIVATE);
    // Read anew after the move, since the record must line up with the window as it is now and not
    // as it was.
    GetWindowRect(form.Handle(), &main);
    RECT beside{};
    GetWindowRect(record.Handle(), &beside);
    EXPECT_EQ(beside.left, main.right);
    EXPECT_EQ(beside.top, main.top);

    // Hidden, it is placed anew when shown again.
    ShowWindow(record.Handle(), SW_HIDE);
    // Here main still holds the grown size, so the window keeps its width and loses 10 in height,
    // all while the record is hidden. Showing it again must use the new place and not the one it
    // had before.
    SetWindowPos(form.Handle(), nullptr, area.Left + 10, area.Top + 20, main.right - main.left,
                 main.bottom - main.top - 10, SWP_NOZORDER | SWP_NOACTIVATE);
    Menu(CmdRecord);
    GetWindowRect(form.Handle(), &main);
    GetWindowRect(record.Handle(), &beside);
    EXPECT_EQ(beside.left, main.right);
    EXPECT_EQ(beside.top, main.top);
}

} // namespace

namespace {

// The list's one column is as wide as the list, with room kept for the
// vertical scroll bar: no horizontal scroll bar, with few lines or many.
TEST_F(RecordWindowTest, TheListsColumnFillsItWithoutAHorizontalScrollBar)
{
    StartForm();
    TRecordWindow& record = OpenRecord();
    HWND list = record.Control("RecordList");
    const auto check = [&](const char* when) {
        RECT inner{};
        GetClientRect(list, &inner);
        RECT outer{};
        GetWindowRect(list, &outer);
        const int column = ListView_GetColumnWidth(list, 0);
        EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL, 0) << when;
        EXPECT_LE(column, inner.right) << when;
        // The room of the borders and of a scroll bar, and no more.
        EXPECT_GE(column, (outer.right - outer.left) - GetSystemMetrics(SM_CXVSCROLL) - 8) << when;
    };
    SetClipboardText(L"411 43");
    SendMessageW(record.Control("BtnPaste"), BM_CLICK, 0, 0);
    check("two lines");
    std::wstring many;
    for (int i = 0; i < 200; ++i)
        many += L"12 ";
    SetClipboardText(many);
    SendMessageW(record.Control("BtnPaste"), BM_CLICK, 0, 0);
    ASSERT_EQ(LineCount(record), 202);
    check("202 lines");
    RECT frame{};
    GetWindowRect(record.Handle(), &frame);
    SetWindowPos(record.Handle(), nullptr, 0, 0, frame.right - frame.left + 120, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    check("wider");
}

// Several numbers pasted into the entry: offered to the record; いいえ keeps
// the entry as it was, はい checks them all there, one number stays the entry's.
TEST_F(RecordWindowTest, SeveralNumbersPastedIntoTheEntryAreOfferedToTheRecord)
{
    StartForm();
    Prompts.Boxes.clear();
    const auto paste = [this](std::wstring_view text) {
        SetClipboardText(text);
        Type("Edit", L"\x16");  // Ctrl+V
    };

    Prompts.Answers.push_back(TAnswer::No);
    paste(L"246801 834131");
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Ask);
    EXPECT_NE(Prompts.Boxes[0].Text.find("番号が 2 件"), std::string::npos) << Prompts.Boxes[0].Text;
    EXPECT_EQ(Text("Edit"), L"");
    EXPECT_EQ(Form->RecordWindowRef(), nullptr);

    Prompts.Answers.push_back(TAnswer::Yes);
    paste(L"246801\r\n834131\r\n");
    ASSERT_EQ(Prompts.Boxes.size(), 2u);
    TRecordWindow* record = Form->RecordWindowRef();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(IsWindowVisible(record->Handle()));
    ASSERT_EQ(LineCount(*record), 2);
    EXPECT_NE(record->LineText(0).find(L"246801　はずれ"), std::wstring::npos) << record->LineText(0);
    EXPECT_NE(record->LineText(1).find(L"834131　１等 当せん"), std::wstring::npos) << record->LineText(1);
    EXPECT_EQ(Text("Edit"), L"834131");
    EXPECT_EQ(Colour("Edit1_1"), HitColour());

    SetText("Edit", L"");
    paste(L" 455756\r\n");
    EXPECT_EQ(Text("Edit"), L"455756");
    EXPECT_EQ(Prompts.Boxes.size(), 2u);
}

} // namespace

namespace {

RECT RectOf(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// A main window with no room for the record at either side (a high DPI on
// a small screen): it moves aside, and the record covers none of it.
TEST_F(RecordWindowTest, TheMainWindowMovesAsideWhenNeitherSideHasRoom)
{
    TForm1& form = StartForm();
    const TRect area = WorkArea();
    const int areaWidth = area.Right - area.Left;
    RECT main = RectOf(form.Handle());
    const int mainWidth = areaWidth - 440;  // 220 at each side, below the least width
    SetWindowPos(form.Handle(), nullptr, area.Left + 220, area.Top, mainWidth, main.bottom - main.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    TRecordWindow& record = OpenRecord();
    main = RectOf(form.Handle());
    const RECT beside = RectOf(record.Handle());
    EXPECT_EQ(main.right - main.left, mainWidth);
    EXPECT_TRUE(beside.right <= main.left || beside.left >= main.right)
        << "record " << beside.left << ".." << beside.right << ", main " << main.left << ".." << main.right;
    EXPECT_GE(main.left, area.Left);
    EXPECT_LE(beside.right, area.Right);
    EXPECT_GE(beside.left, area.Left);
}

// The main window re-centred after a new table changed its size: the
// record follows it to its new place, beside it, never over it.
TEST_F(RecordWindowTest, TheRecordFollowsTheMainWindowAfterANewTableMovesIt)
{
    std::string wide = Cp932OfWideLossy(L"[構成要素]\r\n");
    for (int row = 1; row <= 3; ++row)
        wide += "[Prize" + std::to_string(row) + "]\r\nDigits=6\r\nCount=6\r\n";
    WriteBytes(Folder.Host("wide.dat"), wide);
    TForm1& form = StartForm();
    const std::filesystem::path narrow = Folder.Host(Form->DocumentRef().Path().substr(Folder.Cp932().size()));
    TRecordWindow& record = OpenRecord();
    const TRect area = WorkArea();
    for (const std::filesystem::path& file : {Folder.Host("wide.dat"), narrow, Folder.Host("wide.dat")}) {
        Prompts.Files.push_back(file);
        Menu(CmdOpen);
        const RECT main = RectOf(form.Handle());
        const RECT beside = RectOf(record.Handle());
        if ((main.right - main.left) + (beside.right - beside.left) > area.Right - area.Left)
            continue;  // no room for both: the rule's last resort, tested in the application layer
        EXPECT_TRUE(beside.right <= main.left || beside.left >= main.right)
            << Utf8(file) << ": record " << beside.left << ".." << beside.right << ", main " << main.left << ".."
            << main.right;
        EXPECT_EQ(beside.top, main.top) << Utf8(file);
    }
}

// The paste's labels take room only while they say something: with
// nothing pasted the list reaches down to the buttons.
TEST_F(RecordWindowTest, TheListFillsTheWindowDownToTheButtonsUnlessAPasteIsReported)
{
    StartForm();
    TRecordWindow& record = OpenRecord();
    HWND list = record.Control("RecordList");
    HWND paste = record.Control("BtnPaste");
    // Below the list the season's two rows, then the paste's labels, then the buttons.
    HWND season = record.Control("CmbSeason");
    HWND sender = record.Control("EditSender");
    EXPECT_LE(RectOf(season).top - RectOf(list).bottom, 8);
    const auto gap = [&] { return RectOf(paste).top - RectOf(sender).bottom; };
    EXPECT_LE(gap(), 8);

    SetClipboardText(L"834131\r\n43\r\nabc\r\n");
    SendMessageW(paste, BM_CLICK, 0, 0);
    const RECT counts = RectOf(record.Control("LabPaste"));
    const RECT skipped = RectOf(record.Control("LabSkipped"));
    EXPECT_GE(counts.top, RectOf(sender).bottom);
    EXPECT_GT(counts.bottom, counts.top);
    EXPECT_GT(skipped.bottom, skipped.top);  // "abc" is named
    EXPECT_LE(skipped.bottom, RectOf(paste).top);

    // A check: the counts no longer tell of the record, the list takes their room.
    SetText("Edit", L"999999");
    Key("Edit", VK_RETURN);
    EXPECT_EQ(WindowText(record.Control("LabPaste")), L"");
    EXPECT_LE(gap(), 8);
}

} // namespace

namespace {

// The real message boxes of a test, answered as Enter answers them (their
// default button), each one's owner noted: a thread timer, which the box's
// own loop runs.
struct TBoxesAnswered {
    std::vector<HWND> Owners;
    UINT_PTR Timer = 0;
};
TBoxesAnswered* Answered = nullptr;

BOOL CALLBACK FindShownBox(HWND window, LPARAM found)
{
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring_view(name) != L"#32770" || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK PressEnterInBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindShownBox, reinterpret_cast<LPARAM>(&box));
    if (!box || !Answered)
        return;
    const LRESULT defaultId = SendMessageW(box, DM_GETDEFID, 0, 0);
    if (HIWORD(defaultId) != DC_HASDEFID)
        return;  // its buttons not made yet: the next tick
    Answered->Owners.push_back(GetWindow(box, GW_OWNER));
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(LOWORD(defaultId), BN_CLICKED), 0);
}

class RecordWindowBoxes : public RecordWindowTest {
protected:
    void SetUp() override
    {
        Answered = &Boxes;
        Boxes.Timer = SetTimer(nullptr, 0, 10, &PressEnterInBox);
    }
    void TearDown() override
    {
        KillTimer(nullptr, Boxes.Timer);
        Answered = nullptr;
        RecordWindowTest::TearDown();
    }
    TBoxesAnswered Boxes;
    TWin32Prompts RealPrompts;
};

}  // namespace

// Ctrl+L, a click into the record, 記録を消去 (Alt+C) and Enter: the question
// is the record window's, and the keyboard comes back to it, not to the main window.
TEST_F(RecordWindowBoxes, ABoxOfTheRecordWindowGivesTheKeyboardBackToIt)
{
    Form = std::make_unique<TForm1>(RealPrompts, TProgramFolders{Folder.Path() / L"", {}});
    RealPrompts.SetOwner(Form->Handle());
    Form->Start();
    Form->Show();
    Check(L"834131");
    TRecordWindow& record = OpenRecord();
    SetActiveWindow(record.Handle());
    SetFocus(record.Control("RecordList"));
    ASSERT_EQ(GetActiveWindow(), record.Handle());
    Boxes.Owners.clear();  // the notice of the file made at start
    SendMessageW(record.Control("BtnClear"), BM_CLICK, 0, 0);
    ASSERT_EQ(Boxes.Owners.size(), 1u);
    EXPECT_EQ(Boxes.Owners[0], record.Handle());
    EXPECT_EQ(LineCount(record), 1);  // Enter is いいえ: the record stays
    EXPECT_EQ(GetActiveWindow(), record.Handle());
    EXPECT_EQ(RealPrompts.OwnerWindow(), Form->Handle());  // the main window's boxes stay its own
}

namespace {

// Characters typed into a control, as the keyboard gives them.
void TypeInto(HWND control, std::wstring_view text)
{
    SetFocus(control);
    for (wchar_t c : text)
        SendMessageW(control, WM_CHAR, c, 1);
}

}  // namespace

// The season's controls of the record window: the pile typed and taken with
// Enter for the next lines, the sender and 引換済み of the line selected,
// the season chosen, and a saved record read back with its repeats named.
TEST_F(RecordWindowTest, TheSeasonControlsChooseThePileAndMarkTheSelectedLine)
{
    TForm1& form = StartForm();
    Check(L"834131");
    TRecordWindow& record = OpenRecord();
    HWND seasons = record.Control("CmbSeason");
    HWND piles = record.Control("CmbPile");
    EXPECT_EQ(SendMessageW(seasons, CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(seasons, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(WindowText(piles), L"（束なし）");

    COMBOBOXINFO pileParts{};
    pileParts.cbSize = sizeof pileParts;
    ASSERT_TRUE(GetComboBoxInfo(piles, &pileParts));
    SetWindowTextW(pileParts.hwndItem, L"");
    TypeInto(pileParts.hwndItem, L" 家");
    MSG enter{pileParts.hwndItem, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    ASSERT_TRUE(form.TranslateKeys(enter));
    EXPECT_EQ(SendMessageW(piles, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(WindowText(piles), L"家");
    Check(L"999999");
    EXPECT_NE(record.LineText(1).find(L"束：家"), std::wstring::npos) << record.LineText(1).size();

    HWND list = record.Control("RecordList");
    HWND sender = record.Control("EditSender");
    EXPECT_FALSE(IsWindowEnabled(sender));
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ASSERT_TRUE(IsWindowEnabled(sender));
    TypeInto(sender, L"母");
    MSG enterSender{sender, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    ASSERT_TRUE(form.TranslateKeys(enterSender));
    SendMessageW(record.Control("ChkExchanged"), BM_CLICK, 0, 0);
    EXPECT_NE(record.LineText(0).find(L"差出人：母　引換済み"), std::wstring::npos);
    EXPECT_EQ(SendMessageW(record.Control("ChkExchanged"), BM_GETCHECK, 0, 0), BST_CHECKED);

    // Saved, then read back into the same season: every line a repeat.
    const std::filesystem::path csv = Folder.Path() / L"record.csv";
    Prompts.Files = {csv, csv};
    SendMessageW(record.Control("BtnSave"), BM_CLICK, 0, 0);
    record.ImportRecordFile();
    EXPECT_EQ(Prompts.DialogKinds, (std::vector{TFileDialogKind::RecordCsv, TFileDialogKind::RecordImport}));
    EXPECT_EQ(WindowText(record.Control("LabPaste")), L"読み込み 2 件　読み飛ばし 0 件\r\n二重 2 件: 834131、999999");
    EXPECT_EQ(LineCount(record), 4);
    EXPECT_EQ(WindowText(record.Control("LabSummary")), L"確認 2 枚　当せん 1 枚（１等 1）");
}

namespace {

constexpr wchar_t KillProbeFolder[] = L"TAVINKO_KILL_PROBE_FOLDER";
constexpr UINT KilledCode = 9;

// The child's part of the kill test: the window on the folder, one check
// typed, then the process ended at once, as a power cut or the task manager
// would: no destructor runs, no file is closed.
class TKilledProgram final : public testing::Environment {
public:
    void SetUp() override
    {
        wchar_t folder[MAX_PATH] = {};
        if (GetEnvironmentVariableW(KillProbeFolder, folder, MAX_PATH) == 0)
            return;
        TRecordingPrompts prompts;
        TForm1 form(prompts, TProgramFolders{std::filesystem::path(folder) / L"", {}});
        form.Start();
        form.Show();
        HWND edit = form.Control("Edit");
        SetWindowTextW(edit, L"834131");
        SetFocus(edit);
        MSG enter{edit, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
        if (!form.TranslateKeys(enter)) {
            TranslateMessage(&enter);
            DispatchMessageW(&enter);
        }
        TerminateProcess(GetCurrentProcess(), KilledCode);
    }
};
[[maybe_unused]] testing::Environment* const KilledProgram = testing::AddGlobalTestEnvironment(new TKilledProgram);

}  // namespace

TEST_F(RecordWindowTest, ALineCheckedRightBeforeTheProgramIsKilledIsThereAfterARestart)
{
    wchar_t program[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    // The child runs this test, so that gtest sets up its environments, which end it first.
    const testing::TestInfo& self = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(self.test_suite_name()) + "." + self.name();
    std::wstring command =
        L"\"" + std::wstring(program) + L"\" --gtest_filter=" + std::wstring(filter.begin(), filter.end());
    ASSERT_TRUE(SetEnvironmentVariableW(KillProbeFolder, Folder.Path().c_str()));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const BOOL started =
        CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(KillProbeFolder, nullptr);
    ASSERT_TRUE(started);
    EXPECT_EQ(WaitForSingleObject(child.hProcess, 60000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_EQ(code, KilledCode) << "the child did not get as far as its check";

    StartForm();
    TRecordWindow& record = OpenRecord();
    ASSERT_EQ(LineCount(record), 1);
    EXPECT_NE(record.LineText(0).find(L"834131　１等 当せん"), std::wstring::npos);
    EXPECT_EQ(WindowText(record.Control("LabSummary")), L"確認 1 枚　当せん 1 枚（１等 1）");
}
