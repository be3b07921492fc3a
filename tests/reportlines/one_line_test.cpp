#include "ReportLines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// "\xE2\x80\xA8"
std::string Escaped(std::string_view text)
{
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        escaped.append("\\x").append(1, hexDigits[byte >> 4]).append(1, hexDigits[byte & 0xF]);
    }
    return escaped;
}

// Beyond the control characters, text a pupil pastes can hold other characters that start a new
// line: NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR, and U+FDD0 and U+FDD1, where Qt's text document
// ends the paragraph. Each shows as the symbol for newline, U+2424, and the line stays whole.
TEST(OneLine, EveryLineBreakShowsAsTheNewlineSymbol)
{
    for (const std::string_view lineBreak : { "\u0085", "\u2028", "\u2029", "\uFDD0", "\uFDD1" }) {
        SCOPED_TRACE(Escaped(lineBreak));
        const std::string typed = "iAge" + std::string(lineBreak) + "> 57";
        EXPECT_EQ(reportlines::OneLine(typed), "iAge\u2424> 57");
        EXPECT_EQ(reportlines::TitleLine("Ann" + std::string(lineBreak) + "Smith"),
                  "\tIF STATEMENT QUIZ: Ann\u2424Smith");
        EXPECT_EQ(reportlines::AnswerLine(1, "If iAge is greater than 57", typed, "INCORRECT"),
                  "\t1. If iAge is greater than 57\tiAge\u2424> 57\tINCORRECT");
    }
}

// Their neighbours in Unicode, and other text beyond ASCII, stay as they are.
TEST(OneLine, OtherCharactersStay)
{
    for (const std::string_view text :
         { "\u0084", "\u0086", "\u2027", "\u202A", "\uFDCF", "\uFDD2", "Zoë ≥ 5", "\xE2\x80" }) {
        SCOPED_TRACE(Escaped(text));
        EXPECT_EQ(reportlines::OneLine(text), text);
    }
}

} // namespace
