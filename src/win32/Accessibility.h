#pragma once
// Names and descriptions for screen readers, through the system's
// accessibility property service (MSAA's annotation of a control's own
// accessible object). Where the service is missing nothing is named, and
// the controls keep the names the system gives them (a button's caption, a
// field's label before it).

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

struct IAccPropServices;

// A call made to tell a screen reader of a change, as an observer sees it:
// the system's functions cannot be watched from outside (Wine answers none
// of them), so the calls are reported with what they were given.
struct TAccessibilityCall {
    enum class TKind { WinEvent, UiaNotification } Kind;
    HWND Control;
    DWORD Event = 0;    // of a WinEvent
    std::wstring Text;  // of a notification
    bool Made = false;  // false: the system has no such function (before Windows 10 1709)
};

class TAccessibility {
public:
    TAccessibility() = default;
    ~TAccessibility();
    TAccessibility(const TAccessibility&) = delete;
    TAccessibility& operator=(const TAccessibility&) = delete;

    // Loads the service (COM and oleacc): after the window is shown, so
    // that the start-up does not wait for it. Until then nothing is named.
    void Start();
    bool Started() const { return Services != nullptr; }

    void SetName(HWND control, std::wstring_view name) const;
    // Empty: none.
    void SetDescription(HWND control, std::wstring_view description) const;
    // Says `text` now, as the result of what was done in `control`: a UI
    // Automation notification (NVDA, Narrator, JAWS speak it whatever has
    // the focus), and the MSAA event that the control's description changed.
    void Announce(HWND control, std::wstring_view text) const;

    // Told of every call Announce makes.
    void ObserveCalls(std::function<void(const TAccessibilityCall&)> observer) { Observer = std::move(observer); }

private:
    void Report(const TAccessibilityCall& call) const;

    std::function<void(const TAccessibilityCall&)> Observer;
    IAccPropServices* Services = nullptr;
    bool Initialised = false;  // COM, by this object
};
