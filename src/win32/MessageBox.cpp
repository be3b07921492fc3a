// SPDX-License-Identifier: MIT
#include "win32/MessageBox.h"

#include "win32/Application.h"
#include "win32/DialogResources.h"
#include "win32/MessageDialog.h"

namespace win32 {

// Both functions end in RunMessageDialog with the same template; the button number is dropped, as
// one button leaves no choice.
void ShowOkBox(HWND owner, LPCWSTR icon, const std::wstring &text)
{
    RunMessageDialog(owner, IDD_MESSAGE_BOX, ApplicationTitle(), icon, text);
}

void ShowMessage(HWND owner, const std::wstring &text)
{
    ShowOkBox(owner, nullptr, text);
}

} // namespace win32
