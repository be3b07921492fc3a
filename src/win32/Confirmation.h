// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// A modal box captioned "Confirm" with the system's question-mark icon, the question, and the
// buttons "&Yes" (the default: Enter, Y) and "&No" (Esc, N). True only when Yes is pressed; its
// close box answers neither.
bool Confirm(HWND owner, const std::wstring &question);

} // namespace win32
