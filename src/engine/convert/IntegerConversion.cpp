// SPDX-License-Identifier: MIT
#include "convert/IntegerConversion.h"

#include "controlpictures/ControlPictures.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

// A sign may stand before a hexadecimal prefix ("-$1A" is -26), and "-0" is 0. Hexadecimal
// digits give a magnitude like decimal ones, so "$80000000" is out of range but "-$80000000" not.

namespace convert {

namespace {

// Skips a hexadecimal prefix at the start of `rest`, if there is one, and gives the base.
int TakeBase(std::string_view &rest)
{
    for (const std::string_view prefix : { "$", "x", "X", "0x", "0X" }) {
        if (rest.starts_with(prefix)) {
            rest.remove_prefix(prefix.size());
            return 16;
        }
    }
    return 10;
}

std::optional<std::int32_t> Parse(std::string_view text)
{
    while (text.starts_with(' '))
        text.remove_prefix(1);
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const int base = TakeBase(text);
    if (text.empty())
        return std::nullopt;

    // Into an unsigned type, from_chars takes digits alone: no second sign, no prefix.
    std::uint32_t magnitude = 0;
    const char *const end = text.data() + text.size();
    // from_chars is given the end: the text needs no NUL after it.
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
    const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
    const std::uint32_t limit =
            negative ? std::uint32_t{ 1 } << 31 : std::numeric_limits<std::int32_t>::max();
    if (error != std::errc() || stop != end || magnitude > limit)
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

// The message is read as a C string, where a NUL character would cut off everything after it:
// a NUL shows as its symbol.
std::string InvalidIntegerMessage(std::string_view text)
{
    std::string message = "'";
    for (const char c : text) {
        if (c == '\0')
            message += *controlpictures::Picture(c);
        else
            message += c;
    }
    return message + "' is not a valid integer value.";
}

} // namespace

std::int32_t TextToInt32(std::string_view text)
{
    if (const auto value = Parse(text))
        return *value;
    throw ConversionError(InvalidIntegerMessage(text));
}

} // namespace convert
