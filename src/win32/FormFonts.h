// SPDX-License-Identifier: MIT
#pragma once

#include "win32/FormLayout.h"

#include <windows.h>

namespace win32 {

// The form's fonts at a screen's dots per inch. The form is designed in "MS Sans Serif", which
// today's Windows draws in its own user-interface font: the fonts are the system's message font
// (Segoe UI on Windows 10 and 11) at the form's character heights, 11 pixels for the window,
// 16 bold for the heading and 19 for the quiz's line, at 96 dots per inch.
class FormFonts
{
public:
    explicit FormFonts(UINT dpi);
    ~FormFonts();
    FormFonts(const FormFonts &) = delete;
    FormFonts &operator=(const FormFonts &) = delete;

    HFONT Font(FormFont font) const;

private:
    HFONT m_window;
    HFONT m_heading;
    HFONT m_quiz;
};

} // namespace win32
