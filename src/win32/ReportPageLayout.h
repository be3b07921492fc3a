// SPDX-License-Identifier: MIT
#pragma once

#include "win32/ReportFormats.h"

#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// Where past the report's last tab stop the next ones lie: at every multiple of this many points
// from the left edge, as the Qt program's text layout places them.
inline constexpr double DefaultTabPoints = 60;

// The lengths of text in one of the report's formats, in the page's device units.
class TextMeasure
{
public:
    virtual ~TextMeasure() = default;
    // How far the text advances: where text written after it starts.
    virtual int Width(std::wstring_view text, std::size_t format) = 0;
    // From the top of one line to the top of the next.
    virtual int LineHeight(std::size_t format) = 0;
};

// The printable area of a page, in device units, and how many of them make a point across.
struct PageArea
{
    int Width = 0;
    int Height = 0;
    double UnitsPerPoint = 1;
};

// A piece of text at its place on a page: (X, Y) is its top left corner, from the top left of the
// printable area.
struct PlacedText
{
    int X = 0;
    int Y = 0;
    std::size_t Format = 0;
    std::wstring Text;

    bool operator==(const PlacedText &) const = default;
};

using LaidOutPage = std::vector<PlacedText>;

// The report laid out on pages of `area`: each line from the left edge; a tab goes on to the next
// of reportlines::TabStopPoints (then DefaultTabPoints) that lies beyond the text before it, with
// reportlines::ColumnGapPoints of room after a column's text; a line too long for the width is
// wrapped at a space, or within a word longer than the width; a line goes on the next page when
// it does not fit below the last, and is never split between two. A page holds at least one line,
// even one taller than the page; an empty line takes its height and places nothing.
std::vector<LaidOutPage> LayOutPages(const FormattedReport &report, const PageArea &area,
                                     TextMeasure &measure);

} // namespace win32
