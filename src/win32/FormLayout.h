// SPDX-License-Identifier: MIT
#pragma once

#include "drill/Phases.h"

#include <windows.h>

#include <array>

// The form as it is laid out at 96 dots per inch: its client area, and its controls with their
// form names, classes, places, texts and fonts. The window scales every length to its screen's
// dots per inch (Scaled).
namespace win32 {

inline constexpr wchar_t FormCaption[] = L"Lessonbay : IF statement quiz";
inline constexpr SIZE FormClientSize{ 611, 403 };

// The form's fonts: the window's font, and the two larger ones of the heading and of the quiz's
// line.
enum class FormFont { Window, Heading, Quiz };

// How a control takes its size: from the form, or from its caption (a label).
enum class Sizing { Fixed, ToCaption };

struct ControlLayout
{
    drill::Control control;
    const wchar_t *className;
    DWORD style; // besides WS_CHILD | WS_VISIBLE
    DWORD extendedStyle;
    RECT place; // left, top, right, bottom
    const wchar_t *text;
    FormFont font;
    Sizing sizing;
};

// Every control of the form, in the order of the keyboard's Tab: the answer field, the report,
// the panel, the buttons, then the labels, which Tab passes by.
const std::array<ControlLayout, 10> &FormControls();

const ControlLayout &LayoutOf(drill::Control control);

// The control's number in the window (GetDlgItem).
int ControlId(drill::Control control);

// The commands of the popup menu, PopupMenu1.
enum MenuCommand : UINT { Help1 = 150, Close1 = 151 };
inline constexpr wchar_t Help1Caption[] = L"&Help";
inline constexpr wchar_t Close1Caption[] = L"&Close";

// A length of the form, at 96 dots per inch, at `dpi`.
int Scaled(int length, UINT dpi);

} // namespace win32
