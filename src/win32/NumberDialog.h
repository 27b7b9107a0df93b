#pragma once
// A whole number asked for in a small modal window of its own: the
// question, a field that takes digits, OK and キャンセル.

#include <windows.h>

#include <optional>
#include <string>

class TNumberDialog {
public:
    // `text`: UTF-8, its lines parted by CR LF.
    TNumberDialog(HWND owner, const std::string& text, int least, int most);
    ~TNumberDialog();
    TNumberDialog(const TNumberDialog&) = delete;
    TNumberDialog& operator=(const TNumberDialog&) = delete;

    HWND Handle() const { return Window; }
    HWND Field() const { return Number; }
    HWND OkButton() const { return Ok; }
    // Until OK with a number in range (else it beeps and stays) or キャンセル.
    std::optional<int> ShowModal();

private:
    template <typename T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Accept();

    HWND Owner;
    int Least, Most;
    HWND Window = nullptr;
    HWND Number = nullptr;
    HWND Ok = nullptr;
    HFONT Font = nullptr;
    bool Closed = false;
    std::optional<int> Result;
};
