// SPDX-License-Identifier: MIT
#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array TerminationSignals{ SIGTERM, SIGINT, SIGHUP };

// What the handler reads, it reads as lock-free atomics: the only objects shared with the rest of
// the program that a signal handler may touch.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// A signal handler may do next to nothing: it writes the signal's number into one end of a socket
// pair, and the event loop reads it from the other (the self-pipe trick). Neither end blocks:
// should the socket be full, a number already waits there, and the handler goes on.
std::atomic<int> signalWriteEnd{ -1 };

// Which of TerminationSignals have the handler; written before it is installed.
std::array<std::atomic<bool>, TerminationSignals.size()> handled{};

void SetAction(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

// Only calls that are safe in a signal handler: sigaction and write.
extern "C" void ReportSignal(int signal)
{
    const int savedErrno = errno;
    // From now on each of them ends the program at once, whatever the clean-up is doing.
    for (std::size_t i = 0; i < TerminationSignals.size(); ++i) {
        if (handled[i])
            SetAction(TerminationSignals[i], SIG_DFL);
    }
    const auto number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalWriteEnd, &number, 1);
    errno = savedErrno;
}

// Ends the program by `signal`, whose action is the default again (see ReportSignal).
[[noreturn]] void EndBy(int signal)
{
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // A terminating signal, unblocked: raise does not come back. Should the signal's action have
    // been changed meanwhile, the program still ends, with the status a shell gives for it.
    ::_exit(128 + signal);
}

bool IsIgnored(int signal)
{
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

namespace app {

void EndOnTerminationSignals(std::function<void()> cleanUp)
{
    std::array<int, 2> sockets{ -1, -1 };
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, sockets.data()) != 0) {
        // The signals keep their own actions: each still ends the program, without the clean-up.
        qWarning("Termination signals will end the program without its clean-up: no socket pair "
                 "for them (%s)",
                 qPrintable(qt_error_string(errno)));
        return;
    }
    signalWriteEnd = sockets[0];
    const int readEnd = sockets[1];
    auto *notifier =
            new QSocketNotifier(readEnd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [readEnd, cleanUp = std::move(cleanUp)] {
                         char number = 0;
                         if (::read(readEnd, &number, 1) != 1)
                             return;
                         cleanUp();
                         EndBy(number);
                     });

    for (std::size_t i = 0; i < TerminationSignals.size(); ++i) {
        handled[i] = !IsIgnored(TerminationSignals[i]);
        if (handled[i])
            SetAction(TerminationSignals[i], ReportSignal);
    }
}

} // namespace app
