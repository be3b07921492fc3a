# SPDX-License-Identifier: MIT
"""Scenarios of printing while the print system is slow, out of reach or failing, of leaving
meanwhile, and of the termination signals (see quiz_e2e.py, which runs them by name):

two-presses-held-up  P twice while the test printer's scheduler is held up for a few seconds:
                     two jobs, in order, once it goes on; the window answers meanwhile
close-held-up        P then Close while the scheduler is held up: the window goes while it is
                     still held up, and the program ends only once it goes on, the job printed
leave-gone-host      the print server's host has gone (a connection attempt hangs): P then Close,
                     the window goes while the program still connects, and the program ends once
                     the print system's response limit has run out, with no box; P then SIGTERM, and
                     P, Close then SIGTERM, each end the program before the print is given up
terminate-dropped-connection
                     the print server takes the connection and drops it, then goes: SIGTERM while
                     the program connects again (by itself, or at the next P once it has reported
                     the failure) ends it before the print is given up
terminate-unresolvable-host
                     the print server's name cannot be looked up (a name server that never
                     answers, in a network namespace of the test's own: run under
                     isolated-network): P then SIGTERM ends the program before the print is given
                     up; P then Close ends it once the response limit has run out
terminate-during-print
                     the print server takes the connection and never answers: P, the
                     instructions shown and closed meanwhile, then SIGTERM ends the program before
                     the print is given up
print-failures-told  the print server refuses the connection, closes it, resets it at the job's
                     request, or drops it once the request went whole: each is told in its own
                     words
silent-once-whole    the print server takes the whole report, makes the job and never answers:
                     P is told, once the response limit has run out, that the report may print
                     all the same, and it prints once; P then Close once the job is made ends
                     the program before that limit could have run out, with no box
terminate-in-each-phase
                     SIGTERM, SIGINT and SIGHUP in the start-up dialogue, the quiz, a message box
                     and the result phase: each ends the program, by that signal
"""

import os
import signal
import time

import accessibility as a11y
import print_faults
import test_printer
from playing import (INSTRUCTIONS, WELCOME, close_in_result_phase, expect_end,
                     expect_ended_by, expect_window_gone, hold, leave_in_result_phase,
                     measured, reach_result_phase, right_answer, start, step)
from polling import wait_until
from quiz_program import check, press, press_twice

# The print system's longest silence before a print is given up (the program's response limit), and
# what a busy machine may add to the time the program takes to give it up and end, or to end on a
# signal.
RESPONSE_LIMIT_SECONDS = 10
LATE_SECONDS = 5
# How long a held-up scheduler stays held up at least once the program is waiting for it.
HELD_UP_SECONDS = 3


def expect_window_answers(quiz):
    """F1 shows the instructions while a print waits, and the window has the keyboard again once
    they are closed: nothing waits for the print system."""
    press("F1")
    quiz.answer_message_box(INSTRUCTIONS)
    quiz.wait("the window to have the keyboard focus again", quiz.focused_window)
    step("instructions shown and closed while the print waited")


def expect_no_box_until_exit(quiz, left):
    """Waits for the program to end after the pupil left at `left`, checking meanwhile that it
    shows no window at all (no error box); gives the seconds it took."""

    def ended_without_a_window():
        check(a11y.top_level() is None,
              f"the program showed a window after the pupil left:\n{a11y.describe()}")
        return quiz.process.poll() is not None

    a11y.wait_for("the program to end", ended_without_a_window,
                  timeout=RESPONSE_LIMIT_SECONDS + 2 * LATE_SECONDS)
    return measured("Close to exit", quiz.seconds_until_exit(left))


def expect_ended_before_given_up(quiz, signal_number, printed):
    """Sends the program a signal while its print, begun at `printed`, waits for a print system
    that does not answer, and checks that the signal ends it before the print could have been
    given up at the response limit; unless the machine was so slow that the signal came too late
    to tell the two apart."""
    sent, ended = expect_ended_by(quiz, signal_number)
    given_up = printed + RESPONSE_LIMIT_SECONDS
    if sent < given_up - LATE_SECONDS:
        check(ended < given_up, f"the program ended when its print could have been given up, not "
                                f"on {signal_number.name}")
    else:
        step(f"{signal_number.name} came too late to tell its end from the print being given up")


