// SPDX-License-Identifier: MIT
#pragma once

#include "printing/Paper.h"

#include <functional>
#include <memory>
#include <string>

namespace printing {

class PrintControl;

// What the worker of one print tells the Printer. Each call returns at once: the Printer gets it
// later on its own thread, if it still exists.
struct WorkerReports
{
    // The destination's paper is known: the document can be drawn (then given to the control).
    std::function<void(const Paper &paper)> PaperKnown;
    // The job was handed over whole to the destination named `printer`.
    std::function<void(const std::string &printer, int jobId)> HandedOver;
    // The print failed: before the hand-over (the worker decided it), or later, when the print
    // system stopped or aborted the job.
    std::function<void(const std::string &message)> Failed;
};

// Starts the worker thread of one print, which owns what it uses and is never joined: it finds
// the default destination, waits for the document, hands it over as a job named `title`, then
// follows the job. Throws std::system_error when no thread can be started.
void StartPrintWorker(std::shared_ptr<PrintControl> control, WorkerReports reports,
                      std::string title);

} // namespace printing
