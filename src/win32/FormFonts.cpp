// SPDX-License-Identifier: MIT
#include "win32/FormFonts.h"

#include <cwchar>

namespace win32 {

namespace {

// Makes the form's three fonts once, in the constructor, from a single face read at the given dpi,
// and deletes them in the destructor. A handle from Font() is therefore valid only while its
// FormFonts object lives, and a change of dpi needs a new object.
LOGFONTW MessageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
    return metrics.lfMessageFont;
}

HFONT MakeFont(const LOGFONTW &face, int characterHeight, bool bold, UINT dpi)
{
    LOGFONTW font = face;
    // A negative height asks for the characters' height without the internal leading: 11 at 144
    // dpi becomes -17.
    font.lfHeight = -Scaled(characterHeight, dpi);
    font.lfWidth = 0;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = FALSE;
    font.lfUnderline = FALSE;
    return CreateFontIndirectW(&font);
}

} // namespace

FormFonts::FormFonts(UINT dpi)
{
    const LOGFONTW face = MessageFont(dpi);
    m_window = MakeFont(face, 11, false, dpi);
    m_heading = MakeFont(face, 16, true, dpi);
    m_quiz = MakeFont(face, 19, false, dpi);
}

FormFonts::~FormFonts()
{
    DeleteObject(m_window);
    DeleteObject(m_heading);
    DeleteObject(m_quiz);
}

HFONT FormFonts::Font(FormFont font) const
{
    switch (font) {
    case FormFont::Heading:
        return m_heading;
    case FormFont::Quiz:
        return m_quiz;
    case FormFont::Window:
        break;
    }
    return m_window;
}

} // namespace win32
