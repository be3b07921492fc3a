// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// What the whole program shares: the controls' libraries, and its title.
namespace win32 {

// Registers the common controls' classes, loads the RichEdit control's library (Msftedit.dll) and
// opens COM on the calling thread (for the controls' accessible names), once, on the thread of the
// windows, before the first window is made.
void InitializeApplication();

// The program's title: the caption of its message boxes and of its error reports.
void SetApplicationTitle(std::wstring_view title);
const std::wstring &ApplicationTitle();

} // namespace win32
