// SPDX-License-Identifier: MIT
#include "platform/MessageBox.h"
#include "support/ModalDialogs.h"
#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// The exit code of an event loop that no signal ended.
constexpr int StillRunning = 42;

class TerminationSignal : public testing::TestWithParam<int>
{
protected:
    static void SetUpTestSuite() { platform::QuitOnTerminationSignals(); }

    // Runs the application's event loop until it ends, or for 30 s, and gives its exit code.
    static int RunEventLoop()
    {
        QObject scope;
        QTimer::singleShot(30'000, &scope, [] { QCoreApplication::exit(StillRunning); });
        const int code = QCoreApplication::exec();
        // The quit kept for a loop yet to start must not end the next test's.
        QCoreApplication::sendPostedEvents();
        return code;
    }
};

TEST_P(TerminationSignal, EndsTheEventLoopNormally)
{
    QObject scope;
    QTimer::singleShot(0, &scope, [] { std::raise(GetParam()); });
    EXPECT_EQ(RunEventLoop(), 0);
}

// As in the start-up dialogue, before the program's main loop runs: the dialog closes, and the
// main loop ends as soon as it starts.
TEST_P(TerminationSignal, DuringAModalDialogEndsItAndTheEventLoopAfterIt)
{
    testsupport::ModalDialogAnswers dialogs({ [](QWidget &) { std::raise(GetParam()); } });
    platform::ShowMessage(u"Welcome"_s);
    EXPECT_TRUE(dialogs.AllUsed());
    EXPECT_EQ(RunEventLoop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Platform, TerminationSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const testing::TestParamInfo<int> &signal) {
                             return std::string(sigabbrev_np(signal.param));
                         });

} // namespace
