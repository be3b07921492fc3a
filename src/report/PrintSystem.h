// SPDX-License-Identifier: MIT
#pragma once

#include <QPageLayout>

#include <cups/ipp.h>

#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

namespace report {

struct CupsLibrary;

// A print queue of the print system (CUPS) and the page it prints on.
struct PrintQueue
{
    std::string Name;
    std::string Uri;
    QPageLayout PageLayout; // the queue's default paper and its printable area
};

// How long a job's fate is followed after it was handed over.
enum class JobWatch { Going, Ended };

// One connection to the print system, for the exchanges of one print, on a thread that may block.
// No exchange waits more than `limit` for an answer, and none outlasts a request to `stop` by more
// than a moment. Failures throw PrintError in the words the pupil sees.
class PrintSystem
{
public:
    PrintSystem(std::stop_token stop, std::chrono::milliseconds limit);
    ~PrintSystem();
    PrintSystem(const PrintSystem &) = delete;
    PrintSystem &operator=(const PrintSystem &) = delete;

    // The default queue, which must exist.
    PrintQueue DefaultQueue();

    // Hands `pdf` over as one job named `title`, and gives its id. A job that was created but not
    // handed over whole is cancelled again.
    int Submit(const PrintQueue &queue, std::string_view title, std::string_view pdf);

    // Starts following the queue's events, until this connection is closed; false when the print
    // system will not tell them.
    bool Subscribe(const PrintQueue &queue);

    // Reads the queue's events since the last call: throws PrintError when `job` has been
    // stopped or aborted, or the queue has stopped on an error; Ended once the job is done.
    JobWatch Follow(const PrintQueue &queue, int job);

private:
    struct Exchange;
    using Ipp = std::unique_ptr<ipp_t, void (*)(ipp_t *)>;

    ipp_t *NewRequest(ipp_op_t operation, const std::string &printerUri) const;
    Ipp Request(ipp_t *request, const char *resource);
    void Begin();
    void ThrowIfUnanswered() const;
    void Cancel(const PrintQueue &queue, int job);
    void Unsubscribe();

    const CupsLibrary *m_cups;
    std::chrono::milliseconds m_limit;
    std::unique_ptr<Exchange> m_exchange;
    http_t *m_http = nullptr;
    std::string m_subscribedQueue;
    int m_subscription = 0;
    int m_nextEvent = 1;
};

} // namespace report
