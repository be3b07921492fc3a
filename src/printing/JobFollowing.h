// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace printing {

class ServerConnection;
struct Destination;
struct SubmittedJob;

// How long a job is followed at most after it was handed over.
inline constexpr std::chrono::minutes FollowLimit{ 5 };

// Follows `job` until it ends, FollowLimit passes, or the connection's control asks to stop: by
// its subscription's events, or by asking for its state when the print system gave it none.
// Reads that fail or go unanswered (a scheduler that is busy, stopped or restarting) are tried
// again, after a pause that grows each time. Gives the print system's reason when it stopped or
// aborted the job. A printer that stops, by hand or on an error, only keeps the job waiting.
std::optional<std::string> FollowJob(ServerConnection &connection, const Destination &destination,
                                     const SubmittedJob &job);

} // namespace printing
