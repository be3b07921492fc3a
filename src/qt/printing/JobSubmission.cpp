// SPDX-License-Identifier: MIT
#include "printing/JobSubmission.h"

#include "printing/Authentication.h"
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

using Ipp = std::unique_ptr<ipp_t, void (*)(ipp_t *)>;

// How the print system answered one sending of the request: its HTTP status, and with 200 its IPP
// response. `Whole` once the request's last byte went.
struct Reply
{
    http_status_t Status;
    bool Whole;
    Ipp Response;
};

// The hand-over of one job, on the connection of its print.
class JobSubmission
{
public:
    JobSubmission(ServerConnection &connection, Authentication &authentication,
                  const Destination &destination)
        : m_connection(connection),
          m_authentication(authentication),
          m_cups(connection.Cups()),
          m_http(connection.Http()),
          m_destination(destination)
    {
    }

    // The request goes again, as libcups's own requests go, while the print system asks for
    // something first: who prints (401), once for each scheme; an encrypted connection (426);
    // no "Expect: 100-continue" (417). None of these makes a job.
    SubmittedJob Submit(const std::string &title, std::string_view pdf)
    {
        const Ipp request(PrintJobRequest(title), m_cups.ippDelete);
        PrintControl &control = m_connection.Control();
        for (;;) {
            m_cups.ippSetState(request.get(), IPP_STATE_IDLE);
            Reply reply = Send(request.get(), pdf);
            if (reply.Status == HTTP_STATUS_ERROR
                || (reply.Status == HTTP_STATUS_OK && !reply.Response))
                ThrowFor(reply);
            control.Responded();
            if (reply.Status == HTTP_STATUS_OK)
                return JobOf(reply.Response.get());
            // Refused: the hand-over is open again, unless the PrintQueue has given up meanwhile
            // (and told the pupil so).
            if (reply.Whole && !control.Reopen())
                throw PrintError(Failure::Unanswered, {}, {}, control.ResponseLimit());
            switch (reply.Status) {
            case HTTP_STATUS_UNAUTHORIZED:
                if (!m_authentication.Next(m_destination.Resource))
                    ThrowFor(reply);
                break;
            case HTTP_STATUS_UPGRADE_REQUIRED:
                if (m_cups.httpIsEncrypted(m_http))
                    ThrowFor(reply);
                break;
            case HTTP_STATUS_EXPECTATION_FAILED:
                if (!m_expect)
                    ThrowFor(reply);
                m_expect = false;
                break;
            default:
                ThrowFor(reply);
            }
            SendAgain(reply);
        }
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

    // The whole request, its last byte only through the gate, and the print system's reply.
    Reply Send(ipp_t *request, std::string_view pdf)
    {
        SendHead(request, pdf.size());
        if (m_expect) {
            if (const http_status_t status = WaitForContinue(); status != HTTP_STATUS_CONTINUE)
                return Unread(status, false);
        }
        if (const http_status_t status = SendAllButLastByte(pdf); status != HTTP_STATUS_CONTINUE)
            return Unread(status, false);
        // A refusal at once has been read whole already; the rest of any other reply is read now.
        if (const http_status_t status = SendLastByte(pdf.back());
            status != HTTP_STATUS_CONTINUE && status != HTTP_STATUS_OK)
            return Unread(status, true);
        return ReadReply();
    }

    // The request's HTTP head and its IPP part, with what the print system asked of the last
    // sending.
    void SendHead(ipp_t *request, std::size_t documentSize)
    {
        m_cups.httpClearFields(m_http);
        m_cups.httpSetExpect(m_http, m_expect ? HTTP_STATUS_CONTINUE : http_status_t{});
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

    // The scheduler's answer to the head: "100 Continue" asks for the body. (libcups's own requests
    // send the body after a second of silence: a print system that went silent may get it whole.)
    http_status_t WaitForContinue()
    {
        while (!m_cups.httpWait(m_http, ServerConnection::PollMilliseconds)) {
            if (m_cups.httpGetFd(m_http) < 0 || !m_connection.KeepWaiting())
                ThrowLost();
        }
        const http_status_t status = m_cups.httpUpdate(m_http);
        if (status == HTTP_STATUS_CONTINUE)
            m_connection.Control().Responded();
        else if (status != HTTP_STATUS_ERROR)
            m_cups.httpFlush(m_http);
        return status;
    }

    // HTTP_STATUS_CONTINUE, or the print system's answer that came meanwhile.
    http_status_t SendAllButLastByte(std::string_view pdf)
    {
        const std::string_view body = pdf.substr(0, pdf.size() - 1);
        for (std::size_t offset = 0; offset < body.size(); offset += ChunkSize) {
            const std::string_view chunk = body.substr(offset, ChunkSize);
            const http_status_t status =
                    m_cups.cupsWriteRequestData(m_http, chunk.data(), chunk.size());
            if (status != HTTP_STATUS_CONTINUE)
                return status;
            m_connection.Control().Responded();
        }
        if (m_cups.httpFlushWrite(m_http) < 0)
            ThrowLost();
        return HTTP_STATUS_CONTINUE;
    }

    // Sends the last byte at once, or not at all: only once the connection can take it without
    // waiting, and only if the PrintQueue has not given up meanwhile. Gives the status of a reply
    // that came at once, or HTTP_STATUS_CONTINUE.
    http_status_t SendLastByte(char last)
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
        return status;
    }

    // A reply with no IPP response to read.
    Reply Unread(http_status_t status, bool whole) const
    {
        return { status, whole, { nullptr, m_cups.ippDelete } };
    }

    // The print system's reply to the whole request.
    Reply ReadReply()
    {
        http_status_t status = HTTP_STATUS_CONTINUE;
        while ((status = m_cups.httpUpdate(m_http)) == HTTP_STATUS_CONTINUE) { }
        m_connection.ThrowIfCutShort();
        if (status != HTTP_STATUS_OK) {
            if (status != HTTP_STATUS_ERROR)
                m_cups.httpFlush(m_http);
            return Unread(status, true);
        }
        Ipp response(m_cups.ippNew(), m_cups.ippDelete);
        ipp_state_t state = IPP_STATE_IDLE;
        while ((state = m_cups.ippRead(m_http, response.get())) != IPP_STATE_DATA) {
            if (state == IPP_STATE_ERROR)
                return Unread(HTTP_STATUS_ERROR, true);
        }
        return { status, true, std::move(response) };
    }

    // Before the request goes again: a connection that the print system keeps open after its
    // reply to the whole request is used again; any other one is made anew, and encrypted once
    // the print server asked for that.
    void SendAgain(const Reply &reply)
    {
        const bool open = reply.Whole && reply.Status != HTTP_STATUS_UPGRADE_REQUIRED
                && m_cups.httpGetFd(m_http) >= 0
                && m_cups.httpGetKeepAlive(m_http) != HTTP_KEEPALIVE_OFF;
        if (!open && !m_connection.Reconnect())
            throw PrintError(Failure::ConnectionLost);
        if (reply.Status == HTTP_STATUS_UPGRADE_REQUIRED
            && m_cups.httpEncryption(m_http, HTTP_ENCRYPTION_REQUIRED) != 0)
            throw PrintError(Failure::ConnectionLost);
    }

    SubmittedJob JobOf(ipp_t *response) const
    {
        const ipp_status_t status = m_cups.ippGetStatusCode(response);
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            ipp_attribute_t *message =
                    m_cups.ippFindAttribute(response, "status-message", IPP_TAG_TEXT);
            const char *text = message ? m_cups.ippGetString(message, 0, nullptr) : nullptr;
            ThrowRefused(text ? text : m_cups.ippErrorString(status));
        }
        return { .Id = IntegerOf(response, "job-id"),
                 .Subscription = IntegerOf(response, "notify-subscription-id") };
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

    // A reply that ends the hand-over: no reply at all (the connection failed: once the request
    // was whole, the job may be there), or a refusal, in the print system's words.
    [[noreturn]] void ThrowFor(const Reply &reply) const
    {
        if (reply.Status == HTTP_STATUS_ERROR || m_connection.WasCutShort()) {
            m_connection.ThrowIfCutShort();
            throw PrintError(reply.Whole ? Failure::LostOnceSent : Failure::ConnectionLost);
        }
        if (reply.Status == HTTP_STATUS_UNAUTHORIZED)
            throw PrintError(Failure::NotAuthenticated, m_connection.ServerName(),
                             m_cups.cupsUser());
        if (reply.Status == HTTP_STATUS_FORBIDDEN)
            throw PrintError(Failure::NotAllowed, m_connection.ServerName(), m_cups.cupsUser());
        ThrowRefused(m_cups.httpStatus(reply.Status));
    }

    ServerConnection &m_connection;
    Authentication &m_authentication;
    const CupsLibrary &m_cups;
    http_t *m_http;
    const Destination &m_destination;
    bool m_expect = true; // the head asks for "100 Continue" before the body goes
};

} // namespace

SubmittedJob SubmitJob(ServerConnection &connection, Authentication &authentication,
                       const Destination &destination, const std::string &title,
                       const std::string &pdf)
{
    if (pdf.empty())
        throw PrintError(Failure::Other, {}, "the document to print is empty");
    if (!connection.Reconnect())
        throw PrintError(Failure::ConnectionLost);
    return JobSubmission(connection, authentication, destination).Submit(title, pdf);
}

} // namespace printing
