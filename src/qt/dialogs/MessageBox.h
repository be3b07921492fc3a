// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>

class QString;

namespace dialogs {

// The boxes of this layer have no parent window, so Qt centres them on the screen.

// Gives `box` the caption, icon and text; the text is shown literally, each line feed starting
// a new line.
void SetUpMessageBox(QMessageBox &box, const QString &caption, QMessageBox::Icon icon,
                     const QString &text);

// A modal box with the application title as caption, the icon, the text and one "OK" button,
// which Enter and Esc also press.
void ShowOkBox(QMessageBox::Icon icon, const QString &text);

// The plain message box: ShowOkBox without an icon.
void ShowMessage(const QString &text);

} // namespace dialogs
