// SPDX-License-Identifier: MIT
#include "window/AccessibleFocus.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QWidget>

namespace window {

// Makes a screen reader take the focused widget for a new object: its accessible object is
// reported destroyed and deleted, then creation and focus are announced. Without active
// accessibility nothing happens.
void RenewAccessibleFocus(QWidget *focused)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *previous = QAccessible::queryAccessibleInterface(focused);
    if (!previous)
        return;
    // Sent before the deletion, because the event is built from the object still in place.
    QAccessibleEvent gone(previous, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(previous));

    // The next query for the widget creates its new accessible object.
    QAccessibleEvent created(focused, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
    QAccessibleEvent focus(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

} // namespace window
