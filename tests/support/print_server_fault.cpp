// SPDX-License-Identifier: MIT
// The print servers of PrintServers.h and TcpRelay.h for tests written in another language (the
// end-to-end scenarios):
//
//   print-server-fault held-up-scheduler      the test printer's scheduler (CUPS_SERVER) held up
//   print-server-fault silent                 a print server that never answers
//   print-server-fault refusing|closing|gone|dropping-the-first-connection
//   print-server-fault relay swallow|withhold-answers|reset|drop-once-whole|silent-once-whole
//                                             a relay in front of the test printer's scheduler
//
// The first line it writes is what CUPS_SERVER must name to reach the server ("held" for the held
// up scheduler); the silent server writes "connected" once it has taken a connection, the
// dropping one "dropped" once it has dropped the first. It undoes the fault and ends once its
// standard input ends.
#include "support/PrintServers.h"
#include "support/TcpRelay.h"
#include "support/TestPrinter.h"

#include <QCoreApplication>

#include <exception>
#include <functional>
#include <iostream>
#include <map>
#include <string>

#include <poll.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// Waits for the end of standard input, calling `tick`, when given, every 50 ms meanwhile.
void WaitForEndOfInput(const std::function<void()> &tick = {})
{
    for (;;) {
        pollfd input{ STDIN_FILENO, POLLIN, 0 };
        if (::poll(&input, 1, 50) > 0) {
            char byte = 0;
            if (::read(STDIN_FILENO, &byte, 1) <= 0)
                return;
        }
        if (tick)
            tick();
    }
}

int Run(const std::string &kind, const std::string &mode)
{
    const std::map<std::string, TcpServer::Kind> servers{
        { "refusing", TcpServer::Kind::Refusing },
        { "closing", TcpServer::Kind::Closing },
        { "gone", TcpServer::Kind::Gone },
        { "dropping-the-first-connection", TcpServer::Kind::DroppingTheFirstConnection },
    };
    const std::map<std::string, TcpRelay::AtPrintJob> relays{
        { "swallow", TcpRelay::AtPrintJob::Swallow },
        { "withhold-answers", TcpRelay::AtPrintJob::WithholdAnswers },
        { "reset", TcpRelay::AtPrintJob::Reset },
        { "drop-once-whole", TcpRelay::AtPrintJob::DropOnceWhole },
        { "silent-once-whole", TcpRelay::AtPrintJob::SilentOnceWhole },
    };
    if (kind == "held-up-scheduler") {
        const HeldUpScheduler heldUp;
        std::cout << "held\n";
        WaitForEndOfInput();
    } else if (kind == "silent") {
        const SilentServer server;
        std::cout << server.Path().toStdString() << '\n';
        bool told = false;
        WaitForEndOfInput([&] {
            if (!told && server.Connections() > 0) {
                std::cout << "connected\n";
                told = true;
            }
        });
    } else if (servers.contains(kind)) {
        const TcpServer server(servers.at(kind));
        std::cout << server.Server().toStdString() << '\n';
        bool told = false;
        WaitForEndOfInput([&] {
            if (!told && server.HasDropped()) {
                std::cout << "dropped\n";
                told = true;
            }
        });
    } else if (kind == "relay" && relays.contains(mode)) {
        const TcpRelay relay(SchedulerTcpPort(), relays.at(mode));
        std::cout << "127.0.0.1:" << relay.Port() << '\n';
        WaitForEndOfInput();
    } else {
        std::cerr << "usage: print-server-fault held-up-scheduler | silent | refusing | closing | "
                     "gone | dropping-the-first-connection | relay swallow | relay "
                     "withhold-answers | relay reset | relay drop-once-whole | relay "
                     "silent-once-whole\n";
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    // Each line is read by the test as soon as it is written.
    std::cout << std::unitbuf;
    try {
        return Run(argc > 1 ? argv[1] : "", argc > 2 ? argv[2] : "");
    } catch (const std::exception &error) {
        std::cerr << "print-server-fault: " << error.what() << '\n';
        return 1;
    }
}
