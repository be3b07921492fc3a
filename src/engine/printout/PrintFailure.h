// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace printout {

// The name of a printed report: its print job's, and its document's title.
inline constexpr std::string_view JobTitle = "IF Statement Quiz";

// The longest the print system may leave a print unanswered before the print is given up.
inline constexpr std::chrono::seconds ResponseLimit{ 10 };

// Why a print failed. Each has its words for the pupil in one place: Words, below.
enum class Failure {
    LibraryMissing, // the print system's library cannot be loaded
    NoDefaultPrinter, // this machine's own print system is absent, or names no default printer
    InvalidPrinter, // the default printer named in the settings does not exist
    ServerUnreachable, // the print server named in the settings (`subject`) refused or dropped us
    Unanswered, // the print system did not answer within `seconds`
    UnansweredOnceSent, // the same, once it had the whole report: a job may come of it
    ConnectionLost, // the connection broke before the report had gone whole: no job comes of it
    LostOnceSent, // the connection broke after the report had gone whole: a job may come of it
    Refused, // the printer `subject` refused the job, for `reason` (the print system's words)
    NotAuthenticated, // the print server `subject` did not accept who prints, the user `reason`
    NotAllowed, // the print server `subject` does not let the user `reason` print
    JobFailed, // the printer `subject` stopped or aborted the job, for `reason` (the same)
    NotDrawn, // the report could not be drawn for the printer's paper
    Other, // anything else, which `reason` tells (a report that could not be drawn...)
};

// Each failure in the words the pupil sees.
inline std::string Words(Failure why, const std::string &subject, const std::string &reason,
                         std::chrono::seconds seconds)
{
    switch (why) {
    case Failure::LibraryMissing:
        return "The print system's library (libcups) could not be loaded";
    case Failure::NoDefaultPrinter:
        return "There is no default printer currently selected";
    case Failure::InvalidPrinter:
        return "Printer selected is not valid";
    case Failure::ServerUnreachable:
        return "The print server \"" + subject
                + "\" named in the print settings could not be reached";
    case Failure::Unanswered:
        return "The printer cannot be reached: the print system did not answer within "
                + std::to_string(seconds.count()) + " seconds";
    case Failure::UnansweredOnceSent:
        return "The print system took the report, then did not answer within "
                + std::to_string(seconds.count()) + " seconds: it may print all the same";
    case Failure::ConnectionLost:
        return "The report could not be sent: the connection to the print system was lost";
    case Failure::LostOnceSent:
        return "The connection to the print system was lost just after the report was sent: it "
               "may print all the same";
    case Failure::Refused:
        return "The printer \"" + subject + "\" refused the report: " + reason;
    case Failure::NotAuthenticated:
        return "The print server \"" + subject + "\" did not accept the user name \"" + reason
                + "\" or its password: the report was not printed";
    case Failure::NotAllowed:
        return "The print server \"" + subject + "\" does not let the user \"" + reason
                + "\" print: the report was not printed";
    case Failure::JobFailed:
        return "The printer \"" + subject + "\" could not print the report: " + reason;
    case Failure::NotDrawn:
        return "The report could not be printed: the report could not be drawn";
    case Failure::Other:
        break;
    }
    return "The report could not be printed: " + reason;
}

// A print failed, in the words the pupil sees (what()).
class PrintError : public std::runtime_error
{
public:
    explicit PrintError(Failure why, const std::string &subject = {},
                        const std::string &reason = {}, std::chrono::seconds seconds = {})
        : std::runtime_error(Words(why, subject, reason, seconds))
    {
    }
};

} // namespace printout
