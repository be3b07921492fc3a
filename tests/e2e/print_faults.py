# SPDX-License-Identifier: MIT
"""Print systems that keep the program waiting, as a pupil's may: a scheduler held up for a while,
a server that takes connections and never answers, a host that has gone (a connection attempt
that hangs), and a host name that no resolver answers for. All traffic stays on the loopback
interface, or inside a network namespace of the test's own.
"""

import contextlib
import fcntl
import os
import signal
import socket
import struct
import subprocess
import threading

import test_printer

# A name that only the resolver can answer for; here it never does.
UNRESOLVABLE_HOST = "print-server.quiz-test.example"


@contextlib.contextmanager
def held_up_scheduler():
    """Holds up the test printer's scheduler (SIGSTOP) until the block ends: every exchange with
    it waits meanwhile. It goes on again (SIGCONT) whatever happens in the block."""
    pid = test_printer.scheduler_pid()
    os.kill(pid, signal.SIGSTOP)
    try:
        yield
    finally:
        os.kill(pid, signal.SIGCONT)


@contextlib.contextmanager
def silent_print_server(path):
    """A print server that takes connections and never answers: a Unix socket that listens."""
    with socket.socket(socket.AF_UNIX) as server:
        server.bind(path)
        server.listen()
        yield server


class GoneHost:
    """A loopback port where a connection attempt hangs as it does for a host that has gone: it
    listens with no room in its accept queue (backlog 0), filled by connections never accepted,
    so the kernel drops every further connection request unanswered."""

    FILLERS = 3

    def __init__(self):
        self.server = socket.socket()
        self.server.bind(("127.0.0.1", 0))
        self.server.listen(0)
        self.port = self.server.getsockname()[1]
        self.fillers = []
        self._fill_accept_queue(self.FILLERS)

    def _fill_accept_queue(self, count):
        for _ in range(count):
            filler = socket.socket()
            filler.setblocking(False)
            filler.connect_ex(("127.0.0.1", self.port))
            self.fillers.append(filler)

    @property
    def address(self):
        return f"127.0.0.1:{self.port}"

    def is_connecting(self, pid):
        """True while process `pid` waits for a connection to this port to be answered."""
        own = set()
        with contextlib.suppress(OSError):
            for fd in os.listdir(f"/proc/{pid}/fd"):
                with contextlib.suppress(OSError):
                    own.add(os.readlink(f"/proc/{pid}/fd/{fd}"))
        syn_sent = "02"
        remote = f"0100007F:{self.port:04X}"
        with open("/proc/net/tcp") as table:
            for line in table.readlines()[1:]:
                fields = line.split()
                if fields[2] == remote and fields[3] == syn_sent and f"socket:[{fields[9]}]" in own:
                    return True
        return False

    def close(self):
        for filler in self.fillers:
            filler.close()
        self.server.close()


class DroppingHost(GoneHost):
    """A print server that takes the first connection and drops it once the program has sent
    something on it, then goes (see GoneHost): the program's next connection attempt hangs."""

    FILLERS = 0

    def __init__(self):
        super().__init__()
        self.dropped = threading.Event()
        self._server_thread = threading.Thread(target=self._drop_first, daemon=True)
        self._server_thread.start()

    def _drop_first(self):
        with contextlib.suppress(OSError):
            connection, _ = self.server.accept()
            with connection:
                connection.recv(4096)
            self._fill_accept_queue(GoneHost.FILLERS)
            self.dropped.set()


@contextlib.contextmanager
def gone_host(kind=GoneHost):
    host = kind()
    try:
        yield host
    finally:
        host.close()


class SilentResolver:
    """Inside a network and mount namespace of the test's own (see tests/e2e/isolated-network):
    the loopback interface up, a name server on it that takes every query and never answers, and
    this namespace's /etc/resolv.conf and /etc/nsswitch.conf naming it as the only source of host
    names, so that looking up UNRESOLVABLE_HOST hangs."""

    def __init__(self, folder):
        _bring_up_loopback()
        self.server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.server.bind(("127.0.0.1", 53))
        self.queries = []
        self._listener = threading.Thread(target=self._listen, daemon=True)
        self._listener.start()
        # Each try waits long, and tries again: far longer than any test waits.
        _mount_over("/etc/resolv.conf", folder,
                    "nameserver 127.0.0.1\noptions timeout:30 attempts:5\n")
        _mount_over("/etc/nsswitch.conf", folder, "hosts: files dns\n")

    def _listen(self):
        with contextlib.suppress(OSError):
            while True:
                query, _ = self.server.recvfrom(4096)
                self.queries.append(query)

    def was_asked(self, name):
        """True once a query for `name` has come."""
        wire = b"".join(bytes([len(label)]) + label.encode() for label in name.split("."))
        return any(wire in query for query in self.queries)

    def close(self):
        self.server.close()


def _bring_up_loopback():
    siocgifflags, siocsifflags, iff_up = 0x8913, 0x8914, 0x1
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as control:
        request = struct.pack("16sh", b"lo", 0)
        flags = struct.unpack("16sh", fcntl.ioctl(control, siocgifflags, request))[1]
        fcntl.ioctl(control, siocsifflags, struct.pack("16sh", b"lo", flags | iff_up))


def _mount_over(path, folder, content):
    """Puts a file with `content` over `path`, in this mount namespace only."""
    replacement = os.path.join(folder, os.path.basename(path))
    with open(replacement, "w") as file:
        file.write(content)
    subprocess.run(["mount", "--bind", replacement, path], check=True)


@contextlib.contextmanager
def silent_resolver(folder):
    # A network namespace of its own has the loopback interface alone: nothing can leave it.
    interfaces = [name for _, name in socket.if_nameindex()]
    if interfaces != ["lo"]:
        raise RuntimeError(f"the network interfaces {interfaces} are not a namespace's own: "
                           "run the driver under isolated-network")
    resolver = SilentResolver(folder)
    try:
        yield resolver
    finally:
        resolver.close()
