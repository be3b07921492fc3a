#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Start-up to the welcome box: the Windows program under Wine beside the Qt program on Xvfb.

Both are started in turn (Qt, Windows, Qt, Windows ...) after a warm-up, and timed from their start
to the moment their welcome box, a window named "IF Statement Quiz", is mapped on the X server, as
xdotool finds it; then ended. The Windows program runs on the Windows tests' desktop
(tests/win32/wine-desktop), in a folder of its own, with the prefix booted and its wineserver
running, as a Windows machine has its system running before a program starts; the Qt program on a
private Xvfb. Prints the median of each and of the pairwise differences.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import time

from compare_startup import start_xvfb

WARM_UP = 2
PAIRS = 10
WELCOME_BOX = "^IF Statement Quiz$"
POLL_SECONDS = 0.01
LIMIT_SECONDS = 60


def window_shown(display):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", WELCOME_BOX],
                           env=dict(os.environ, DISPLAY=display), capture_output=True, check=False)
    return found.returncode == 0


def measure(command, display, environment):
    """The milliseconds from starting `command` to its welcome box shown on `display`."""
    started = time.monotonic()
    program = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        while not window_shown(display):
            if program.poll() is not None:
                sys.exit(f"{command[-1]} ended with status {program.returncode} before its "
                         f"welcome box showed")
            if time.monotonic() - started > LIMIT_SECONDS:
                sys.exit(f"{command[-1]} showed no welcome box within {LIMIT_SECONDS} s")
            time.sleep(POLL_SECONDS)
        return (time.monotonic() - started) * 1000
    finally:
        os.killpg(program.pid, signal.SIGKILL)
        program.wait()
        while window_shown(display):
            time.sleep(POLL_SECONDS)


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("qt_program")
    parser.add_argument("windows_program")
    parser.add_argument("wine_desktop", help="tests/win32/wine-desktop")
    parser.add_argument("desktop_dir", help="the desktop's folder, kept for the next run")
    parser.add_argument("pairs", nargs="?", type=int, default=PAIRS)
    return parser.parse_args()


def main():
    args = arguments()
    desktop = [args.wine_desktop]
    subprocess.run(desktop + ["start", args.desktop_dir], check=True, stdout=subprocess.DEVNULL)
    server, qt_display = start_xvfb()
    try:
        with open(os.path.join(args.desktop_dir, "display"), encoding="ascii") as display_file:
            wine_display = display_file.read().strip()
        qt_environment = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
        qt_environment.update(DISPLAY=qt_display, QT_QPA_PLATFORM="xcb")
        qt = ([args.qt_program], qt_display, qt_environment)
        windows = (desktop + ["run", args.desktop_dir, args.windows_program], wine_display,
                   os.environ)
        for _ in range(WARM_UP):
            measure(*qt)
            measure(*windows)
        runs = [(measure(*qt), measure(*windows)) for _ in range(args.pairs)]
    finally:
        server.terminate()
        server.wait()
        subprocess.run(desktop + ["stop", args.desktop_dir], check=False,
                       stdout=subprocess.DEVNULL)

    median = statistics.median
    print(f"start-up to the welcome box, {args.pairs} pairs after {WARM_UP} warm-up runs each")
    print(f"  Qt program on Xvfb:        {median(qt for qt, _ in runs):8.1f} ms")
    print(f"  Windows program under Wine: {median(windows for _, windows in runs):8.1f} ms")
    print(f"  median difference, Windows - Qt: "
          f"{median(windows - qt for qt, windows in runs):+.1f} ms")


if __name__ == "__main__":
    main()
