/*
 * Drives the main window by messages on the test's own thread and reads back what it shows.
 * StartForm has to come first in a test, because the other helpers work through Form. A name with
 * no control is reported as a failure at the lookup, and a sent message is handled before its
 * helper returns.
 */
#include "FormFixture.h"

#include "win32/Win32Text.h"

TForm1& FormFixture::StartForm()
{
    Form = std::make_unique<TForm1>(Prompts, TProgramFolders{Folder.Path() / L"", {}});
    Form->Start();
    Form->Show();
    return *Form;
}

HWND FormFixture::Control(std::string_view name) const
{
    HWND control = Form->Control(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
}

std::wstring FormFixture::Text(std::string_view name) const
{
    return WindowText(Control(name));
}

COLORREF FormFixture::Colour(std::string_view name) const
{
    // The window is asked for its colours as an edit control asks before painting, with a memory
    // DC taking the answer, so nothing has to be drawn. The brush belongs to the window and is not
    // deleted here.
    HDC dc = CreateCompatibleDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(Form->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Control(name))));
    const COLORREF background = GetBkColor(dc);
    DeleteDC(dc);
    LOGBRUSH shown{};
    EXPECT_TRUE(brush && GetObjectW(brush, sizeof shown, &shown)) << name;
    EXPECT_EQ(shown.lbColor, background) << name << ": the text's background differs from the field's";
    return shown.lbColor;
}

void FormFixture::Type(std::string_view name, std::wstring_view keys) const
{
    HWND control = Control(name);
    SetFocus(control);
    for (wchar_t key : keys)
        SendMessageW(control, WM_CHAR, key, 0);
}

void FormFixture::Click(std::string_view name) const
{
    SendMessageW(Control(name), BM_CLICK, 0, 0);
}

void FormFixture::Menu(int command) const
{
    SendMessageW(Form->Handle(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void FormFixture::Key(std::string_view name, WPARAM key) const
{
    HWND control = Control(name);
    SetFocus(control);
    // TranslateKeys sees the key first, and the control gets it only if it was not taken there.
    MSG message{control, WM_KEYDOWN, key, 1, 0, {}};
    if (!Form->TranslateKeys(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void FormFixture::SetText(std::string_view name, std::wstring_view text) const
{
    SetWindowTextW(Control(name), std::wstring(text).c_str());
}

COLORREF HitColour()
{
    return RGB(0xAA, 0xFF, 0xFF);
}

COLORREF PossibleColour()
{
    return RGB(0xFF, 0xFF, 0xAA);
}

COLORREF MissColour()
{
    return GetSysColor(COLOR_BTNFACE);
}

COLORREF WhiteColour()
{
    return RGB(0xFF, 0xFF, 0xFF);
}
