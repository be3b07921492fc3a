// SPDX-License-Identifier: MIT
#pragma once

#include <set>

namespace drill {

// Tells the presses that a held key repeats from new presses, so that a key held a moment too
// long acts once: a press of a key that is already down is a repeat, as is every press the
// toolkit marks as one. Keys are the toolkit's own codes. The keys seen down are forgotten
// whenever the window loses the keyboard, since a key let go meanwhile is let go elsewhere.
class HeldKeys
{
public:
    // Gives whether this press only repeats a held key, and counts its key as down.
    bool IsRepeat(int key, bool markedAsRepeat);
    void Released(int key);
    void Forget();

private:
    std::set<int> m_down;
};

} // namespace drill
