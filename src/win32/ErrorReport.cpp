// SPDX-License-Identifier: MIT
#include "win32/ErrorReport.h"

#include "drill/Texts.h"
#include "win32/MessageBox.h"
#include "win32/Utf16.h"

namespace win32 {

void ShowErrorReport(HWND owner, std::string_view message)
{
    // The report text is composed in narrow characters and converted last, as the box takes
    // UTF-16.
    ShowOkBox(owner, IDI_ERROR, ToUtf16(drill::ErrorReportText(message)));
}

} // namespace win32
