// SPDX-License-Identifier: MIT
// Fuzzes the conversion of the count text against a model of its rules written out here
// independently: any difference in value, acceptance or message is a finding.

#include "Finding.h"

#include "convert/IntegerConversion.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view DecimalDigits = "0123456789";
constexpr std::string_view HexadecimalDigits = "0123456789abcdefABCDEF";

// Spaces (code 32 only), an optional sign, then decimal digits or, after "$", "x", "X", "0x" or
// "0X", hexadecimal digits, and nothing else. The magnitude with its sign must be a 32-bit
// integer, so "-$80000000" is the lowest value and "$80000000" is too high.
std::optional<std::int32_t> ModelValue(std::string_view text)
{
    const std::size_t firstNonSpace = text.find_first_not_of(' ');
    if (firstNonSpace == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(firstNonSpace);

    const bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+')
        text.remove_prefix(1);

    constexpr std::array<std::string_view, 5> hexadecimalPrefixes{ "0x", "0X", "$", "x", "X" };
    const auto prefix = std::find_if(hexadecimalPrefixes.begin(), hexadecimalPrefixes.end(),
                                     [text](std::string_view p) { return text.starts_with(p); });
    const bool hexadecimal = prefix != hexadecimalPrefixes.end();
    if (hexadecimal)
        text.remove_prefix(prefix->size());
    const std::string_view digits = hexadecimal ? HexadecimalDigits : DecimalDigits;
    if (text.empty() || text.find_first_not_of(digits) != std::string_view::npos)
        return std::nullopt;

    // Leading zeros aside, more than 64 bits is out of range anyway.
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude,
                                              hexadecimal ? 16 : 10);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    const std::int64_t lowest = -2147483648LL;
    const std::int64_t highest = 2147483647LL;
    if (magnitude > static_cast<std::uint64_t>(-lowest))
        return std::nullopt;
    const std::int64_t value =
            negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < lowest || value > highest)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// The message names the text whole; as it is read as a C string, a NUL shows as U+2400.
std::string ModelMessage(std::string_view text)
{
    std::string shown(text);
    for (std::size_t nul = shown.find('\0'); nul != std::string::npos; nul = shown.find('\0', nul))
        shown.replace(nul, 1, "\xE2\x90\x80");
    return "'" + shown + "' is not a valid integer value.";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::optional<std::int32_t> expected = ModelValue(text);
    try {
        const std::int32_t value = convert::TextToInt32(text);
        if (!expected)
            Finding("accepted a text the rules refuse", text);
        if (value != *expected)
            Finding("converted to a different value", text);
    } catch (const convert::ConversionError &error) {
        if (expected)
            Finding("refused a text the rules accept", text);
        if (std::string_view(error.what()) != ModelMessage(text))
            Finding("refused with a different message", text);
    }
    return 0;
}
