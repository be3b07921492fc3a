// SPDX-License-Identifier: MIT
#include "ReportParagraphs.h"

#include <richedit.h>

namespace win32test {

std::vector<std::wstring> ReportParagraphs(HWND richEdit)
{
    GETTEXTLENGTHEX length{ .flags = GTL_NUMCHARS | GTL_PRECISE, .codepage = 1200 };
    const auto count = static_cast<LONG>(
            SendMessageW(richEdit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
    // With room for the terminating null character, which is not part of the text.
    std::wstring text(static_cast<std::size_t>(count) + 1, L'\0');
    TEXTRANGEW range{ { 0, count }, text.data() };
    SendMessageW(richEdit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    text.pop_back();
    std::vector<std::wstring> paragraphs{ {} };
    for (const wchar_t character : text) {
        if (character == L'\r')
            paragraphs.emplace_back();
        else
            paragraphs.back().push_back(character);
    }
    return paragraphs;
}

} // namespace win32test
