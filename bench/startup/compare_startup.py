#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Start-up of the program against the floor program, on a private Xvfb.

Runs the two in turn (A B A B ...) after a warm-up and prints the median time from exec to the
first window mapped, the median peak resident memory at that moment, and the medians of the
pairwise ratios program / floor.

usage: compare_startup.py PROBE PROGRAM FLOOR [PAIRS]
"""
import os
import statistics
import subprocess
import sys

WARM_UP = 3


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as displays:
        display = displays.readline().strip()
    return server, ":" + display


def measure(probe, program, environment):
    result = subprocess.run([probe, program], env=environment, capture_output=True, text=True,
                            check=True)
    milliseconds, kib = result.stdout.split()
    return float(milliseconds), int(kib)


def main():
    probe, program, floor = sys.argv[1:4]
    pairs = int(sys.argv[4]) if len(sys.argv) > 4 else 20
    server, display = start_xvfb()
    environment = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
    environment.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
    try:
        for _ in range(WARM_UP):
            measure(probe, program, environment)
            measure(probe, floor, environment)
        runs = [(measure(probe, program, environment), measure(probe, floor, environment))
                for _ in range(pairs)]
    finally:
        server.terminate()
        server.wait()

    def median(values):
        return statistics.median(values)

    program_ms = median(p[0] for p, _ in runs)
    floor_ms = median(f[0] for _, f in runs)
    program_kib = median(p[1] for p, _ in runs)
    floor_kib = median(f[1] for _, f in runs)
    time_ratio = median(p[0] / f[0] for p, f in runs)
    memory_ratio = median(p[1] / f[1] for p, f in runs)
    print(f"start-up to the first window, {pairs} pairs after {WARM_UP} warm-up runs each")
    print(f"  program: {program_ms:8.1f} ms {program_kib / 1024:8.1f} MiB peak resident")
    print(f"  floor:   {floor_ms:8.1f} ms {floor_kib / 1024:8.1f} MiB peak resident")
    print(f"  median ratio program/floor: time {time_ratio:.3f}, memory {memory_ratio:.3f}")


if __name__ == "__main__":
    main()
