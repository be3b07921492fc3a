// SPDX-License-Identifier: MIT
#include "win32/PlainText.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

namespace win32 {

namespace {

// What is still to be streamed in.
struct Remaining
{
    const char *bytes;
    std::size_t count;
};

// The control calls this repeatedly. Each call copies what fits and advances the cookie's state;
// once nothing remains, a count of 0 ends the stream.
DWORD CALLBACK ReadInto(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG *read)
{
    auto *remaining = reinterpret_cast<Remaining *>(cookie);
    const std::size_t count = std::min(remaining->count, static_cast<std::size_t>(size));
    std::memcpy(buffer, remaining->bytes, count);
    remaining->bytes += count;
    remaining->count -= count;
    *read = static_cast<LONG>(count);
    return 0;
}

} // namespace

void InsertPlainText(HWND richEdit, std::wstring_view text)
{
    // Counted in bytes, as the callback copies bytes: 5 characters are 10.
    Remaining remaining{ reinterpret_cast<const char *>(text.data()),
                         text.size() * sizeof(wchar_t) };
    EDITSTREAM stream{ .dwCookie = reinterpret_cast<DWORD_PTR>(&remaining),
                       .dwError = 0,
                       .pfnCallback = ReadInto };
    // The callback runs before SendMessageW returns, so the local `remaining` and the caller's
    // text outlive the streaming.
    SendMessageW(richEdit, EM_STREAMIN, SF_TEXT | SF_UNICODE | SFF_SELECTION,
                 reinterpret_cast<LPARAM>(&stream));
}

} // namespace win32
