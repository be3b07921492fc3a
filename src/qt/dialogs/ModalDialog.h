// SPDX-License-Identifier: MIT
#pragma once

class QDialog;

namespace dialogs {

// Runs `dialog` modally and gives its result. Afterwards the window that was active before it
// opened is active again, with the keyboard focus where it was: without a window manager nothing
// else hands it back.
int ExecModal(QDialog &dialog);

} // namespace dialogs
