// SPDX-License-Identifier: MIT
#pragma once

#include "reportlines/ReportLines.h"

#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

namespace quiz {
struct Assessment;
}

namespace win32 {

// The result report of one quiz, written line by line into the window's RichEdit control, with
// the report's tab stops and character formats; every text goes in as plain text. It keeps the
// lines it wrote, in order, with their format changes, so that the report can be drawn anew
// elsewhere (on paper) exactly as the control shows it.
class ResultReport
{
public:
    explicit ResultReport(HWND richEdit) : m_richEdit(richEdit) { }

    // Clears the control, sets its tab stops and writes the heading: four blank lines, the title
    // with the pupil's name, a blank line and the column heading.
    void StartReport(std::string_view name);

    // One line per assessed answer: number and question, the answer as typed, the verdict.
    void AddResultLine(const quiz::Assessment &assessment);

    // An empty line, then the final score.
    void AddFinalScore(int score, int questionCount);

    // The lines written since StartReport, in order.
    const std::vector<reportlines::Line> &Lines() const { return m_lines; }

private:
    void AppendLine(const reportlines::Line &line);

    HWND m_richEdit;
    std::vector<reportlines::Line> m_lines;
    // The character format that the lines so far have made: bold once added, and the size set.
    bool m_bold = false;
    std::optional<double> m_points;
};

} // namespace win32
