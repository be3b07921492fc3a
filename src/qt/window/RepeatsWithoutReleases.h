// SPDX-License-Identifier: MIT
#pragma once

namespace window {

// X11 repeats a held key as a release and a new press, which Qt marks as a repeat only when it
// reads the two together, and not at all once they have gone through the accessibility bridge;
// the window's held-key guard (drill::HeldKeys) then takes each repeat for a new press. Asks the
// X server to repeat held keys with presses alone, as other systems do. Does nothing on other
// platforms. Call once, after the application object is made.
void AskForRepeatsWithoutReleases();

} // namespace window
