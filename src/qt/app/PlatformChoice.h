// SPDX-License-Identifier: MIT
#pragma once

namespace app {

// Asks Qt for its X11 platform first on a Wayland desktop that also runs an X server for X11
// programs (XWayland), and for Wayland only where that server cannot be reached. Through the X
// server the window manager puts the window where it asks to be, centred, and shows a title bar
// with the caption alone; a Wayland client can ask for neither: the compositor places every
// window itself, and Qt draws a title bar of its own with every button on it. A platform that the
// user names stands: QT_QPA_PLATFORM is left as it is, and Qt takes -platform over it. Every other
// desktop is left to Qt's own choice. Call before the application object is made.
void ChoosePlatform();

} // namespace app