def two_presses_held_up(session):
    with session.quiz() as quiz:
        reach_result_phase(quiz, "Di Held")
        last = test_printer.last_job_id()
        with print_faults.held_up_scheduler():
            press_twice("p")
            expect_window_answers(quiz)
            hold(HELD_UP_SECONDS)
            step(f"P pressed twice with the scheduler held up for {HELD_UP_SECONDS} s")
        first, second = test_printer.finished_jobs_after(last, 2)
        for job in (first, second):
            check(job.state == "completed" and job.name == "IF Statement Quiz",
                  f"the print job is {job}")
        step(f"two jobs, {first.id} and {second.id}, once the scheduler went on")
        leave_in_result_phase(quiz)


def close_held_up(session):
    with session.quiz() as quiz:
        reach_result_phase(quiz, "Ed Waiting")
        last = test_printer.last_job_id()
        with print_faults.held_up_scheduler():
            printed = time.monotonic()
            press("p")
            left = close_in_result_phase(quiz)
            # The scheduler stays held up until the window has gone, however long that takes,
            # then for a second more (time enough for a program that would end with its window
            # to do so) and until a few seconds after the press; no longer, so that a busy
            # machine does not bring the print near the response limit.
            expect_window_gone(quiz, left)
            hold(max(1.0, printed + HELD_UP_SECONDS - time.monotonic()))
            check(quiz.process.poll() is None, "the program ended while the scheduler was held "
                                               "up: it did not wait for the hand-over, or gave "
                                               "up waiting for it")
            step(f"left, the window gone, with the scheduler held up for "
                 f"{time.monotonic() - printed:.1f} s")
        expect_end(quiz, left, "Close", 0)
        [job] = test_printer.finished_jobs_after(last)
        check(job.state == "completed", f"the print job is {job}")
        step(f"job {job.id} printed after the pupil left")


def leave_gone_host(session):
    with print_faults.gone_host() as host:
        with session.quiz(CUPS_SERVER=host.address) as quiz:
            reach_result_phase(quiz, "Flo Gone")
            pressed = time.monotonic()
            press("p")
            wait_until("the program to try to connect", lambda: host.is_connecting(quiz.process.pid))
            printed = time.monotonic()
            expect_window_answers(quiz)
            left = close_in_result_phase(quiz)
            expect_window_gone(quiz, left)
            # The connection attempt lasts until the print is given up, at the response limit after
            # P at the earliest: the window did not wait for it. Only a machine slow enough to
            # take the pupil's Close near that moment leaves the two too close to tell apart.
            if left < pressed + RESPONSE_LIMIT_SECONDS - LATE_SECONDS:
                check(host.is_connecting(quiz.process.pid),
                      "the window went only once the program had stopped connecting")
            expect_no_box_until_exit(quiz, left)
            seconds = measured("P to exit", quiz.seconds_until_exit(printed))
            check(quiz.process.returncode == 0, f"the program ended with {quiz.process.returncode}")
            check(seconds < RESPONSE_LIMIT_SECONDS + LATE_SECONDS,
                  f"the program ended {seconds:.1f} s after the print began")
        for close_first in (False, True):
            with session.quiz(CUPS_SERVER=host.address) as quiz:
                reach_result_phase(quiz, "Gil Gone")
                printed = time.monotonic()
                press("p")
                wait_until("the program to try to connect",
                           lambda: host.is_connecting(quiz.process.pid))
                if close_first:
                    expect_window_gone(quiz, close_in_result_phase(quiz))
                step("SIGTERM while connecting" + (", after Close" if close_first else ""))
                expect_ended_before_given_up(quiz, signal.SIGTERM, printed)


