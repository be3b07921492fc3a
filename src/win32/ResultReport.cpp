// SPDX-License-Identifier: MIT
#include "win32/ResultReport.h"

#include "quiz/QuizState.h"
#include "win32/PlainText.h"
#include "win32/Utf16.h"

#include <richedit.h>

#include <cmath>

namespace win32 {

namespace {

// RichEdit measures tab stops and character sizes in twips, twentieths of a point.
LONG Twips(double points)
{
    return std::lround(points * 20);
}

LONG TextLength(HWND richEdit)
{
    GETTEXTLENGTHEX length{ .flags = GTL_NUMCHARS | GTL_PRECISE, .codepage = 1200 };
    return static_cast<LONG>(
            SendMessageW(richEdit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
}

void Select(HWND richEdit, LONG start, LONG end)
{
    CHARRANGE range{ start, end };
    SendMessageW(richEdit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void SetTabStops(HWND richEdit)
{
    PARAFORMAT2 format{};
    format.cbSize = sizeof(format);
    format.dwMask = PFM_TABSTOPS;
    format.cTabCount = static_cast<SHORT>(reportlines::TabStopPoints.size());
    for (std::size_t stop = 0; stop < reportlines::TabStopPoints.size(); ++stop)
        format.rgxTabs[stop] = Twips(reportlines::TabStopPoints[stop]); // left-aligned
    SendMessageW(richEdit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

} // namespace

void ResultReport::StartReport(std::string_view name)
{
    SETTEXTEX empty{ .flags = ST_DEFAULT, .codepage = 1200 };
    SendMessageW(m_richEdit, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&empty),
                 reinterpret_cast<LPARAM>(L""));
    Select(m_richEdit, 0, -1);
    SetTabStops(m_richEdit);
    m_lines.clear();
    m_bold = false;
    m_points.reset();
    for (const reportlines::Line &line : reportlines::StartLines(name))
        AppendLine(line);
}

void ResultReport::AddResultLine(const quiz::Assessment &assessment)
{
    reportlines::Line line;
    line.Text = reportlines::AnswerLine(assessment.QuestionNo, assessment.Question,
                                        assessment.Typed, assessment.VerdictText());
    AppendLine(line);
}

void ResultReport::AddFinalScore(int score, int questionCount)
{
    for (const reportlines::Line &line : reportlines::FinalScoreLines(score, questionCount))
        AppendLine(line);
}

// The line goes in at the end, as a paragraph of its own that inherits the tab stops, in the
// format the lines so far have made. Formats only ever gain bold and a size: what has not been
// changed stays the control's own font, the window's.
void ResultReport::AppendLine(const reportlines::Line &line)
{
    m_bold = m_bold || line.AddBold;
    if (line.SetPoints)
        m_points = line.SetPoints;
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    if (m_bold) {
        format.dwMask |= CFM_BOLD;
        format.dwEffects |= CFE_BOLD;
    }
    if (m_points) {
        format.dwMask |= CFM_SIZE;
        format.yHeight = Twips(*m_points);
    }

    const bool first = m_lines.empty();
    const LONG end = TextLength(m_richEdit);
    Select(m_richEdit, end, end);
    SendMessageW(m_richEdit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    InsertPlainText(m_richEdit, (first ? L"" : L"\r") + ToUtf16(line.Text));
    // The new paragraph, from past the line break that ends the one before.
    Select(m_richEdit, first ? end : end + 1, -1);
    SendMessageW(m_richEdit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    Select(m_richEdit, 0, 0);
    m_lines.push_back(line);
}

} // namespace win32
