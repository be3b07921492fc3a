# SPDX-License-Identifier: MIT
"""What a pupil reads and types: the program's texts, answers to its questions, the way through
the start-up dialogue to the quiz and the result phase, and leaving; with the times that leaving
takes, printed for the log. Leaving is checked by what happens and in which order, each wait with
a hang guard of a minute, never by how long it takes: a busy machine may take its time."""

import time

from quiz_program import QUESTION, WINDOW_CAPTION, check, press, xdotool

WELCOME = "Welcome to Lessonbay's \n        IF Statement Quiz"
INSTRUCTIONS = ("Enter the variables exactly as they appear in the question;\n"
                "use single spaces between the variables, operators and values.\n"
                "Press ENTER after every answer. Read and answer carefully as\n"
                "you cannot go back to the previous questions again.")
NOTICE = "Thank you for using Lessonbay's IF Statement Quiz."
EXIT_QUESTION = "Are you sure you want to exit?"

# The words of a relation in a question, and the symbol that stands for it in the answer.
RELATION_SYMBOLS = {
    "equal to": "=",
    "smaller than": "<",
    "greater than": ">",
    "smaller than or equal to": "<=",
    "greater than or equal to": ">=",
    "not equal to": "<>",
}

def step(message):
    print(f"- {message}", flush=True)


def measured(what, seconds):
    """Prints a measured time for the log, and gives it."""
    print(f"  time: {what}: {seconds:.2f} s", flush=True)
    return seconds


def right_answer(question):
    """The condition that answers a question, worked out from its words."""
    match = QUESTION.fullmatch(question)
    check(match and match[2] in RELATION_SYMBOLS, f"{question!r} is not a question of the quiz")
    variable, words, number = match.groups()
    return f"{variable} {RELATION_SYMBOLS[words]} {number}"


def reversed_answer(question):
    """The right condition written the other way round, which does not count."""
    variable, symbol, number = right_answer(question).split(" ")
    return f"{number} {symbol} {variable}"


def spaced_answer(question):
    """The right condition with extra spaces before, between and after its parts."""
    return "  " + "   ".join(right_answer(question).split(" ")) + " "


def start(quiz, name, count, name_typed=lambda: None):
    """Answers the start-up dialogue from the keyboard, up to the first question; calls
    `name_typed` once the name box holds the name, before Enter."""
    # From here on keys reach the program through the keyboard focus alone, not because the
    # pointer happens to be over one of its windows.
    xdotool("mousemove", "0", "0")
    quiz.answer_message_box(WELCOME)
    quiz.answer_input_box("Enter your name and surname:", "", name, name_typed)
    quiz.answer_input_box("Number of questions:", "10", str(count))
    quiz.answer_message_box(INSTRUCTIONS)
    quiz.wait("the field named 'Answer' to have the keyboard focus", quiz.focused_answer_field)
    check(quiz.main_window().name == WINDOW_CAPTION, "the window has another caption")
    step("start-up dialogue answered")


def reach_result_phase(quiz, name):
    """A quiz of one question, answered right, up to the result phase with the keyboard focus on
    the window."""
    start(quiz, name, 1)
    quiz.answer(right_answer(quiz.wait("question 1 in the panel", quiz.question)))
    quiz.wait("the window to have the keyboard focus in the result phase", quiz.focused_window)
    step("result phase")


def close_in_result_phase(quiz):
    """Presses C in the result phase and answers the notice; gives the moment the pupil left."""
    press("c")
    return quiz.answer_message_box(NOTICE)


def expect_window_gone(quiz, left):
    """Waits for the window to leave the screen after the pupil left at `left`, and prints how
    long it took. Where the program still waits for its print system, the caller checks that it
    still does once the window has gone: that is what shows that the window did not wait."""
    measured("Close to window gone", quiz.seconds_until_window_gone(left))


def expect_end(quiz, since, what, code):
    """Waits for the program to end, prints how long it took since `since`, when `what`
    happened, and checks its exit code (minus a signal's number); gives the moment it ended."""
    measured(f"{what} to exit", quiz.seconds_until_exit(since))
    ended = time.monotonic()
    check(quiz.process.returncode == code,
          f"the program ended with code {quiz.process.returncode}, not {code}")
    return ended


def expect_ended_by(quiz, signal_number):
    """Sends the program a signal, and checks that the signal ends it; gives the moments it was
    sent and the program ended."""
    sent = quiz.terminate(signal_number)
    return sent, expect_end(quiz, sent, signal_number.name, -signal_number)


def leave_in_result_phase(quiz):
    """Leaves with C in the result phase; checks that the window goes and the program ends after
    it."""
    left = close_in_result_phase(quiz)
    expect_window_gone(quiz, left)
    expect_end(quiz, left, "Close", 0)


def hold(seconds):
    """Lets time pass on purpose: a print system held up for a while."""
    time.sleep(seconds)
