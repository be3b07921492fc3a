// SPDX-License-Identifier: MIT
#include "app/PlatformChoice.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

// The platform the program asks Qt for on each kind of desktop: X11 first on a Wayland desktop that
// also runs an X server, the user's wherever the user names one in the environment, and Qt's own
// choice everywhere else.

namespace {

using testsupport::ScopedEnvironment;

struct Desktop
{
    const char *name;
    // The environment, a null pointer for a variable that is not set.
    const char *qpaPlatform;
    const char *waylandDisplay;
    const char *sessionType;
    const char *display;
    // QT_QPA_PLATFORM once the program has chosen.
    const char *chosen;
};

// Names the case in CTest's list instead of its bytes.
void PrintTo(const Desktop &desktop, std::ostream *stream)
{
    *stream << desktop.name;
}

std::string Variable(const char *name)
{
    const char *value = std::getenv(name);
    return value == nullptr ? "(not set)" : value;
}

class ChoosePlatform : public testing::TestWithParam<Desktop>
{
};

TEST_P(ChoosePlatform, SetsQtsPlatform)
{
    const Desktop &desktop = GetParam();
    const ScopedEnvironment qpaPlatform{ "QT_QPA_PLATFORM", desktop.qpaPlatform };
    const ScopedEnvironment waylandDisplay{ "WAYLAND_DISPLAY", desktop.waylandDisplay };
    const ScopedEnvironment sessionType{ "XDG_SESSION_TYPE", desktop.sessionType };
    const ScopedEnvironment display{ "DISPLAY", desktop.display };

    app::ChoosePlatform();

    EXPECT_EQ(Variable("QT_QPA_PLATFORM"),
              desktop.chosen == nullptr ? "(not set)" : desktop.chosen);
}

const Desktop Desktops[] = {
    { "WaylandWithXWayland", nullptr, "wayland-0", "wayland", ":0", "xcb;wayland" },
    { "WaylandDisplayWithXWayland", nullptr, "wayland-0", nullptr, ":0", "xcb;wayland" },
    { "WaylandSessionWithXWayland", nullptr, nullptr, "wayland", ":0", "xcb;wayland" },
    { "WaylandWithoutXWayland", nullptr, "wayland-0", "wayland", nullptr, nullptr },
    { "X11", nullptr, nullptr, "x11", ":0", nullptr },
    { "PlatformInTheEnvironment", "wayland", "wayland-0", "wayland", ":0", "wayland" },
    // Qt takes an empty variable for one not set.
    { "EmptyPlatformInTheEnvironment", "", "wayland-0", "wayland", ":0", "xcb;wayland" },
};

INSTANTIATE_TEST_SUITE_P(Desktops, ChoosePlatform, testing::ValuesIn(Desktops),
                         [](const testing::TestParamInfo<Desktop> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
