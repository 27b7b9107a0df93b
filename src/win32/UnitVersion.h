#pragma once
// The version dialog: icon, names, version, notice and the home page as a
// link that turns red and underlined under the pointer and, after a
// question, opens the address in the browser. Made for each showing.

#include "app/Prompts.h"

#include <windows.h>

#include <string>

class TFormVersion {
public:
    TFormVersion(TPrompts& prompts, HWND owner);
    ~TFormVersion();
    TFormVersion(const TFormVersion&) = delete;
    TFormVersion& operator=(const TFormVersion&) = delete;

    HWND Handle() const { return Window; }
    // Shows the dialog over its owner, which waits, until the dialog closes.
    void ShowModal();

    // The link's look: hover (red, underlined) or normal (blue).
    bool LinkHovered() const { return Hovered; }
    // The handlers, as the pointer and the clicks reach them.
    void LabHomeMouseMove();
    void LabHomeMouseUp();
    void LabHomeClick();
    void ResetLinkLabel();

private:
    template <typename T>
    friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK LinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR self);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Build();
    void SetLinkLook(bool hovered);

    TPrompts& Prompts;
    HWND Owner;
    HWND Window = nullptr;
    HWND LabHome = nullptr;
    HFONT DialogFont = nullptr;
    HFONT NameFont = nullptr;
    HFONT VersionFont = nullptr;
    HFONT LinkFont = nullptr;       // normal
    HFONT LinkHoverFont = nullptr;  // underlined
    HICON Icon = nullptr;
    UINT Dpi = 96;  // the one laid out for
    bool Hovered = false;
    bool Closed = false;
};
