// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace window {

// Presents the focused widget anew to assistive technologies, for when what it stands for has
// changed while it kept the keyboard focus (the answer field, once the next question is shown).
//
// Qt 6.4 announces a changed accessible name or description without the new text, and a screen
// reader such as Orca 43 stays silent about it; a focus event for an object that already has the
// focus is ignored as well. So the widget's accessible object is replaced: clients learn that the
// old one is gone and a new one was created, and then that the new one has the focus, which a
// screen reader presents in full (name, role, description). The keyboard focus stays where it
// is, so no key the user types meanwhile goes astray. Does nothing while no assistive technology
// listens.
void RenewAccessibleFocus(QWidget *focused);

} // namespace window
