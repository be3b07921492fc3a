// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace printing {

class Authentication;
class ServerConnection;
struct Destination;

// A job the print system has taken, and the subscription to its events (0 when none was given).
struct SubmittedJob
{
    int Id = 0;
    int Subscription = 0;
};

// Hands `pdf` over to `destination` as one Print-Job request for a job named `title`, with the
// options as `lp` adds them and a subscription to the job's events. The body goes once the
// scheduler asks for it ("100 Continue"), and its last byte only if the control still allows it;
// the request goes again where the print system asks who prints (`authentication`), for an
// encrypted connection, or for no "100 Continue" (see docs/printing.md). Throws
// printout::PrintError.
SubmittedJob SubmitJob(ServerConnection &connection, Authentication &authentication,
                       const Destination &destination, const std::string &title,
                       const std::string &pdf);

} // namespace printing
