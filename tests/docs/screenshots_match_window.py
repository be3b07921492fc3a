#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks the README's pictures of the program against the window they show:

    screenshots_match_window.py SOURCE_DIR

The pictures of the main window (docs/screenshots/question.png and result.png) are the size of
its client area in its form (src/qt/window/Unit1.ui), so a window whose size changed shows up as
pictures to make again (`make screenshots`). Each picture the README shows is there, is a PNG and
stays small: the README is read on slow connections too.
"""

import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

WINDOW_PICTURES = ("question.png", "result.png")
LARGEST_BYTES = 100_000


def form_size(form_path):
    """The width and height of the main window in its form."""
    rect = ElementTree.parse(form_path).find("./widget[@name='Form1']/property[@name='geometry']/rect")
    return int(rect.find("width").text), int(rect.find("height").text)


def png_size(path):
    """The width and height in a PNG's header; None for a file that is no PNG."""
    with open(path, "rb") as file:
        header = file.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def main():
    source = sys.argv[1]
    window = form_size(os.path.join(source, "src/qt/window/Unit1.ui"))
    with open(os.path.join(source, "README.md")) as readme:
        shown = re.findall(r"!\[[^\]]+\]\((docs/screenshots/[^)]+)\)", readme.read())
    problems = []
    if not set(f"docs/screenshots/{name}" for name in WINDOW_PICTURES) <= set(shown):
        problems.append(f"the README shows {shown}, not every one of {WINDOW_PICTURES}")
    for picture in shown:
        path = os.path.join(source, picture)
        if not os.path.isfile(path):
            problems.append(f"{picture}: the README shows it, but there is no such file")
            continue
        size = png_size(path)
        if size is None:
            problems.append(f"{picture}: not a PNG")
        elif os.path.basename(picture) in WINDOW_PICTURES and size != window:
            problems.append(f"{picture}: {size[0]} × {size[1]} pixels, but the window is "
                            f"{window[0]} × {window[1]}: run `make screenshots`")
        if os.path.getsize(path) > LARGEST_BYTES:
            problems.append(f"{picture}: {os.path.getsize(path)} bytes, more than {LARGEST_BYTES}")
    for problem in problems:
        print(problem)
    print(f"{len(shown)} pictures checked" if not problems else "screenshots: out of date")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
