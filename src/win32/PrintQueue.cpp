// SPDX-License-Identifier: MIT
#include "win32/PrintQueue.h"

#include "win32/PrintRun.h"

#include <exception>

namespace win32 {

// Prints reports one at a time, in the order they were given. Print queues the lines and starts a
// run if none is current; TakeEvents collects that run's outcome and starts the next. The queue
// moves on only inside TakeEvents, so the owner must keep calling it.
PrintQueue::PrintQueue(HWND window, UINT message, std::chrono::milliseconds responseLimit)
    : m_window(window), m_message(message), m_responseLimit(responseLimit)
{
}

PrintQueue::~PrintQueue()
{
    if (m_current)
        m_current->Stop();
}

void PrintQueue::Print(std::vector<reportlines::Line> lines)
{
    m_queue.push_back(std::move(lines));
    if (!m_current)
        StartNext();
}

bool PrintQueue::IsHandingOver() const
{
    return m_current || !m_queue.empty();
}

void PrintQueue::StartNext()
{
    m_current = std::make_shared<PrintRun>(m_window, m_message);
    try {
        PrintRun::Start(m_current, std::move(m_queue.front()), m_responseLimit);
    } catch (const std::exception &error) {
        // A start that throws becomes a failed outcome, which TakeEvents then reports like any
        // other failure.
        m_current->Conclude({ false,
                              printout::PrintError(printout::Failure::Other, {},
                                                   std::string("the print could not be started: ")
                                                           + error.what())
                                      .what() });
    }
    m_queue.pop_front();
}

std::vector<PrintQueue::Event> PrintQueue::TakeEvents()
{
    std::vector<Event> events;
    if (!m_current)
        return events;
    const std::optional<PrintRun::Outcome> outcome = m_current->TakeOutcome();
    if (!outcome)
        return events;
    events.push_back(
            { outcome->HandedOver ? Event::Kind::HandedOver : Event::Kind::Failed, outcome->Text });
    m_current.reset();
    // Idle follows only the last report: two queued reports give one event, then an event together
    // with Idle.
    if (m_queue.empty())
        events.push_back({ Event::Kind::Idle, {} });
    else
        StartNext();
    return events;
}

} // namespace win32
