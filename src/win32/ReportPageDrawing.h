// SPDX-License-Identifier: MIT
#pragma once

#include "win32/ReportPageLayout.h"

#include <windows.h>

#include <vector>

namespace win32 {

// The fonts of the report's formats on a device context, and the lengths of text in them there.
// The window's font ("MS Sans Serif", a bitmap font that does not scale) is asked for as a
// TrueType font of its family, which Windows maps to its sans-serif font (Microsoft Sans Serif or
// Arial) and Wine to the system's (DejaVu Sans on Debian).
class GdiFonts : public TextMeasure
{
public:
    GdiFonts(HDC dc, const std::vector<TextFormat> &formats);
    ~GdiFonts() override; // puts the device context's own font back
    GdiFonts(const GdiFonts &) = delete;
    GdiFonts &operator=(const GdiFonts &) = delete;

    int Width(std::wstring_view text, std::size_t format) override;
    int LineHeight(std::size_t format) override;

    // Makes `format` the font that text is drawn in.
    void Select(std::size_t format);

private:
    HDC m_dc;
    std::vector<HFONT> m_fonts;
    HGDIOBJ m_original;
};

// The printable area of the device's pages: from its top left corner, the device's origin.
PageArea PrintableArea(HDC dc);

// Draws the pieces of one page, each at its place, in black.
void DrawPage(HDC dc, const LaidOutPage &page, GdiFonts &fonts);

} // namespace win32
