// SPDX-License-Identifier: MIT
#pragma once

namespace app {

// Tells the desktop which program this is, once the application object exists: the version, the
// desktop file name that names its menu entry (on Wayland also the windows' app id), and the
// window icon, which is the icon theme's icon of that name, or else the one built into the
// program, so that a build that is not installed shows it too. Both are PNGs, which Qt draws
// without a plugin: the installed theme holds them beside the SVG that desktops draw.
void SetApplicationIdentity();

} // namespace app
