#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays the built quiz program as a pupil would, in an X server of its own: keys and clicks come
from outside, and everything the pupil reads is read over the accessibility bus, as a screen
reader reads it.

    dbus-run-session -- /usr/bin/python3 quiz_e2e.py PROGRAM SCENARIO

whole-quiz plays a quiz of three questions (Enter held down for a second on the first), prints
the result on the test printer that CUPS_SERVER points at, and leaves with "&Close";
close-from-menu leaves a quiz of five questions in the middle through the popup menu's "&Close";
screenshots plays a quiz of three questions and keeps the README's pictures of it in the folder
SCREENSHOT_DIR names (`make screenshots` makes them in docs/screenshots);
screenreader plays a quiz of three questions by ear, with the Orca screen reader, and checks what
Orca says at each step (screen_reader.py). The scenarios of leaving while a print is held up or
cannot reach its print system, and of the termination signals, are in leaving.py; printing on a
print server that asks who prints is in asking_who_prints.py. Each run of the
program has a TMPDIR of its own, which the program must leave empty; each scenario prints the
times that leaving took.
"""

import argparse
import contextlib
import os
import signal
import sys
import tempfile

import pyatspi

import accessibility as a11y
import asking_who_prints
import leaving
import test_printer
from desktop import desktop_session
from playing import (EXIT_QUESTION, INSTRUCTIONS, NOTICE, WELCOME, expect_end,
                     expect_window_gone, leave_in_result_phase, reversed_answer,
                     right_answer, spaced_answer, start, step)
from quiz_program import WINDOW_CAPTION, check, press, running_quiz, xdotool
from screen_reader import Ear, orca_speaking, words
from screenshots import save_picture, visible_windows_named

# What a screen reader says once a report has been handed over to the test printer.
SENT = f"The report was sent to the printer {test_printer.QUEUE}."


def wait_for_status(quiz, remaining, score, count):
    texts = (f"Remaining questions: {remaining}", f"Score: {score} out of {count}")
    quiz.wait(f"the status to read {texts}", lambda: quiz.status() == texts)
    return texts


def play_whole_quiz(session):
    with session.quiz() as quiz:
        play_whole_quiz_in(quiz)


def play_whole_quiz_in(quiz):
    name = "Ann <b>Smith</b>"
    count = 3
    start(quiz, name, count)

    name_changes = a11y.Events("object:property-change:accessible-name")
    answer_lines = []
    score = 0
    plays = [(reversed_answer, "INCORRECT"), (spaced_answer, "CORRECT"), (right_answer, "CORRECT")]
    for number, (make_answer, verdict) in enumerate(plays, start=1):
        question = quiz.wait(f"question {number} in the panel", quiz.question)
        description = quiz.wait("the answer field to have the keyboard focus",
                                quiz.focused_answer_field).description
        check(description.split("\n")[0] == question,
              f"the answer field is described as {description!r}, without the question")
        typed = make_answer(question)
        # The first Enter is held down for a second, as a pupil may: it is one answer.
        hold_seconds = 1 if number == 1 else 0
        step(f"question {number}: {question!r}, answering {typed!r}"
             + (f", Enter held for {hold_seconds} s" if hold_seconds else ""))
        quiz.answer(typed, hold_seconds)
        score += verdict == "CORRECT"
        status = wait_for_status(quiz, count - number, score, count)
        quiz.wait(f"a screen reader to hear the labels change to {status}",
                  lambda: all(any((event.role, event.name) == (a11y.LABEL, text)
                                  for event in name_changes.heard) for text in status))
        answer_lines.append(f"\t{number}. {question}\t{typed}\t{verdict}")
    name_changes.close()

    # The keys P and C go to the window itself once the answer field has gone.
    window = quiz.wait("the window to have the keyboard focus in the result phase",
                       quiz.focused_window)
    report = a11y.find(window, a11y.TEXT, "Result report", a11y.is_showing)
    check(report, "no result report shown")
    expected = [" "] * 4 + [f"\tIF STATEMENT QUIZ: {name}", " ",
                            "\tQUESTION\tYOUR ANSWER\tASSESSMENT", *answer_lines,
                            "", f"\tScore: {score} out of {count}"]
    shown = a11y.text(report).split("\n")
    check(shown == expected, f"the report reads {shown!r}, not {expected!r}")
    for caption in ("Print result", "Close"):
        check(a11y.find(window, a11y.BUTTON, caption, a11y.is_showing),
              f"no button {caption!r} in the result phase")
    check(a11y.find(window, a11y.LABEL, f"Score: {score} out of {count}", a11y.is_showing),
          "the final score is not shown beside the report")
    check(not a11y.find(window, a11y.TEXT, "Answer", a11y.is_showing),
          "the answer field is still shown in the result phase")
    step("result report shown")

    print_report_and_check(" ".join(" ".join(expected).split()))
    leave_in_result_phase(quiz)


def close_from_menu(session):
    with session.quiz() as quiz:
        close_from_menu_in(quiz)


def close_from_menu_in(quiz):
    count = 5
    start(quiz, "Bo Peep", count)
    quiz.answer(right_answer(quiz.wait("question 1 in the panel", quiz.question)))
    status = wait_for_status(quiz, count - 1, 1, count)
    question = quiz.wait("question 2 in the panel", quiz.question)
    step(f"question 1 answered, now at {question!r}")

    for key in ("n", "y"):
        quiz.open_popup_menu()
        xdotool("mousemove", "0", "0")
        press("c")
        left = quiz.answer_message_box(EXIT_QUESTION, key, caption="Confirm")
        step(f"exit confirmation answered {key!r}")
        if key == "n":
            quiz.wait("the answer field to have the keyboard focus again",
                      quiz.focused_answer_field)
            check(quiz.question() == question and quiz.status() == status,
                  f"the quiz moved on to {quiz.question()!r}, {quiz.status()}")
    expect_window_gone(quiz, left)
    expect_end(quiz, left, "Close", 0)


def print_report_and_check(expected_words):
    """Presses P and checks that the test printer printed the report's words."""
    last_job = test_printer.last_job_id()
    press("p")
    [job] = test_printer.finished_jobs_after(last_job)
    check(job.state == "completed" and job.name == "IF Statement Quiz", f"the print job is {job}")
    # Printing wraps long lines at the page's width: the words and their order are what count.
    printed = " ".join(test_printer.printed_words())
    check(printed == expected_words, f"printed {printed!r},\nnot {expected_words!r}")
    step(f"report printed as job {job.id}")


