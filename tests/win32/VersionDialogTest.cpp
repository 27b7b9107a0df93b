/*
 * Opens the version dialog over a plain owner window and checks its texts, its closing by Esc and
 * its link. Recording prompts take the place of real message boxes and of opening an address, so a
 * test queues an answer, acts on the dialog and reads back what was asked and opened. The key that
 * closes the dialog is posted before ShowModal, whose loop then finds it waiting.
 */
#include "win32/UnitVersion.h"

#include "RecordingPrompts.h"
#include "win32/Win32Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class VersionDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        Owner = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        Dialog = std::make_unique<TFormVersion>(Prompts, Owner);
    }
    void TearDown() override
    {
        // The dialog goes first, while the owner it was built over still exists.
        Dialog.reset();
        DestroyWindow(Owner);
    }
    HWND Item(int id) const { return GetDlgItem(Dialog->Handle(), id); }
    HWND Link() const
    {
        // The link is found by its text, the first child that starts with http; null when there is
        // none.
        for (HWND child = GetWindow(Dialog->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (WindowText(child).starts_with(L"http"))
                return child;
        return nullptr;
    }

    // The dialog works with this very object, so answers queued after SetUp still reach it.
    TRecordingPrompts Prompts;
    HWND Owner = nullptr;
    std::unique_ptr<TFormVersion> Dialog;
};

TEST_F(VersionDialogTest, ShowsTheNamesAndVersionAndClosesFromItsOwnLoop)
{
    EXPECT_EQ(WindowText(Dialog->Handle()), L"バージョン情報");
    std::vector<std::wstring> texts;
    for (HWND child = GetWindow(Dialog->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        texts.push_back(WindowText(child));
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"タビンコ ━━━━"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"----------------------- Version 2.04A"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), L"ミクルナ"), texts.end());

    // Esc reaches the dialog's loop as the keyboard would send it.
    PostMessageW(Item(IDOK), WM_KEYDOWN, VK_ESCAPE, 1);
    Dialog->ShowModal();
    EXPECT_FALSE(IsWindowVisible(Dialog->Handle()));
    // An owner left disabled would take no more input once the dialog is gone.
    EXPECT_TRUE(IsWindowEnabled(Owner));
}

TEST_F(VersionDialogTest, TheLinkTurnsRedUnderThePointerAndOpensOnlyAfterYes)
{
    HWND link = Link();
    ASSERT_NE(link, nullptr);
    SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_TRUE(Dialog->LinkHovered());
    // The pointer moving over the dialog itself is what ends the link's hover.
    SendMessageW(Dialog->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    EXPECT_FALSE(Dialog->LinkHovered());

    for (TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
        Prompts.Answers.push_back(answer);
        // Each round must hover again, because the click before it turned the hover off, whatever
        // the answer was.
        SendMessageW(link, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
        SendMessageW(link, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        SendMessageW(link, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        EXPECT_FALSE(Dialog->LinkHovered());
    }
    ASSERT_EQ(Prompts.Boxes.size(), 2u);
    EXPECT_EQ(Prompts.Boxes[0].Text, "Velmora Home Page にアクセスしますか？");
    // Two clicks asked two questions, but only the Yes opened an address, the same one the link
    // shows.
    ASSERT_EQ(Prompts.OpenedAddresses.size(), 1u);
    EXPECT_EQ(WideOfUtf8(Prompts.OpenedAddresses[0]), WindowText(link));
}

} // namespace
