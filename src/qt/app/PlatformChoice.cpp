// SPDX-License-Identifier: MIT
#include "app/PlatformChoice.h"

#include <cstdlib>
#include <string_view>

namespace app {

namespace {

bool IsSet(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Where Qt takes Wayland before X11 when it chooses for itself.
bool IsWaylandDesktop()
{
    const char *sessionType = std::getenv("XDG_SESSION_TYPE");
    return IsSet("WAYLAND_DISPLAY")
            || (sessionType != nullptr && std::string_view(sessionType) == "wayland");
}

} // namespace

void ChoosePlatform()
{
    if (!IsSet("QT_QPA_PLATFORM") && IsWaylandDesktop() && IsSet("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb;wayland", 1);
}

} // namespace app
