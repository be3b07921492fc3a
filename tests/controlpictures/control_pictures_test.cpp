// SPDX-License-Identifier: MIT
#include "controlpictures/ControlPictures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using controlpictures::Picture;

TEST(Picture, EveryControlCharacterHasItsSymbol)
{
    const std::vector<std::pair<char, std::string_view>> cases{
        { '\0', "\u2400" }, { '\t', "\u2409" },   { '\n', "\u240A" },
        { '\r', "\u240D" }, { '\x1F', "\u241F" }, { '\x7F', "\u2421" },
    };
    for (const auto &[control, symbol] : cases) {
        SCOPED_TRACE(static_cast<int>(control));
        EXPECT_EQ(Picture(control), symbol);
    }
}

TEST(Picture, OtherCharactersHaveNone)
{
    // The bytes of text beyond ASCII included: U+0080 and on are not control characters here.
    for (const char c : { ' ', 'a', '~', '\x80', '\xC2', '\xFF' }) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c)));
        EXPECT_EQ(Picture(c), std::nullopt);
    }
}

} // namespace
