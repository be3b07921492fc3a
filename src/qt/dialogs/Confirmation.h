// SPDX-License-Identifier: MIT
#pragma once

class QString;

namespace dialogs {

// A modal box captioned "Confirm" with a question-mark icon and the buttons "&Yes" (the
// default, Enter, Y) and "&No" (Esc, N). True only when Yes is pressed.
bool Confirm(const QString &question);

} // namespace dialogs
