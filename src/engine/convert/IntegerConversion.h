// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace convert {

// The text could not be read as an integer; the message names the text as it was entered.
class ConversionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads a signed 32-bit integer: leading spaces, an optional "+" or "-", then decimal digits,
// or hexadecimal digits after "$", "x" or "0x" (either case), and nothing after the digits.
// Any other text throws ConversionError("'TEXT' is not a valid integer value."), where a NUL
// character of the text shows as U+2400.
std::int32_t TextToInt32(std::string_view text);

} // namespace convert
