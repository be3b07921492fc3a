#pragma once

#include <stdexcept>
#include <string_view>

namespace report {

// The report could not be printed: no printer could be chosen, or printing on it could not begin.
// The message says which, in the words the pupil sees.
class PrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view NoDefaultPrinterMessage =
        "There is no default printer currently selected";
inline constexpr std::string_view InvalidPrinterMessage = "Printer selected is not valid";

} // namespace report
