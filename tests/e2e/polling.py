# SPDX-License-Identifier: MIT
"""Waiting for something to happen: every wait polls, with a timeout generous enough for a slow
machine, and says what it waited for when it gives up."""

import time

# Long enough for a loaded machine with a cold font cache; a wait that takes this long has failed.
WAIT_SECONDS = 60
INTERVAL_SECONDS = 0.05


class Timeout(AssertionError):
    pass


def wait_until(description, probe, timeout=WAIT_SECONDS, idle=time.sleep):
    """Calls `probe` until it gives something true, and gives that. `idle(seconds)` passes the
    time between two calls."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise Timeout(f"waited {timeout} s for {description}")
        idle(INTERVAL_SECONDS)
