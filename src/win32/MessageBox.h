// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// The program's boxes are modal to `owner` (none while the window is not on the screen yet), and
// stand in the middle of the screen.

// A modal box with the application's title as caption, the system's icon (IDI_ERROR..., or none),
// the text as it is (each line feed starts a new line) and one "OK" button, which Enter and Esc
// also press.
void ShowOkBox(HWND owner, LPCWSTR icon, const std::wstring &text);

// The plain message box: ShowOkBox without an icon.
void ShowMessage(HWND owner, const std::wstring &text);

} // namespace win32
