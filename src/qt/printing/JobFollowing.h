// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace printing {

class ServerConnection;
struct Destination;
struct SubmittedJob;

// Follows `job` until it ends, FollowLimit passes, or the control asks to stop; gives the print
// system's reason when it stopped or aborted the job. Unanswered reads are tried again after a
// pause that grows each time. A printer that stops, paused or on an error, only keeps the job
// waiting (see docs/printing.md).
std::optional<std::string> FollowJob(ServerConnection &connection, const Destination &destination,
                                     const SubmittedJob &job);

} // namespace printing
