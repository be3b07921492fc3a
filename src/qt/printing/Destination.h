// SPDX-License-Identifier: MIT
#pragma once

#include "printout/Paper.h"

#include <string>
#include <utility>
#include <vector>

namespace printing {

class ServerConnection;

// The destination a job goes to, as CUPS's own tools find and fill it in.
struct Destination
{
    std::string Name; // the queue's name, without the instance
    std::string Uri; // its printer-uri
    std::string Resource; // the path that requests about it are posted to
    // The destination's options with the pupil's saved ones (lpoptions), which `lp` adds to jobs.
    std::vector<std::pair<std::string, std::string>> Options;
    // The paper those options choose, with the margins the printer cannot print in.
    printout::Paper Media;
};

// The default destination, as libcups finds it for `lp`: LPDEST or PRINTER, the pupil's
// lpoptions, the system's, or the scheduler's own default (with the instance the name gives).
// Throws printout::PrintError.
Destination FindDefaultDestination(const ServerConnection &connection);

} // namespace printing
