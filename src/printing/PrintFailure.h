// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace printing {

// A print failed, on a worker thread; the message says why in the words the pupil sees.
class PrintFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace printing
