// SPDX-License-Identifier: MIT
#include "win32/InputBox.h"

#include "win32/DialogResources.h"

namespace win32 {

namespace {

// Runs a modal box whose state lives on the stack of InputBox. Its address travels through
// DialogBoxParamW to WM_INITDIALOG, which keeps it in DWLP_USER for the later WM_COMMAND, where OK
// copies the field into `entered` before the box ends. References suffice for the strings, because
// DialogBoxParamW returns only after the box is gone.
struct InputBoxState
{
    const std::wstring &caption;
    const std::wstring &prompt;
    const std::wstring &defaultText;
    std::wstring entered;
};

std::wstring FieldText(HWND field)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(field)), L'\0');
    // The count includes the terminating null, so five characters need 6; the null lands on the
    // string's own terminator.
    GetWindowTextW(field, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

INT_PTR CALLBACK InputBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto *state = reinterpret_cast<InputBoxState *>(lParam);
        SetWindowLongPtrW(box, DWLP_USER, lParam);
        SetWindowTextW(box, state->caption.c_str());
        SetDlgItemTextW(box, IDC_DIALOG_TEXT, state->prompt.c_str());
        HWND field = GetDlgItem(box, IDC_INPUT_FIELD);
        // This limits what the user enters; the default text set below may still be longer.
        SendMessageW(field, EM_LIMITTEXT, MaxInputLength, 0);
        SetWindowTextW(field, state->defaultText.c_str());
        SendMessageW(field, EM_SETSEL, 0, -1);
        SetFocus(field);
        return FALSE; // the focus is set
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto *state = reinterpret_cast<InputBoxState *>(GetWindowLongPtrW(box, DWLP_USER));
            state->entered = FieldText(GetDlgItem(box, IDC_INPUT_FIELD));
        }
        // The close box comes as IDCANCEL, as Esc does.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

std::wstring InputBox(HWND owner, const std::wstring &caption, const std::wstring &prompt,
                      const std::wstring &defaultText)
{
    InputBoxState state{ caption, prompt, defaultText, {} };
    const INT_PTR result =
            DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_INPUT_BOX), owner,
                            InputBoxProcedure, reinterpret_cast<LPARAM>(&state));
    // A box that could not be created gives 0 or -1, so that case yields the default too.
    return result == IDOK ? state.entered : defaultText;
}

} // namespace win32
