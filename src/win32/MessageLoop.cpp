// SPDX-License-Identifier: MIT
#include "win32/MessageLoop.h"

#include "win32/Unit1.h"

namespace win32 {

bool DispatchNextMessage(TForm1 &form, int &exitCode)
{
    MSG message{};
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        exitCode = got == 0 ? static_cast<int>(message.wParam) : 1;
        return false;
    }
    if (!form.PreTranslateMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

int RunMessageLoop(TForm1 &form)
{
    int exitCode = 0;
    while (DispatchNextMessage(form, exitCode)) { }
    return exitCode;
}

} // namespace win32
