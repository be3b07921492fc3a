// SPDX-License-Identifier: MIT
#include "win32/Utf16.h"

#include <windows.h>

#include <limits>
#include <stdexcept>

namespace win32 {

namespace {

// The length of `text` as the conversion functions take it.
template <typename Text>
int Length(Text text)
{
    // The conversion functions count in int, and a length of -1 would make them read on to a
    // terminating null, which a view need not have.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::length_error("text too long to convert");
    return static_cast<int>(text.size());
}

} // namespace

std::wstring ToUtf16(std::string_view text)
{
    // The conversion functions fail on a length of zero, so empty text returns here.
    if (text.empty())
        return {};
    const int length = Length(text);
    // With no buffer the call only counts: the two bytes of "é" give 1 unit. The explicit length
    // keeps a terminator out of the count.
    std::wstring converted(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, converted.data(),
                        static_cast<int>(converted.size()));
    return converted;
}

std::string ToUtf8(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length = Length(text);
    // Counted first as in ToUtf16: the one unit of "€" gives 3 bytes.
    std::string converted(
            WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr),
            '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, converted.data(),
                        static_cast<int>(converted.size()), nullptr, nullptr);
    return converted;
}

} // namespace win32
