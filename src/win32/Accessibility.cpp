/*
 * Gives controls a name and a description through the MSAA annotation service, and announces new
 * text to screen readers. Start obtains the service that SetName and SetDescription share; without
 * it both do nothing. Announce goes by two routes, a changed description with its WinEvent and
 * then a UI Automation notification, and tells the Observer, if set, of each.
 */
#include "win32/Accessibility.h"

#include <initguid.h>
#include <oleacc.h>

#include <uiautomationcore.h>

#include <string>

void TAccessibility::Start()
{
    if (Services || Initialised)
        return;
    // S_FALSE, for a thread already initialised, counts as success too and needs its own
    // CoUninitialize. Where the thread has another COM mode this fails, yet COM is usable, so the
    // service is requested regardless.
    Initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&Services))))
        Services = nullptr;
}

TAccessibility::~TAccessibility()
{
    // The interface must go before CoUninitialize, which may unload the code behind it.
    if (Services)
        Services->Release();
    if (Initialised)
        CoUninitialize();
}

void TAccessibility::SetName(HWND control, std::wstring_view name) const
{
    // The copy adds the terminating null that a string_view need not have.
    if (Services)
        Services->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME, std::wstring(name).c_str());
}

void TAccessibility::SetDescription(HWND control, std::wstring_view description) const
{
    if (!Services)
        return;
    if (description.empty()) {
        MSAAPROPID property = PROPID_ACC_DESCRIPTION;
        Services->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, &property, 1);
    } else {
        Services->SetHwndPropStr(control, OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                 std::wstring(description).c_str());
    }
}

namespace {

// The notification of UI Automation, from Windows 10 1709 on: loaded when
// first needed, so that the program starts on older systems.
enum : int { ActionCompleted = 2 };       // NotificationKind
enum : int { ImportantMostRecent = 1 };   // NotificationProcessing
using TRaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
using THostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

struct TUiaFunctions {
    TRaiseNotification Raise = nullptr;
    THostProvider Host = nullptr;
};

const TUiaFunctions& UiaFunctions()
{
    // Looked up once, a failure included. The library is never freed, so the pointers stay valid.
    static const TUiaFunctions functions = [] {
        TUiaFunctions found;
        if (HMODULE core = LoadLibraryW(L"uiautomationcore.dll")) {
            found.Raise = reinterpret_cast<TRaiseNotification>(
                reinterpret_cast<void*>(GetProcAddress(core, "UiaRaiseNotificationEvent")));
            found.Host = reinterpret_cast<THostProvider>(
                reinterpret_cast<void*>(GetProcAddress(core, "UiaHostProviderFromHwnd")));
        }
        return found;
    }();
    return functions;
}

// False only when the system lacks the functions; the result of the raise itself is not looked at.
bool RaiseNotification(HWND control, std::wstring_view text)
{
    const TUiaFunctions& uia = UiaFunctions();
    if (!uia.Raise || !uia.Host)
        return false;
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(uia.Host(control, &provider)) || !provider)
        return true;  // made, and refused
    BSTR shown = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"TavinkoCheckResult");
    uia.Raise(provider, ActionCompleted, ImportantMostRecent, shown, activity);
    SysFreeString(activity);
    SysFreeString(shown);
    provider->Release();
    return true;
}

} // namespace

void TAccessibility::Report(const TAccessibilityCall& call) const
{
    if (Observer)
        Observer(call);
}

void TAccessibility::Announce(HWND control, std::wstring_view text) const
{
    // Set before the event, so that a client reading the description in response finds the new
    // text. An empty text clears it and still sends the event, but no notification.
    SetDescription(control, text);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
    Report({TAccessibilityCall::TKind::WinEvent, control, EVENT_OBJECT_DESCRIPTIONCHANGE, {}, true});
    if (text.empty())
        return;
    const bool made = RaiseNotification(control, text);
    Report({TAccessibilityCall::TKind::UiaNotification, control, 0, std::wstring(text), made});
}
