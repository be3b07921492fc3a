// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace win32 {

// The engine's texts are UTF-8; Windows's wide functions take and give UTF-16. These convert
// between the two at the edge of the Windows front-end.

// `text`, UTF-8, in UTF-16. A byte that is not UTF-8 becomes U+FFFD.
std::wstring ToUtf16(std::string_view text);

// `text`, UTF-16, in UTF-8. A surrogate without its pair becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

} // namespace win32
