// SPDX-License-Identifier: MIT
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <string>

// The engine's UTF-8 and Windows's UTF-16, each way, with what cannot be converted.

namespace {

struct Conversion
{
    std::string utf8;
    std::wstring utf16;
};

class Utf16 : public testing::TestWithParam<Conversion>
{
};

TEST_P(Utf16, ConvertsEachWay)
{
    EXPECT_EQ(win32::ToUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(win32::ToUtf8(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
        Texts, Utf16,
        testing::Values(Conversion{ "", L"" }, Conversion{ "iAge > 57", L"iAge > 57" },
                        Conversion{ "Zo\u00eb", L"Zo\u00eb" },
                        // the symbol that stands for a tab typed into an answer
                        Conversion{ "\u2409", L"\u2409" },
                        // beyond 16 bits: a surrogate pair in UTF-16
                        Conversion{ "\U0001F600", L"\U0001F600" },
                        Conversion{ std::string("a\0b", 3), std::wstring(L"a\0b", 3) }));

TEST(Utf16, WhatIsNotUtf8BecomesTheReplacementCharacter)
{
    EXPECT_EQ(win32::ToUtf16("a\xff"
                             "b"),
              L"a\uFFFDb");
}

TEST(Utf16, ALoneSurrogateBecomesTheReplacementCharacter)
{
    EXPECT_EQ(win32::ToUtf8(std::wstring{ L'a', wchar_t(0xD800), L'b' }),
              "a\uFFFD"
              "b");
}

} // namespace
