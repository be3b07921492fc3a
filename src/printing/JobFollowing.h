// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace printing {

class ServerConnection;
struct Destination;
struct SubmittedJob;

// How long a job is followed at most after it was handed over.
inline constexpr std::chrono::minutes FollowLimit{ 5 };

// Follows `job` through its subscription until it ends, the print system says the subscription
// is gone, FollowLimit passes, or the connection's control asks to stop. Reads that fail or go
// unanswered (a scheduler that is busy, stopped or restarting) are tried again, after a pause
// that grows each time. A job that the print system stops or aborts, or a printer it stops on an
// error while the job waits, is told to `failed`, in the words the pupil sees, and ends the
// following.
void FollowJob(ServerConnection &connection, const Destination &destination,
               const SubmittedJob &job, const std::function<void(const std::string &)> &failed);

} // namespace printing
