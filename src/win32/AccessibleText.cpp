// SPDX-License-Identifier: MIT
#include "win32/AccessibleText.h"

#include <initguid.h>

#include <oleacc.h>

namespace win32 {

namespace {

bool Annotate(HWND control, const MSAAPROPID &property, const std::wstring &text)
{
    // COM must already be open on the calling thread, or no service object is created and the
    // result is false.
    IAccPropServices *services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void **>(&services))))
        return false;
    // OBJID_CLIENT with CHILDID_SELF addresses the control itself, not its window frame or one of
    // its items. The cast is there because the constant is a negative LONG and the parameter a
    // DWORD.
    const HRESULT result = services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                                                    CHILDID_SELF, property, text.c_str());
    services->Release();
    return SUCCEEDED(result);
}

} // namespace

bool SetAccessibleName(HWND control, const std::wstring &name)
{
    return Annotate(control, PROPID_ACC_NAME, name);
}

bool SetAccessibleDescription(HWND control, const std::wstring &description)
{
    return Annotate(control, PROPID_ACC_DESCRIPTION, description);
}

} // namespace win32
