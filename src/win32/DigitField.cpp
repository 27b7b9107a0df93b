#include "win32/DigitField.h"

#include "core/NumberEntry.h"
#include "app/HostSeam.h"
#include "win32/Win32Text.h"

#include <commctrl.h>
#include <imm.h>

#include <string_view>

TDigitField::TDigitField(HWND parent, int id, std::size_t maxBytes, DWORD extraStyle)
    : ControlId(id), MaxBytes(maxBytes)
{
    Window = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                             WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | extraStyle, 0, 0, 0, 0,
                             parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
    // No input method: kana-kanji conversion never delivers text here.
    ImmAssociateContextEx(Window, nullptr, 0);
    // A guard, in UTF-16 units, for a paste that bypasses WM_PASTE: a digit
    // is one unit and one byte.
    SendMessageW(Window, EM_SETLIMITTEXT, maxBytes, 0);
    SetWindowSubclass(Window, &TDigitField::Subclass, 0, reinterpret_cast<DWORD_PTR>(this));
}

TDigitField::~TDigitField()
{
    RemoveWindowSubclass(Window, &TDigitField::Subclass, 0);
    DestroyWindow(Window);
}

void TDigitField::TextChanged()
{
    Shown = WindowText(Window);
}

void TDigitField::SetCp932Text(const std::string& bytes)
{
    Shown = WideOfCp932(bytes);
    SetWindowTextW(Window, Shown.c_str());
}

TFieldText TDigitField::Cp932Text() const
{
    if (std::optional<std::string> exact = Cp932OfWide(Shown))
        return {std::move(*exact), true};
    return {Cp932OfWideLossy(Shown), false, FirstCharacterWithoutCp932Of(Utf8OfWide(Shown))};
}

std::size_t TDigitField::BytesWithoutSelection() const
{
    const std::wstring& text = Shown;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(Window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
    end = std::min<DWORD>(std::max(start, end), static_cast<DWORD>(text.size()));
    return Cp932OfWideLossy(text.substr(0, start) + text.substr(end)).size();
}

bool TDigitField::MayType(wchar_t typed) const
{
    // The filter takes a code of the ANSI code page as a signed byte: every
    // character outside ASCII is a lead byte or beyond, so negative.
    if (typed >= 0x80 || !IsEntryKey(static_cast<char>(typed)))
        return false;
    // A digit is one byte: the selection matters only when the text is full.
    if (typed >= L'0' && typed <= L'9')
        return Cp932OfWideLossy(Shown).size() < MaxBytes || BytesWithoutSelection() < MaxBytes;
    return true;
}

void TDigitField::Paste()
{
    if (!OpenClipboard(Window))
        return;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (PasteTaker && PasteTaker(Cp932OfWideLossy(text)))
        return;
    const std::size_t kept = BytesWithoutSelection();
    const TPastedDigits pasted = PasteDigits(Cp932OfWideLossy(text), kept < MaxBytes ? MaxBytes - kept : 0);
    // What an edit control sounds when it refuses a key.
    if (pasted.Beep)
        MessageBeep(MB_OK);
    if (pasted.Digits.empty())
        return;
    const std::wstring digits = WideOfCp932(pasted.Digits);
    SendMessageW(Window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(digits.c_str()));
}

LRESULT CALLBACK TDigitField::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self)
{
    auto& field = *reinterpret_cast<TDigitField*>(self);
    switch (message) {
    case WM_CHAR:
        if (!field.MayType(static_cast<wchar_t>(wParam)))
            return 0;
        // The edit control pastes on Ctrl+V without a WM_PASTE of its own.
        if (wParam == 0x16) {
            field.Paste();
            return 0;
        }
        break;
    case WM_PASTE:
        field.Paste();
        return 0;
    case WM_KEYDOWN:
        // Ctrl+A selects the whole text; its character is swallowed by the filter.
        if (wParam == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
            SendMessageW(window, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
