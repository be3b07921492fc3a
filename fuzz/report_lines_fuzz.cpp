// SPDX-License-Identifier: MIT
// Fuzzes the building of the report's lines with any bytes as name, question and answer: no line
// may hold a line break, the title keeps its one column and an answer line its four, and the
// pupil's text stays as typed except that each control character shows as a visible symbol.

#include "Finding.h"
#include "FuzzInput.h"

#include "reportlines/ReportLines.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Line breaks written with more than one byte in UTF-8: NEL, LINE SEPARATOR and PARAGRAPH
// SEPARATOR (Unicode's mandatory breaks), and U+FDD0 and U+FDD1, which Qt's text document takes
// for the start and the end of a frame and so ends the paragraph there.
constexpr std::array<std::string_view, 5> MultiByteBreaks{
    "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91",
};

bool IsControlByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The length of the control character or line break `text` starts with, or 0.
std::size_t ControlLength(std::string_view text)
{
    if (IsControlByte(text.front()))
        return 1;
    const auto lineBreak = std::find_if(
            MultiByteBreaks.begin(), MultiByteBreaks.end(),
            [text](std::string_view candidate) { return text.starts_with(candidate); });
    return lineBreak == MultiByteBreaks.end() ? 0 : lineBreak->size();
}

// U+2400 to U+2426, Unicode's control pictures, in UTF-8.
bool StartsWithControlPicture(std::string_view text)
{
    return text.size() >= 3 && text[0] == '\xE2' && text[1] == '\x90'
            && static_cast<unsigned char>(text[2]) >= 0x80
            && static_cast<unsigned char>(text[2]) <= 0xA6;
}

// `shown` is `text` with each control character and line break replaced by one control picture.
void CheckKept(std::string_view text, std::string_view shown, std::string_view where)
{
    const std::string original(text);
    while (!text.empty()) {
        const std::size_t control = ControlLength(text);
        if (control > 0) {
            if (!StartsWithControlPicture(shown))
                Finding(std::string(where) + ": control character not shown as a symbol", original);
            text.remove_prefix(control);
            shown.remove_prefix(3);
        } else {
            if (shown.empty() || shown.front() != text.front())
                Finding(std::string(where) + ": text not kept as typed", original);
            text.remove_prefix(1);
            shown.remove_prefix(1);
        }
    }
    if (!shown.empty())
        Finding(std::string(where) + ": text added", original);
}

// No line break, and no control character but the column tabs.
void CheckOneLine(std::string_view line, std::size_t tabs)
{
    if (static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) != tabs)
        Finding("columns changed", line);
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] != '\t' && ControlLength(line.substr(at)) > 0)
            Finding("line break or control character in the line", line);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::int32_t questionNo = input.TakeInt32();
    const std::string_view verdict = (input.TakeByte() & 1) != 0 ? "CORRECT" : "INCORRECT";
    const std::string_view name = input.TakeText();
    const std::string_view question = input.TakeText();
    const std::string_view typed = input.TakeText();

    const std::string title = reportlines::TitleLine(name);
    CheckOneLine(title, 1);
    constexpr std::string_view titleStart = "\tIF STATEMENT QUIZ: ";
    if (!title.starts_with(titleStart))
        Finding("title line does not start with the title", name);
    CheckKept(name, std::string_view(title).substr(titleStart.size()), "name");

    const std::string line = reportlines::AnswerLine(questionNo, question, typed, verdict);
    CheckOneLine(line, 3);
    const std::size_t second = line.find('\t', 1);
    const std::size_t third = line.find('\t', second + 1);
    const std::string_view numbered = std::string_view(line).substr(1, second - 1);
    const std::string number = std::to_string(questionNo) + ". ";
    if (!numbered.starts_with(number))
        Finding("answer line does not start with the question number", line);
    CheckKept(question, numbered.substr(number.size()), "question");
    CheckKept(typed, std::string_view(line).substr(second + 1, third - second - 1), "answer");
    if (std::string_view(line).substr(third + 1) != verdict)
        Finding("answer line does not end with the verdict", line);
    return 0;
}
