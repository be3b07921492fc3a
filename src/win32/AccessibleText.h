// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <string>

namespace win32 {

// What a screen reader reads of a control beyond its window text, by dynamic annotation
// (IAccPropServices): the name of a control that has no label of its own, and a description.
// Gives whether the system took it: annotation needs Windows's oleacc, and a system without it
// leaves the control as it is.
bool SetAccessibleName(HWND control, const std::wstring &name);
bool SetAccessibleDescription(HWND control, const std::wstring &description);

} // namespace win32
