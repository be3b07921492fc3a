// SPDX-License-Identifier: MIT
#include "printing/JobSubmission.h"

#include "printing/CupsLibrary.h"
#include "printing/Destination.h"
#include "printing/PrintControl.h"
#include "printout/PrintFailure.h"
#include "printing/ServerConnection.h"

#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include <poll.h>

namespace printing {

using printout::Failure;
using printout::PrintError;

namespace {

// How much of the document goes to libcups at a time; its taking each part is a response.
constexpr std::size_t ChunkSize = std::size_t{ 64 } * 1024;

// The hand-over of one job, on the connection of its print.
class JobSubmission
{
public:
    JobSubmission(ServerConnection &connection, const Destination &destination)
        : m_connection(connection),
          m_cups(connection.Cups()),
          m_http(connection.Http()),
          m_destination(destination)
    {
    }

    SubmittedJob Submit(const std::string &title, std::string_view pdf)
    {
        using Ipp = std::unique_ptr<ipp_t, decltype(m_cups.ippDelete)>;
        const Ipp request(PrintJobRequest(title), m_cups.ippDelete);
        SendHead(request.get(), pdf.size());
        WaitForContinue();
        SendAllButLastByte(pdf);
        SendLastByte(pdf.back());

        const Ipp response(m_cups.cupsGetResponse(m_http, m_destination.Resource.c_str()),
                           m_cups.ippDelete);
        m_connection.ThrowIfCutShort();
        // No answer to the whole request: libcups's last error may be an earlier call's. The
        // scheduler may have refused it in HTTP; or the job may be there.
        if (!response) {
            const http_status_t status = m_cups.httpGetStatus(m_http);
            if (status >= HTTP_STATUS_BAD_REQUEST)
                ThrowRefused(m_cups.httpStatus(status));
            throw PrintError(Failure::LostOnceSent);
        }
        // The answer's own status and message, which libcups has just taken from it.
        if (m_cups.cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
            ThrowRefused(m_cups.cupsLastErrorString());
        return { .Id = IntegerOf(response.get(), "job-id"),
                 .Subscription = IntegerOf(response.get(), "notify-subscription-id") };
    }

private:
    ipp_t *PrintJobRequest(const std::string &title) const
    {
        ipp_t *request = m_cups.ippNewRequest(IPP_OP_PRINT_JOB);
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            m_destination.Uri.c_str());
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, m_cups.cupsUser());
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                            title.c_str());
        // Every option of the destination, and the document's format (an option too, for
        // cupsEncodeOptions2), in the groups where cupsCreateJob puts them.
        std::vector<std::pair<std::string, std::string>> named = m_destination.Options;
        named.emplace_back("document-format", "application/pdf");
        std::vector<cups_option_t> options;
        options.reserve(named.size());
        for (auto &[name, value] : named)
            options.push_back({ name.data(), value.data() });
        for (const ipp_tag_t group : { IPP_TAG_OPERATION, IPP_TAG_JOB, IPP_TAG_SUBSCRIPTION })
            m_cups.cupsEncodeOptions2(request, static_cast<int>(options.size()), options.data(),
                                      group);
        // A subscription of its own to the changes of the job's state: its events hold the print
        // system's words when it stops the job, which the job's attributes may lack.
        m_cups.ippAddSeparator(request);
        m_cups.ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method",
                            nullptr, "ippget");
        m_cups.ippAddString(request, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events",
                            nullptr, "job-state-changed");
        return request;
    }

    // The request's HTTP head and its IPP part. No retry on another connection: a request sent
    // twice could make two jobs.
    void SendHead(ipp_t *request, std::size_t documentSize)
    {
        m_cups.httpClearFields(m_http);
        m_cups.httpSetExpect(m_http, HTTP_STATUS_CONTINUE);
        m_cups.httpSetField(m_http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
        if (const char *authorization = m_cups.httpGetAuthString(m_http))
            m_cups.httpSetField(m_http, HTTP_FIELD_AUTHORIZATION, authorization);
        m_cups.httpSetLength(m_http, m_cups.ippLength(request) + documentSize);
        if (m_cups.httpPost(m_http, m_destination.Resource.c_str()) != 0)
            ThrowLost();
        ipp_state_t state = IPP_STATE_IDLE;
        while ((state = m_cups.ippWrite(m_http, request)) != IPP_STATE_DATA) {
            if (state == IPP_STATE_ERROR)
                ThrowLost();
        }
    }

    // The scheduler's answer to the head: it asks for the body, or refuses. (libcups's own requests
    // send the body after a second of silence: a print system that went silent may get it whole.)
    void WaitForContinue()
    {
        while (!m_cups.httpWait(m_http, ServerConnection::PollMilliseconds)) {
            if (m_cups.httpGetFd(m_http) < 0 || !m_connection.KeepWaiting())
                ThrowLost();
        }
        const http_status_t status = m_cups.httpUpdate(m_http);
        if (status != HTTP_STATUS_CONTINUE)
            ThrowFor(status);
        m_connection.Control().Responded();
    }

    void SendAllButLastByte(std::string_view pdf)
    {
        const std::string_view body = pdf.substr(0, pdf.size() - 1);
        for (std::size_t offset = 0; offset < body.size(); offset += ChunkSize) {
            const std::string_view chunk = body.substr(offset, ChunkSize);
            const http_status_t status =
                    m_cups.cupsWriteRequestData(m_http, chunk.data(), chunk.size());
            if (status != HTTP_STATUS_CONTINUE)
                ThrowFor(status);
            m_connection.Control().Responded();
        }
        if (m_cups.httpFlushWrite(m_http) < 0)
            ThrowLost();
    }

    // Sends the last byte at once, or not at all: only once the connection can take it without
    // waiting, and only if the PrintQueue has not given up meanwhile.
    void SendLastByte(char last)
    {
        pollfd writable{ .fd = m_cups.httpGetFd(m_http), .events = POLLOUT, .revents = 0 };
        for (;;) {
            const int ready = ::poll(&writable, 1, ServerConnection::PollMilliseconds);
            if (ready > 0)
                break;
            if ((ready < 0 && errno != EINTR) || !m_connection.KeepWaiting())
                ThrowLost();
        }
        PrintControl &control = m_connection.Control();
        // The PrintQueue has given up, and told the pupil so.
        if (!control.BeginLastByte())
            throw PrintError(Failure::Unanswered, {}, {}, control.ResponseLimit());
        const http_status_t status = m_cups.cupsWriteRequestData(m_http, &last, 1);
        control.LastByteSent();
        // The scheduler may have answered at once, which libcups then reads.
        if (status != HTTP_STATUS_CONTINUE && status != HTTP_STATUS_OK)
            ThrowFor(status);
    }

    int IntegerOf(ipp_t *response, const char *name) const
    {
        ipp_attribute_t *attribute = m_cups.ippFindAttribute(response, name, IPP_TAG_INTEGER);
        return attribute ? m_cups.ippGetInteger(attribute, 0) : 0;
    }

    // The connection failed before the request was whole, or a wait was cut short.
    [[noreturn]] void ThrowLost() const
    {
        m_connection.ThrowIfCutShort();
        throw PrintError(Failure::ConnectionLost);
    }

    [[noreturn]] void ThrowRefused(const char *reason) const
    {
        throw PrintError(Failure::Refused, m_destination.Name, reason ? reason : "");
    }

    // An HTTP status other than the one expected: a refusal, unless the connection failed.
    [[noreturn]] void ThrowFor(http_status_t status) const
    {
        if (status == HTTP_STATUS_ERROR || m_connection.WasCutShort())
            ThrowLost();
        ThrowRefused(m_cups.httpStatus(status));
    }

    ServerConnection &m_connection;
    const CupsLibrary &m_cups;
    http_t *m_http;
    const Destination &m_destination;
};

} // namespace

SubmittedJob SubmitJob(ServerConnection &connection, const Destination &destination,
                       const std::string &title, const std::string &pdf)
{
    if (pdf.empty())
        throw PrintError(Failure::Other, {}, "the document to print is empty");
    if (!connection.Reconnect())
        throw PrintError(Failure::ConnectionLost);
    return JobSubmission(connection, destination).Submit(title, pdf);
}

} // namespace printing
