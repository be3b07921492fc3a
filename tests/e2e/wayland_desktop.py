# SPDX-License-Identifier: MIT
"""The built program on a Wayland desktop: weston's headless backend, with XWayland or without it,
and Qt's Wayland plugin installed, so that Qt could take either platform.

usage: wayland_desktop.py PROGRAM QT_PLATFORM_PLUGINS_DIR SCENARIO

Scenarios:
  with-xwayland     Nothing names a platform, and the program comes up on the X server. Its main
                    window, as the X server holds it: a client area of 611 x 403 that cannot be
                    resized, asked to stand in the middle of the screen, with neither a close nor
                    a minimise or maximise function for the window manager to offer.
  without-xwayland  With no X server, the program comes up on Wayland.
  platform-named    A platform the user names stands: with QT_QPA_PLATFORM=wayland, and with
                    -platform wayland, the program comes up on Wayland although XWayland is there.

Whether the program came up on Wayland is read from its own record of what it asked of the
compositor (libwayland's WAYLAND_DEBUG), since weston offers no tool to list its windows.

Exits with status 77 (skipped), saying why, where weston, Xwayland or Qt's Wayland plugin is not
installed or weston cannot start.
"""

import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

from desktop import stop_process
from polling import wait_until

SKIPPED = 77
SCREEN_SIZE = (1280, 1024)
CLIENT_SIZE = (611, 403)
WINDOW_CAPTION = "Lessonbay : IF statement quiz"
DIALOG_CAPTION = "IF Statement Quiz"
SOCKET = "wayland-quiz"
# The welcome box, made a Wayland window (libwayland names the object xdg_toplevel@N up to 1.22,
# xdg_toplevel#N from 1.23 on).
WAYLAND_WELCOME_BOX = re.compile(r'-> xdg_toplevel[@#]\d+\.set_title\("IF Statement Quiz"\)')
XSERVER_DISPLAY = re.compile(r"xserver listening on display (:\d+)")

# The Motif window manager hints: the window's functions, as Qt sets them.
MWM_HINTS_FUNCTIONS = 0x1
MWM_FUNC_ALL = 0x1
MWM_FUNC_MINIMIZE = 0x8
MWM_FUNC_MAXIMIZE = 0x10
MWM_FUNC_CLOSE = 0x20

# What names a display or a platform in the environment the tests were started with.
DESKTOP_VARIABLES = ("DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                     "XDG_SESSION_TYPE", "QT_QPA_PLATFORM")


class Skip(Exception):
    pass


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def read(path):
    with open(path, errors="replace") as file:
        return file.read()


@contextlib.contextmanager
def weston(folder, xwayland):
    """Runs weston with its socket in `folder`, with XWayland or without, and gives the environment
    of a Wayland session on it."""
    if shutil.which("weston") is None:
        raise Skip("weston is not installed (Debian package weston)")
    if xwayland and shutil.which("Xwayland") is None:
        raise Skip("Xwayland is not installed (Debian package xwayland)")
    environment = {name: value for name, value in os.environ.items()
                   if name not in DESKTOP_VARIABLES}
    environment["XDG_RUNTIME_DIR"] = folder
    log_path = os.path.join(folder, "weston.log")
    arguments = ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}",
                 f"--width={SCREEN_SIZE[0]}", f"--height={SCREEN_SIZE[1]}", "--no-config",
                 "--idle-time=0"]
    if xwayland:
        arguments.append("--xwayland")
    with open(log_path, "w") as log:
        compositor = subprocess.Popen(arguments, env=environment, stdin=subprocess.DEVNULL,
                                      stdout=log, stderr=subprocess.STDOUT)
    try:
        def listening():
            if compositor.poll() is not None:
                raise Skip(f"weston ended with code {compositor.returncode} as it started:\n"
                           + read(log_path))
            if not os.path.exists(os.path.join(folder, SOCKET)):
                return None
            session = dict(environment, WAYLAND_DISPLAY=SOCKET, XDG_SESSION_TYPE="wayland",
                           WAYLAND_DEBUG="client")
            if xwayland:
                display = XSERVER_DISPLAY.search(read(log_path))
                if not display:
                    return None
                session["DISPLAY"] = display.group(1)
            return session

        session = wait_until("weston to listen", listening)
        print(f"desktop: weston on {SOCKET}, X server {session.get('DISPLAY', 'none')}")
        yield session
    except AssertionError:
        print(f"weston.log:\n{read(log_path)}", end="")
        raise
    finally:
        stop_process(compositor, "weston")


class Program:
    def __init__(self, process, log_path):
        self.process = process
        self.log_path = log_path

    def check_running(self):
        check(self.process.poll() is None,
              f"the program ended with code {self.process.returncode}")

    def made_wayland_welcome_box(self):
        return WAYLAND_WELCOME_BOX.search(read(self.log_path))


@contextlib.contextmanager
def running_program(command, folder, environment, arguments=()):
    """Runs the program with these arguments, its output kept in `folder`; stops it at the end."""
    log_path = os.path.join(folder, "program.log")
    with open(log_path, "w") as log:
        process = subprocess.Popen([command, *arguments], env=environment,
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    try:
        yield Program(process, log_path)
    except AssertionError:
        # The protocol record makes the output long: its end says what went wrong.
        print("program output, its end:\n" + "\n".join(read(log_path).splitlines()[-60:]))
        raise
    finally:
        stop_process(process, "the program")


def x_command(environment, *command):
    return subprocess.run(command, env=environment, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True, check=True).stdout


def visible_windows(environment, caption):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                            f"^{re.escape(caption)}$"],
                           env=environment, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                           text=True)
    return found.stdout.split()


