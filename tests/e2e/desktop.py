# SPDX-License-Identifier: MIT
"""A private desktop for driving the quiz from outside: an X server of its own (Xvfb, no window
manager) and the accessibility bus, on the session bus that `dbus-run-session` gives the driver.

Everything started here is stopped again when the `with` block ends, whatever happened in it.
"""

import contextlib
import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from polling import Timeout, wait_until

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SCREEN = "1024x768x24"


def stop_process(process, name, group=False):
    """Ends a process the tests started, if it still runs: politely first, then for sure. With
    `group`, the signals go to its process group (one it leads, started in a session of its
    own), for a process that hands them on to no child of its own."""
    if process.poll() is not None:
        return

    def send(signal_number):
        with contextlib.suppress(ProcessLookupError):
            if group:
                os.killpg(process.pid, signal_number)
            else:
                process.send_signal(signal_number)

    send(signal.SIGTERM)
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        print(f"{name} ignored SIGTERM; killing it")
        send(signal.SIGKILL)
        process.wait()


def _children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as children:
            return [int(child) for child in children.read().split()]
    except OSError:
        return []


def _is_gone(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return True
    # A zombie has ended and only waits for its parent.
    with contextlib.suppress(OSError), open(f"/proc/{pid}/stat") as stat:
        return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    return False


def _start_x_server(log):
    """Starts Xvfb on a display it picks itself and gives the process and the display name."""
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(
            # Without -noreset the server starts afresh whenever its last client leaves, and
            # refuses the clients that come meanwhile.
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        os.close(write_end)
        write_end = None
        number = b""
        deadline = time.monotonic() + 60
        # Xvfb writes the display number and a line feed once it accepts clients.
        while not number.endswith(b"\n"):
            remaining = deadline - time.monotonic()
            if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                stop_process(server, "Xvfb")
                raise Timeout("Xvfb did not report a display within 60 s")
            chunk = os.read(read_end, 16)
            if not chunk:
                server.wait()
                raise RuntimeError(f"Xvfb ended with code {server.returncode} before it was ready")
            number += chunk
        return server, ":" + number.decode().strip()
    finally:
        os.close(read_end)
        if write_end is not None:
            os.close(write_end)


def _session_bus_call(destination, path, method, *arguments):
    reply = subprocess.run(
        ["dbus-send", "--session", "--print-reply", f"--dest={destination}", path, method,
         *arguments],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return reply.stdout if reply.returncode == 0 else ""


def _accessibility_bus_is_up():
    """True once the launcher owns its name on the session bus and hands out the bus address."""
    # Asking the launcher before it owns its name would have the session bus start another one.
    owned = _session_bus_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
    return "boolean true" in owned and "unix:" in _session_bus_call(
        "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")


@contextlib.contextmanager
def desktop_session():
    """Sets DISPLAY and XDG_RUNTIME_DIR in this process for the X server and the accessibility bus
    it starts, and gives the folder that holds their logs."""
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        raise RuntimeError("no session bus: run the driver under dbus-run-session")
    # Holds the accessibility bus socket, so that parallel runs never meet.
    folder = tempfile.mkdtemp(prefix="quiz-e2e-")
    started = []
    try:
        with open(os.path.join(folder, "xvfb.log"), "w") as log:
            server, display = _start_x_server(log)
        started.append((server, "Xvfb"))
        os.environ["DISPLAY"] = display
        os.environ["XDG_RUNTIME_DIR"] = folder
        # It would point the program and the driver at the accessibility bus of another desktop.
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        with open(os.path.join(folder, "at-spi.log"), "w") as log:
            launcher = subprocess.Popen([AT_SPI_BUS_LAUNCHER, "--launch-immediately"],
                                        stdin=subprocess.DEVNULL, stdout=log,
                                        stderr=subprocess.STDOUT)
        started.append((launcher, "at-spi-bus-launcher"))
        wait_until("the accessibility bus", _accessibility_bus_is_up)
        print(f"desktop: Xvfb on {display}, accessibility bus up")
        yield folder
    except BaseException:
        for name in ("xvfb.log", "at-spi.log"):
            with contextlib.suppress(OSError), open(os.path.join(folder, name)) as log:
                print(f"{name}:\n{log.read()}", end="")
        raise
    finally:
        for process, name in reversed(started):
            # The launcher's own bus daemon goes with it; make sure it has.
            children = _children(process.pid)
            stop_process(process, name)
            for child in children:
                try:
                    wait_until(f"process {child} to end", lambda c=child: _is_gone(c), timeout=30)
                except Timeout:
                    print(f"process {child}, started by {name}, outlived it; killing it")
                    os.kill(child, signal.SIGKILL)
        shutil.rmtree(folder, ignore_errors=True)
