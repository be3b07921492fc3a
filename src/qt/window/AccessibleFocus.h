// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace window {

// Presenting a widget anew to assistive technologies, for when what it stands for has changed
// (the answer field once the next question is shown, the window once the quiz is over).
//
// A screen reader cannot be relied on to say a changed accessible name or description: Qt 6.4
// announces the change without the new text, and Orca 43 stays silent about it; Orca 48 hears
// the text, but presents an object that it presented less than two seconds before with the
// description it had then; and a description set again to the same text (a second print) is no
// change at all. A new accessible object has nothing of the old one's kept anywhere: clients learn
// that the old one is gone and a new one was created, and present the new one in full (name, role,
// description) once it has the focus. Both do nothing while no assistive technology listens.

// Replaces the widget's accessible object by a new one; the next focus event for the widget
// presents the new one.
void RenewAccessibleObject(QWidget *widget);

// Replaces the focused widget's accessible object and tells that the new one has the focus. The
// keyboard focus stays where it is, so no key the user types meanwhile goes astray; a focus event
// for an object that already has the focus would be ignored.
void RenewAccessibleFocus(QWidget *focused);

} // namespace window
