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
        Owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        Dialog = std::make_unique<TPrizeTableEditor>(Prompts, table, Owner, Names);
        return *Dialog;
    }
    void TearDown() override
    {
        Dialog.reset();
        if (Owner)
            DestroyWindow(Owner);
        FormFixture::TearDown();
    }
    static void Post(const TPrizeTableEditor& editor, TEditorButton button)
    {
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

TEST_F(TableEditorTest, AFaultIsShownAtItsCellAndTheEditorStays)
{
    TPrizeTableEditor& editor = Editor();
    SetWindowTextW(editor.Cell(1, colDigits), L"9");
    Post(editor, TEditorButton::Ok);
    Post(editor, TEditorButton::Cancel);
    EXPECT_EQ(editor.ShowModal(), std::nullopt);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Warn);
    const auto fault = std::get<TEditorFault>(editor.Model().Accept());
    EXPECT_EQ(Prompts.Boxes[0].Text, Cp932ToUtf8Lossy(fault.Message));
    // The faulty cell was selected for mending.
    DWORD start = 1, end = 0;
    SendMessageW(editor.Cell(1, colDigits), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
}

// Numbers that an edit throws away are named first; No keeps the editor open.
TEST_F(TableEditorTest, AsksBeforeNumbersGoAndStaysOnNo)
{
    TPrizeTableEditor& editor = Editor(TableOf2004({"834131", "", "24826", "4332", "7237", "411", "10", "43", "84"}));
    SetWindowTextW(editor.Cell(4, colCount), L"2");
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

// From the menu: the editor answered from inside its own loop.
HWND EditorWindow()
{
    return FindWindowW(L"TavinkoTableEditor", nullptr);
}

void CALLBACK RemoveLastLineAndAccept(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND editor = EditorWindow();
    for (HWND child = GetWindow(editor, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring text = WindowText(child);
        if (text == WideOfCp932(EditorButtonCaption(TEditorButton::Remove)))
            SendMessageW(child, BM_CLICK, 0, 0);
    }
    for (HWND child = GetWindow(editor, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (WindowText(child) == WideOfCp932(EditorButtonCaption(TEditorButton::Ok)))
            PostMessageW(child, BM_CLICK, 0, 0);
}

TEST_F(TableEditorTest, TheMenusEditorReshapesTheWindowKeepingTheNumbers)
{
    TForm1& form = StartForm();
    Prompts.Boxes.clear();
    Prompts.Answers.push_back(TAnswer::Yes);  // 834131 goes with its row
    SetTimer(nullptr, 0, 10, &RemoveLastLineAndAccept);
    Menu(CmdEdit);  // the first line is chosen: 削除 removes １等
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_NE(Prompts.Boxes[0].Text.find("１等 834131"), std::string::npos);
    EXPECT_EQ(Text("LabT1"), L"２等(下５桁):");
    EXPECT_EQ(Text("Edit1_1"), L"24826");
    EXPECT_EQ(form.Control("Edit5_1"), nullptr);
    EXPECT_EQ(WindowText(form.Handle()).front(), L'*');
}

} // namespace
