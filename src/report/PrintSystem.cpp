// SPDX-License-Identifier: MIT
#include "report/PrintSystem.h"

#include "report/CupsLibrary.h"
#include "report/PrintError.h"

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>

#include <algorithm>
#include <array>
#include <vector>

namespace report {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How often a blocked exchange looks at its deadline and at a request to stop.
constexpr double PollSeconds = 0.1;
// How long the cancelling of a half-submitted job may take, even when leaving.
constexpr std::chrono::milliseconds CancelLimit = 2s;
// How long the print system keeps a subscription nobody reads any more.
constexpr int SubscriptionLeaseSeconds = 3600;

// Job states (RFC 8011).
constexpr int JobStopped = 6;
constexpr int JobCanceled = 7;
constexpr int JobAborted = 8;
constexpr int JobCompleted = 9;
constexpr int PrinterStopped = 5;

std::string Text(const char *text)
{
    return text ? std::string(text) : std::string();
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// One event of a queue subscription, with what matters here.
struct Event
{
    int Sequence = 0;
    int Job = 0;
    int JobState = 0;
    int PrinterState = 0;
    std::vector<std::string> PrinterReasons;
    std::string Text;
};

} // namespace

// The deadline of the exchange under way, checked by libcups whenever it has waited PollSeconds
// for the print system.
struct PrintSystem::Exchange
{
    std::stop_token Stop;
    Clock::time_point Deadline;
    bool Unanswered = false;

