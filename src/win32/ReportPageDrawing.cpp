// SPDX-License-Identifier: MIT
#include "win32/ReportPageDrawing.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace win32 {

namespace {

HFONT CreateFormatFont(HDC dc, const TextFormat &format)
{
    // A negative height asks GDI for the size of the characters without internal leading, which is
    // what a point size means. At 600 units an inch, 8 points give 8 * 600 / 72 = 66.7, so -67.
    const int height =
            -static_cast<int>(std::lround(format.Points * GetDeviceCaps(dc, LOGPIXELSY) / 72.0));
    return CreateFontW(height, 0, 0, 0, format.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       VARIABLE_PITCH | FF_SWISS, WindowFontFace);
}

} // namespace

GdiFonts::GdiFonts(HDC dc, const std::vector<TextFormat> &formats)
    : m_dc(dc), m_original(GetCurrentObject(dc, OBJ_FONT))
{
    // One font for each format in the same order, so a format's index is also its font's.
    std::transform(formats.begin(), formats.end(), std::back_inserter(m_fonts),
                   [dc](const TextFormat &format) { return CreateFormatFont(dc, format); });
}

GdiFonts::~GdiFonts()
{
    // GDI fonts must not be deleted while selected, so the original goes back first.
    SelectObject(m_dc, m_original);
    for (const HFONT font : m_fonts)
        DeleteObject(font);
}

void GdiFonts::Select(std::size_t format)
{
    // An index outside the formats throws std::out_of_range.
    SelectObject(m_dc, m_fonts.at(format));
}

int GdiFonts::Width(std::wstring_view text, std::size_t format)
{
    // Measuring changes the device context's current font, so whoever draws afterwards must select
    // again, as DrawPage does for each piece.
    Select(format);
    SIZE size{};
    GetTextExtentPoint32W(m_dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int GdiFonts::LineHeight(std::size_t format)
{
    Select(format);
    TEXTMETRICW metrics{};
    GetTextMetricsW(m_dc, &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

PageArea PrintableArea(HDC dc)
{
    // At 600 units an inch across, a point is 600 / 72 = 8.33 units.
    return { .Width = GetDeviceCaps(dc, HORZRES),
             .Height = GetDeviceCaps(dc, VERTRES),
             .UnitsPerPoint = GetDeviceCaps(dc, LOGPIXELSX) / 72.0 };
}

void DrawPage(HDC dc, const LaidOutPage &page, GdiFonts &fonts)
{
    // The layout gives top left corners, so text must hang from that point and not stand on its
    // baseline.
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    for (const PlacedText &piece : page) {
        fonts.Select(piece.Format);
        TextOutW(dc, piece.X, piece.Y, piece.Text.data(), static_cast<int>(piece.Text.size()));
    }
}

} // namespace win32
