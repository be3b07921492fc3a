#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Start-up of a program against a baseline program, on a private Xvfb.

Runs the two in turn (A B A B ...) after a warm-up and prints, for each, the median time from exec
to the first window mapped, the median peak resident memory and the median number of shared
libraries loaded at that moment, and the medians of the pairwise ratios program / baseline.

usage: compare_startup.py PROBE PROGRAM BASELINE [PAIRS]
"""
import os
import statistics
import subprocess
import sys

WARM_UP = 3
PAIRS = 30


def start_xvfb():
    # -noreset: by default the server resets when its last client leaves, as each program does,
    # and refuses the next one that comes meanwhile.
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as displays:
        display = displays.readline().strip()
    return server, ":" + display


def measure(probe, program, environment):
    """The milliseconds to the first window, the peak KiB resident and the libraries loaded."""
    result = subprocess.run([probe, program], env=environment, capture_output=True, text=True,
                            check=False)
    if result.returncode != 0:
        sys.exit(f"{probe} {program} failed with status {result.returncode}: {result.stderr}")
    milliseconds, kib, libraries = result.stdout.split()
    return float(milliseconds), int(kib), int(libraries)


def main():
    probe, program, baseline = sys.argv[1:4]
    pairs = int(sys.argv[4]) if len(sys.argv) > 4 else PAIRS
    server, display = start_xvfb()
    environment = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
    environment.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
    try:
        for _ in range(WARM_UP):
            measure(probe, program, environment)
            measure(probe, baseline, environment)
        runs = [(measure(probe, program, environment), measure(probe, baseline, environment))
                for _ in range(pairs)]
    finally:
        server.terminate()
        server.wait()

    median = statistics.median
    names = [os.path.basename(program), os.path.basename(baseline)]
    width = max(len(name) for name in names) + 1
    print(f"start-up to the first window, {pairs} pairs after {WARM_UP} warm-up runs each")
    for index, name in enumerate(names):
        milliseconds = median(run[index][0] for run in runs)
        mib = median(run[index][1] for run in runs) / 1024
        libraries = median(run[index][2] for run in runs)
        print(f"  {name + ':':{width}} {milliseconds:8.1f} ms {mib:8.1f} MiB peak resident "
              f"{libraries:5.0f} shared libraries")
    time_ratio = median(p[0] / b[0] for p, b in runs)
    memory_ratio = median(p[1] / b[1] for p, b in runs)
    print(f"  median ratio {names[0]}/{names[1]}: time {time_ratio:.3f}, memory {memory_ratio:.3f}")


if __name__ == "__main__":
    main()
