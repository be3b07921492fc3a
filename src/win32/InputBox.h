// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// The most characters (UTF-16 units, as the edit control counts them) the input box takes.
inline constexpr int MaxInputLength = 255;

// A modal box asking for one line of text, filled with `defaultText`, all of it selected, the
// field focused. Gives the text on "OK" (Enter), which may be empty, and `defaultText` on
// "Cancel" (Esc) or when the box is closed.
std::wstring InputBox(HWND owner, const std::wstring &caption, const std::wstring &prompt,
                      const std::wstring &defaultText);

} // namespace win32
