// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace dialogs {

// A user name and a password, as typed.
struct Login
{
    QString User;
    QString Password;
};

// A modal box with the caption `caption` that says that the print server `server` asks who
// prints, with the user name filled in with `user` (it may be changed) and the password hidden,
// the keyboard on the password. Gives both on "OK" (Enter), nothing on "Cancel" (Esc) or when the
// box is closed. What was typed is cleared from the box before it goes.
std::optional<Login> PasswordBox(const QString &caption, const QString &server,
                                 const QString &user);

} // namespace dialogs
