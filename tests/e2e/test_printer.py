# SPDX-License-Identifier: MIT
"""The test printer that CUPS_SERVER points at (started by tests/support/cups-test-server): its jobs
and the text of the PDF it printed last."""

import os
import subprocess
import urllib.parse
from dataclasses import dataclass

from polling import wait_until

QUEUE = "quiz-test"
SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support")


@dataclass
class Job:
    id: int
    state: str
    name: str


def _ipp_rows(test_file, *variables):
    """The CSV rows after the header that ipptool gives for one of the support .test files."""
    socket = os.environ["CUPS_SERVER"]
    uri = f"ipp://{urllib.parse.quote(socket, safe='')}/printers/{QUEUE}"
    arguments = ["ipptool", "-c"]
    for variable in variables:
        arguments += ["-d", variable]
    arguments += [uri, os.path.join(SUPPORT, test_file)]
    output = subprocess.run(arguments, check=True, stdout=subprocess.PIPE, text=True).stdout
    return [line.split(",") for line in output.strip().splitlines()[1:]]


def last_job_id():
    return max((int(row[0]) for row in _ipp_rows("queue-jobs.test")), default=0)


def _job(job_id):
    state, name = _ipp_rows("job-attributes.test", f"job_id={job_id}")[0]
    return Job(job_id, state, name)


def finished_job_after(last_id):
    """Waits for the one job queued after job `last_id` to finish, and gives it."""

    def finished():
        newer = [int(row[0]) for row in _ipp_rows("queue-jobs.test") if int(row[0]) > last_id]
        if len(newer) > 1:
            raise AssertionError(f"{len(newer)} jobs were queued after job {last_id}")
        if not newer:
            return None
        job = _job(newer[0])
        return job if job.state in ("completed", "aborted", "canceled", "processing-stopped") else None

    return wait_until(f"a print job after job {last_id} to finish", finished)


def printed_words():
    """The words of the PDF the queue printed last, line by line from the top of each page, left
    to right along each line."""
    pdf = os.path.join(os.path.dirname(os.environ["CUPS_SERVER"]), "printed.pdf")
    # Without -layout pdftotext would gather the words into columns of its own guessing.
    return subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True,
                          stdout=subprocess.PIPE, text=True).stdout.split()
