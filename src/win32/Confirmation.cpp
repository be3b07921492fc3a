// SPDX-License-Identifier: MIT
#include "win32/Confirmation.h"

#include "win32/DialogResources.h"
#include "win32/MessageDialog.h"

namespace win32 {

bool Confirm(HWND owner, const std::wstring &question)
{
    // Tested against IDYES, not IDNO, so closing the box counts as a refusal too.
    return RunMessageDialog(owner, IDD_CONFIRMATION, L"Confirm", IDI_QUESTION, question) == IDYES;
}

} // namespace win32
