// SPDX-License-Identifier: MIT
#pragma once

#include "reportlines/ReportLines.h"

#include <string>
#include <vector>

namespace win32 {

// The font the report starts in: the window's own.
inline constexpr wchar_t WindowFontFace[] = L"MS Sans Serif";
inline constexpr double WindowFontPoints = 8;

// One character format of the report: the window's font, perhaps bold, at a size in points.
struct TextFormat
{
    bool Bold = false;
    double Points = WindowFontPoints;

    bool operator==(const TextFormat &) const = default;
};

// One line of the report in UTF-16, and the index of its format.
struct FormattedLine
{
    std::size_t Format = 0;
    std::wstring Text;
};

// The report's lines, each with the format that the changes up to it have made, and every
// format they use, once.
struct FormattedReport
{
    std::vector<TextFormat> Formats;
    std::vector<FormattedLine> Lines;
};

// Applies each line's change of format (reportlines::Line) in order, starting from the window's
// font.
FormattedReport FormatReport(const std::vector<reportlines::Line> &lines);

} // namespace win32
