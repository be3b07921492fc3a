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


def finished_jobs_after(last_id, count=1):
    """Waits for the `count` jobs queued after job `last_id` to finish, and gives them, oldest
    first."""
    ended = ("completed", "aborted", "canceled", "processing-stopped")

    def finished():
        newer = sorted(int(row[0]) for row in _ipp_rows("queue-jobs.test")
                       if int(row[0]) > last_id)
        if len(newer) > count:
            raise AssertionError(f"{len(newer)} jobs were queued after job {last_id}, "
                                 f"not {count}")
        if len(newer) < count:
            return None
        jobs = [_job(job_id) for job_id in newer]
        return all(job.state in ended for job in jobs) and jobs

    return wait_until(f"{count} print jobs after job {last_id} to finish", finished)


def scheduler_pid():
    """The process id of the test printer's scheduler."""
    with open(os.path.join(os.path.dirname(os.environ["CUPS_SERVER"]), "cupsd.pid")) as file:
        pid = int(file.read())
    # A signal for 0 or less would go to this process's own group, or to every process.
    if pid <= 0:
        raise ValueError(f"no scheduler's process id in {file.name}")
    return pid


def printed_words():
    """The words of the PDF the queue printed last, line by line from the top of each page, left
    to right along each line."""
    pdf = os.path.join(os.path.dirname(os.environ["CUPS_SERVER"]), "printed.pdf")
    # Without -layout pdftotext would gather the words into columns of its own guessing.
    return subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True,
                          stdout=subprocess.PIPE, text=True).stdout.split()


def tcp_address():
    """Where the test printer's scheduler listens besides its socket, as CUPS_SERVER names it."""
    with open(os.path.join(os.path.dirname(os.environ["CUPS_SERVER"]), "tcp-port")) as file:
        return f"127.0.0.1:{int(file.read())}"
