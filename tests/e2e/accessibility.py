# SPDX-License-Identifier: MIT
"""The quiz as a screen reader sees it: its windows, controls, texts and the change events it
sends, read over the accessibility bus (AT-SPI) with pyatspi. The bus is found on first use,
through DISPLAY and the session bus (see desktop.py).
"""

import contextlib
import time
from dataclasses import dataclass

import pyatspi
from gi.repository import Gio, GLib

from polling import WAIT_SECONDS, wait_until

# The title of the application, which is also the caption of its message and input boxes.
APPLICATION_TITLE = "IF Statement Quiz"

# The roles the tests look for. Roles are compared by their constants: their names are not the
# same in every AT-SPI version (a push button is "push button" in one, "button" in the next).
LABEL = pyatspi.ROLE_LABEL
BUTTON = pyatspi.ROLE_PUSH_BUTTON
TEXT = pyatspi.ROLE_TEXT
PASSWORD_TEXT = pyatspi.ROLE_PASSWORD_TEXT
POPUP_MENU = pyatspi.ROLE_POPUP_MENU


def pump(seconds):
    """Delivers the events that have arrived, then lets `seconds` pass."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)
    time.sleep(seconds)


def wait_for(description, probe, timeout=WAIT_SECONDS):
    """Polls `probe` while delivering events. Objects vanish while windows open and close: a read
    that fails on one counts as 'not yet'."""

    def tolerant_probe():
        try:
            return probe()
        except GLib.Error:
            return None

    return wait_until(description, tolerant_probe, timeout, idle=pump)


def role(accessible):
    return accessible.getRole()


def role_name(accessible):
    """The role as the log shows it, spelt the same in every AT-SPI version ("push-button")."""
    return accessible.getRole().value_nick


def text(accessible):
    return accessible.queryText().getText(0, -1)


def is_showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def is_focused(accessible):
    return accessible.getState().contains(pyatspi.STATE_FOCUSED)


def extents(accessible):
    """The accessible's rectangle on the screen: x, y, width, height."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def descendants(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, wanted_role, name=None, condition=lambda accessible: True):
    """The first descendant of `root` with that role (one of the constants above) and name, for
    which `condition` holds."""
    for accessible in descendants(root):
        if (role(accessible) == wanted_role and name in (None, accessible.name)
                and condition(accessible)):
            return accessible
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    # Every read asks the program itself, never a copy kept from earlier events.
    desktop.set_cache_mask(pyatspi.Atspi.Cache.NONE)
    for candidate in desktop:
        if candidate is not None and candidate.name == APPLICATION_TITLE:
            return candidate
    return None


def top_level(name=None, condition=lambda window: True):
    """A showing top-level window of the program (main window or dialog) with that name."""
    program = application()
    if program is None:
        return None
    for window in program:
        if (window is not None and name in (None, window.name) and is_showing(window)
                and condition(window)):
            return window
    return None


def describe():
    """The program's accessibility tree as text, for the log of a failed run."""
    lines = []

    def add(accessible, depth):
        states = [name for name, state in (("showing", pyatspi.STATE_SHOWING),
                                           ("focused", pyatspi.STATE_FOCUSED))
                  if accessible.getState().contains(state)]
        lines.append(f"{'  ' * depth}{role_name(accessible)} {accessible.name!r} "
                     f"{' '.join(states)}")
        for child in accessible:
            if child is not None:
                add(child, depth + 1)

    try:
        program = application()
        if program is None:
            return f"no application named {APPLICATION_TITLE!r} on the accessibility bus"
        add(program, 0)
    except GLib.Error as error:
        lines.append(f"(the tree could not be read to its end: {error})")
    return "\n".join(lines)


class Registry:
    """The accessibility registry, which passes each event on to the clients that listen to its
    kind, over a connection of its own to the accessibility bus."""

    def __init__(self, bus):
        self.bus = bus

    def listened(self):
        """The kinds of event that clients listen to, named as the registry names them
        ("Object:StateChanged:Focused", "Window:Activate:")."""
        reply = self.bus.call_sync("org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                                   "org.a11y.atspi.Registry", "GetRegisteredEvents", None,
                                   GLib.VariantType("(a(ss))"), Gio.DBusCallFlags.NONE, -1, None)
        [listeners] = reply.unpack()
        return {kind for _client, kind in listeners}


@contextlib.contextmanager
def registry():
    """The accessibility registry of the desktop that the session bus serves (see desktop.py)."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    [address] = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1,
                                  None).unpack()
    bus = Gio.DBusConnection.new_for_address_sync(
        address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    try:
        yield Registry(bus)
    finally:
        bus.close_sync(None)


@dataclass
class Event:
    type: str
    role: int  # one of the ROLE_ constants
    name: str
    detail: int  # for a state change: 1 set, 0 cleared
    source: object


class Events:
    """Listens for events of the given types, as a screen reader does, and keeps each."""

    def __init__(self, *types):
        self.types = types
        self.heard = []
        for event_type in types:
            pyatspi.Registry.registerEventListener(self._on_event, event_type)

    def _on_event(self, event):
        try:
            self.heard.append(Event(event.type, role(event.source), event.source.name,
                                    event.detail1, event.source))
        except GLib.Error:
            pass  # its source is gone already: a dialog that closed

    def close(self):
        for event_type in self.types:
            pyatspi.Registry.deregisterEventListener(self._on_event, event_type)
