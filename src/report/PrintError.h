// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace report {

// The report could not be printed. The message says why, in the words the pupil sees.
class PrintError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace report
