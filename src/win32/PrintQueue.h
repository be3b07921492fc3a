// SPDX-License-Identifier: MIT
#pragma once

#include "printout/PrintFailure.h"
#include "reportlines/ReportLines.h"

#include <windows.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace win32 {

class PrintRun;

// Prints reports on the default printer through the Windows spooler, one job for each, one after
// the other in the order asked for, without the window's thread ever waiting: each print runs in
// a process of its own (ReportPrintProcess), watched by a thread of its own. A print whose
// process has shown no sign of progress for the response limit is ended, and told as unanswered; a
// job the spooler had taken whole by then prints. What there is to tell is posted to the window
// as a message; the window then takes it (TakeEvents) on its own thread.
class PrintQueue
{
public:
    struct Event
    {
        enum class Kind {
            HandedOver, // the spooler took a print's job whole; `Text` names the printer
            Failed, // a print failed; `Text` says why, in the words the pupil reads
            Idle, // nothing is queued or being handed over any more
        };
        Kind What;
        std::string Text;

        bool operator==(const Event &) const = default;
    };

    // Posts `message` to `window` each time there is something to take.
    PrintQueue(HWND window, UINT message,
               std::chrono::milliseconds responseLimit = printout::ResponseLimit);
    // Stops every print at once, ending its process, and tells nothing more: a job not yet
    // taken whole by the spooler is not printed.
    ~PrintQueue();
    PrintQueue(const PrintQueue &) = delete;
    PrintQueue &operator=(const PrintQueue &) = delete;

    // Queues one print of `lines`, as they are now.
    void Print(std::vector<reportlines::Line> lines);
    // True while a print is queued or being handed over.
    bool IsHandingOver() const;

    // What happened since the last call, in order; starts the next print once one has ended.
    std::vector<Event> TakeEvents();

private:
    void StartNext();

    const HWND m_window;
    const UINT m_message;
    const std::chrono::milliseconds m_responseLimit;
    std::deque<std::vector<reportlines::Line>> m_queue;
    std::shared_ptr<PrintRun> m_current;
};

} // namespace win32
