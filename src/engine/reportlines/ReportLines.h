// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of the result report as text, and their formats. A tab separates the columns; no line
// holds a line break. Texts are UTF-8.
namespace reportlines {

// Every line's tab stops, in points from the left edge of the text; each is a left tab.
inline constexpr std::array<double, 3> TabStopPoints{ 50, 200, 300 };

// The least room between the end of a column's text and the start of the next column, in points:
// a column whose text ends closer than this to a tab stop goes on to the following stop.
inline constexpr double ColumnGapPoints = 4;

// The size of the report's text from its title on, in points.
inline constexpr double TitlePoints = 14;

// One line of the report, with the change to the report's character format made just before it.
// The format starts as the window's font, and only ever gains bold and a size: a line takes the
// format that the changes before it, its own included, have made.
struct Line
{
    bool AddBold = false;
    std::optional<double> SetPoints;
    std::string Text;
};

// Lines 1 to 4 and 6 of the report hold a single space.
inline constexpr std::string_view SpaceLine = " ";

inline constexpr std::string_view HeadingLine = "\tQUESTION\tYOUR ANSWER\tASSESSMENT";

// The text with every control character shown as its visible symbol (a tab as U+2409, a line
// feed as U+240A...) and every other line break as U+2424, so that text typed by the pupil can
// neither add a column nor break the line. Any embedding, override or isolate the text leaves open
// is ended at its end (by U+202C or U+2069), so that it cannot change the direction or the order
// of what follows it on the line.
std::string OneLine(std::string_view text);

// "\tIF STATEMENT QUIZ: Ann Smith"
std::string TitleLine(std::string_view name);

// "\t1. If iAge is greater than 57\tiAge > 57\tCORRECT"
std::string AnswerLine(int questionNo, std::string_view question, std::string_view typed,
                       std::string_view verdict);

// "\tScore: 7 out of 10"
std::string ScoreLine(int score, int questionCount);

// The report's first lines: four blank lines, the title with the pupil's name, a blank line and
// the column heading, the title bold at TitlePoints and the heading bold.
std::vector<Line> StartLines(std::string_view name);

// The lines that close the report: an empty line, then the final score, bold.
std::vector<Line> FinalScoreLines(int score, int questionCount);

} // namespace reportlines