    static int KeepWaiting(http_t *, void *data)
    {
        auto &exchange = *static_cast<Exchange *>(data);
        if (Clock::now() < exchange.Deadline && !exchange.Stop.stop_requested())
            return 1;
        exchange.Unanswered = true;
        return 0;
    }
};

PrintSystem::PrintSystem(std::stop_token stop, std::chrono::milliseconds limit)
    : m_cups(CupsLibrary::Get()), m_limit(limit), m_exchange(std::make_unique<Exchange>())
{
    // With no client library there is no print system, hence no default printer.
    if (!m_cups)
        throw PrintError(std::string(NoDefaultPrinterMessage));
    m_exchange->Stop = std::move(stop);
    Begin();
    m_http = m_cups->httpConnect2(m_cups->cupsServer(), m_cups->ippPort(), nullptr, AF_UNSPEC,
                                  m_cups->cupsEncryption(), 1, static_cast<int>(limit.count()),
                                  nullptr);
    if (!m_http) {
        if (Clock::now() >= m_exchange->Deadline)
            throw PrintError(std::string(UnreachablePrinterMessage));
        // Nothing listens where the print system should be.
        throw PrintError(std::string(NoDefaultPrinterMessage));
    }
    m_cups->httpSetTimeout(m_http, PollSeconds, &Exchange::KeepWaiting, m_exchange.get());
}

PrintSystem::~PrintSystem()
{
    if (!m_http)
        return;
    Unsubscribe();
    m_cups->httpClose(m_http);
}

void PrintSystem::Begin()
{
    m_exchange->Deadline = Clock::now() + m_limit;
    m_exchange->Unanswered = false;
}

void PrintSystem::ThrowIfUnanswered() const
{
    if (m_exchange->Unanswered)
        throw PrintError(std::string(UnreachablePrinterMessage));
}

PrintSystem::Ipp PrintSystem::Request(ipp_t *request, const char *resource)
{
    Begin();
    Ipp response(m_cups->cupsDoRequest(m_http, request, resource), m_cups->ippDelete);
    ThrowIfUnanswered();
    if (m_cups->cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        response.reset();
    return response;
}

namespace {

// The default paper of a queue and its printable area, from its media-col-default (lengths in
// hundredths of a millimetre). A4 with no margins when the queue does not say.
QPageLayout PageLayoutOf(const CupsLibrary &cups, ipp_t *printer)
{
    const QPageLayout fallback(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    ipp_attribute_t *media = printer
            ? cups.ippFindAttribute(printer, "media-col-default", IPP_TAG_BEGIN_COLLECTION)
            : nullptr;
    if (!media)
        return fallback;
    ipp_t *const collection = cups.ippGetCollection(media, 0);
    const auto millimetres = [&cups](ipp_t *in, const char *name) {
        ipp_attribute_t *attribute = cups.ippFindAttribute(in, name, IPP_TAG_INTEGER);
        return attribute ? cups.ippGetInteger(attribute, 0) / 100.0 : 0.0;
    };
    ipp_attribute_t *size =
            cups.ippFindAttribute(collection, "media-size", IPP_TAG_BEGIN_COLLECTION);
    ipp_t *const dimensions = size ? cups.ippGetCollection(size, 0) : nullptr;
    const QSizeF paper = dimensions
            ? QSizeF(millimetres(dimensions, "x-dimension"), millimetres(dimensions, "y-dimension"))
            : QSizeF();
    if (paper.isEmpty())
        return fallback;
    const QMarginsF margins(millimetres(collection, "media-left-margin"),
                            millimetres(collection, "media-top-margin"),
                            millimetres(collection, "media-right-margin"),
                            millimetres(collection, "media-bottom-margin"));
    return QPageLayout(QPageSize(paper, QPageSize::Millimeter), QPageLayout::Portrait, margins,
                       QPageLayout::Millimeter);
}

} // namespace

PrintQueue PrintSystem::DefaultQueue()
{
    // The default as every CUPS program finds it: LPDEST or PRINTER, the lpoptions files, or the
    // scheduler's own default.
    Begin();
    cups_dest_t *dest = m_cups->cupsGetNamedDest(m_http, nullptr, nullptr);
    ThrowIfUnanswered();
    if (!dest) {
        // Is there a default by name, only not one the scheduler has?
        Begin();
        const bool named = m_cups->cupsGetDefault2(m_http) != nullptr;
        ThrowIfUnanswered();
        throw PrintError(std::string(named ? InvalidPrinterMessage : NoDefaultPrinterMessage));
    }
    PrintQueue queue;
    queue.Name = dest->name;
    queue.Uri =
            Text(m_cups->cupsGetOption("printer-uri-supported", dest->num_options, dest->options));
    m_cups->cupsFreeDests(1, dest);
    if (queue.Uri.empty())
        queue.Uri = "ipp://localhost/printers/" + queue.Name;

    ipp_t *request = NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, queue.Uri);
    m_cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                         nullptr, "media-col-default");
    const Ipp printer = Request(request, "/");
    queue.PageLayout = PageLayoutOf(*m_cups, printer.get());
    return queue;
}

int PrintSystem::Submit(const PrintQueue &queue, std::string_view title, std::string_view pdf)
{
    const std::string name(title);
    Begin();
    const int job = m_cups->cupsCreateJob(m_http, queue.Name.c_str(), name.c_str(), 0, nullptr);
    ThrowIfUnanswered();
    if (job == 0)
        throw PrintError(RefusedJobMessage(queue.Name, Text(m_cups->cupsLastErrorString())));

    Begin();
    const bool handedOver = m_cups->cupsStartDocument(m_http, queue.Name.c_str(), job, name.c_str(),
                                                      CUPS_FORMAT_PDF, 1)
                    == HTTP_STATUS_CONTINUE
            && m_cups->cupsWriteRequestData(m_http, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE
            && m_cups->cupsFinishDocument(m_http, queue.Name.c_str())
                    <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!handedOver) {
        const bool unanswered = m_exchange->Unanswered;
        const std::string reason = Text(m_cups->cupsLastErrorString());
        Cancel(queue, job);
        if (unanswered)
            throw PrintError(std::string(UnreachablePrinterMessage));
        throw PrintError(RefusedJobMessage(queue.Name, reason));
    }
    return job;
}

// On a connection of its own, since the one the document went over may be stuck in the middle of
// a request, and within CancelLimit whatever happens.
void PrintSystem::Cancel(const PrintQueue &queue, int job)
{
    Exchange exchange;
    exchange.Deadline = Clock::now() + CancelLimit;
    http_t *http = m_cups->httpConnect2(m_cups->cupsServer(), m_cups->ippPort(), nullptr, AF_UNSPEC,
                                        m_cups->cupsEncryption(), 1,
                                        static_cast<int>(CancelLimit.count()), nullptr);
    if (!http)
        return;
    m_cups->httpSetTimeout(http, PollSeconds, &Exchange::KeepWaiting, &exchange);
    m_cups->cupsCancelJob2(http, queue.Name.c_str(), job, 0);
    m_cups->httpClose(http);
}

// A request about the queue at `printerUri`, on behalf of the user who runs the program.
ipp_t *PrintSystem::NewRequest(ipp_op_t operation, const std::string &printerUri) const
{
    ipp_t *request = m_cups->ippNewRequest(operation);
    m_cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                         printerUri.c_str());
    m_cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                         m_cups->cupsUser());
    return request;
}

