// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace report {

// The report could not be printed. The message says why, in the words the pupil sees.
class PrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view NoDefaultPrinterMessage =
        "There is no default printer currently selected";
inline constexpr std::string_view InvalidPrinterMessage = "Printer selected is not valid";
inline constexpr std::string_view UnreachablePrinterMessage =
        "The printer cannot be reached: the print system did not answer within 10 seconds";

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

} // namespace report
