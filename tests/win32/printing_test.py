# SPDX-License-Identifier: MIT
"""A Windows program's print job, through Wine to the test printer that CUPS_SERVER names: a line
printed by print_line.exe on the Windows tests' desktop (wine-desktop) must come out of the
printer under the report's title, with its words. Wine hands a Windows print job to CUPS as
PostScript, which the test printer's scheduler turns into the queue's PDF (cups-filters).

    printing_test.py WINE_DESKTOP DESKTOP_DIR PRINT_LINE_EXE
"""

import os
import subprocess
import sys

# The end-to-end tests' reader of the test printer: its jobs and the words it printed last.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "e2e"))
import test_printer  # noqa: E402

SKIPPED = 77
LINE = "1. If iAge is greater than 57 iAge > 57 CORRECT"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    desktop, desktop_dir, print_line = sys.argv[1:]
    last = test_printer.last_job_id()
    printing = subprocess.run([desktop, "run", desktop_dir, print_line, LINE])
    if printing.returncode == SKIPPED:
        sys.exit(SKIPPED)
    if printing.returncode != 0:
        sys.exit(f"print_line.exe failed with exit status {printing.returncode}")
    [job] = test_printer.finished_jobs_after(last)
    if job.state != "completed" or job.name != "IF Statement Quiz":
        sys.exit(f"the job should be completed and named \"IF Statement Quiz\": {job}; the "
                 "scheduler's log is in the folder of CUPS_SERVER")
    words = test_printer.printed_words()
    if words != LINE.split():
        sys.exit(f"printed {words}, not {LINE.split()}")
    print(f"printed: job {job.id} \"{job.name}\": {' '.join(words)}")


if __name__ == "__main__":
    main()
