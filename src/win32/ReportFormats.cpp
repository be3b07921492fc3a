// SPDX-License-Identifier: MIT
#include "win32/ReportFormats.h"

#include "win32/Utf16.h"

#include <algorithm>

namespace win32 {

FormattedReport FormatReport(const std::vector<reportlines::Line> &lines)
{
    FormattedReport report;
    TextFormat format;
    for (const reportlines::Line &line : lines) {
        format.Bold = format.Bold || line.AddBold;
        format.Points = line.SetPoints.value_or(format.Points);
        // Formats stand in order of first use. New ones go in at the end, so indexes already given
        // stay right.
        auto known = std::find(report.Formats.begin(), report.Formats.end(), format);
        if (known == report.Formats.end())
            known = report.Formats.insert(known, format);
        // Three lines in 8 points, of which the second adds bold, get the indexes 0, 1 and 1.
        report.Lines.push_back(
                { static_cast<std::size_t>(known - report.Formats.begin()), ToUtf16(line.Text) });
    }
    return report;
}

} // namespace win32
