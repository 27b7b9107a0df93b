// ファイル → 当せん番号を貼り付けて作成 on the Win32 window: the announcement on
// the clipboard, the preview asked about, the new 無題 set shown; its 組
// condition brings the 組 row under the entry, judged with the number.

#include "Clipboard.h"
#include "FormFixture.h"

#include "core/PrizeSlots.h"
#include "win32/Win32Text.h"

#include <string>
#include <string_view>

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

}  // namespace
