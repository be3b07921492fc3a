// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// The lines of the result report as text. A tab separates the columns; no line holds a line
// break. Texts are UTF-8.
namespace reportlines {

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

} // namespace reportlines