def terminate_dropped_connection(session):
    with print_faults.gone_host(print_faults.DroppingHost) as host:
        with session.quiz(CUPS_SERVER=host.address) as quiz:
            reach_result_phase(quiz, "Jo Dropped")
            printed = time.monotonic()
            press("p")
            wait_until("the print server to drop the program's connection", host.dropped.is_set)
            box = quiz.wait("the program to connect again, or to report that it cannot",
                            lambda: host.is_connecting(quiz.process.pid)
                            or a11y.top_level(a11y.APPLICATION_TITLE))
            if box is not True:
                # Reported: the pupil closes the box and tries again.
                step(f"connection dropped; reported: {a11y.find(box, a11y.LABEL).name!r}")
                press("Return")
                quiz.wait("the window to have the keyboard focus again", quiz.focused_window)
                printed = time.monotonic()
                press("p")
                wait_until("the program to connect again",
                           lambda: host.is_connecting(quiz.process.pid))
            step("connecting again after the connection dropped")
            expect_ended_before_given_up(quiz, signal.SIGTERM, printed)


def terminate_unresolvable_host(session):
    server = f"{print_faults.UNRESOLVABLE_HOST}:631"
    with print_faults.silent_resolver(session.folder) as resolver:
        for leave_first in (False, True):
            with session.quiz(CUPS_SERVER=server) as quiz:
                reach_result_phase(quiz, "Hal Nameless")
                printed = time.monotonic()
                press("p")
                wait_until("the program to look the print server up",
                           lambda: resolver.was_asked(print_faults.UNRESOLVABLE_HOST))
                step("looking up the print server's name")
                if leave_first:
                    left = close_in_result_phase(quiz)
                    expect_window_gone(quiz, left)
                    expect_no_box_until_exit(quiz, left)
                    check(quiz.process.returncode == 0,
                          f"the program ended with {quiz.process.returncode}")
                else:
                    expect_ended_before_given_up(quiz, signal.SIGTERM, printed)


def terminate_during_print(session):
    with print_faults.silent_print_server() as print_server:
        with session.quiz(CUPS_SERVER=print_server.address) as quiz:
            reach_result_phase(quiz, "Cy Twombly")
            printed = time.monotonic()
            press("p")
            wait_until("the program to connect to the print server",
                       print_server.heard["connected"].is_set)
            step("report out to a print server that does not answer")
            expect_window_answers(quiz)
            expect_ended_before_given_up(quiz, signal.SIGTERM, printed)


# What the pupil is told when the print system fails the report at once, and the fault that
# brings it about: {server} stands for the print server's address.
FAILURES_TOLD = [
    (("refusing",), None,
     'The print server "{server}" named in the print settings could not be reached.'),
    (("closing",), None,
     'The print server "{server}" named in the print settings could not be reached.'),
    (("relay", "reset"), None,
     "The report could not be sent: the connection to the print system was lost."),
    # "A5" is the printer driver's name of the paper, which libcups does not find in the
    # printer's own list: an error of its own that must not be taken for the printer's answer.
    (("relay", "drop-once-whole"), "Dest quiz-test media=A5\n",
     "The connection to the print system was lost just after the report was sent: it may print "
     "all the same."),
]


def print_failures_told(session):
    for fault, lpoptions, told in FAILURES_TOLD:
        environment = {}
        if lpoptions:
            home = f"{session.folder}/home-{'-'.join(fault)}"
            os.makedirs(f"{home}/.cups")
            with open(f"{home}/.cups/lpoptions", "w") as file:
                file.write(lpoptions)
            environment["HOME"] = home
        with print_faults.print_server_fault(*fault) as server, \
                session.quiz(CUPS_SERVER=server.address, **environment) as quiz:
            reach_result_phase(quiz, "Mo Told")
            press("p")
            printed = time.monotonic()
            box = quiz.wait("the program to tell the failure",
                            lambda: a11y.top_level(a11y.APPLICATION_TITLE))
            measured(f"P to the box ({' '.join(fault)})", time.monotonic() - printed)
            text = a11y.find(box, a11y.LABEL).name
            expected = told.format(server=server.address)
            check(text == expected, f"the program told {text!r}, not {expected!r}")
            step(f"{' '.join(fault)}: told {text!r}")
            press("Return")
            quiz.wait("the window to have the keyboard focus again", quiz.focused_window)
            leave_in_result_phase(quiz)


UNANSWERED_ONCE_SENT = ("The print system took the report, then did not answer within "
                        f"{RESPONSE_LIMIT_SECONDS} seconds: it may print all the same.")


