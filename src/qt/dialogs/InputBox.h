// SPDX-License-Identifier: MIT
#pragma once

class QString;

namespace dialogs {

// A modal box asking for one line of text, at most 255 characters (as CharacterLimit counts
// them), filled with `defaultText`, all of it selected. Gives the text on "OK" (Enter), which may
// be empty, and `defaultText` on "Cancel" (Esc) or when the box is closed.
QString InputBox(const QString &caption, const QString &prompt, const QString &defaultText);

} // namespace dialogs
