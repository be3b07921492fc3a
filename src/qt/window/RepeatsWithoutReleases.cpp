// SPDX-License-Identifier: MIT
#include "window/RepeatsWithoutReleases.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
// The keyboard extension's header names a member "explicit", which C++ reserves; it is renamed
// while the header is read, as Qt does.
#define explicit explicit_ // NOLINT(clang-diagnostic-keyword-macro)
#include <xcb/xkb.h>
#undef explicit

namespace window {

void AskForRepeatsWithoutReleases()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    // On Qt's own connection, where it has already taken up the keyboard extension. The reply
    // (whether the server could) changes nothing, so nothing waits for it: Xlib's call for the same
    // would add two round trips to the start-up.
    constexpr uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t request = xcb_xkb_per_client_flags_unchecked(
            x11->connection(), XCB_XKB_ID_USE_CORE_KBD, detectable, detectable, 0, 0, 0);
    xcb_discard_reply(x11->connection(), request.sequence);
}

} // namespace window