def caret_line(report):
    """The caret's offset in the report and the text of the line it is on, as Orca reads it."""
    text = report.queryText()
    line, _, _ = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)
    return text.caretOffset, line


def play_by_ear(session):
    with orca_speaking(session.folder) as orca, session.quiz() as quiz:
        play_by_ear_in(quiz, orca)


def play_by_ear_in(quiz, orca):
    """A quiz of three questions as a pupil who cannot see the screen plays it: each key is pressed
    once Orca has said what the pupil needs to know. On the way, F1 and the popup menu (opened
    from the keyboard in the result phase, its items reached with the arrow keys) are heard too;
    and the report, printed from the window and again from the report, is heard to go to the
    printer each time."""
    ear = Ear(orca, quiz.wait)
    quiz.catch_up = ear.catch_up
    name = "Ann Smith"
    count = 3
    xdotool("mousemove", "0", "0")
    ear.hear(WELCOME)
    ear.mark()
    quiz.answer_message_box(WELCOME)
    for prompt, default, typed in (("Enter your name and surname:", "", name),
                                   ("Number of questions:", "10", str(count))):
        ear.hear_in_new_window(prompt, a11y.APPLICATION_TITLE)
        ear.mark()
        quiz.answer_input_box(prompt, default, typed)
    ear.hear(INSTRUCTIONS)
    ear.mark()
    quiz.answer_message_box(INSTRUCTIONS)
    question = quiz.wait("question 1 in the panel", quiz.question)
    ear.hear_in_new_window(f"Answer text. {question}", WINDOW_CAPTION)
    step(f"heard the start-up dialogue, then {ear.since_mark()}")

    score = 0
    plays = [(reversed_answer, "INCORRECT"), (spaced_answer, "CORRECT"), (right_answer, "CORRECT")]
    for number, (make_answer, verdict) in enumerate(plays, start=1):
        if number == 2:
            ear.mark()
            press("F1")
            ear.hear(INSTRUCTIONS)
            ear.mark()
            quiz.answer_message_box(INSTRUCTIONS)
            ear.hear_in_new_window(question, WINDOW_CAPTION)
            step(f"F1: heard the instructions, then {ear.since_mark()}")
        field = quiz.wait("the answer field to have the keyboard focus", quiz.focused_answer_field)
        quiz.type_into(field, make_answer(question))
        ear.catch_up(field)
        ear.mark()
        press("Return")
        score += verdict == "CORRECT"
        remaining = count - number
        if remaining:
            status = wait_for_status(quiz, remaining, score, count)
            question = quiz.wait(f"question {number + 1} in the panel", quiz.question)
            ear.hear(" ".join((question, *status)))
        else:
            ear.hear(f"Score: {score} out of {count}")
        step(f"answer {number} ({verdict}): heard {ear.since_mark()}")

    window = quiz.wait("the window to have the keyboard focus in the result phase",
                       quiz.focused_window)
    report = a11y.find(window, a11y.TEXT, "Result report", a11y.is_showing)
    check(report, "no result report shown")
    shown = a11y.text(report)

    # The popup menu from the keyboard, as a pupil who cannot see the pointer opens it. Orca 48
    # takes a click in turn behind the program's events; one that it meets after later keys
    # counts as the last input, and the caret moves of those keys go unsaid (the report's lines).
    ear.mark()
    quiz.open_popup_menu(key="Menu")
    press("Down")
    ear.hear("Help")
    step(f"popup menu: heard {ear.since_mark()}")
    ear.mark()
    press("Escape")
    ear.hear(f"Score: {score} out of {count}")
    step(f"Escape: heard {ear.since_mark()}")

    # P from the window, where the keyboard is in the result phase.
    ear.mark()
    print_report_and_check(words(shown))
    ear.hear(SENT)
    step(f"P on the window: heard {ear.since_mark()}")
    # The report, which now says where it went, is a new accessible object too.
    report = a11y.find(quiz.main_window(), a11y.TEXT, "Result report", a11y.is_showing)

    # The report is heard to its end, where it says where it went, before the next key.
    ear.mark()
    press("Tab")
    ear.hear("Result report")
    ear.hear(SENT)
    check(a11y.is_focused(report), "Tab did not take the keyboard focus to the report")
    step(f"Tab: heard {ear.since_mark()}")

    # From the top of the report to its last line, one line per arrow key. A long line wraps, at a
    # space, into lines of its own. A key that leaves the caret where it is says nothing, so the
    # caret goes to the end first, and ctrl+Home then moves it.
    start, _ = caret_line(report)
    ear.mark()
    press("ctrl+End")
    end, line = quiz.wait("the caret on the report's last line",
                          lambda: words(caret_line(report)[1]).startswith("Score:")
                          and caret_line(report))
    if end != start:
        ear.hear_line(line)
    ear.mark()
    press("ctrl+Home")
    offset, line = quiz.wait("the caret at the start of the report",
                             lambda: caret_line(report)[0] == 0 and caret_line(report))
    lines = [line]
    while not words(line).startswith("Score:"):
        check(len(lines) <= 4 * len(shown.split("\n")), "the caret never reached the last line")
        ear.hear_line(line)
        ear.mark()
        press("Down")
        offset, line = quiz.wait("the caret to move down a line",
                                 lambda: caret_line(report)[0] > offset and caret_line(report))
        lines.append(line)
    ear.hear_line(line)
    check(words(" ".join(lines)) == words(shown),
          f"the arrow keys went through {lines!r}, not the whole report {shown!r}")
    step(f"arrow keys: the report read out in {len(lines)} lines")

    # P again, from the report: a second job, heard as the first. The report is presented anew
    # for it, as a new accessible object (as the window was for the first).
    ear.mark()
    print_report_and_check(words(shown))
    ear.hear(SENT)
    step(f"P on the report: heard {ear.since_mark()}")
    report = quiz.wait("the report presented anew", lambda: a11y.find(
        quiz.main_window(), a11y.TEXT, "Result report", a11y.is_showing))
    check(a11y.text(report) == shown and a11y.is_focused(report),
          "the key P changed the report or took the focus from it")
    ear.mark()
    press("c")
    ear.hear(NOTICE)
    left = quiz.answer_message_box(NOTICE)
    expect_window_gone(quiz, left)
    expect_end(quiz, left, "Close", 0)
    step("Orca said, in all:\n" + "\n".join(f"  {text!r}" for text in orca.speech.texts()))


