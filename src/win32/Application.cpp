// SPDX-License-Identifier: MIT
#include "win32/Application.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <stdexcept>

namespace win32 {

namespace {

std::wstring &Title()
{
    static std::wstring title;
    return title;
}

} // namespace

void InitializeApplication()
{
    // The screen reader's annotations of the controls are COM objects of this thread.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const INITCOMMONCONTROLSEX controls{ .dwSize = sizeof(INITCOMMONCONTROLSEX),
                                         .dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES };
    InitCommonControlsEx(&controls);
    if (!LoadLibraryW(L"Msftedit.dll"))
        throw std::runtime_error("The RichEdit control's library Msftedit.dll could not be loaded");
}

void SetApplicationTitle(std::wstring_view title)
{
    Title() = title;
}

const std::wstring &ApplicationTitle()
{
    return Title();
}

} // namespace win32
