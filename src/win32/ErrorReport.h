// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <exception>
#include <string_view>

namespace win32 {

// Reports an error the program cannot handle itself: a modal box with the application's title as
// caption, an error icon, the message and an "OK" button. A message that does not end with a
// full stop gets one.
void ShowErrorReport(HWND owner, std::string_view message);

// Runs an event handler; an exception it raises is shown with ShowErrorReport, and the program
// carries on from there. No exception leaves it: a window procedure must not throw.
template <typename Handler>
void ReportingErrors(HWND owner, Handler &&handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        ShowErrorReport(owner, error.what());
    }
}

} // namespace win32
