// SPDX-License-Identifier: MIT
#include "drill/Texts.h"
#include "win32/Application.h"
#include "win32/ErrorReport.h"
#include "win32/MessageLoop.h"
#include "win32/ReportPrintProcess.h"
#include "win32/Unit1.h"
#include "win32/Utf16.h"

#include <windows.h>

// The program entry: prepares the controls, names the program, makes the main window, runs its
// start-up dialogue before the window first shows, then the message loop until the program is
// ended.
int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/)
{
    // Started again to print a report (PrintQueue): that print alone, with no window.
    if (win32::IsReportPrintProcess())
        return win32::RunReportPrintProcess();
    int exitCode = 1;
    win32::ReportingErrors(nullptr, [&exitCode] {
        win32::SetApplicationTitle(win32::ToUtf16(drill::ApplicationTitle));
        win32::InitializeApplication();
        TForm1 Form1;
        Form1.FormCreate();
        Form1.Show();
        exitCode = win32::RunMessageLoop(Form1);
    });
    return exitCode;
}
