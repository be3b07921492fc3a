// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>

namespace printing {

// The longest the print system may leave a print unanswered before the print is given up.
inline constexpr std::chrono::seconds AnswerLimit{ 10 };

// Why a print failed. Each has its words for the pupil in one place (PrintError.cpp).
enum class Failure {
    LibraryMissing, // the print system's library cannot be loaded
    NoDefaultPrinter, // this machine's own print system is absent, or names no default printer
    InvalidPrinter, // the default printer named in the settings does not exist
    ServerUnreachable, // the print server named in the settings (`subject`) refused or dropped us
    Unanswered, // the print system did not answer within `seconds`
    ConnectionLost, // the connection broke before the report had gone whole: no job comes of it
    LostOnceSent, // the connection broke after the report had gone whole: a job may come of it
    Refused, // the printer `subject` refused the job, for `reason` (the print system's words)
    JobFailed, // the printer `subject` stopped or aborted the job, for `reason` (the same)
    Other, // anything else, which `reason` tells (a report that could not be drawn...)
};

// A print failed, in the words the pupil sees (what()).
class PrintError : public std::runtime_error
{
public:
    explicit PrintError(Failure why, const std::string &subject = {},
                        const std::string &reason = {},
                        std::chrono::seconds seconds = AnswerLimit);

    Failure Why() const { return m_why; }

private:
    Failure m_why;
};

} // namespace printing
