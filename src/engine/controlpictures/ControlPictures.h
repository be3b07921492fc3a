// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

// Control characters cannot be seen, and some of them break a line or a column. Where text
// typed by the pupil is shown, each one shows instead as its symbol from Unicode's Control
// Pictures block.
namespace controlpictures {

// The UTF-8 text of the symbol for a control character (U+0000 to U+001F and U+007F: NUL shows
// as U+2400, a tab as U+2409, DEL as U+2421), or nothing for any other character.
std::optional<std::string_view> Picture(char c);

} // namespace controlpictures
