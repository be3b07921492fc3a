// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Reads a fuzzer's input piece by piece: bytes, 32-bit numbers and texts. Past the end every
// piece is zero or empty, so every input, however short, is a usable one.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size)
        : m_rest(reinterpret_cast<const char *>(data), size)
    {
    }

    bool AtEnd() const { return m_rest.empty(); }

    std::uint8_t TakeByte()
    {
        if (m_rest.empty())
            return 0;
        const auto byte = static_cast<std::uint8_t>(m_rest.front());
        m_rest.remove_prefix(1);
        return byte;
    }

    // Four bytes, lowest first.
    std::int32_t TakeInt32()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= std::uint32_t{ TakeByte() } << shift;
        return static_cast<std::int32_t>(value);
    }

    // A text of up to 255 bytes, its length given by the byte before it.
    std::string_view TakeText()
    {
        const std::size_t length = TakeByte();
        const std::string_view text = m_rest.substr(0, length);
        m_rest.remove_prefix(text.size());
        return text;
    }

private:
    std::string_view m_rest;
};
