# SPDX-License-Identifier: MIT
"""The Orca screen reader, run on the desktop that desktop.py set up, speaking to a stand-in speech
server (speech_server.py) that keeps what it says.

Orca gets a home folder of its own, so no settings of the machine's user reach it and none are
written there. Braille fails to start (no BrlAPI here), harmlessly.

One Orca at a time for each user of the machine: Orca's launcher, asked to replace the others,
ends every other Orca of the same user with SIGKILL, and without being asked refuses to start
beside one. So a run waits until no other run on the machine (another build tested at the same
time) has its screen reader running, by a lock in the system's temporary folder; --replace then
ends only an Orca that a run left behind.
"""

import contextlib
import fcntl
import os
import subprocess
import tempfile

from desktop import stop_process
from polling import Timeout, wait_until
from quiz_program import xdotool
from speech_server import SpeechServer

# What Orca says once it has started and listens to the desktop.
STARTED = "Screen reader on."
# Lines of Orca's debug log shown when a run fails: what it did last.
DEBUG_LOG_TAIL = 300
# How long a run waits for another run's screen reader: longer than a whole screen-reader
# scenario on a busy machine; a wait that takes this long has failed.
OTHER_RUN_SECONDS = 600


@contextlib.contextmanager
def orca_speaking(folder):
    """Starts Orca with its home, its debug log and the speech server's socket in `folder` once no
    other run has its own running, waits until it is ready, and gives it (a ScreenReader). Its
    log is shown if the block fails."""
    with _screen_reader_to_ourselves(), _orca_started(folder) as orca:
        yield orca


@contextlib.contextmanager
def _orca_started(folder):
    home = os.path.join(folder, "orca-home")
    os.makedirs(home)
    speech = SpeechServer(os.path.join(folder, "speech.sock"))
    debug_log = os.path.join(folder, "orca-debug.log")
    environment = dict(os.environ, HOME=home, SPEECHD_ADDRESS=speech.address,
                       XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                       XDG_CACHE_HOME=os.path.join(home, ".cache"))
    orca = None
    try:
        with open(os.path.join(folder, "orca.log"), "w") as log:
            orca = ScreenReader(subprocess.Popen(
                ["orca", "--replace", f"--debug-file={debug_log}"], env=environment,
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT), speech)
        wait_until(f"Orca to say {STARTED!r}",
                   lambda: orca.check_running() and STARTED in speech.texts())
        print("screen reader: Orca started")
        yield orca
    except BaseException:
        print(f"Orca said, in all: {speech.texts()}")
        print(f"the last commands to the speech server: {speech.commands[-40:]}")
        with contextlib.suppress(OSError), open(os.path.join(folder, "orca.log")) as log:
            print(f"orca.log:\n{log.read()}", end="")
        with contextlib.suppress(OSError), open(debug_log) as log:
            tail = log.readlines()[-DEBUG_LOG_TAIL:]
            print(f"the end of Orca's debug log:\n{''.join(tail)}", end="")
        raise
    finally:
        if orca is not None:
            stop_process(orca.process, "Orca")
        speech.close()


@contextlib.contextmanager
def _screen_reader_to_ourselves():
    """Waits until no other run on the machine has its screen reader running, and keeps the
    others waiting until the block ends."""
    path = os.path.join(tempfile.gettempdir(), f"quiz-e2e-screen-reader-{os.getuid()}.lock")
    with open(path, "a") as lock:

        def locked():
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                return False
            return True

        wait_until("another run's screen reader to end", locked, timeout=OTHER_RUN_SECONDS)
        yield


class ScreenReader:
    """The running Orca, and the speech server it speaks to."""

    def __init__(self, process, speech):
        self.process = process
        self.speech = speech

    def check_running(self):
        """True while Orca runs; fails once it has ended."""
        if self.process.poll() is not None:
            raise AssertionError(f"Orca ended with code {self.process.returncode}")
        return True



def words(text):
    """A text as a listener compares it: its words, however they were spaced or broken."""
    return " ".join(text.split())


class Ear:
    """What a pupil hears from the screen reader, from a mark on: `mark()` before a key is
    pressed, then `hear(...)` waits for what that key should make Orca say."""

    def __init__(self, orca, wait):
        self.orca = orca
        self.speech = orca.speech
        self.wait = wait  # polls a probe with a description, e.g. Quiz.wait
        self.start = 0

    def mark(self):
        self.start = len(self.speech.texts())

    def since_mark(self):
        return self.speech.texts()[self.start:]

    def hear(self, phrase):
        """Waits until what was said since the mark holds `phrase`, and gives all of it."""
        expected = words(phrase)

        def heard():
            self.orca.check_running()
            said = " ".join(words(text) for text in self.since_mark())
            return expected in said and said

        try:
            return self.wait(f"Orca to say {expected!r}", heard)
        except Timeout as timeout:
            raise Timeout(f"{timeout}; it said {self.since_mark()!r}") from None

    def catch_up(self):
        """Waits until Orca has dealt with every key pressed so far. Orca takes keys in order, and
        one that it meets late, after a new window took the focus, makes it skip presenting that
        focus. So a lone Control, which nothing in the program heeds, is pressed and its echo
        awaited."""
        self.mark()
        xdotool("key", "Control_L")
        self.hear("left control")
