#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays the built Windows program under Wine as a pupil would, on the Windows tests' desktop
(wine-desktop: an Xvfb without a window manager and a Wine prefix), with keys from outside
(xdotool), and keeps a screenshot of each step for comparing with the Qt program's:

    windows_quiz_e2e.py WINE_DESKTOP DESKTOP_DIR PROGRAM SCREENSHOT_DIR

The pupil reads the welcome, gives a name with markup in it, asks for three questions after a
count that is no number, reads the instructions, answers the questions (holding Enter down for a
second on the first: one answer), opens the popup menu from the keyboard in the result phase,
and leaves with C. Each window is waited for by its title; the program must end with status 0.
Wine draws the windows in its own look and fonts: the screenshots are for a person to compare,
and no pixel is checked.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from polling import wait_until  # noqa: E402
from screenshots import save_picture, visible_windows_named  # noqa: E402

SKIPPED = 77
TITLE = "IF Statement Quiz"
WINDOW_CAPTION = "Lessonbay : IF statement quiz"


def step(message):
    print(f"- {message}", flush=True)


def xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, stdout=subprocess.PIPE,
                          text=True).stdout


class Scenario:
    def __init__(self, program_process, screenshots):
        self.process = program_process
        self.screenshots = screenshots
        self.seen = set()

    def wait_for_window(self, title):
        """Waits for a window with this title that was not there before, and gives its id."""

        def new_window():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with status {self.process.returncode} "
                                     f"while waiting for the window {title!r}")
            return visible_windows_named(title) - self.seen

        [window] = wait_until(f"a new window {title!r}", new_window)
        self.seen.add(window)
        return window

    def screenshot(self, name, window):
        """The screen's part that the window covers, as SCREENSHOT_DIR/NAME.png."""
        if not self.screenshots:
            return
        path = os.path.join(self.screenshots, f"{name}.png")
        step(f"screenshot {path} ({save_picture(window, path)})")


def visible_windows():
    """Every visible X window of Wine's; a popup menu has no title, only Wine's class."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "."],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return set(found.split())


def type_text(text):
    xdotool("type", "--delay", "20", "--", text)


def press(key):
    xdotool("key", key)


def play(scenario):
    box = scenario.wait_for_window(TITLE)
    scenario.screenshot("1-welcome", box)
    press("Return")
    step("welcome read")

    box = scenario.wait_for_window(TITLE)
    type_text("Ann <b>Smith</b>")
    scenario.screenshot("2-name", box)
    press("Return")

    box = scenario.wait_for_window(TITLE)
    type_text("abc")
    scenario.screenshot("3-count", box)
    press("Return")
    box = scenario.wait_for_window(TITLE)
    scenario.screenshot("3-count-refused", box)
    press("Escape")
    box = scenario.wait_for_window(TITLE)
    type_text("3")
    press("Return")
    step("count 'abc' refused, then 3 given")

    box = scenario.wait_for_window(TITLE)
    scenario.screenshot("4-instructions", box)
    press("Return")

    window = scenario.wait_for_window(WINDOW_CAPTION)
    for number, answer in enumerate(["iAge > 57", "57 < iAge", ""], start=1):
        type_text(answer)
        if number == 1:
            scenario.screenshot("5-question", window)
            # Held down for a second: the X server repeats it, and it is one answer.
            xdotool("keydown", "Return", "sleep", "1", "keyup", "Return")
        else:
            press("Return")
        step(f"question {number} answered {answer!r}")

    # The result phase: the menu key opens the popup menu, Esc closes it again.
    scenario.screenshot("6-result", window)
    press("Menu")
    menu = wait_until("the popup menu", lambda: visible_windows() - scenario.seen - {window})
    scenario.seen |= menu
    scenario.screenshot("6-result-menu", window)
    press("Escape")
    step("popup menu opened from the keyboard, and closed")

    press("c")
    box = scenario.wait_for_window(TITLE)
    scenario.screenshot("7-notice", box)
    press("Return")
    status = scenario.process.wait(timeout=60)
    if status != 0:
        raise AssertionError(f"the program ended with status {status}, not 0")
    step("left with C: the program ended with status 0")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    desktop, desktop_dir, program, screenshots = sys.argv[1:]
    if not shutil.which("xdotool"):
        print("skipped: xdotool is not installed (Debian package xdotool)")
        sys.exit(SKIPPED)
    if not shutil.which("import"):
        print("screenshots: none, ImageMagick's import is not installed (Debian package "
              "imagemagick)")
        screenshots = ""
    else:
        os.makedirs(screenshots, exist_ok=True)
    try:
        with open(os.path.join(desktop_dir, "display")) as display:
            os.environ["DISPLAY"] = display.read().strip()
    except OSError:
        print("skipped: the Windows tests' desktop is not up")
        sys.exit(SKIPPED)
    process = subprocess.Popen([desktop, "run", desktop_dir, program], stdin=subprocess.DEVNULL)
    try:
        play(Scenario(process, screenshots))
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    print("windows quiz: passed")


if __name__ == "__main__":
    main()
