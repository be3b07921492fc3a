// SPDX-License-Identifier: MIT
#pragma once

#include <set>

class QKeyEvent;

namespace window {

// Tells the presses that a held key repeats from new presses, so that a key held a moment too
// long acts once: a press of a key that is already down is a repeat, as is every press Qt marks as
// one. The keys seen down are forgotten whenever the widget loses the keyboard, since a key let go
// meanwhile is let go elsewhere.
class KeyRepeats
{
public:
    // Gives whether `press` only repeats a held key, and counts its key as down.
    bool IsRepeat(const QKeyEvent &press);
    void Released(const QKeyEvent &release);
    void Forget();

    // X11 repeats a held key as a release and a new press, which Qt marks as a repeat only when it
    // reads the two together, and not at all once they have gone through the accessibility
    // bridge. Asks the X server to repeat held keys with presses alone, as other systems do. Does
    // nothing on other platforms. Call once, after the application object is made.
    static void AskForRepeatsWithoutReleases();

private:
    std::set<int> m_down;
};

} // namespace window
