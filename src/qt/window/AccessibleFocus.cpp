// SPDX-License-Identifier: MIT
#include "window/AccessibleFocus.h"

#include <QAccessible>
#include <QAccessibleEvent>
#include <QWidget>

namespace window {

// Swaps a widget's accessible object by announcing the end of the old one, deleting it and
// announcing a new one, to which the second function then adds a focus event.
void RenewAccessibleObject(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *previous = QAccessible::queryAccessibleInterface(widget);
    if (!previous)
        return;
    // Sent before the deletion, because the event is built from the old object.
    QAccessibleEvent gone(previous, QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&gone);
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(previous));

    // The next query for the widget creates its new accessible object.
    QAccessibleEvent created(widget, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&created);
}

void RenewAccessibleFocus(QWidget *focused)
{
    if (!QAccessible::isActive())
        return;
    // Renewed first, so that the focus event below concerns the new object.
    RenewAccessibleObject(focused);
    QAccessibleEvent focus(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

} // namespace window
