// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

class TForm1;

namespace win32 {

// Hands one message of the thread on: to the window's own keyboard handling first
// (TForm1::PreTranslateMessage), then to the window it is for.
void DeliverMessage(TForm1 &form, MSG &message);

// Runs the program's message loop until the program is asked to end (WM_QUIT); gives its exit
// code.
int RunMessageLoop(TForm1 &form);

} // namespace win32
