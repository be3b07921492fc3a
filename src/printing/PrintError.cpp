// SPDX-License-Identifier: MIT
#include "printing/PrintError.h"

namespace printing {

namespace {

// Turns a failure and its details into the one sentence that PrintError carries as its what(). The
// constructor passes everything on to Words, which picks the sentence by the Failure value and
// puts in only the details that case uses: `seconds` for Unanswered, `reason` alone for Other,
// both names and reasons for Refused and JobFailed.
std::string Words(Failure why, const std::string &subject, const std::string &reason,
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
        return "The print server \"" + subject + "\" named in the print settings could not be reached";
    case Failure::Unanswered:
        return "The printer cannot be reached: the print system did not answer within "
                + std::to_string(seconds.count()) + " seconds";
    case Failure::ConnectionLost:
        return "The report could not be sent: the connection to the print system was lost";
    case Failure::LostOnceSent:
        return "The connection to the print system was lost just after the report was sent: it "
               "may print all the same";
    case Failure::Refused:
        return "The printer \"" + subject + "\" refused the report: " + reason;
    case Failure::JobFailed:
        return "The printer \"" + subject + "\" could not print the report: " + reason;
    case Failure::Other:
        // Leaves the switch for the general sentence below it, which also keeps the function
        // returning a string for a value outside the enumeration.
        break;
    }
    return "The report could not be printed: " + reason;
}

} // namespace

// The base class is built first, so the sentence must come from a free function that needs no
// member.
PrintError::PrintError(Failure why, const std::string &subject, const std::string &reason,
                       std::chrono::seconds seconds)
    : std::runtime_error(Words(why, subject, reason, seconds)), m_why(why)
{
}

} // namespace printing
