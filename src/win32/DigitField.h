#pragma once
// The ten digit fields of the main window: the key filter, a limit in CP932
// bytes on what typing and pasting may make (a paste keeps its digits, see
// PasteDigits) and no input method. The bytes the program gave a field are
// the application layer's to keep (TShownTable).

#include "app/MainView.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// Its text is read once per change, not at every use (each message to a
// control is a round trip under Wine): the parent calls TextChanged on every
// EN_CHANGE of the field, which a single-line edit sends for every change,
// the program's WM_SETTEXT included.
class TDigitField {
public:
    // An EDIT child of `parent` with the control id `id`.
    TDigitField(HWND parent, int id, std::size_t maxBytes, DWORD extraStyle = 0);
    ~TDigitField();
    TDigitField(const TDigitField&) = delete;
    TDigitField& operator=(const TDigitField&) = delete;

    HWND Handle() const { return Window; }
    int Id() const { return ControlId; }
    // The text shown, as of the last change.
    const std::wstring& Text() const { return Shown; }
    void TextChanged();

    // The program's text, as CP932 bytes.
    void SetCp932Text(const std::string& bytes);
    // The text shown in CP932, "?" for a character that has no form, as the
    // application layer takes a report of it.
    TFieldText Cp932Text() const;
    // What takes a paste (CP932) away from the field (true): the field takes none of it.
    void SetPasteTaker(std::function<bool(const std::string&)> taker) { PasteTaker = std::move(taker); }

private:
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);
    // False: the typed character is dropped.
    bool MayType(wchar_t typed) const;
    void Paste();
    // The CP932 bytes the text would have with its selection removed.
    std::size_t BytesWithoutSelection() const;

    HWND Window = nullptr;
    int ControlId = 0;
    std::size_t MaxBytes = 0;
    std::wstring Shown;
    std::function<bool(const std::string&)> PasteTaker;
};
