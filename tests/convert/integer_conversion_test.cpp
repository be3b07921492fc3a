// SPDX-License-Identifier: MIT
#include "convert/IntegerConversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Checks which texts convert::TextToInt32 turns into a 32-bit integer and which it refuses, with
// the exact message of the ConversionError thrown for a refusal. One table holds both kinds, told
// apart by whether a row has a value. A separate test covers a text that contains a NUL character.
struct Case
{
    std::string text;
    std::optional<std::int32_t> value; // nothing: the text is refused
};

TEST(TextToInt32, AcceptedAndRefusedForms)
{
    // Spaces may lead but not follow, and a sign comes before the hexadecimal prefix. The range is
    // that of the signed result, not of 32 bits: `$80000000` is 2147483648, one too many, while
    // `-$80000000` is exactly the minimum. Leading zeros do not count towards an overflow.
    const std::vector<Case> cases{
        { "10", 10 },
        { "0", 0 },
        { "-0", 0 },
        { "+7", 7 },
        { "-5", -5 },
        { "007", 7 },
        { " 12", 12 },
        { "   -12", -12 },
        { "2147483647", 2147483647 },
        { "-2147483648", std::numeric_limits<std::int32_t>::min() },
        { "00000000000000000002147483647", 2147483647 },
        { "$7FFFFFFF", 2147483647 },
        { "-$80000000", std::numeric_limits<std::int32_t>::min() },
        { "$1a", 26 },
        { "0x1A", 26 },
        { "0X1a", 26 },
        { "x1A", 26 },
        { "X1a", 26 },
        { "-$1A", -26 },
        { "+0x10", 16 },
        { " $ff", 255 },

        { "2147483648", std::nullopt },
        { "-2147483649", std::nullopt },
        { "99999999999999999999", std::nullopt },
        { "$80000000", std::nullopt },
        { "$100000000", std::nullopt },
        { "-$80000001", std::nullopt },
        { "12 ", std::nullopt },
        { "", std::nullopt },
        { " ", std::nullopt },
        { "+", std::nullopt },
        { "-", std::nullopt },
        { "1e3", std::nullopt },
        { "1.0", std::nullopt },
        { "1,000", std::nullopt },
        { "abc", std::nullopt },
        { "$", std::nullopt },
        { "0x", std::nullopt },
        { "x", std::nullopt },
        { "$g", std::nullopt },
        { "$-5", std::nullopt },
        { "--5", std::nullopt },
        { "+-5", std::nullopt },
        { "- 5", std::nullopt },
        { "\t5", std::nullopt },
        { "5\n", std::nullopt },
        { "00x5", std::nullopt },
        { "0x0x5", std::nullopt },
        { "１２", std::nullopt }, // full-width digits
    };
    for (const auto &[text, value] : cases) {
        SCOPED_TRACE("text: '" + text + "'");
        if (value) {
            // Outside the try block, so that a ConversionError for a valid text fails the test
            // instead of passing for a refusal.
            EXPECT_EQ(convert::TextToInt32(text), *value);
            continue;
        }
        try {
            const auto result = convert::TextToInt32(text);
            ADD_FAILURE() << "accepted as " << result;
        } catch (const convert::ConversionError &error) {
            EXPECT_EQ(error.what(), "'" + text + "' is not a valid integer value.");
        }
    }
}

// The length 9 is passed because a std::string made from the literal alone would end at the NUL,
// after `-$9`.
TEST(TextToInt32, MessageNamesATextWithANulCharacterWhole)
{
    // The message is read as a C string: a NUL taken over as it is would cut it short.
    const std::string text("-$9\0$9999", 9);
    try {
        const auto result = convert::TextToInt32(text);
        ADD_FAILURE() << "accepted as " << result;
    } catch (const convert::ConversionError &error) {
        EXPECT_STREQ(error.what(), "'-$9\u2400$9999' is not a valid integer value.");
    }
}

} // namespace
