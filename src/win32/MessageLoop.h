// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

class TForm1;

namespace win32 {

// Takes the next message of the thread, waiting for one, and hands it on: to the window's own
// keyboard handling first (TForm1::PreTranslateMessage), then to its window. Gives false once
// the program has been asked to end (WM_QUIT), with its exit code in `exitCode`.
bool DispatchNextMessage(TForm1 &form, int &exitCode);

// Runs the program's message loop until the program is asked to end; gives its exit code.
int RunMessageLoop(TForm1 &form);

} // namespace win32
