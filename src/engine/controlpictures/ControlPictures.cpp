// SPDX-License-Identifier: MIT
#include "controlpictures/ControlPictures.h"

#include <array>
#include <cstddef>

namespace controlpictures {

namespace {

// Builds a table at compile time with the three-byte symbol of each code below 0x20, and looks
// characters up in it; DEL lies outside that range and has its own constant. The views handed out
// point into static storage, so they stay valid.
constexpr std::size_t FirstPrintable = 0x20;
constexpr char Delete = 0x7F;

// The UTF-8 of U+2400 + code for the codes below FirstPrintable.
constexpr std::array<std::array<char, 3>, FirstPrintable> Pictures = [] {
    std::array<std::array<char, 3>, FirstPrintable> pictures{};
    for (std::size_t code = 0; code < FirstPrintable; ++code) {
        const auto codePoint = static_cast<unsigned>(0x2400 + code);
        // A tab, code 0x09, is U+2409 and gives the bytes E2 90 89.
        pictures[code] = { static_cast<char>(0xE0 | (codePoint >> 12)),
                           static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (codePoint & 0x3F)) };
    }
    return pictures;
}();

constexpr std::string_view DeletePicture = "\u2421";

} // namespace

std::optional<std::string_view> Picture(char c)
{
    // Bytes from 0x80 up become 128 to 255 even where char is signed, so the bytes of longer UTF-8
    // characters get no symbol.
    const auto code = static_cast<unsigned char>(c);
    if (code < FirstPrintable)
        return std::string_view(Pictures[code].data(), Pictures[code].size());
    if (c == Delete)
        return DeletePicture;
    return std::nullopt;
}

} // namespace controlpictures
