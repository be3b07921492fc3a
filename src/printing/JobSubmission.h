// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace printing {

class ServerConnection;
struct Destination;

// A job the print system has taken, and the subscription to its events.
struct SubmittedJob
{
    int Id = 0;
    int Subscription = 0; // 0 when the print system gave none
};

// Hands `pdf` over to `destination` as one Print-Job request for a job named `title`, with the
// destination's options as `lp` adds them and a subscription to the job's events. The scheduler
// creates a job only once it has the whole request, and the request's last byte goes only if the
// connection's control still allows it: a print that is given up leaves no job behind. The body
// goes only once the scheduler has asked for it ("100 Continue"). Throws PrintError.
SubmittedJob SubmitJob(ServerConnection &connection, const Destination &destination,
                       const std::string &title, const std::string &pdf);

} // namespace printing
