#include "FormFixture.h"

#include "RecordCommands.h"
#include "TextCodec.h"
#include "Clipboard.h"
#include "Win32Text.h"

#include <commctrl.h>

namespace {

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
    const auto& checks = form.CheckingRef().Record().Checks();
    EXPECT_EQ(record.LineText(0), WideOfCp932(RecordLine(checks[0])));
    EXPECT_NE(record.LineText(0).find(L"834131"), std::wstring::npos);
    EXPECT_EQ(WindowText(record.Control("LabSummary")), WideOfCp932(form.CheckingRef().Record().Summary()));

    // A check while it is shown is a line more; at the right of the main window.
    Check(L"43");
    EXPECT_EQ(LineCount(record), 3);
    RECT main{};
    RECT beside{};
    GetWindowRect(form.Handle(), &main);
    GetWindowRect(record.Handle(), &beside);
    EXPECT_TRUE(beside.left >= main.right || beside.right <= main.left);
    // No writer of .xlsx on Windows: the button is there, disabled.
    EXPECT_FALSE(IsWindowEnabled(record.Control("BtnSaveXlsx")));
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
    EXPECT_EQ(ClipboardText(), record.LineText(1) + L"\r\n");
}

TEST_F(RecordWindowTest, SavesTheCsvAndNamesTheFileItCouldNotWrite)
{
    StartForm();
    Check(L"834131");
    TRecordWindow& record = OpenRecord();
    std::filesystem::path chosen = Folder.Host("record.csv");
    Form->SetRecordFileDialog([&](const std::filesystem::path&) { return std::optional(chosen); });
    SendMessageW(record.Control("BtnSave"), BM_CLICK, 0, 0);
    const std::string csv = ReadBytes(chosen);
    EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(csv.substr(3), Cp932ToUtf8Lossy(Form->CheckingRef().Record().CsvText()));

    Prompts.Boxes.clear();
    chosen = Folder.Host("missing") / L"record.csv";
    SendMessageW(record.Control("BtnSave"), BM_CLICK, 0, 0);
    ASSERT_EQ(Prompts.Boxes.size(), 1u);
    EXPECT_EQ(Prompts.Boxes[0].Kind, TRecordingPrompts::TKind::Warn);
    EXPECT_NE(Prompts.Boxes[0].Text.find("record.csv"), std::string::npos);
}

TEST_F(RecordWindowTest, ClearsOnlyAfterYes)
{
    StartForm();
    Check(L"834131");
    TRecordWindow& record = OpenRecord();
    Prompts.Answers = {TAnswer::No, TAnswer::Yes};
    SendMessageW(record.Control("BtnClear"), BM_CLICK, 0, 0);
    EXPECT_EQ(LineCount(record), 1);
    SendMessageW(record.Control("BtnClear"), BM_CLICK, 0, 0);
    EXPECT_EQ(LineCount(record), 0);
    EXPECT_EQ(Prompts.Boxes.back().Text, Cp932ToUtf8Lossy(ClearRecordQuestion().Text));
}

} // namespace
