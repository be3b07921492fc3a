# SPDX-License-Identifier: MIT
"""The running quiz program, and what a pupil does with it: keys and clicks from outside
(xdotool), and everything read back as a screen reader reads it (accessibility.py)."""

import contextlib
import os
import re
import subprocess
import time

import accessibility as a11y
from desktop import stop_process
from polling import wait_until

WINDOW_CAPTION = "Lessonbay : IF statement quiz"
QUESTION = re.compile(r"If (\w+) is ([a-z ]+) (\d+)")

# A point on the window itself (client coordinates), away from its controls in the quiz phase:
# below the answer field, above the status line, where the hidden report lies.
WINDOW_POINT = (300, 300)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def press(key):
    xdotool("key", key)


def press_twice(key):
    """Presses a key twice, as quickly as a hand does (the program takes two presses much closer
    together than that for the repeats of a held key)."""
    xdotool("key", "--delay", "100", key, key)


@contextlib.contextmanager
def running_quiz(program, folder, environment_changes=None):
    """Starts the program on the desktop that DISPLAY names, with these changes to the
    environment, keeping its output in `folder`; stops it if it is still running at the end, and
    shows its output."""
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       **(environment_changes or {}))
    # Either would name a default printer of its own instead of the test printer.
    environment.pop("PRINTER", None)
    environment.pop("LPDEST", None)
    log_path = os.path.join(folder, "program.log")
    with open(log_path, "w") as log:
        process = subprocess.Popen([program], env=environment, stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=subprocess.STDOUT)
    try:
        yield Quiz(process)
    finally:
        stop_process(process, "the program")
        with open(log_path) as log:
            output = log.read()
        if output:
            print(f"program output:\n{output}", end="")


class Quiz:
    def __init__(self, process):
        self.process = process
        # What the pupil waits for after typing into a field, before pressing Enter: nothing,
        # unless a screen reader has to catch up first.
        self.catch_up = lambda field: None

    def wait(self, description, probe):
        """Polls `probe` over the accessibility bus; fails at once if the program has ended."""

        def probe_while_running():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with code {self.process.returncode} "
                                     f"while waiting for {description}")
            return probe()

        return a11y.wait_for(description, probe_while_running)

    def exit_code(self):
        """Waits for the program to end and gives its exit code (minus the signal that ended
        it)."""
        a11y.wait_for("the program to end", lambda: self.process.poll() is not None)
        return self.process.returncode

    # Leaving, and how long it takes

    def window_is_on_screen(self):
        """True while the X server shows the main window: what the pupil sees, whatever the
        accessibility bus says."""
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                               f"^{re.escape(WINDOW_CAPTION)}$"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def seconds_until_window_gone(self, since):
        """Waits for the main window to leave the screen, and gives the seconds since `since` (a
        time.monotonic() value)."""
        wait_until("the window to leave the screen", lambda: not self.window_is_on_screen())
        return time.monotonic() - since

    def seconds_until_exit(self, since):
        """Waits for the program to end, and gives the seconds since `since`."""
        wait_until("the program to end", lambda: self.process.poll() is not None)
        return time.monotonic() - since

    def terminate(self, signal_number):
        """Sends the program a signal and gives the moment it went."""
        sent = time.monotonic()
        self.process.send_signal(signal_number)
        return sent

    # Dialogs

    def answer_message_box(self, message, key="Return", caption=a11y.APPLICATION_TITLE):
        """Waits for the message box with that caption and text to have the keyboard, then
        presses `key`; gives the moment it did (time.monotonic())."""

        def box():
            return a11y.top_level(caption, lambda window: a11y.find(window, a11y.LABEL, message)
                                  and a11y.find(window, a11y.BUTTON, condition=a11y.is_focused))

        self.wait(f"the message box {caption!r}: {message!r} with a focused button", box)
        pressed = time.monotonic()
        press(key)
        return pressed

    def answer_input_box(self, prompt, default, typed, before_enter=lambda: None):
        """Waits for the input box with that prompt, checks the text it offers, types over it and
        presses Enter; calls `before_enter` just before."""

        def focused_field():
            box = a11y.top_level(a11y.APPLICATION_TITLE,
                                 lambda window: a11y.find(window, a11y.LABEL, prompt))
            return box and a11y.find(box, a11y.TEXT, prompt, a11y.is_focused)

        field = self.wait(f"the input box {prompt!r} with its field focused", focused_field)
        check(a11y.text(field) == default,
              f"the input box {prompt!r} offers {a11y.text(field)!r}, not {default!r}")
        self.type_into(field, typed)
        self.catch_up(field)
        before_enter()
        press("Return")

    def type_into(self, field, typed):
        """Types `typed` from the keyboard and waits until the field holds it."""
        xdotool("type", "--", typed)
        self.wait(f"the field {field.name!r} to hold {typed!r}",
                  lambda: a11y.text(field) == typed)

    # The main window

    def main_window(self):
        return a11y.top_level(WINDOW_CAPTION)

    def focused_answer_field(self):
        window = self.main_window()
        return window and a11y.find(window, a11y.TEXT, "Answer", a11y.is_focused)

    def focused_window(self):
        """The main window, once it has the focus itself."""
        window = self.main_window()
        return window and a11y.is_focused(window) and window

    def question(self):
        """The question the panel shows."""
        window = self.main_window()
        panel = window and a11y.find(
            window, a11y.LABEL,
            condition=lambda label: a11y.is_showing(label) and QUESTION.fullmatch(label.name))
        return panel and panel.name

    def status(self):
        """The texts of the remaining count and the score."""
        window = self.main_window()
        labels = window and [
            a11y.find(window, a11y.LABEL, condition=lambda label: label.name.startswith(caption))
            for caption in ("Remaining questions:", "Score:")]
        return labels and all(labels) and tuple(label.name for label in labels)

    def answer(self, typed, hold_seconds=0, before_enter=lambda: None):
        """Types an answer into the answer field, once it has the focus, and presses Enter; holds
        it down for `hold_seconds`, long enough for the X server to repeat it, when given. Calls
        `before_enter` just before."""
        field = self.wait("the answer field to have the keyboard focus", self.focused_answer_field)
        self.type_into(field, typed)
        self.catch_up(field)
        before_enter()
        if hold_seconds:
            xdotool("keydown", "Return", "sleep", str(hold_seconds), "keyup", "Return")
        else:
            press("Return")

    def open_popup_menu(self, key=None):
        """Right-clicks on the window, or presses `key` while the window has the keyboard, and
        waits for its popup menu to show "Help" and "Close"."""
        # A popup menu is no child of the application in the tree: a screen reader learns of it
        # from the event that it is showing.
        shown = a11y.Events("object:state-changed:showing")
        if key:
            press(key)
        else:
            x, y, _, _ = a11y.extents(self.main_window())
            xdotool("mousemove", str(x + WINDOW_POINT[0]), str(y + WINDOW_POINT[1]), "click", "3")

        def popup_menu():
            return any(event.role == a11y.POPUP_MENU and event.detail == 1
                       and [item.name for item in event.source] == ["Help", "Close"]
                       for event in shown.heard)

        self.wait("the popup menu with Help and Close", popup_menu)
        shown.close()
