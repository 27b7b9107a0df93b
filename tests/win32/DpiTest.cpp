#include "FormFixture.h"

#include "win32/PrizeTableEditor.h"
#include "win32/UnitVersion.h"

#include <commctrl.h>

#include <cstdlib>
#include <memory>

namespace {

class DpiTest : public FormFixture {
protected:
    void TearDown() override
    {
        Editor.reset();
        Version.reset();
        FormFixture::TearDown();
    }

    TAccessibility Names;
    std::unique_ptr<TPrizeTableEditor> Editor;
    std::unique_ptr<TFormVersion> Version;
};

struct TShape {
    RECT Button;  // in the window's client area
    LONG FontHeight;
};

TShape ShapeOf(HWND window, HWND button)
{
    TShape shape{};
    GetWindowRect(button, &shape.Button);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&shape.Button), 2);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof font, &font);
    shape.FontHeight = std::labs(font.lfHeight);
    return shape;
}

// What the system sends a window moved to a monitor of `dpi`: the new DPI
// and the window's rectangle scaled to it.
void MoveTo(HWND window, UINT from, UINT dpi)
{
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT suggested{outer.left, outer.top, outer.left + MulDiv(outer.right - outer.left, dpi, from),
                   outer.top + MulDiv(outer.bottom - outer.top, dpi, from)};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// The place across and the size; the record's buttons stand at the foot of
// whatever height the window is given.
void ExpectScaled(const TShape& before, const TShape& after, UINT dpi)
{
    const auto scaledFrom = [dpi](LONG was, LONG is) { return std::labs(MulDiv(was, dpi, 96) - is) <= 1; };
    EXPECT_TRUE(scaledFrom(before.Button.left, after.Button.left)) << before.Button.left << " " << after.Button.left;
    EXPECT_TRUE(scaledFrom(before.Button.bottom - before.Button.top, after.Button.bottom - after.Button.top))
        << before.Button.bottom - before.Button.top << " " << after.Button.bottom - after.Button.top;
    EXPECT_TRUE(scaledFrom(before.FontHeight, after.FontHeight)) << before.FontHeight << " " << after.FontHeight;
}

// Each window, laid out at 96 dpi, moved to 144 and back: its controls and
// faces at the new scale, then as they were.
TEST_F(DpiTest, EveryWindowLaysItselfOutAgainAtANewDpi)
{
    TForm1& form = StartForm();
    Menu(CmdRecord);
    Editor = std::make_unique<TPrizeTableEditor>(Prompts, TableOf2004({}), form.Handle(), Names);
    Version = std::make_unique<TFormVersion>(Prompts, form.Handle());
    struct TCase {
        const char* Name;
        HWND Window;
        HWND Button;
    };
    const TCase cases[] = {
        {"main window", form.Handle(), Control("BtnOk")},
        {"record", form.RecordWindowRef()->Handle(), form.RecordWindowRef()->Control("BtnPaste")},
        {"table editor", Editor->Handle(), Editor->Button(TEditorButton::Ok)},
        {"version", Version->Handle(), GetDlgItem(Version->Handle(), IDOK)},
    };
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Name);
        const TShape at96 = ShapeOf(test.Window, test.Button);
        ASSERT_GT(at96.FontHeight, 0);
        MoveTo(test.Window, 96, 144);
        ExpectScaled(at96, ShapeOf(test.Window, test.Button), 144);
        MoveTo(test.Window, 144, 96);
        ExpectScaled(at96, ShapeOf(test.Window, test.Button), 96);
    }
}

} // namespace

namespace {

RECT ClientRectOf(HWND window, HWND control)
{
    RECT at{};
    GetWindowRect(control, &at);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&at), 2);
    return at;
}

// The digit count's caption, "下１桁～６桁:" "（　 ６" "桁）", stays whole
// left of the group box at every length of the entry and every DPI, its
// three parts in a row without overlapping; also in a face wider than the
// layout's (a Japanese Wine without the Windows faces).
TEST_F(DpiTest, TheDigitCountCaptionEndsBeforeTheGroupBox)
{
    TForm1& form = StartForm();
    const auto expectWhole = [&](const std::string& when) {
        for (std::wstring entry : {L"", L"2", L"25", L"256", L"2565", L"25654", L"256540"}) {
            SetText("Edit", entry);
            Key("Edit", VK_RETURN);
            const RECT lab1 = ClientRectOf(form.Handle(), Control("Lab1"));
            const RECT lab2 = ClientRectOf(form.Handle(), Control("Lab2"));
            const RECT lab3 = ClientRectOf(form.Handle(), Control("Lab3"));
            const RECT grp = ClientRectOf(form.Handle(), Control("Grp"));
            const RECT first = ClientRectOf(form.Handle(), Control("Edit1_1"));
            EXPECT_LE(lab1.right, lab2.left) << when << ", entry " << entry.size();
            EXPECT_LE(lab2.right, lab3.left) << when << ", entry " << entry.size();
            EXPECT_LT(lab3.right, grp.left) << when << ", entry " << entry.size();
            EXPECT_GT(first.left, grp.left) << when;  // the fields went with their box
            EXPECT_EQ(Text("Lab3"), L"桁）");
        }
    };
    UINT dpi = 96;
    for (const UINT next : {96u, 144u, 192u, 120u}) {
        if (next != dpi)
            MoveTo(form.Handle(), dpi, next);
        dpi = next;
        expectWhole(std::to_string(dpi) + " dpi");
    }
    MoveTo(form.Handle(), dpi, 96);
    // Half as wide again as the layout's face, as Wine's stand-ins for the Japanese faces are.
    HFONT wide = CreateFontW(-12, 9, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS UI Gothic");
    for (const char* label : {"Lab1", "Lab2", "Lab3"})
        SendMessageW(Control(label), WM_SETFONT, reinterpret_cast<WPARAM>(wide), FALSE);
    expectWhole("a wide face");
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_GE(client.right, ClientRectOf(form.Handle(), Control("Grp")).right);
    Form.reset();
    DeleteObject(wide);
}

} // namespace
