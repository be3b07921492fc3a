# SPDX-License-Identifier: MIT
"""A stand-in for speech-dispatcher that a screen reader speaks to: it answers the SSIP line protocol
on a Unix socket (the one that SPEECHD_ADDRESS=unix_socket:PATH names) and, instead of speaking,
keeps every text it is asked to say, with the SSML markup taken out, and every character and key
it is asked to name (a screen reader may echo a typed letter either way).
"""

import html
import os
import re
import socket
import threading

# Multi-line replies to the commands that ask for something; any other command gets "200 OK".
REPLIES = {
    "HISTORY GET CLIENT_ID": ["245-1", "245 OK CLIENT ID SENT"],
    "LIST OUTPUT_MODULES": ["250-stand-in", "250 OK MODULE LIST SENT"],
    "LIST SYNTHESIS_VOICES": ["249-stand-in\ten\tnone", "249 OK VOICE LIST SENT"],
    "LIST VOICES": ["249-MALE1", "249 OK VOICE LIST SENT"],
}
# Values for GET, as a speech server with its defaults gives them.
SETTINGS = {"RATE": "0", "PITCH": "0", "VOLUME": "100", "LANGUAGE": "en"}
# Commands that queue a message of their own besides SPEAK; the first two say their argument.
NAMING = ("CHAR ", "KEY ")
QUEUEING = (*NAMING, "SOUND_ICON")
MARKUP = re.compile(r"<[^>]*>")


def plain_text(ssml):
    """The words of an SSML text: its tags dropped, its entities resolved, its spaces evened."""
    return " ".join(html.unescape(MARKUP.sub("", ssml)).split())


class SpeechServer:
    """Listens on `path` in a thread of its own until closed. `spoken` grows with each text."""

    def __init__(self, path):
        self.path = path
        self.spoken = []
        self.commands = []  # every command line received, for the log of a failed run
        self._lock = threading.Lock()
        self._messages = 0
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(path)
        self._listener.listen()
        threading.Thread(target=self._accept, daemon=True).start()

    @property
    def address(self):
        return f"unix_socket:{self.path}"

    def texts(self):
        """A copy of what was spoken so far, in order."""
        with self._lock:
            return list(self.spoken)

    def close(self):
        self._listener.close()
        if os.path.exists(self.path):
            os.unlink(self.path)

    def _accept(self):
        while True:
            try:
                connection, _ = self._listener.accept()
            except OSError:
                return  # closed
            threading.Thread(target=self._serve, args=(connection,), daemon=True).start()

    def _keep(self, spoken):
        with self._lock:
            self.spoken.append(spoken)

    def _queued(self):
        with self._lock:
            self._messages += 1
            return [f"225-{self._messages}", "225 OK MESSAGE QUEUED"]

    def _serve(self, connection):
        with connection, connection.makefile("rb") as lines:
            text = None  # the lines of a message being received after SPEAK
            for raw in lines:
                line = raw.decode("utf-8", "replace").rstrip("\r\n")
                if text is not None:
                    if line != ".":
                        text.append(line[1:] if line.startswith("..") else line)
                        continue
                    self._keep(plain_text("\n".join(text)))
                    text = None
                    reply = self._queued()
                else:
                    with self._lock:
                        self.commands.append(line)
                    command = line.upper()
                    if command == "SPEAK":
                        text = []
                        reply = ["230 OK RECEIVING DATA"]
                    elif command.startswith(QUEUEING):
                        if command.startswith(NAMING):
                            self._keep(line.split(" ", 1)[1])
                        reply = self._queued()
                    elif command.startswith("GET "):
                        value = SETTINGS.get(command[4:].strip(), "0")
                        reply = [f"251-{value}", "251 OK GET RETURNED"]
                    elif command == "QUIT":
                        connection.sendall(b"231 HAPPY HACKING\r\n")
                        return
                    else:
                        reply = next((answer for prefix, answer in REPLIES.items()
                                      if command.startswith(prefix)), ["200 OK"])
                try:
                    connection.sendall("".join(f"{part}\r\n" for part in reply).encode())
                except OSError:
                    return
