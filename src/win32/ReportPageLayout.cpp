// SPDX-License-Identifier: MIT
#include "win32/ReportPageLayout.h"

#include "reportlines/ReportLines.h"

#include <algorithm>
#include <cmath>

namespace win32 {

namespace {

bool IsSpace(wchar_t character)
{
    return character == L' ';
}

// The length of the first character of `text`: two units for a surrogate pair.
std::size_t FirstCharacterLength(std::wstring_view text)
{
    const bool pair = text.size() >= 2 && text[0] >= 0xD800 && text[0] <= 0xDBFF
            && text[1] >= 0xDC00 && text[1] <= 0xDFFF;
    return pair ? 2 : 1;
}

// The lines of one report line on the page: its pieces, with their places across.
class LineBreaker
{
public:
    LineBreaker(const PageArea &area, TextMeasure &measure, std::size_t format)
        : m_area(area), m_measure(measure), m_format(format)
    {
        m_lines.emplace_back();
    }

    std::vector<std::vector<PlacedText>> Take(std::wstring_view text)
    {
        while (!text.empty()) {
            if (text.front() == L'\t') {
                Tab();
                text.remove_prefix(1);
                continue;
            }
            const bool space = IsSpace(text.front());
            std::size_t length = 0;
            while (length < text.size() && text[length] != L'\t' && IsSpace(text[length]) == space)
                ++length;
            if (space)
                Spaces(text.substr(0, length));
            else
                Word(text.substr(0, length));
            text.remove_prefix(length);
        }
        return std::move(m_lines);
    }

private:
    int Points(double points) const
    {
        return static_cast<int>(std::lround(points * m_area.UnitsPerPoint));
    }

    // Where a tab at `x` goes on to: the next stop beyond it.
    int NextStop(int x) const
    {
        const auto *stop =
                std::find_if(reportlines::TabStopPoints.begin(), reportlines::TabStopPoints.end(),
                             [this, x](double points) { return Points(points) > x; });
        if (stop != reportlines::TabStopPoints.end())
            return Points(*stop);
        const int distance = std::max(1, Points(DefaultTabPoints));
        return (x / distance + 1) * distance;
    }

    // The end of what the current line holds.
    int End()
    {
        if (!m_run)
            return m_x;
        const PlacedText &run = m_lines.back().back();
        return run.X + m_measure.Width(run.Text, m_format);
    }

    void NewLine()
    {
        m_lines.emplace_back();
        m_x = 0;
        m_run = false;
        m_lineHasContent = false;
    }

    void Tab()
    {
        const bool columnHasText = m_columnHasText;
        int start = End();
        if (columnHasText)
            start += Points(reportlines::ColumnGapPoints);
        int stop = NextStop(start);
        if (stop >= m_area.Width) {
            NewLine();
            stop = NextStop(0) < m_area.Width ? NextStop(0) : 0;
        }
        m_x = stop;
        m_run = false;
        m_columnHasText = false;
        m_lineHasContent = true;
    }

    // Adds `text` to the run of text at the end of the line, or starts one.
    void Append(std::wstring_view text)
    {
        if (!m_run) {
            m_lines.back().push_back({ m_x, 0, m_format, std::wstring(text) });
            m_run = true;
        } else {
            m_lines.back().back().Text.append(text);
        }
        m_lineHasContent = true;
    }

    // Spaces stay on their line, even beyond its end, as a line's trailing spaces do.
    void Spaces(std::wstring_view spaces) { Append(spaces); }

    bool Fits(std::wstring_view text)
    {
        return End() + m_measure.Width(text, m_format) <= m_area.Width;
    }

    void Word(std::wstring_view word)
    {
        if (!Fits(word) && m_lineHasContent)
            NewLine();
        // A word wider than a whole line is cut where the line ends, at least one character on
        // each line.
        while (!Fits(word)) {
            std::size_t length = FirstCharacterLength(word);
            while (length < word.size()) {
                const std::size_t next = length + FirstCharacterLength(word.substr(length));
                if (!Fits(word.substr(0, next)))
                    break;
                length = next;
            }
            if (length == word.size())
                break;
            Append(word.substr(0, length));
            word.remove_prefix(length);
            NewLine();
        }
        Append(word);
        m_columnHasText = true;
    }

    const PageArea &m_area;
    TextMeasure &m_measure;
    const std::size_t m_format;
    std::vector<std::vector<PlacedText>> m_lines;
    int m_x = 0; // where the next piece starts, when no run of text is open
    bool m_run = false; // the line's last piece is text that goes on
    bool m_columnHasText = false;
    bool m_lineHasContent = false;
};

} // namespace

std::vector<LaidOutPage> LayOutPages(const FormattedReport &report, const PageArea &area,
                                     TextMeasure &measure)
{
    std::vector<LaidOutPage> pages(1);
    int y = 0;
    for (const FormattedLine &line : report.Lines) {
        const int height = measure.LineHeight(line.Format);
        for (std::vector<PlacedText> &pieces :
             LineBreaker(area, measure, line.Format).Take(line.Text)) {
            if (y > 0 && y + height > area.Height) {
                pages.emplace_back();
                y = 0;
            }
            for (PlacedText &piece : pieces) {
                piece.Y = y;
                pages.back().push_back(std::move(piece));
            }
            y += height;
        }
    }
    return pages;
}

} // namespace win32
