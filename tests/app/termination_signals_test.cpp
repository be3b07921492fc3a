// SPDX-License-Identifier: MIT
#include "app/TerminationSignals.h"
#include "dialogs/MessageBox.h"
#include "support/ModalDialogs.h"

#include <QCoreApplication>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// What the clean-up writes, for the test to see that it ran.
constexpr auto CleanedUp = "cleaned up";

// The exit code of a program that no signal ended.
constexpr int StillRunning = 42;

// Each case runs in a program of its own, started afresh (GoogleTest's death tests, in their
// style that starts the test program again rather than forking one with Qt's threads running),
// so that it can end as the signal ends it.
class TerminationSignal : public testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    static void EndOnTerminationSignals()
    {
        app::EndOnTerminationSignals([] { std::fputs(CleanedUp, stderr); });
    }

    // Runs the application's event loop for at most 30 s, then ends the program with
    // StillRunning.
    static void RunEventLoop()
    {
        QTimer::singleShot(30'000, [] { std::_Exit(StillRunning); });
        QCoreApplication::exec();
        std::_Exit(StillRunning);
    }
};

TEST_P(TerminationSignal, InTheEventLoopCleansUpAndEndsTheProgramByThatSignal)
{
    EXPECT_EXIT(
            {
                EndOnTerminationSignals();
                QTimer::singleShot(0, [] { std::raise(GetParam()); });
                RunEventLoop();
            },
            testing::KilledBySignal(GetParam()), CleanedUp);
}

// As at the start of the program: the signal comes before any event loop runs, and the first one
// that runs ends the program.
TEST_P(TerminationSignal, BeforeTheEventLoopEndsTheProgramOnceItRuns)
{
    EXPECT_EXIT(
            {
                EndOnTerminationSignals();
                std::raise(GetParam());
                RunEventLoop();
            },
            testing::KilledBySignal(GetParam()), CleanedUp);
}

// As in the start-up dialogue: the program ends from the dialog's own event loop, and what would
// follow the dialog never runs.
TEST_P(TerminationSignal, DuringAModalDialogEndsTheProgramFromIt)
{
    EXPECT_EXIT(
            {
                EndOnTerminationSignals();
                testsupport::ModalDialogAnswers dialogs(
                        { [](QWidget &) { std::raise(GetParam()); } });
                dialogs::ShowMessage(u"Welcome"_s);
                std::_Exit(StillRunning);
            },
            testing::KilledBySignal(GetParam()), CleanedUp);
}

// A second signal while the clean-up runs, the same one or another, ends the program at once, by
// that second signal: a clean-up that hangs cannot keep it alive.
TEST_P(TerminationSignal, ASecondOneDuringTheCleanUpEndsTheProgramAtOnce)
{
    for (const int second : { GetParam(), GetParam() == SIGINT ? SIGTERM : SIGINT }) {
        SCOPED_TRACE(sigabbrev_np(second));
        EXPECT_EXIT(
                {
                    app::EndOnTerminationSignals([second] {
                        std::raise(second);
                        std::_Exit(StillRunning);
                    });
                    QTimer::singleShot(0, [] { std::raise(GetParam()); });
                    RunEventLoop();
                },
                testing::KilledBySignal(second), "");
    }
}

INSTANTIATE_TEST_SUITE_P(EachSignal, TerminationSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int> &signal) {
                             return std::string(sigabbrev_np(signal.param));
                         });

// A program started with SIGHUP ignored, as nohup starts it, keeps running when the terminal
// hangs up.
TEST(TerminationSignals, ThoseIgnoredFromTheStartStayIgnored)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
            {
                std::signal(SIGHUP, SIG_IGN);
                app::EndOnTerminationSignals([] { std::fputs(CleanedUp, stderr); });
                std::raise(SIGHUP);
                QCoreApplication::processEvents();
                std::_Exit(StillRunning);
            },
            testing::ExitedWithCode(StillRunning), testing::Not(testing::HasSubstr(CleanedUp)));
}

// Leaves the program no file descriptor to open: a limit of a few, all of them open.
void UseUpFileDescriptors()
{
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 64;
    ::setrlimit(RLIMIT_NOFILE, &limit);
    while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) { }
}

// With every file descriptor in use, there is no socket pair for the signals: the program says
// so, and each of them still ends it, at once.
TEST(TerminationSignals, WithoutASocketPairAreReportedAndEndTheProgramAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
            {
                UseUpFileDescriptors();
                app::EndOnTerminationSignals([] { std::fputs(CleanedUp, stderr); });
                std::raise(SIGTERM);
                std::_Exit(StillRunning);
            },
            testing::KilledBySignal(SIGTERM),
            testing::AllOf(testing::HasSubstr(std::strerror(EMFILE)),
                           testing::Not(testing::HasSubstr(CleanedUp))));
}

} // namespace
