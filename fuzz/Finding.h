// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

// Reports a difference between the code under test and the fuzz target's own model of it, with
// the text that shows it, and aborts: libFuzzer then keeps the input as a finding.
[[noreturn]] inline void Finding(std::string_view what, std::string_view text)
{
    std::fprintf(stderr, "FINDING: %.*s\ntext: \"", static_cast<int>(what.size()), what.data());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", byte);
    }
    std::fputs("\"\n", stderr);
    std::abort();
}
