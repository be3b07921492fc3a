# SPDX-License-Identifier: MIT
"""Printing on a print server that asks who prints (see quiz_e2e.py, which runs it by name): the
test printer with users (tests/support/cups-test-server-with-users) in CUPS_SERVER.

asking-who-prints    on the scheduler's socket the report prints without a question; over its TCP
                     port the window asks for a password in its own box, over the window, each
                     time the pupil presses P: Cancel sends nothing and tells nothing, a wrong
                     password is told, and the right one prints the report once
"""

import getpass
import time

import accessibility as a11y
import test_printer
from playing import leave_in_result_phase, measured, reach_result_phase, step
from quiz_program import check, press, xdotool

ASKED = "The print server \"{server}\" asks who is printing the report."
NOT_ACCEPTED = ("The print server \"{server}\" did not accept the user name \"pupil\" or its "
                "password: the report was not printed.")

# What the pupil types into the box (none: Cancel), and what the pupil is told then (none: the
# report is printed, or nothing is).
ANSWERS = [(None, None), ("Chalk-24", NOT_ACCEPTED), ("Chalk-42", None)]


def password_box(quiz, server):
    """Waits for the password box, with the user name filled in and the password focused."""

    def box():
        window = a11y.top_level(a11y.APPLICATION_TITLE, lambda window: a11y.find(
            window, a11y.LABEL, ASKED.format(server=server)))
        return window and a11y.find(window, a11y.PASSWORD_TEXT, "Password", a11y.is_focused) \
            and window

    window = quiz.wait("the password box, its password field focused", box)
    user = a11y.find(window, a11y.TEXT, "User name")
    check(user and a11y.text(user) == getpass.getuser(),
          f"the box offers the user name {user and a11y.text(user)!r}")
    check(quiz.main_window() is not None, "the window went while the box asked")
    return window


def asking_who_prints(session):
    with session.quiz() as quiz:
        reach_result_phase(quiz, "Lu Local")
        last = test_printer.last_job_id()
        pressed = time.monotonic()
        press("p")
        [job] = test_printer.finished_jobs_after(last)
        measured("P to the job printed, on the socket", time.monotonic() - pressed)
        check(job.state == "completed", f"the print job is {job}")
        check(a11y.top_level(a11y.APPLICATION_TITLE) is None, "a box was shown")
        step(f"on the scheduler's socket: job {job.id} printed, nothing asked")
        leave_in_result_phase(quiz)

    server = test_printer.tcp_address()
    with session.quiz(CUPS_SERVER=server) as quiz:
        reach_result_phase(quiz, "Pat Password")
        last = test_printer.last_job_id()
        for password, told in ANSWERS:
            pressed = time.monotonic()
            press("p")
            password_box(quiz, server)
            measured("P to the password box", time.monotonic() - pressed)
            if password is None:
                press("Escape")
            else:
                xdotool("key", "alt+u", "ctrl+a", "type", "pupil")
                xdotool("key", "alt+p", "type", password)
                answered = time.monotonic()
                press("Return")
            if told:
                text = told.format(server=server)
                quiz.answer_message_box(text)
                measured("the password to the box that tells", time.monotonic() - answered)
            quiz.wait("the window to have the keyboard focus again", quiz.focused_window)
            step(f"password {password!r}: told {told and told.format(server=server)!r}")
        # The one job since the first press: Cancel and the wrong password sent nothing.
        [job] = test_printer.finished_jobs_after(last)
        measured("the right password to the job printed", time.monotonic() - answered)
        check(job.state == "completed", f"the print job is {job}")
        step(f"job {job.id} printed once, for the right password")
        leave_in_result_phase(quiz)


SCENARIOS = {"asking-who-prints": asking_who_prints}