def main_window_after_start_up(program, environment):
    """Presses Enter in each start-up dialog as it shows (the name is left empty, the number of
    questions at its default), and gives the main window once it shows."""
    answered = set()

    def main_window():
        program.check_running()
        check(not program.made_wayland_welcome_box(), "the program came up on Wayland")
        windows = visible_windows(environment, WINDOW_CAPTION)
        if windows:
            return windows[0]
        for dialog in visible_windows(environment, DIALOG_CAPTION):
            if dialog not in answered:
                answered.add(dialog)
                # Sent to the dialog itself: with no keyboard on weston's headless desktop, no
                # window has the X server's focus. The press alone, since it closes the dialog,
                # and a release would go to a window that is gone.
                subprocess.run(["xdotool", "keydown", "--window", dialog, "Return"],
                               env=environment, check=True)
        return None

    return wait_until("the start-up dialogs to be answered and the main window to show",
                      main_window)


def number(pattern, text):
    found = re.search(pattern, text)
    check(found, f"no {pattern!r} in:\n{text}")
    return tuple(int(value, 0) for value in found.groups())


def check_x11_main_window(window, environment):
    geometry = x_command(environment, "xdotool", "getwindowgeometry", "--shell", window)
    screen = number(r"(\d+) (\d+)", x_command(environment, "xdotool", "getdisplaygeometry"))
    hints = x_command(environment, "xprop", "-id", window, "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS")
    print(f"main window {window}:\n{geometry}{hints}screen: {screen}")

    client = number(r"WIDTH=(\d+)\s+HEIGHT=(\d+)", geometry)
    check(client == CLIENT_SIZE, f"the client area is {client}, not {CLIENT_SIZE}")
    smallest = number(r"minimum size: (\d+) by (\d+)", hints)
    largest = number(r"maximum size: (\d+) by (\d+)", hints)
    check(smallest == largest == CLIENT_SIZE,
          f"the size may go from {smallest} to {largest}: not fixed at {CLIENT_SIZE}")

    # Where the window asks to stand: the window manager puts it there, and the X server says
    # nothing of where weston has put it.
    place = number(r"specified location: (-?\d+), (-?\d+)", hints)
    for axis, name in enumerate(("left and right", "above and below")):
        before = place[axis]
        after = screen[axis] - CLIENT_SIZE[axis] - before
        check(abs(before - after) <= 1,
              f"not centred: {before} and {after} pixels {name} the window at {place}")

    flags, functions = number(r"_MOTIF_WM_HINTS\) = (\w+), (\w+)", hints)
    check(flags & MWM_HINTS_FUNCTIONS, "the window leaves its functions to the window manager")
    for function, name in ((MWM_FUNC_ALL, "every function"), (MWM_FUNC_CLOSE, "close"),
                           (MWM_FUNC_MINIMIZE, "minimise"), (MWM_FUNC_MAXIMIZE, "maximise")):
        check(not functions & function, f"the window offers {name} (functions {functions:#x})")


def wait_for_wayland_welcome_box(program):
    def welcome_box():
        program.check_running()
        return program.made_wayland_welcome_box()

    wait_until("the welcome box to be a Wayland window", welcome_box)


def with_xwayland(command, folder):
    with weston(folder, xwayland=True) as session, \
            running_program(command, folder, session) as program:
        check_x11_main_window(main_window_after_start_up(program, session), session)


def without_xwayland(command, folder):
    with weston(folder, xwayland=False) as session, \
            running_program(command, folder, session) as program:
        wait_for_wayland_welcome_box(program)


def platform_named(command, folder):
    with weston(folder, xwayland=True) as session:
        for how, environment, arguments in (
                ("QT_QPA_PLATFORM=wayland", dict(session, QT_QPA_PLATFORM="wayland"), ()),
                ("-platform wayland", session, ("-platform", "wayland"))):
            print(f"platform named: {how}")
            with running_program(command, folder, environment, arguments) as program:
                wait_for_wayland_welcome_box(program)


SCENARIOS = {
    "with-xwayland": with_xwayland,
    "without-xwayland": without_xwayland,
    "platform-named": platform_named,
}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in SCENARIOS:
        sys.exit(f"usage: {sys.argv[0]} PROGRAM QT_PLATFORM_PLUGINS_DIR "
                 f"{'|'.join(SCENARIOS)}")
    command, plugins, scenario = sys.argv[1:]
    folder = tempfile.mkdtemp(prefix="quiz-wayland-")
    try:
        if not os.path.exists(os.path.join(plugins, "libqwayland-generic.so")):
            raise Skip(f"Qt's Wayland plugin is not installed in {plugins} (Debian package "
                       "qt6-wayland): without it, Qt takes X11 whatever the program asks")
        SCENARIOS[scenario](command, folder)
    except Skip as reason:
        print(f"skipped: {reason}")
        sys.exit(SKIPPED)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{scenario}: passed")


if __name__ == "__main__":
    main()
