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
