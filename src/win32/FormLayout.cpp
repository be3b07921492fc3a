// SPDX-License-Identifier: MIT
#include "win32/FormLayout.h"

#include <richedit.h>

#include <algorithm>
#include <stdexcept>

namespace win32 {

namespace {

// Holds the form's controls in one static table, in 96 dpi units, and answers lookups into it.
// Place turns a position and a size into the edges a RECT needs, so Place(16, 48, 577, 305)
// becomes 16, 48, 593, 353. LayoutOf searches the table by control, while ControlId works from the
// enumerator alone. Lengths stay unscaled until they are passed through Scaled.
constexpr RECT Place(int left, int top, int width, int height)
{
    return { left, top, left + width, top + height };
}

// SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
constexpr DWORD LabelStyle = SS_LEFTNOWORDWRAP | SS_NOPREFIX;

// Control numbers start past the dialog manager's IDOK and IDCANCEL, which Enter and Esc send.
constexpr int FirstControlId = 100;

} // namespace

const std::array<ControlLayout, 10> &FormControls()
{
    using drill::Control;
    // Built on the first call and kept until the program ends, so references into it stay valid.
    static const std::array<ControlLayout, 10> controls{ {
            { Control::Edit1, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, 0, Place(168, 189, 273, 36),
              L"", FormFont::Quiz, Sizing::Fixed },
            { Control::RichEdit1, MSFTEDIT_CLASS,
              WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
              WS_EX_CLIENTEDGE, Place(16, 48, 577, 305), L"RichEdit1", FormFont::Window,
              Sizing::Fixed },
            // Drawn by the window: one line, centred, in a raised bevel one pixel wide.
            { Control::Panel1, L"STATIC", SS_OWNERDRAW | SS_NOPREFIX, 0, Place(16, 88, 577, 57),
              L"Panel1", FormFont::Quiz, Sizing::Fixed },
            { Control::Button1, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, Place(160, 376, 75, 25),
              L"&Print result", FormFont::Window, Sizing::Fixed },
            { Control::Button2, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, Place(240, 376, 75, 25),
              L"&Close", FormFont::Window, Sizing::Fixed },
            { Control::Label1, L"STATIC", LabelStyle, 0, Place(16, 16, 400, 20),
              L"Enter the IF statement condition for the following:", FormFont::Heading,
              Sizing::ToCaption },
            { Control::Label2, L"STATIC", LabelStyle, 0, Place(136, 193, 16, 24), L"IF",
              FormFont::Quiz, Sizing::ToCaption },
            { Control::Label3, L"STATIC", LabelStyle, 0, Place(448, 192, 37, 24), L"then",
              FormFont::Quiz, Sizing::ToCaption },
            { Control::Label4, L"STATIC", LabelStyle, 0, Place(17, 378, 101, 13),
              L"Remaining questions:", FormFont::Window, Sizing::ToCaption },
            { Control::Label5, L"STATIC", LabelStyle, 0, Place(504, 379, 31, 13), L"Score:",
              FormFont::Window, Sizing::ToCaption },
    } };
    return controls;
}

const ControlLayout &LayoutOf(drill::Control control)
{
    const auto &controls = FormControls();
    const auto found =
            std::find_if(controls.begin(), controls.end(), [control](const ControlLayout &layout) {
                return layout.control == control;
            });
    // Reached only when a control has no row in the table, which is a programming error rather
    // than a state to handle.
    if (found == controls.end())
        throw std::logic_error("a control the form does not have");
    return *found;
}

int ControlId(drill::Control control)
{
    // Distinct enumerators give distinct numbers: value 3 becomes 103.
    return FirstControlId + static_cast<int>(control);
}

int Scaled(int length, UINT dpi)
{
    // MulDiv rounds to the nearest whole number: at 120 dpi, 25 gives 31 (31.25) and 75 gives 94
    // (93.75).
    return MulDiv(length, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

} // namespace win32
