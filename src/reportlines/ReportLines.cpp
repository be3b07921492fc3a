#include "ReportLines.h"

#include "ControlPictures.h"

#include <algorithm>
#include <array>

namespace reportlines {

namespace {

// Besides the control characters, these break a line: NEL (U+0085), LINE SEPARATOR (U+2028) and
// PARAGRAPH SEPARATOR (U+2029); and U+FDD0 and U+FDD1, which Qt's text document takes for the
// start and the end of a frame and so ends the paragraph at.
constexpr std::array<std::string_view, 5> LineBreaks{
    "\u0085", "\u2028", "\u2029", "\uFDD0", "\uFDD1",
};

// The length of the line break `text` starts with, or 0.
std::size_t LineBreakLength(std::string_view text)
{
    const auto lineBreak =
            std::find_if(LineBreaks.begin(), LineBreaks.end(), [text](std::string_view candidate) {
                return text.starts_with(candidate);
            });
    return lineBreak == LineBreaks.end() ? 0 : lineBreak->size();
}

constexpr std::string_view NewlinePicture = "\u2424";

} // namespace

std::string OneLine(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        if (const auto picture = controlpictures::Picture(text.front())) {
            result.append(*picture);
            text.remove_prefix(1);
        } else if (const std::size_t length = LineBreakLength(text); length > 0) {
            result.append(NewlinePicture);
            text.remove_prefix(length);
        } else {
            result.push_back(text.front());
            text.remove_prefix(1);
        }
    }
    return result;
}

std::string TitleLine(std::string_view name)
{
    return "\tIF STATEMENT QUIZ: " + OneLine(name);
}

std::string AnswerLine(int questionNo, std::string_view question, std::string_view typed,
                       std::string_view verdict)
{
    std::string line = "\t";
    line.append(std::to_string(questionNo)).append(". ").append(OneLine(question));
    line.append("\t").append(OneLine(typed)).append("\t").append(verdict);
    return line;
}

std::string ScoreLine(int score, int questionCount)
{
    return "\tScore: " + std::to_string(score) + " out of " + std::to_string(questionCount);
}

} // namespace reportlines
