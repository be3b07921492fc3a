#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Start-up of a program against a baseline program, on a private Xvfb.

Runs the two in turn (A B A B ...) after a warm-up and prints, for each, the median time from exec
to the first window mapped, the median peak resident memory and the median number of shared
libraries loaded at that moment; the medians of the pairwise ratios program / baseline and of the
pairwise differences; and the shared libraries the program loaded in some run that the baseline
loaded in none. With --within PERCENT, whether the program holds that budget: its time and memory
ratios at most 1 + PERCENT / 100, and no library the baseline does not load.
"""
import argparse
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
    first, *libraries = result.stdout.splitlines()
    milliseconds, kib = first.split()
    return float(milliseconds), int(kib), frozenset(libraries)


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("probe")
    parser.add_argument("program")
    parser.add_argument("baseline")
    parser.add_argument("pairs", nargs="?", type=int, default=PAIRS)
    parser.add_argument("--within", type=float, metavar="PERCENT",
                        help="the budget: how much more time and memory the program may take")
    return parser.parse_args()


def main():
    args = arguments()
    probe, program, baseline, pairs = args.probe, args.program, args.baseline, args.pairs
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
        libraries = median(len(run[index][2]) for run in runs)
        print(f"  {name + ':':{width}} {milliseconds:8.1f} ms {mib:8.1f} MiB peak resident "
              f"{libraries:5.0f} shared libraries")
    time_ratio = median(p[0] / b[0] for p, b in runs)
    memory_ratio = median(p[1] / b[1] for p, b in runs)
    print(f"  median ratio {names[0]}/{names[1]}: time {time_ratio:.3f}, memory {memory_ratio:.3f}")
    time_difference = median(p[0] - b[0] for p, b in runs)
    mib_difference = median(p[1] - b[1] for p, b in runs) / 1024
    print(f"  median difference: time {time_difference:+.1f} ms, memory {mib_difference:+.1f} MiB")
    loaded = [set().union(*(run[index][2] for run in runs)) for index in range(2)]
    extra = sorted(os.path.basename(library) for library in loaded[0] - loaded[1])
    print(f"  {len(extra)} shared libraries loaded by {names[0]} and never by {names[1]}"
          + (": " + ", ".join(extra) if extra else ""))
    if args.within is not None:
        limit = 1 + args.within / 100
        held = time_ratio <= limit and memory_ratio <= limit and not extra
        print(f"  budget: time and memory within {args.within:g} % of {names[1]}'s, and no library "
              f"it does not load: {'held' if held else 'NOT HELD'}")


if __name__ == "__main__":
    main()
