// SPDX-License-Identifier: MIT
#pragma once

#include "reportlines/ReportLines.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace win32 {

// One print's process and the thread that watches it, shared with the PrintQueue on the window's
// thread: the outcome crosses through the mutex, the stop through an atomic, and the window is
// woken by a posted message that carries nothing.
class PrintRun
{
public:
    struct Outcome
    {
        bool HandedOver = false;
        std::string Text; // the printer, or why the print failed
    };

    PrintRun(HWND window, UINT message) : m_window(window), m_message(message) { }

    // Starts the watching thread, which starts the print's process with `lines`.
    static void Start(const std::shared_ptr<PrintRun> &run, std::vector<reportlines::Line> lines,
                      std::chrono::milliseconds responseLimit);

    // How the print ended, once it has.
    std::optional<Outcome> TakeOutcome();
    // Ends the print's process at once; nothing more is told.
    void Stop() { m_stop = true; }

    // The watching thread: how the print ended, posted to the window unless stopped.
    void Conclude(Outcome outcome);
    bool StopRequested() const { return m_stop; }

private:
    const HWND m_window;
    const UINT m_message;
    std::atomic<bool> m_stop{ false };
    std::mutex m_mutex;
    std::optional<Outcome> m_outcome;
};

} // namespace win32
