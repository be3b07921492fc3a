// SPDX-License-Identifier: MIT
#include "reportlines/ReportLines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    for (const std::string_view text : { "\u0084", "\u0086", "\u2027", "\u202A\u202C", "\uFDCF",
                                         "\uFDD2", "Zoë ≥ 5", "\xE2\x80" }) {
        SCOPED_TRACE(Escaped(text));
        EXPECT_EQ(reportlines::OneLine(text), text);
    }
}

} // namespace

// What a typed text leaves open of embeddings (U+202A, U+202B), overrides (U+202D, U+202E) and
// isolates (U+2066 to U+2068) is ended at its end, innermost first, by POP DIRECTIONAL FORMATTING
// (U+202C) or POP DIRECTIONAL ISOLATE (U+2069), paired as the bidirectional algorithm pairs them.
// Right-to-left text and what the text ends itself stay as they are.
TEST(OneLine, DirectionsOpenedByTheTextEndWithIt)
{
    const std::vector<std::pair<std::string_view, std::string_view>> cases{
        { "\u202Eabc", "\u202Eabc\u202C" },
        { "\u2067abc", "\u2067abc\u2069" },
        { "\u202B\u2066x\u202A\u202Dy", "\u202B\u2066x\u202A\u202Dy\u202C\u202C\u2069\u202C" },
        // A PDF does not end an isolate, nor an override opened before the isolate.
        { "\u202Ea\u2068b\u202C", "\u202Ea\u2068b\u202C\u2069\u202C" },
        // A PDI ends its isolate and the embeddings opened inside it.
        { "\u2067a\u202Bb\u202Ec\u2069", "\u2067a\u202Bb\u202Ec\u2069" },
        { "\u202Ea\u202C", "\u202Ea\u202C" },
        // Ends with nothing to end are left alone: they end nothing outside the text.
        { "\u202C\u2069x", "\u202C\u2069x" },
        { "\u05E9\u05DC\u05D5\u05DD > 5", "\u05E9\u05DC\u05D5\u05DD > 5" },
        { "\u0633 < \u0661\u0662", "\u0633 < \u0661\u0662" },
    };
    for (const auto &[typed, shown] : cases) {
        SCOPED_TRACE(Escaped(typed));
        EXPECT_EQ(reportlines::OneLine(typed), shown);
        EXPECT_EQ(reportlines::AnswerLine(4, "If x is less than 5", typed, "INCORRECT"),
                  "\t4. If x is less than 5\t" + std::string(shown) + "\tINCORRECT");
        EXPECT_EQ(reportlines::TitleLine(typed), "\tIF STATEMENT QUIZ: " + std::string(shown));
    }
}
