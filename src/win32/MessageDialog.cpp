// SPDX-License-Identifier: MIT
#include "win32/MessageDialog.h"

#include "win32/DialogResources.h"

#include <algorithm>
#include <vector>

namespace win32 {

namespace {

struct MessageDialogContent
{
    const std::wstring &caption;
    LPCWSTR icon;
    const std::wstring &text;
};

RECT PlaceOf(HWND control, HWND box)
{
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT *>(&place), 2);
    return place;
}

// The size of the text in the box's font, wrapped only where wider than `widest`.
SIZE TextSize(HWND label, const std::wstring &text, int widest)
{
    HDC context = GetDC(label);
    const HGDIOBJ previous =
            SelectObject(context, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    RECT bounds{ 0, 0, widest, 0 };
    DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
    SelectObject(context, previous);
    ReleaseDC(label, context);
    return { bounds.right - bounds.left, bounds.bottom - bounds.top };
}

// Grows or shrinks the box to its text: the text beside the icon (in the icon's place when there
// is none), the buttons centred below them, the margins as the template has them.
void FitToText(HWND box, const MessageDialogContent &content)
{
    HWND label = GetDlgItem(box, IDC_DIALOG_TEXT);
    HWND icon = GetDlgItem(box, IDC_DIALOG_ICON);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // A word wider than that (a count of 255 digits in the conversion error) is shortened with an
    // ellipsis, so that the box stays on the screen; the label's text stays whole for a screen
    // reader.
    const int widest = (work.right - work.left) / 2;
    SIZE text = TextSize(label, content.text, widest);
    if (text.cx > widest) {
        text.cx = widest;
        SetWindowLongW(label, GWL_STYLE, GetWindowLongW(label, GWL_STYLE) | SS_WORDELLIPSIS);
    }

    const RECT iconPlace = PlaceOf(icon, box);
    const int margin = iconPlace.left;
    RECT textPlace = PlaceOf(label, box);
    if (content.icon) {
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, content.icon)),
                     0);
    } else {
        ShowWindow(icon, SW_HIDE);
        textPlace.left = margin;
    }
    const int iconBottom = content.icon ? PlaceOf(icon, box).bottom : 0;
    textPlace.top = content.icon ? std::max<int>(margin, (iconPlace.top + iconBottom - text.cy) / 2)
                                 : margin;
    MoveWindow(label, textPlace.left, textPlace.top, text.cx, text.cy, FALSE);

    std::vector<HWND> buttons;
    for (HWND child = GetWindow(label, GW_HWNDFIRST); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (child != label && child != icon)
            buttons.push_back(child);
    }
    const RECT firstButton = PlaceOf(buttons.front(), box);
    const int buttonWidth = firstButton.right - firstButton.left;
    const int buttonHeight = firstButton.bottom - firstButton.top;
    const int gap = margin / 2;
    const int rowWidth = static_cast<int>(buttons.size()) * (buttonWidth + gap) - gap;
    const int clientWidth = std::max<int>(textPlace.left + text.cx + margin, rowWidth + 2 * margin);
    const int rowTop = std::max<int>(iconBottom, textPlace.top + text.cy) + margin;
    int left = (clientWidth - rowWidth) / 2;
    for (HWND button : buttons) {
        MoveWindow(button, left, rowTop, buttonWidth, buttonHeight, FALSE);
        left += buttonWidth + gap;
    }

    RECT frame{ 0, 0, clientWidth, rowTop + buttonHeight + margin };
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(box, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(box, nullptr, (work.left + work.right - width) / 2,
                 (work.top + work.bottom - height) / 2, width, height, SWP_NOZORDER);
}

INT_PTR CALLBACK MessageDialogProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto &content = *reinterpret_cast<const MessageDialogContent *>(lParam);
        SetWindowTextW(box, content.caption.c_str());
        SetDlgItemTextW(box, IDC_DIALOG_TEXT, content.text.c_str());
        FitToText(box, content);
        return TRUE; // the keyboard on the default button
    }
    case WM_COMMAND:
        // Every button ends the box; Esc and the close box come as IDCANCEL.
        if (HIWORD(wParam) == BN_CLICKED) {
            EndDialog(box, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

INT_PTR RunMessageDialog(HWND owner, int dialogTemplate, const std::wstring &caption, LPCWSTR icon,
                         const std::wstring &text)
{
    MessageDialogContent content{ caption, icon, text };
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(dialogTemplate), owner,
                           MessageDialogProcedure, reinterpret_cast<LPARAM>(&content));
}

} // namespace win32