def take_screenshots(session):
    with session.quiz() as quiz:
        take_screenshots_in(quiz, os.environ["SCREENSHOT_DIR"])


def take_screenshots_in(quiz, folder):
    """The README's pictures of the program, in `folder`: the start-up dialogue with a name typed
    in, a question with its answer typed in, and the result report of a quiz of three questions,
    one of them answered wrong."""
    os.makedirs(folder, exist_ok=True)

    def picture(name, title):
        [window] = visible_windows_named(title)
        path = os.path.join(folder, f"{name}.png")
        step(f"screenshot {path} ({save_picture(window, path)})")

    count = 3
    start(quiz, "Ann Smith", count, lambda: picture("start-up", a11y.APPLICATION_TITLE))
    question = quiz.wait("question 1 in the panel", quiz.question)
    quiz.answer(right_answer(question), before_enter=lambda: picture("question", WINDOW_CAPTION))
    wait_for_status(quiz, 2, 1, count)
    quiz.answer(reversed_answer(quiz.wait("question 2 in the panel", quiz.question)))
    wait_for_status(quiz, 1, 1, count)
    quiz.answer(spaced_answer(quiz.wait("question 3 in the panel", quiz.question)))
    quiz.wait("the window to have the keyboard focus in the result phase", quiz.focused_window)
    picture("result", WINDOW_CAPTION)
    leave_in_result_phase(quiz)


