/*
 * Drives the prize table editor by window messages: tests set the texts of its cells and date
 * fields, click its buttons and read what ShowModal gives back. ShowModal runs its own loop until
 * the editor closes, so the closing clicks are posted before the call, and the loop takes them in
 * that order. Answers to its questions are queued in Prompts beforehand too. The last test opens
 * the editor from the main form's menu instead, where a timer does the clicking from inside that
 * loop.
 */
#include "FormFixture.h"

#include "win32/PrizeTableEditor.h"
#include "store/TextCodec.h"
#include "win32/Win32Text.h"

namespace {

class TableEditorTest : public FormFixture {
protected:
    // The editor of the 2004 table, over a bare owner.
    TPrizeTableEditor& Editor(const TPrizeTable& table = TableOf2004({}))
    {
        // Call this once a test: TearDown destroys just the window that Owner holds last.
        Owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        Dialog = std::make_unique<TPrizeTableEditor>(Prompts, table, Owner, Names);
        return *Dialog;
    }
    void TearDown() override
    {
        // The editor goes before its owner, because destroying a window also destroys the windows
        // it owns.
        Dialog.reset();
        // Owner stays null in a test that never calls Editor, such as the one that goes through
        // the menu.
        if (Owner)
            DestroyWindow(Owner);
        FormFixture::TearDown();
    }
    static void Post(const TPrizeTableEditor& editor, TEditorButton button)
    {
        // Posted, not sent: the click waits in the thread's queue until ShowModal's loop runs. A
        // sent click would be handled before that loop had started.
        PostMessageW(editor.Button(button), BM_CLICK, 0, 0);
    }

    TAccessibility Names;
    HWND Owner = nullptr;
    std::unique_ptr<TPrizeTableEditor> Dialog;
};

TEST_F(TableEditorTest, AcceptsTheLinesAsEditedAndCancelGivesNothing)
{
    TPrizeTableEditor& editor = Editor();
    EXPECT_EQ(WindowText(editor.Cell(0, colName)), L"１等");
    EXPECT_EQ(WindowText(editor.Cell(4, colDigits)), L"2");
    EXPECT_EQ(editor.Cell(5, colName), nullptr);

    SendMessageW(editor.Button(TEditorButton::Add), BM_CLICK, 0, 0);
    SetWindowTextW(editor.Cell(5, colName), L"特別賞");
    SetWindowTextW(editor.Cell(5, colDigits), L"5");
    SetWindowTextW(editor.Cell(5, colCount), L"3");
    SetWindowTextW(editor.Cell(5, colNote), L"寄附金付のみ");
    Post(editor, TEditorButton::Ok);
    const std::optional<TEditedTable> edited = editor.ShowModal();
    ASSERT_TRUE(edited);
    ASSERT_EQ(edited->Table.Rows.size(), 6u);
    EXPECT_EQ(edited->Table.Rows[5].Name, Utf8ToCp932Lossy("特別賞"));
    EXPECT_EQ(edited->Table.Rows[5].Digits, 5);
    EXPECT_EQ(edited->Table.Rows[5].Numbers.size(), 3u);
    EXPECT_EQ(edited->Origins[5], std::nullopt);
    EXPECT_EQ(edited->Origins[0], 0u);
    EXPECT_TRUE(IsWindowEnabled(Owner));
}

TEST_F(TableEditorTest, TheKumiAndTheDatesAreEditedBesideTheLines)
{
    TPrizeTable table = TableOf2004({});
    table.Exchange = TExchangePeriod{{2025, 1, 21}, {2025, 7, 22}};
    // The kumi is given number by number here. The empty second entry shows as － in the cell, and
    // the untouched cell must give back the same pair on OK.
    table.Rows[0].Kumi = {"", -1, {"B1246", ""}};
    TPrizeTableEditor& editor = Editor(table);
    EXPECT_EQ(WindowText(editor.Cell(0, colKumi)), L"B1246組、－");
    EXPECT_EQ(WindowText(editor.DateField(dateDraw)), L"");
    EXPECT_EQ(WindowText(editor.DateField(dateFirst)), L"2025-01-21");
    // The full-width letter is stored as a plain C without 組. PerNumber stays empty, because one
    // condition holds for the whole row.
    SetWindowTextW(editor.Cell(1, colKumi), L"Ｃ組");
    // Slashes and a month without its leading zero are read as well: this becomes {2025, 1, 20}.
    SetWindowTextW(editor.DateField(dateDraw), L"2025/1/20");
    SetWindowTextW(editor.DateField(dateLast), L"2025-10-20");  // extended, as in 2020
    Post(editor, TEditorButton::Ok);
    const std::optional<TEditedTable> edited = editor.ShowModal();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->Table.Rows[0].Kumi.PerNumber, (std::vector<std::string>{"B1246", ""}));
    EXPECT_EQ(edited->Table.Rows[1].Kumi, (TKumiCondition{"C", -1, {}}));
    EXPECT_EQ(edited->Table.DrawDate, (TCalendarDate{2025, 1, 20}));
    EXPECT_EQ(edited->Table.Exchange, (TExchangePeriod{{2025, 1, 21}, {2025, 10, 20}}));
}

