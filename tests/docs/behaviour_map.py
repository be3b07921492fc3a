#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Checks HACKING.md's behaviour map against the sources, so that it stays true:

    behaviour_map.py SOURCE_DIR

In each cell of the map, every name in backticks is checked:
- a path (with a slash) must exist in the source tree, and names the file the names after it in
  the same cell are looked for in;
- a CTest test of a folder's own, `e2e.NAME`, `win32.NAME` or `docs.NAME`, must be defined in that
  folder's CMakeLists.txt (tests/e2e, tests/win32, tests/docs);
- any other name, a GoogleTest test (`Suite.Test`: both words) or a name in the code
  (`QuizForm::Edit1KeyDown`), must occur in the file last named before it in that cell.
A renamed or moved file, test or function thus fails this check until the map follows it.
"""

import os
import re
import sys

MAP_HEADING = "## Where each behaviour lives, and its tests"
FOLDER_TESTS = re.compile(r"(e2e|win32|docs)\.([\w-]+)")


def map_rows(hacking):
    """The cells of each row of the first table under the map's heading."""
    lines = hacking.split("\n")
    start = lines.index(MAP_HEADING)
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        elif rows:
            break
    # The header and the line under it.
    return rows[2:]


def words_of(name):
    """What must occur in a file for a name to be there."""
    if re.fullmatch(r"[A-Z]\w*\.[A-Z]\w*", name):
        return name.split(".")
    return [name]


def occurs(word, text):
    """Whether the word occurs in the text as a whole word."""
    pattern = re.escape(word)
    if re.match(r"\w", word):
        pattern = r"\b" + pattern
    if re.search(r"\w$", word):
        pattern += r"\b"
    return re.search(pattern, text)


def problems_of_cell(source, cell, texts):
    problems = []
    current = None
    for name in re.findall(r"`([^`]+)`", cell):
        folder_test = FOLDER_TESTS.fullmatch(name)
        if "/" in name:
            path = os.path.join(source, name)
            if not os.path.exists(path):
                problems.append(f"{name}: no such file")
                current = None
            elif os.path.isfile(path):
                current = name
            continue
        if folder_test:
            folder, test = folder_test.groups()
            cmake = texts(f"tests/{folder}/CMakeLists.txt")
            if not re.search(rf"[(.]{re.escape(test)}[\s)\"]", cmake):
                problems.append(f"{name}: no such test in tests/{folder}/CMakeLists.txt")
            continue
        if current is None:
            problems.append(f"{name}: no file named before it to look for it in")
            continue
        text = texts(current)
        missing = [word for word in words_of(name) if not occurs(word, text)]
        if missing:
            problems.append(f"{name}: {' and '.join(missing)} not found in {current}")
    return problems


def main():
    source = sys.argv[1]

    def texts(path):
        with open(os.path.join(source, path), errors="replace") as file:
            return file.read()

    rows = map_rows(texts("HACKING.md"))
    problems = []
    for row in rows:
        for cell in row[1:]:
            problems += [f"{row[0]}: {problem}" for problem in problems_of_cell(source, cell, texts)]
    for problem in problems:
        print(problem)
    if not rows:
        problems.append("no map")
        print(f"HACKING.md has no table under {MAP_HEADING!r}")
    print("behaviour map: out of date" if problems else f"behaviour map: {len(rows)} rows hold")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
