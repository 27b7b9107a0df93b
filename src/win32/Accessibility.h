#pragma once
// Names and descriptions for screen readers, through the system's
// accessibility property service (MSAA's annotation of a control's own
// accessible object). Where the service is missing nothing is named, and
// the controls keep the names the system gives them (a button's caption, a
// field's label before it).

#include <windows.h>

#include <string_view>

struct IAccPropServices;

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

private:
    IAccPropServices* Services = nullptr;
    bool Initialised = false;  // COM, by this object
};