TEST_F(TableEditorTest, ADateThatIsNoDayIsNamedAndItsFieldSelected)
{
    TPrizeTableEditor& editor = Editor();
    // The text has the right shape, but February has no 30th, so checking the digits alone would
    // let it through.
    SetWindowTextW(editor.DateField(dateFirst), L"2025-02-30");
    SetWindowTextW(editor.DateField(dateLast), L"2025-07-22");
    Post(editor, TEditorButton::Ok);
    // The refused OK leaves the editor open, so this second click is what ends ShowModal. Had OK
    // been accepted, ShowModal would have given a table and the check for nullopt would fail.
    Post(editor, TEditorButton::Cancel);
    EXPECT_EQ(editor.ShowModal(), std::nullopt);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Text, "引換期間の初日「2025-02-30」は日付として読めません。2025-01-21 のように書いてください。");
    // Both start at values the check does not expect, so a message that writes nothing cannot
    // pass. The whole text is selected: 0 to 10, the length of 2025-02-30.
    DWORD start = 1, end = 0;
    SendMessageW(editor.DateField(dateFirst), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 10u);
}

TEST_F(TableEditorTest, AFaultIsShownAtItsCellAndTheEditorStays)
{
    TPrizeTableEditor& editor = Editor();
    // A name with a character no file can hold: taken while typing, refused at OK.
    SetWindowTextW(editor.Cell(1, colName), L"特\x20ac");
    Post(editor, TEditorButton::Ok);
    Post(editor, TEditorButton::Cancel);
    EXPECT_EQ(editor.ShowModal(), std::nullopt);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Warn);
    // The model still holds the refused name, so accepting again gives the same fault to compare
    // with. Its message is CP932, while the box recorded UTF-8.
    const auto fault = std::get<TEditorFault>(editor.Model().Accept());
    EXPECT_EQ(Prompts.Boxes[0].Text, Cp932ToUtf8Lossy(fault.Message));
    // The faulty cell was selected for mending.
    DWORD start = 1, end = 0;
    SendMessageW(editor.Cell(1, colName), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
}

// Typing and pasting in a cell make only what a table can hold; the cell
// keeps its text and the caret stays where the typing was.
TEST_F(TableEditorTest, CellsRefuseWhileTypingWhatNoTableHolds)
{
    TPrizeTableEditor& editor = Editor();
    // Sends one WM_CHAR a key to the focused cell, so each key is accepted or refused before the
    // next one comes.
    const auto type = [](HWND cell, std::wstring_view keys) {
        SetFocus(cell);
        for (wchar_t key : keys)
            SendMessageW(cell, WM_CHAR, key, 0);
    };
    HWND digits = editor.Cell(1, colDigits);
    SendMessageW(digits, EM_SETSEL, 0, -1);
    // The whole cell is selected, so each key would replace the 5. The letter is refused, and so
    // is 7, though it is a digit.
    type(digits, L"a7");
    EXPECT_EQ(WindowText(digits), L"5");
    // Backspace clears the selected 5: a cell may stand empty while it is being edited, or no
    // other digit could be typed.
    type(digits, L"\b3");
    EXPECT_EQ(WindowText(digits), L"3");
    type(digits, L"4");  // a second digit
    EXPECT_EQ(WindowText(digits), L"3");
    DWORD caret = 0;
    SendMessageW(digits, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    // The caret stands behind the 3; refusing the 4 did not throw it back to the start.
    EXPECT_EQ(caret, 1u);

    HWND name = editor.Cell(1, colName);  // ２等: 4 of 16 bytes
    SendMessageW(name, EM_SETSEL, 0, 0);
    type(name, L"特別賞のうち一部");  // 16 more bytes: the first six characters fit
    EXPECT_EQ(WindowText(name), L"特別賞のうち２等");
    SendMessageW(name, EM_SETSEL, 0, -1);
    // Nine characters make 18 bytes, too many even with all the old text replaced. The paste is
    // refused whole, not cut to the 16 bytes that would fit.
    SendMessageW(name, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"一二三四五六七八九"));  // as a paste makes it
    EXPECT_EQ(WindowText(name), L"特別賞のうち２等");
    Post(editor, TEditorButton::Ok);
    const std::optional<TEditedTable> edited = editor.ShowModal();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->Table.Rows[1].Digits, 3);
    EXPECT_EQ(edited->Table.Rows[1].Name, Utf8ToCp932Lossy("特別賞のうち２等"));
}

