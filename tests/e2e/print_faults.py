# SPDX-License-Identifier: MIT
"""Print systems that keep the program waiting or fail it, as a pupil's may: a scheduler held up
for a while, a server that takes connections and never answers, one that refuses or closes
them, a host that has gone (a connection attempt that hangs), a relay that breaks the job's
request, and a host name that no resolver answers for. All but the last are the test support's
own (tests/support/PrintServers.h). All traffic stays on the loopback interface, or inside a
network namespace of the test's own.
"""

import contextlib
import fcntl
import os
import socket
import struct
import subprocess
import threading

# A name that only the resolver can answer for; here it never does.
UNRESOLVABLE_HOST = "print-server.quiz-test.example"


class PrintServerFault:
    """One of the misbehaving print servers of tests/support/PrintServers.h (or the relay of
    TcpRelay.h), run by the program print-server-fault (PRINT_SERVER_FAULT) until close():
    `address` is what CUPS_SERVER names to reach it, and `heard` what it has told since."""

    def __init__(self, *arguments):
        self._process = subprocess.Popen([os.environ["PRINT_SERVER_FAULT"], *arguments],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.address = self._process.stdout.readline().strip()
        if not self.address:
            self._process.wait()
            raise RuntimeError(f"print-server-fault {' '.join(arguments)} did not start")
        self.heard = {"connected": threading.Event(), "dropped": threading.Event()}
        threading.Thread(target=self._listen, daemon=True).start()

    def _listen(self):
        for line in self._process.stdout:
            if line.strip() in self.heard:
                self.heard[line.strip()].set()

    def close(self):
        self._process.stdin.close()
        self._process.wait(timeout=30)


@contextlib.contextmanager
def print_server_fault(*arguments):
    fault = PrintServerFault(*arguments)
    try:
        yield fault
    finally:
        fault.close()


def held_up_scheduler():
    """Holds up the test printer's scheduler (SIGSTOP) until the block ends: every exchange with
    it waits meanwhile. It goes on again (SIGCONT) whatever happens in the block."""
    return print_server_fault("held-up-scheduler")


def silent_print_server():
    """A print server that takes connections and never answers; heard["connected"] is set once
    it has taken one."""
    return print_server_fault("silent")


class GoneHost(PrintServerFault):
    """A loopback port where a connection attempt hangs as it does for a host that has gone."""

    KIND = "gone"

    def __init__(self):
        super().__init__(self.KIND)
        self.port = int(self.address.rsplit(":", 1)[1])
        self.dropped = self.heard["dropped"]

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


class DroppingHost(GoneHost):
    """A print server that takes the first connection and drops it once the program has sent
    something on it (`dropped` is set then), then goes (see GoneHost)."""

    KIND = "dropping-the-first-connection"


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