def silent_once_whole(session):
    with print_faults.print_server_fault("relay", "silent-once-whole") as server:
        with session.quiz(CUPS_SERVER=server.address) as quiz:
            reach_result_phase(quiz, "Pat Silent")
            last = test_printer.last_job_id()
            press("p")
            printed = time.monotonic()
            box = quiz.wait("the program to tell that the report may print",
                            lambda: a11y.top_level(a11y.APPLICATION_TITLE))
            measured("P to the box", time.monotonic() - printed)
            text = a11y.find(box, a11y.LABEL).name
            check(text == UNANSWERED_ONCE_SENT,
                  f"the program told {text!r}, not {UNANSWERED_ONCE_SENT!r}")
            [job] = test_printer.finished_jobs_after(last)
            check(job.state == "completed", f"the print job is {job}")
            step(f"told {text!r}; job {job.id} printed once")
            press("Return")
            quiz.wait("the window to have the keyboard focus again", quiz.focused_window)

            last = job.id
            press("p")
            wait_until("the print server to make the job", lambda: test_printer.last_job_id() > last)
            made = time.monotonic()
            left = close_in_result_phase(quiz)
            expect_window_gone(quiz, left)
            expect_no_box_until_exit(quiz, left)
            check(quiz.process.returncode == 0, f"the program ended with {quiz.process.returncode}")
            ended = time.monotonic()
            # A program that waited for the print system's answer would end at the response limit
            # after the job was made, at the earliest.
            if left < made + RESPONSE_LIMIT_SECONDS - LATE_SECONDS:
                check(ended < made + RESPONSE_LIMIT_SECONDS,
                      "the program waited for the print system's silence to run out")
            else:
                step("Close came too late to tell its end from the print being given up")
        [job] = test_printer.finished_jobs_after(last)
        check(job.state == "completed", f"the print job is {job}")
        step(f"left once the print system had the report; job {job.id} printed once")


def terminate_in_each_phase(session):
    def welcome_box(quiz):
        quiz.wait("the welcome box", lambda: a11y.top_level(a11y.APPLICATION_TITLE))

    def name_box(quiz):
        quiz.answer_message_box(WELCOME)
        quiz.wait("the name box", lambda: a11y.top_level(
            a11y.APPLICATION_TITLE,
            lambda box: a11y.find(box, a11y.LABEL, "Enter your name and surname:")))

    def quiz_phase(quiz):
        start(quiz, "Ida Ends", 3)

    def instructions_in_quiz(quiz):
        start(quiz, "Ida Ends", 3)
        press("F1")
        quiz.wait("the instructions", lambda: a11y.top_level(
            a11y.APPLICATION_TITLE, lambda box: a11y.find(box, a11y.LABEL, INSTRUCTIONS)))

    def result_phase(quiz):
        reach_result_phase(quiz, "Ida Ends")

    def answered_once(quiz):
        start(quiz, "Ida Ends", 3)
        quiz.answer(right_answer(quiz.wait("question 1 in the panel", quiz.question)))
        quiz.wait("question 2", lambda: quiz.status() and quiz.status()[0].endswith(": 2"))

    phases = [(welcome_box, signal.SIGTERM), (name_box, signal.SIGINT),
              (quiz_phase, signal.SIGHUP), (instructions_in_quiz, signal.SIGTERM),
              (answered_once, signal.SIGINT), (result_phase, signal.SIGHUP)]
    for reach, signal_number in phases:
        with session.quiz() as quiz:
            reach(quiz)
            step(f"{signal_number.name} in {reach.__name__.replace('_', ' ')}")
            expect_ended_by(quiz, signal_number)


SCENARIOS = {"two-presses-held-up": two_presses_held_up, "close-held-up": close_held_up,
             "leave-gone-host": leave_gone_host,
             "terminate-dropped-connection": terminate_dropped_connection,
             "terminate-unresolvable-host": terminate_unresolvable_host,
             "terminate-during-print": terminate_during_print,
             "print-failures-told": print_failures_told,
             "silent-once-whole": silent_once_whole,
             "terminate-in-each-phase": terminate_in_each_phase}
