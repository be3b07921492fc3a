/*
 * Builds the text lines of the report, with tabs as the column separators. Names, questions and
 * typed answers first go through OneLine, which swaps control characters and Unicode line breaks
 * for visible pictures, so that pupil input can neither start a new line nor shift a column.
 */
#include "ReportLines.h"

namespace report {

namespace {

// UTF-8 of the control pictures block, U+2400 to U+2421.
void AppendControlPicture(std::string &text, unsigned char control)
{
    // DEL lies outside the block's run from 0x00 to 0x1F, so it gets its own offset. A tab, 0x09,
    // gives U+2409, stored as E2 90 89; DEL gives U+2421, stored as E2 90 A1.
    const unsigned offset = control == 0x7F ? 0x21 : control;
    const unsigned codePoint = 0x2400 + offset;
    text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

// U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR also break a line.
bool StartsWithUnicodeLineBreak(std::string_view text)
{
    return text.starts_with("\u2028") || text.starts_with("\u2029");
}

constexpr std::string_view NewlinePicture = "\u2424";

} // namespace

std::string OneLine(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const auto c = static_cast<unsigned char>(text.front());
        if (c < 0x20 || c == 0x7F) {
            AppendControlPicture(result, c);
            text.remove_prefix(1);
        } else if (StartsWithUnicodeLineBreak(text)) {
            result.append(NewlinePicture);
            // Both separators take three bytes in UTF-8.
            text.remove_prefix(3);
        } else {
            // Bytes from 0x80 up pass one at a time, which keeps multi-byte characters intact.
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
    // The verdict goes in unchanged, so it must hold no tab or line break.
    line.append("\t").append(OneLine(typed)).append("\t").append(verdict);
    return line;
}

std::string ScoreLine(int score, int questionCount)
{
    return "\tScore: " + std::to_string(score) + " out of " + std::to_string(questionCount);
}

} // namespace report