// Numbers that an edit throws away are named first; No keeps the editor open.
TEST_F(TableEditorTest, AsksBeforeNumbersGoAndStaysOnNo)
{
    TPrizeTableEditor& editor = Editor(TableOf2004({"834131", "", "24826", "4332", "7237", "411", "10", "43", "84"}));
    // ５等 has the three numbers 10, 43 and 84; a count of 2 drops the last, so the question names
    // 84 alone.
    SetWindowTextW(editor.Cell(4, colCount), L"2");
    // Answers are used up in order: No belongs to the first OK, Yes to the second.
    Prompts.Answers = {TAnswer::No, TAnswer::Yes};
    Post(editor, TEditorButton::Ok);  // asked: No
    Post(editor, TEditorButton::Ok);  // asked again: Yes
    const std::optional<TEditedTable> edited = editor.ShowModal();
    ASSERT_EQ(Prompts.Boxes.size(), 2u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Ask);
    EXPECT_EQ(Prompts.Boxes[0].Text, "この等級の構成にすると、次の当せん番号が消えます。\r\n　５等 84\r\nよろしいですか？");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->Table.Rows[4].Numbers.size(), 2u);
}

// The chosen line, the one 上へ, 下へ and 削除 act on, shows in its cells'
// background; the others are drawn as usual.
TEST_F(TableEditorTest, TheChosenLineShowsWhichOneTheButtonsActOn)
{
    TPrizeTableEditor& editor = Editor();
    HWND window = GetParent(editor.Cell(0, colName));
    // Asks the editor's window for a cell's colours as an edit control does before it draws
    // itself. Gives the brush's colour, or CLR_INVALID when no brush can be read from the answer.
    const auto background = [&](std::size_t line, TEditorColumn column) {
        HDC dc = CreateCompatibleDC(nullptr);
        // A colour unlikely to be the editor's own, so a background colour left unset does not
        // match the brush by chance.
        SetBkColor(dc, RGB(1, 2, 3));
        const LRESULT brush =
            SendMessageW(window, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(editor.Cell(line, column)));
        LOGBRUSH shown{};
        const bool own = brush && GetObjectW(reinterpret_cast<HBRUSH>(brush), sizeof shown, &shown);
        const COLORREF text = GetBkColor(dc);
        DeleteDC(dc);
        // The brush fills the cell and the background colour lies behind its letters; if they
        // differed, the text would stand in a patch of another colour.
        EXPECT_TRUE(!own || shown.lbColor == text);
        return own ? shown.lbColor : CLR_INVALID;
    };
    const COLORREF chosen = background(0, colName);  // the first line, chosen at the start
    EXPECT_NE(chosen, CLR_INVALID);
    EXPECT_EQ(background(0, colNote), chosen);
    EXPECT_NE(background(2, colName), chosen);
    SetFocus(editor.Cell(2, colDigits));
    EXPECT_EQ(background(2, colName), chosen);
    EXPECT_NE(background(0, colName), chosen);
    // The line moves from 2 to 1 and the choice moves with it, so a further click would act on ３等
    // again.
    SendMessageW(editor.Button(TEditorButton::Up), BM_CLICK, 0, 0);  // ３等 goes up, still chosen
    EXPECT_EQ(WindowText(editor.Cell(1, colName)), L"３等");
    EXPECT_EQ(background(1, colName), chosen);
    EXPECT_NE(background(2, colName), chosen);
}

// From the menu: the editor answered from inside its own loop.
HWND EditorWindow()
{
    return FindWindowW(L"TavinkoTableEditor", nullptr);
}

// Runs as a timer callback in the editor's loop, as the test itself is held in Menu until the
// editor closes. It removes the chosen line, which is the first one in an editor just opened.
void CALLBACK RemoveLastLineAndAccept(HWND, UINT, UINT_PTR timer, DWORD)
{
    // A timer repeats until it is killed; another round would remove a second line.
    KillTimer(nullptr, timer);
    HWND editor = EditorWindow();
    for (HWND child = GetWindow(editor, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring text = WindowText(child);
        if (text == WideOfCp932(EditorButtonCaption(TEditorButton::Remove)))
            SendMessageW(child, BM_CLICK, 0, 0);
    }
    // OK is posted after the sent Remove, so the line is already gone and this callback has
    // returned before the editor closes.
    for (HWND child = GetWindow(editor, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (WindowText(child) == WideOfCp932(EditorButtonCaption(TEditorButton::Ok)))
            PostMessageW(child, BM_CLICK, 0, 0);
}

TEST_F(TableEditorTest, TheMenusEditorReshapesTheWindowKeepingTheNumbers)
{
    TForm1& form = StartForm();
    Prompts.Boxes.clear();
    Prompts.Answers.push_back(TAnswer::Yes);  // 834131 goes with its row
    // With no window given, the system picks the timer's id and hands it to the callback, which
    // needs it to kill the timer.
    SetTimer(nullptr, 0, 10, &RemoveLastLineAndAccept);
    Menu(CmdEdit);  // the first line is chosen: 削除 removes １等
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_NE(Prompts.Boxes[0].Text.find("１等 834131"), std::string::npos);
    // ２等 moves up into the first row with its number 24826. Four rows are left, so the fifth has
    // no control any more.
    EXPECT_EQ(Text("LabT1"), L"２等(下５桁):");
    EXPECT_EQ(Text("Edit1_1"), L"24826");
    EXPECT_EQ(form.Control("Edit5_1"), nullptr);
    EXPECT_EQ(WindowText(form.Handle()).front(), L'*');
}

} // namespace