# Each scenario by its name on the command line.
SCENARIOS = {"whole-quiz": play_whole_quiz, "close-from-menu": close_from_menu,
             "screenreader": play_by_ear, "screenshots": take_screenshots, **leaving.SCENARIOS,
             **asking_who_prints.SCENARIOS}


class Session:
    """The desktop a scenario plays on, in `folder`: it starts the program as often as the
    scenario needs, each time with a TMPDIR of its own, which the program must leave as it found
    it."""

    def __init__(self, program, folder):
        self.program = program
        self.folder = folder

    @contextlib.contextmanager
    def quiz(self, **environment):
        """The running program, with these changes to its environment."""
        temporary = tempfile.mkdtemp(prefix="tmp-", dir=self.folder)
        with running_quiz(self.program, self.folder, dict(environment, TMPDIR=temporary)) as quiz:
            try:
                yield quiz
            except BaseException:
                print(f"accessibility tree at the failure:\n{a11y.describe()}", flush=True)
                raise
        left = os.listdir(temporary)
        check(not left, f"the program left {left} in its TMPDIR")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("scenario", choices=SCENARIOS)
    arguments = parser.parse_args()
    # CTest ends a test that runs out of time with SIGTERM: stop what was started all the same.
    signal.signal(signal.SIGTERM, lambda signum, frame: sys.exit(128 + signum))

    with desktop_session() as folder:
        SCENARIOS[arguments.scenario](Session(os.path.abspath(arguments.program), folder))
    print(f"{arguments.scenario}: passed")


if __name__ == "__main__":
    main()
