# SPDX-License-Identifier: MIT
"""The Orca screen reader, run on the desktop that desktop.py set up, speaking to a stand-in speech
server (speech_server.py) that keeps what it says.

Orca gets a home folder of its own, so no settings of the machine's user reach it and none are
written there. Braille fails to start (no BrlAPI here), harmlessly.

Orca's launcher looks for other Orcas among the processes it sees: without --replace it refuses
to start beside one of the same user, and with it ends every one with SIGKILL, whatever desktop
it reads (another test run, another build's, the user's own). So Orca runs in PID and mount
namespaces of its own (unshare, in a user namespace too when not run as root), where it sees
itself alone, and is started plainly: runs on one machine leave each other's screen reader
alone.
"""

import contextlib
import os
import subprocess

import accessibility as a11y
from desktop import stop_process
from polling import Timeout, wait_until
from quiz_program import check, press, xdotool
from speech_server import SpeechServer

# What Orca says once it has started; Orca 48 says it before it listens to the desktop.
STARTED = "Screen reader on."
# The events whose presentation the scenario hears, as the accessibility registry names them.
# Orca has registered its listeners for them once the registry lists them.
HEARD_EVENTS = {"Window:Activate:", "Object:StateChanged:Focused", "Object:StateChanged:Showing",
                "Object:TextCaretMoved:", "Object:TextSelectionChanged:",
                "Object:TextChanged:Insert", "Object:PropertyChange:AccessibleDescription"}
# How Orca echoes the Enter key.
ENTER_ECHO = "return"
# Lines of Orca's debug log shown when a run fails: what it did last.
DEBUG_LOG_TAIL = 300


def _alone(command):
    """The command in PID and mount namespaces of its own, where /proc shows its processes
    alone."""
    namespaces = ["unshare", "--pid", "--fork", "--mount-proc"]
    if os.getuid() != 0:
        namespaces.append("--map-current-user")
    return [*namespaces, "--", *command]


@contextlib.contextmanager
def orca_speaking(folder):
    """Starts Orca with its home, its debug log and the speech server's socket in `folder`, waits
    until it is ready, and gives it (a ScreenReader). Its log is shown if the block fails."""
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
            # unshare holds SIGTERM back while Orca runs: Orca's process group gets it.
            orca = ScreenReader(subprocess.Popen(
                _alone(["orca", f"--debug-file={debug_log}"]), env=environment,
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                start_new_session=True), speech)
        wait_until(f"Orca to say {STARTED!r}",
                   lambda: orca.check_running() and STARTED in speech.texts())
        # A program started earlier could show its first window unheard, and would not send the
        # events that nobody listened to when it asked.
        with a11y.registry() as registry:
            wait_until("Orca to listen to the events it presents",
                       lambda: orca.check_running() and HEARD_EVENTS <= registry.listened())
        print("screen reader: Orca started")
        yield orca
    except BaseException:
        # Orca writes its debug log through a buffer, which it empties as it ends.
        if orca is not None:
            stop_process(orca.process, "Orca", group=True)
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
            stop_process(orca.process, "Orca", group=True)
        speech.close()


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
        return self._wait_for(repr(expected), lambda said: expected in " ".join(said))

    def hear_in_new_window(self, phrase, window):
        """Waits until Orca has said `phrase` of the control that has the focus in the window named
        `window`, which Enter, pressed after the mark, brought up; or until it has shown that it
        will not.

        Orca 43 takes keys in turn with the program's events, so it meets Enter before the window.
        Orca 48 takes keys apart from them and may come to Enter only once the window is there: it
        then says the window's name before Enter's echo, and moves to the control without a word,
        so that the control's own focus event is no news to it. The control and its name are the
        program's to give, and the callers check them over the accessibility bus; that Orca 48
        keeps quiet about them on a busy machine is Orca's. (Asking Orca where the focus is, with its
        KP_Enter, is no way out: under load the key reaches the program too, as Enter.)"""
        expected = words(phrase)

        def heard_or_window_first(said):
            if expected in " ".join(said):
                return True
            if ENTER_ECHO not in said:
                return False
            return any(words(window) in text for text in said[:said.index(ENTER_ECHO)])

        said = self._wait_for(f"{expected!r}, or {window!r} before Enter's echo",
                              heard_or_window_first)
        if expected not in " ".join(words(text) for text in said):
            print(f"  Orca took Enter after the window came, and moved to its control without a "
                  f"word: {said}", flush=True)

    def hear_character(self, character):
        """Waits until Orca has said a character on its own since the mark: a letter or a digit as
        itself, a space as "space"."""
        return self._hear_one_of(repr(character), {"space" if character == " " else character})

    def hear_line(self, line):
        """Waits until Orca has said a line of text since the mark: an empty one as "blank", any
        other by its words. A line of a single space (the report's first ones) Orca 43 names as
        its lone character, "space"; Orca 48 speaks it as it is, which says nothing."""
        if not line.strip("\n"):
            return self.hear("blank")
        if not words(line):
            return self._hear_one_of(f"the line {line!r}", {"space", ""})
        return self.hear(line)

    def _hear_one_of(self, description, utterances):
        """Waits until Orca has said one of `utterances` (their words), on its own."""
        return self._wait_for(description, lambda said: not utterances.isdisjoint(said))

    def _wait_for(self, description, heard):
        """Waits until `heard` holds for the words of each text said since the mark, and gives
        those texts."""

        def said():
            self.orca.check_running()
            texts = self.since_mark()
            return heard([words(text) for text in texts]) and texts

        try:
            return self.wait(f"Orca to say {description}", said)
        except Timeout as timeout:
            raise Timeout(f"{timeout}; it said {self.since_mark()!r}") from None

    def catch_up(self, field):
        """Waits until Orca has dealt with the keys typed into `field` and with what they made
        the program tell it, before a key that moves on (Enter).

        Orca 43 takes keys and the program's events in one queue, in turn: one that it meets late,
        after a new window took the focus, makes it skip presenting that focus. Orca 48 takes keys
        at once and the program's events in turn, a change of focus before the others, so a key's
        echo tells nothing of the events; and an event that it meets after a later key, it takes
        for that key's doing. So first a lone Control, which nothing in the program heeds: its
        echo comes after those of the keys typed.

        Then BackSpace, and the character it deletes must be heard: Orca says it from the
        deletion event itself when it comes to that event, after every event before it. A caret
        move would not do: Orca 48 skips moves to where it last read the caret, reads it from the
        program when it comes to an event (so, late, where a later key has put it), and keeps
        only the last of the moves it has not come to yet; on a busy machine it may say nothing
        of one. The character goes back, its echo heard (each text typed here ends with a letter,
        a digit or a space, which both releases say alike), and the field holds the whole text
        again."""
        self.mark()
        xdotool("key", "Control_L")
        self.hear("left control")
        typed = a11y.text(field)
        check(typed, f"nothing typed into the field {field.name!r}")
        self.mark()
        press("BackSpace")
        self.hear_character(typed[-1])
        self.mark()
        xdotool("type", "--", typed[-1])
        self.wait(f"the field {field.name!r} to hold {typed!r} again",
                  lambda: a11y.text(field) == typed)
        self.hear_character(typed[-1])
