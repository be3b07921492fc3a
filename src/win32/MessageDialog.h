// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// A modal box from a dialog template that shows a text beside an icon above a row of buttons:
// the message box and the confirmation. It takes the size of its text, each line feed starting
// a new line and only a line wider than half the screen's work area wrapping (a word wider than
// that shortened), and stands in the middle of the primary screen's work area. Gives the number of the button pressed, IDCANCEL for
// Esc or the close box.
INT_PTR RunMessageDialog(HWND owner, int dialogTemplate, const std::wstring &caption, LPCWSTR icon,
                         const std::wstring &text);

} // namespace win32
