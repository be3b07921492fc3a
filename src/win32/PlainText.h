// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string_view>

namespace win32 {

// Puts `text` in place of the RichEdit control's selection as plain text, streamed in as
// Unicode text (EM_STREAMIN, SF_TEXT): the control never reads it as RTF, whatever it holds
// ("{\rtf1 ...}" included). A carriage return starts a new paragraph.
void InsertPlainText(HWND richEdit, std::wstring_view text);

} // namespace win32
