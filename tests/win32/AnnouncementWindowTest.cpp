// ファイル → 当せん番号を貼り付けて作成 on the Win32 window: the announcement on
// the clipboard, the preview asked about, the new 無題 set shown; its 組
// condition brings the 組 row under the entry, judged with the number.

#include "Clipboard.h"
#include "FormFixture.h"

#include "core/PrizeSlots.h"
#include "win32/NumberDialog.h"
#include "win32/Win32Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::wstring_view Announcement2025 =
    L"2025年（令和7年）用 お年玉付郵便はがき等 当せん番号\r\n"
    L"1等（下6けた）176357番\r\n"
    L"2等（下4けた）2832番\r\n"
    L"3等（下2けた）86番、65番、32番\r\n"
    L"特別賞（下5けた）71632番、56540番、20161番 ※C組のみ\r\n"
    L"引換期間は、2025年1月21日（火）から同年7月22日（火）まで\r\n";

using AnnouncementWindowTest = FormFixture;

RECT ClientPlace(HWND form, HWND control)
{
    RECT at{};
    GetWindowRect(control, &at);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&at), 2);
    return at;
}

COLORREF NearMissColour()
{
    return static_cast<COLORREF>(MarkColour(smNearMiss));
}

TEST_F(AnnouncementWindowTest, ThePastedSetIsShownAndItsKumiRowJudgesTheKumi)
{
    TForm1& form = StartForm();
    EXPECT_EQ(form.Control("EditKumi"), nullptr);  // the 2004 window has none
    SetClipboardText(Announcement2025);
    Prompts.Answers.push_back(TAnswer::Yes);
    Menu(CmdFromAnnouncement);

    ASSERT_EQ(Prompts.Boxes.back().Kind, TRecordingPrompts::TKind::Ask);
    EXPECT_NE(Prompts.Boxes.back().Text.find("特別賞(下５桁) 71632, 56540, 20161　C組のみ"), std::string::npos)
        << Prompts.Boxes.back().Text;
    EXPECT_EQ(WindowText(form.Handle()), L"無題 - タビンコ");
    EXPECT_EQ(Text("Grp"), L"当せん番号");
    EXPECT_EQ(Text("Edit4_2"), L"56540");

    // Under the entry, the keypad a row lower, the client area as tall as it needs.
    ASSERT_NE(Control("EditKumi"), nullptr);
    EXPECT_TRUE(IsWindowVisible(Control("EditKumi")));
    EXPECT_EQ(Text("LabKumi"), L"組:");
    const RECT kumi = ClientPlace(form.Handle(), Control("EditKumi"));
    EXPECT_EQ(kumi.left, 40);
    EXPECT_EQ(kumi.top, 56);
    EXPECT_EQ(ClientPlace(form.Handle(), Control("BtnN7")).top, 88);
    EXPECT_EQ(ClientPlace(form.Handle(), Control("BtnOk")).top, 172);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_GE(client.bottom, 205);
    EXPECT_EQ(GetNextDlgTabItem(form.Handle(), Control("Edit"), FALSE), Control("EditKumi"));

    // A B組 card with the special prize's digits: a near miss, not a win.
    Type("EditKumi", L"b12");
    Type("Edit", L"156540");
    Key("Edit", VK_RETURN);
    EXPECT_EQ(Colour("Edit4_2"), NearMissColour());
    EXPECT_EQ(Text("EditKumi"), L"");
    EXPECT_EQ(GetFocus(), Control("Edit"));

    // No 組: asked for, the focus on its field; Enter there checks again.
    Type("Edit", L"156540");
    Key("Edit", VK_RETURN);
    EXPECT_EQ(Colour("Edit4_2"), PossibleColour());
    EXPECT_EQ(GetFocus(), Control("EditKumi"));
    Type("EditKumi", L"c08");
    Key("EditKumi", VK_RETURN);
    EXPECT_EQ(Colour("Edit4_2"), HitColour());
    const TRecordedCheck& last = form.CheckingRef().Record().Checks().back();
    EXPECT_EQ(last.Number, (TCardNumber{"156540", "C08"}));
    EXPECT_EQ(last.Outcome, TCheckOutcome::Won);

    // A set without a condition: the 2004 layout again.
    Menu(CmdNew1);
    EXPECT_FALSE(IsWindowVisible(Control("EditKumi")));
    EXPECT_EQ(ClientPlace(form.Handle(), Control("BtnN7")).top, 60);
    EXPECT_EQ(ClientPlace(form.Handle(), Control("BtnOk")).top, 144);
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.bottom, 177);
}

