// SPDX-License-Identifier: MIT
#include "win32/ReportPrintProcess.h"
#include "win32/Utf16.h"

#include "Version.h"

#include <windows.h>

#include <string>

// The program entry. Until the main window stands here, the program shows who it is in a message
// box with the application's title, and ends when it is closed.
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/)
{
    if (win32::IsReportPrintProcess())
        return win32::RunReportPrintProcess();
    const std::wstring title = L"IF Statement Quiz";
    const std::wstring text = title + L" " + win32::ToUtf16(PROGRAM_VERSION);
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK);
    return 0;
}
