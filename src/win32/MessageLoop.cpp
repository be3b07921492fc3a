// SPDX-License-Identifier: MIT
#include "win32/MessageLoop.h"

#include "win32/Unit1.h"

namespace win32 {

// Pumps the thread's messages; one that PreTranslateMessage accepts is neither translated nor
// dispatched.
void DeliverMessage(TForm1 &form, MSG &message)
{
    if (!form.PreTranslateMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int RunMessageLoop(TForm1 &form)
{
    MSG message{};
    BOOL got = FALSE;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0)
        DeliverMessage(form, message);
    // WM_QUIT gives 0 and carries the exit code; an error gives -1 and ends with 1.
    return got == 0 ? static_cast<int>(message.wParam) : 1;
}

} // namespace win32