TEST_F(AnnouncementWindowTest, TheDeadlineLineWarnsAndTheCalendarFileIsWrittenThroughTheDialog)
{
    TForm1& form = StartForm();
    HMENU menu = GetMenu(form.Handle());
    // The 2004 set knows no period: no line, nothing to add.
    EXPECT_EQ(form.Control("LabDeadline"), nullptr);
    EXPECT_EQ(GetMenuState(menu, CmdCalendar, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));

    SetClipboardText(Announcement2025);
    Prompts.Answers.push_back(TAnswer::Yes);
    Menu(CmdFromAnnouncement);

    // 2025's period is over: said at the foot, in the warning colour.
    HWND line = Control("LabDeadline");
    EXPECT_TRUE(IsWindowVisible(line));
    EXPECT_EQ(Text("LabDeadline"), L"引換期間は終わりました（2025年7月22日まで）");
    HDC dc = GetDC(line);
    SendMessageW(form.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(line));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    ReleaseDC(line, dc);
    const RECT at = ClientPlace(form.Handle(), line);
    EXPECT_GE(at.top, ClientPlace(form.Handle(), Control("BtnOk")).bottom);
    EXPECT_GE(at.top, ClientPlace(form.Handle(), Control("Grp")).bottom);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.bottom, at.top + 20);
    EXPECT_EQ(GetMenuState(menu, CmdCalendar, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // カレンダーに追加: through the save dialog, then to the desktop's calendar.
    const std::filesystem::path file = Folder.Host("deadline.ics");
    Prompts.Files.push_back(file);
    Menu(CmdCalendar);
    EXPECT_EQ(Prompts.DialogStarts.back().filename().wstring(), L"2025年の引換期限.ics");
    EXPECT_NE(ReadBytes(file).find("DTSTART;VALUE=DATE:20250722\r\n"), std::string::npos);
    ASSERT_EQ(Prompts.Opened.size(), 1u);
    EXPECT_EQ(Prompts.Opened[0], file);

    // Back to a set without a period: the line goes, the window is the 2004 one.
    Menu(CmdNew1);
    EXPECT_FALSE(IsWindowVisible(line));
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.bottom, 177);
    EXPECT_EQ(GetMenuState(menu, CmdCalendar, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
}

TEST(NumberDialog, TakesANumberInRangeAndCancelGivesNone)
{
    struct TCase {
        std::vector<std::wstring> Typed;  // each tried with OK in turn
        bool Cancel;                      // キャンセル after them
        std::optional<int> Result;
    };
    const TCase cases[] = {
        {{L"5"}, false, 5},
        {{L"0", L"7", L"", L"6"}, false, 6},  // out of range or empty: it stays
        {{L"9"}, true, std::nullopt},
    };
    for (const TCase& c : cases) {
        TNumberDialog dialog(nullptr, "下何けたですか？", 1, 6);
        for (const std::wstring& typed : c.Typed) {
            SetWindowTextW(dialog.Field(), typed.c_str());
            SendMessageW(dialog.OkButton(), BM_CLICK, 0, 0);
        }
        if (c.Cancel)
            PostMessageW(dialog.Handle(), WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(dialog.ShowModal(), c.Result);
    }
}

TEST_F(AnnouncementWindowTest, DigitsNoOneToldAreAskedForAndTheAnswerMakesTheRow)
{
    StartForm();
    SetClipboardText(L"1等 176357\r\n特別賞 71632 620161\r\n");
    Prompts.Numbers.push_back(5);
    Prompts.Answers.push_back(TAnswer::Yes);
    Menu(CmdFromAnnouncement);
    ASSERT_GE(Prompts.Boxes.size(), 2u);
    EXPECT_NE(Prompts.Boxes[Prompts.Boxes.size() - 2].Text.find("「特別賞」の桁数がわかりませんでした"), std::string::npos);
    EXPECT_EQ(Text("LabT2").substr(0, 8), L"特別賞(下５桁)");
    EXPECT_EQ(Text("Edit2_1"), L"71632");
}

}  // namespace
