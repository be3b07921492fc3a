// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>
#include <string_view>

// Why a print failed, in the words the pupil sees.
namespace printing {

inline constexpr std::string_view NoDefaultPrinterMessage =
        "There is no default printer currently selected";
inline constexpr std::string_view InvalidPrinterMessage = "Printer selected is not valid";
inline constexpr std::string_view LibraryMissingMessage =
        "The print system's library (libcups) could not be loaded";

// The print system gave no answer for `limit`.
inline std::string UnreachablePrinterMessage(std::chrono::seconds limit)
{
    return "The printer cannot be reached: the print system did not answer within "
            + std::to_string(limit.count()) + " seconds";
}

// The print system would not take the report's job, for `reason` (its own words).
inline std::string RefusedJobMessage(std::string_view printer, std::string_view reason)
{
    return "The printer \"" + std::string(printer)
            + "\" refused the report: " + std::string(reason);
}

// The print system took the job, then stopped or abandoned it, for `reason` (its own words).
inline std::string FailedJobMessage(std::string_view printer, std::string_view reason)
{
    return "The printer \"" + std::string(printer)
            + "\" could not print the report: " + std::string(reason);
}

} // namespace printing
