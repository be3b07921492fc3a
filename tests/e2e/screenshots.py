# SPDX-License-Identifier: MIT
"""Pictures of the program's windows as the X server shows them: the README's, made again by
`make screenshots`, and the Windows program's steps, for a person to compare with them. No test
compares pixels.

A picture is the part of the screen that the window covers, stored small: without metadata (so a
picture of an unchanged window is the same file) and with a palette of at most 256 colours, which
a window's flat colours and the edges of its fonts fit."""

import re
import subprocess

from polling import wait_until


def visible_windows_named(title):
    """The ids of the visible X windows with exactly this title."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return set(found.split())


def _grab(window):
    """The window's part of the screen as PNG bytes, and the crop it took."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], check=True,
                              stdout=subprocess.PIPE, text=True).stdout
    values = dict(line.split("=", 1) for line in geometry.split())
    crop = f"{values['WIDTH']}x{values['HEIGHT']}+{values['X']}+{values['Y']}"
    picture = subprocess.run(["import", "-window", "root", "-crop", crop, "+repage", "-strip",
                              "-colors", "256", "PNG8:-"],
                             check=True, stdout=subprocess.PIPE).stdout
    return picture, crop


def save_picture(window, path):
    """Stores the window's picture at `path` once the window has been drawn: two grabs in a row
    that agree (a key typed a moment ago may not be drawn yet). Gives the crop, for the log."""
    last = [_grab(window)]

    def settled():
        grab = _grab(window)
        same = grab == last[0]
        last[0] = grab
        return same

    wait_until(f"the window {window} to be drawn", settled)
    picture, crop = last[0]
    with open(path, "wb") as file:
        file.write(picture)
    return crop
