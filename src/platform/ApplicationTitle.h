// SPDX-License-Identifier: MIT
#pragma once

class QString;

namespace platform {

// The application's title: the caption of its message boxes and error reports. It is held as
// the application name, which window managers show for the program but which, unlike Qt's
// display name, is not appended to the caption of every window.
void SetApplicationTitle(const QString &title);
QString ApplicationTitle();

} // namespace platform
