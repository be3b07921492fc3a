// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win32test {

// The paragraphs of a RichEdit control's text, as it holds them (a carriage return ends each).
std::vector<std::wstring> ReportParagraphs(HWND richEdit);

} // namespace win32test
