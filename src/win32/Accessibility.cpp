#include "win32/Accessibility.h"

#include <initguid.h>
#include <oleacc.h>

#include <string>

void TAccessibility::Start()
{
    if (Services || Initialised)
        return;
    Initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(&Services))))
        Services = nullptr;
}

TAccessibility::~TAccessibility()
{
    if (Services)
        Services->Release();
    if (Initialised)
        CoUninitialize();
}

void TAccessibility::SetName(HWND control, std::wstring_view name) const
{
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