bool PrintSystem::Subscribe(const PrintQueue &queue)
{
    ipp_t *request = NewRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS, queue.Uri);
    m_cups->ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method",
                         nullptr, "ippget");
    const std::array<const char *, 2> events{ "job-state-changed", "printer-state-changed" };
    m_cups->ippAddStrings(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                          static_cast<int>(events.size()), nullptr, events.data());
    m_cups->ippAddInteger(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration",
                          SubscriptionLeaseSeconds);
    const Ipp response = Request(request, "/");
    ipp_attribute_t *id = response
            ? m_cups->ippFindAttribute(response.get(), "notify-subscription-id", IPP_TAG_INTEGER)
            : nullptr;
    m_subscription = id ? m_cups->ippGetInteger(id, 0) : 0;
    m_subscribedQueue = queue.Uri;
    return m_subscription != 0;
}

// Best effort: a subscription left behind ends with its lease.
void PrintSystem::Unsubscribe()
{
    if (m_subscription == 0)
        return;
    ipp_t *request = NewRequest(IPP_OP_CANCEL_SUBSCRIPTION, m_subscribedQueue);
    m_cups->ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id",
                          m_subscription);
    m_subscription = 0;
    try {
        Request(request, "/");
    } catch (const PrintError &) {
        // Unanswered: the lease ends it.
    }
}

JobWatch PrintSystem::Follow(const PrintQueue &queue, int job)
{
    ipp_t *request = NewRequest(IPP_OP_GET_NOTIFICATIONS, queue.Uri);
    m_cups->ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids",
                          m_subscription);
    m_cups->ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers",
                          m_nextEvent);
    Ipp response{ nullptr, m_cups->ippDelete };
    try {
        response = Request(request, "/");
    } catch (const PrintError &) {
        // A scheduler that is busy or stopped for a while: ask again later.
        return JobWatch::Going;
    }
    // The subscription is gone (its lease ran out): nothing more to learn.
    if (!response)
        return JobWatch::Ended;

    std::vector<Event> events;
    for (ipp_attribute_t *attribute = m_cups->ippFirstAttribute(response.get()); attribute;
         attribute = m_cups->ippNextAttribute(response.get())) {
        const char *name = m_cups->ippGetName(attribute);
        if (m_cups->ippGetGroupTag(attribute) != IPP_TAG_EVENT_NOTIFICATION || !name) {
            continue;
        }
        const std::string_view key(name);
        if (key == "notify-sequence-number")
            events.emplace_back().Sequence = m_cups->ippGetInteger(attribute, 0);
        if (events.empty())
            continue;
        Event &event = events.back();
        if (key == "notify-job-id")
            event.Job = m_cups->ippGetInteger(attribute, 0);
        else if (key == "job-state")
            event.JobState = m_cups->ippGetInteger(attribute, 0);
        else if (key == "printer-state")
            event.PrinterState = m_cups->ippGetInteger(attribute, 0);
        else if (key == "notify-text")
            event.Text = Text(m_cups->ippGetString(attribute, 0, nullptr));
        else if (key == "printer-state-reasons")
            for (int i = 0; i < m_cups->ippGetCount(attribute); ++i)
                event.PrinterReasons.push_back(Text(m_cups->ippGetString(attribute, i, nullptr)));
    }

    for (const Event &event : events) {
        m_nextEvent = std::max(m_nextEvent, event.Sequence + 1);
        if (event.Job == job) {
            if (event.JobState == JobStopped || event.JobState == JobAborted)
                throw PrintError(FailedJobMessage(queue.Name, event.Text));
            if (event.JobState == JobCanceled || event.JobState == JobCompleted)
                return JobWatch::Ended;
        } else if (event.Job == 0 && event.PrinterState == PrinterStopped) {
            // A queue paused by hand only waits; one stopped by an error says so in a reason
            // of severity "error".
            const auto error = std::find_if(
                    event.PrinterReasons.begin(), event.PrinterReasons.end(),
                    [](const std::string &reason) { return EndsWith(reason, "-error"); });
            if (error != event.PrinterReasons.end())
                throw PrintError(FailedJobMessage(queue.Name, *error));
        }
    }
    return JobWatch::Going;
}

} // namespace report
