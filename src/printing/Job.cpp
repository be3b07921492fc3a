// SPDX-License-Identifier: MIT
#include "printing/Job.h"

#include "printing/CupsLibrary.h"
#include "printing/PrintControl.h"
#include "printing/PrintError.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include <poll.h>
#include <strings.h>

namespace printing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

int KeepWaitingCallback(http_t *, void *connection)
{
    return static_cast<ServerConnection *>(connection)->KeepWaiting() ? 1 : 0;
}

// The print server the settings name, as host[:port]; empty for this machine's own print system
// (its socket, or the scheduler on localhost, where libcups looks when nothing is named).
std::string NamedServer(const CupsLibrary &cups)
{
    const std::string host = cups.cupsServer();
    if (host.empty() || host.front() == '/' || strcasecmp(host.c_str(), "localhost") == 0)
        return {};
    const int port = cups.ippPort();
    return port == IPP_PORT ? host : host + ':' + std::to_string(port);
}

// How much of the document goes to libcups at a time; its taking each part is an answer.
constexpr std::size_t ChunkSize = std::size_t{ 64 } * 1024;

// What the printer says nothing about its paper: A4, printable to the edges.
constexpr Paper UnknownPaper{ 210, 297, 0, 0, 0, 0 };

void ThrowIfCutShort(const ServerConnection &connection)
{
    if (connection.WasCutShort())
        throw connection.Unreachable();
}

struct DestinationInfo
{
    const CupsLibrary &Cups;
    http_t *Http;
    cups_dest_t *Dest;
    cups_dinfo_t *Info;

    // The paper of that name, or the printer's own default for none, if the printer has it.
    std::optional<Paper> MediaNamed(const std::string &name) const
    {
        cups_size_t size{};
        if (!(name.empty() ? Cups.cupsGetDestMediaDefault(Http, Dest, Info,
                                                          CUPS_MEDIA_FLAGS_DEFAULT, &size)
                           : Cups.cupsGetDestMediaByName(Http, Dest, Info, name.c_str(),
                                                         CUPS_MEDIA_FLAGS_DEFAULT, &size)))
            return std::nullopt;
        // cups_size_t gives hundredths of a millimetre.
        constexpr double perMillimetre = 100;
        return Paper{ size.width / perMillimetre, size.length / perMillimetre,
                      size.left / perMillimetre,  size.top / perMillimetre,
                      size.right / perMillimetre, size.bottom / perMillimetre };
    }

    // The media the saved options choose: `media` (a size, perhaps with a source or type after a
    // comma) or the driver's PageSize, each by its name or as a driver's name ("A5"); then the
    // printer's own default.
    std::vector<std::string> ChosenMediaNames() const
    {
        std::vector<std::string> names;
        const auto add = [this, &names](const std::string &name) {
            names.push_back(name);
            if (const pwg_media_t *pwg = Cups.pwgMediaForPPD(name.c_str()))
                names.emplace_back(pwg->pwg);
        };
        if (const char *media = Cups.cupsGetOption("media", Dest->num_options, Dest->options)) {
            std::istringstream parts(media);
            for (std::string part; std::getline(parts, part, ',');)
                add(part);
        } else if (const char *pageSize =
                           Cups.cupsGetOption("PageSize", Dest->num_options, Dest->options)) {
            add(pageSize);
        }
        if (ipp_attribute_t *byDefault = Cups.cupsFindDestDefault(Http, Dest, Info, "media")) {
            if (const char *name = Cups.ippGetString(byDefault, 0, nullptr))
                names.emplace_back(name);
        }
        names.emplace_back();
        return names;
    }

    Paper ChosenPaper() const
    {
        for (const std::string &name : ChosenMediaNames()) {
            if (const std::optional<Paper> paper = MediaNamed(name))
                return *paper;
        }
        return UnknownPaper;
    }
};

// The path of `uri` ("/printers/NAME"), or empty.
std::string ResourceOf(const CupsLibrary &cups, const std::string &uri)
{
    std::array<char, 32> scheme{};
    std::array<char, 256> userName{};
    std::array<char, 256> host{};
    std::array<char, 1024> resource{};
    int port = 0;
    if (cups.httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme.data(),
                             static_cast<int>(scheme.size()), userName.data(),
                             static_cast<int>(userName.size()), host.data(),
                             static_cast<int>(host.size()), &port, resource.data(),
                             static_cast<int>(resource.size()))
        < HTTP_URI_STATUS_OK)
        return {};
    return resource.data();
}

// The hand-over of one job, on the connection of its print.
struct Submission
{
    ServerConnection &m_connection;
    const CupsLibrary &m_cups;
    http_t *m_http;
    const Destination &m_destination;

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
        if (m_connection.WasCutShort())
            throw m_connection.Unreachable();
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
        SubmittedJob job;
        job.Id = IntegerOf(response.get(), "job-id");
        job.Subscription = IntegerOf(response.get(), "notify-subscription-id");
        return job;
    }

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
        // A subscription of its own to the changes of the job's state, read by asking for them.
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
        m_connection.Control().Answered();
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
            m_connection.Control().Answered();
        }
        if (m_cups.httpFlushWrite(m_http) < 0)
            ThrowLost();
    }

    // Sends the last byte at once, or not at all: only once the connection can take it without
    // waiting, and only if the Printer has not given up meanwhile.
    void SendLastByte(char last)
    {
        pollfd writable{ m_cups.httpGetFd(m_http), POLLOUT, 0 };
        for (;;) {
            const int ready = ::poll(&writable, 1, ServerConnection::PollMilliseconds);
            if (ready > 0)
                break;
            if ((ready < 0 && errno != EINTR) || !m_connection.KeepWaiting())
                ThrowLost();
        }
        PrintControl &control = m_connection.Control();
        // The Printer has given up, and told the pupil so.
        if (!control.BeginLastByte())
            throw PrintError(Failure::Unanswered, {}, {}, control.AnswerLimit());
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
        if (m_connection.WasCutShort())
            throw m_connection.Unreachable();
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
};

constexpr Clock::duration FirstPause = 250ms;
constexpr Clock::duration LongestPause = 8s;

// What one read of the job told.
struct Reading
{
    bool Answered = false;
    bool Ended = false;
    bool EventsEnded = false; // no more events will come: the job has stopped or ended
    std::optional<std::string> Failure; // the job was stopped or aborted, for this reason
};

// A state of the job, with the print system's words about it.
struct JobState
{
    int Job = 0;
    int State = 0;
    std::string Text;
};

// The reads of one job's state, on the connection of its print.
struct JobFollower
{
    ServerConnection &m_connection;
    const CupsLibrary &m_cups;
    const Destination &m_destination;
    const SubmittedJob &m_job;
    bool m_byEvents;
    std::string m_eventText; // what the events said of a stopped or failed job
    int m_nextEvent;

    // What the job's events since the last read tell. Once they tell that it stopped or failed,
    // or no more will come (the print system drops a subscription soon after its job ends), the
    // job's own attributes tell how it is, with the printer's words about it, from then on.
    Reading Read()
    {
        Reading reading = Ask();
        if (m_byEvents && reading.Answered && (reading.Failure || reading.EventsEnded)) {
            m_byEvents = false;
            m_eventText = reading.Failure.value_or("");
            reading = Ask();
        }
        return reading;
    }

    Reading Ask()
    {
        ipp_t *request = m_cups.ippNewRequest(m_byEvents ? IPP_OP_GET_NOTIFICATIONS
                                                         : IPP_OP_GET_JOB_ATTRIBUTES);
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            m_destination.Uri.c_str());
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, m_cups.cupsUser());
        if (m_byEvents) {
            m_cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER,
                                 "notify-subscription-ids", m_job.Subscription);
            m_cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER,
                                 "notify-sequence-numbers", m_nextEvent);
        } else {
            m_cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", m_job.Id);
        }
        const std::unique_ptr<ipp_t, decltype(m_cups.ippDelete)> response(
                m_cups.cupsDoRequest(m_connection.Http(), request, "/"), m_cups.ippDelete);
        const ipp_status_t status = m_cups.cupsLastError();
        Reading reading;
        if (!response || m_connection.WasCutShort())
            return reading;
        reading.Answered = true;
        // The subscription or the job is gone: it ended, or the print system forgot it.
        if (status == IPP_STATUS_ERROR_NOT_FOUND) {
            (m_byEvents ? reading.EventsEnded : reading.Ended) = true;
            return reading;
        }
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            reading.Answered = false;
            return reading;
        }
        reading.EventsEnded = status == IPP_STATUS_OK_EVENTS_COMPLETE;
        for (const JobState &state : m_byEvents ? Events(response.get()) : State(response.get())) {
            if (state.Job != m_job.Id)
                continue;
            if (state.State == IPP_JSTATE_STOPPED || state.State == IPP_JSTATE_ABORTED) {
                reading.Failure = state.Text.empty() ? m_eventText : state.Text;
                return reading;
            }
            reading.Ended = reading.Ended || state.State >= IPP_JSTATE_CANCELED;
        }
        return reading;
    }

    // Each event starts with its notify-sequence-number; its job, the job's state and the print
    // system's text follow in any order.
    std::vector<JobState> Events(ipp_t *response)
    {
        std::vector<JobState> events;
        for (ipp_attribute_t *attribute = m_cups.ippFirstAttribute(response); attribute;
             attribute = m_cups.ippNextAttribute(response)) {
            const char *name = m_cups.ippGetName(attribute);
            if (m_cups.ippGetGroupTag(attribute) != IPP_TAG_EVENT_NOTIFICATION || !name)
                continue;
            const std::string_view key(name);
            if (key == "notify-sequence-number") {
                m_nextEvent = std::max(m_nextEvent, m_cups.ippGetInteger(attribute, 0) + 1);
                events.emplace_back();
            } else if (events.empty()) {
                continue;
            } else if (key == "notify-job-id") {
                events.back().Job = m_cups.ippGetInteger(attribute, 0);
            } else if (key == "job-state") {
                events.back().State = m_cups.ippGetInteger(attribute, 0);
            } else if (key == "notify-text") {
                events.back().Text = TextOf(attribute);
            }
        }
        return events;
    }

    // The job's own attributes: its state, and the printer's message about it.
    std::vector<JobState> State(ipp_t *response) const
    {
        ipp_attribute_t *state = m_cups.ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
        ipp_attribute_t *text =
                m_cups.ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT);
        if (!state)
            return {};
        return { { m_job.Id, m_cups.ippGetInteger(state, 0), text ? TextOf(text) : "" } };
    }

    std::string TextOf(ipp_attribute_t *attribute) const
    {
        const char *text = m_cups.ippGetString(attribute, 0, nullptr);
        return text ? text : "";
    }
};

} // namespace

Destination FindDefaultDestination(const ServerConnection &connection)
{
    const CupsLibrary &cups = connection.Cups();
    http_t *http = connection.Http();

    const auto freeDest = [&cups](cups_dest_t *dest) { cups.cupsFreeDests(1, dest); };
    const std::unique_ptr<cups_dest_t, decltype(freeDest)> dest(
            cups.cupsGetNamedDest(http, nullptr, nullptr), freeDest);
    ThrowIfCutShort(connection);
    if (!dest) {
        // No answer at all (libcups may still tell "not found").
        if (cups.httpGetStatus(http) == HTTP_STATUS_ERROR
            || cups.cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            throw connection.Unreachable();
        // A default that the environment or the scheduler names (cupsGetDefault2 asks libcups
        // which), and yet none found: the pupil's settings name one that does not exist.
        const bool named = cups.cupsGetDefault2(http) != nullptr;
        ThrowIfCutShort(connection);
        throw PrintError(named ? Failure::InvalidPrinter : Failure::NoDefaultPrinter);
    }
    connection.Control().Answered();

    Destination destination;
    destination.Name = dest->name;
    for (int i = 0; i < dest->num_options; ++i)
        destination.Options.emplace_back(dest->options[i].name, dest->options[i].value);
    const char *uri = cups.cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    destination.Uri = uri ? uri : "ipp://localhost/printers/" + destination.Name;
    destination.Resource = ResourceOf(cups, destination.Uri);
    if (destination.Resource.empty())
        destination.Resource = "/printers/" + destination.Name;

    const auto freeInfo = [&cups](cups_dinfo_t *info) { cups.cupsFreeDestInfo(info); };
    const std::unique_ptr<cups_dinfo_t, decltype(freeInfo)> info(
            cups.cupsCopyDestInfo(http, dest.get()), freeInfo);
    ThrowIfCutShort(connection);
    connection.Control().Answered();
    destination.Media = info ? DestinationInfo{ cups, http, dest.get(), info.get() }.ChosenPaper()
                             : UnknownPaper;
    return destination;
}

// libcups is given no cancel flag: it would read a plain int that another thread writes. A connect
// ends by itself within the answer limit; the Printer, which gives up at that limit too, never
// waits for it.
ServerConnection::ServerConnection(const CupsLibrary &cups, PrintControl &control)
    : m_cups(cups), m_control(control), m_namedServer(NamedServer(cups))
{
    const Clock::time_point start = Clock::now();
    const auto limit = std::chrono::milliseconds(m_control.AnswerLimit());
    m_http = m_cups.httpConnect2(m_cups.cupsServer(), m_cups.ippPort(), nullptr, AF_UNSPEC,
                                 m_cups.cupsEncryption(), 1, static_cast<int>(limit.count()),
                                 nullptr);
    if (!m_http) {
        m_cutShort = Clock::now() - start >= limit || m_control.StopRequested();
        throw Unreachable();
    }
    m_cups.httpSetTimeout(m_http, PollMilliseconds / 1000.0, &KeepWaitingCallback, this);
    m_control.Answered();
}

ServerConnection::~ServerConnection()
{
    m_cups.httpClose(m_http);
}

PrintError ServerConnection::Unreachable() const
{
    if (m_cutShort)
        return PrintError(Failure::Unanswered, {}, {}, m_control.AnswerLimit());
    if (m_namedServer.empty())
        return PrintError(Failure::NoDefaultPrinter);
    return PrintError(Failure::ServerUnreachable, m_namedServer);
}

bool ServerConnection::Reconnect()
{
    const auto limit = std::chrono::milliseconds(m_control.AnswerLimit());
    if (m_cups.httpReconnect2(m_http, static_cast<int>(limit.count()), nullptr) != 0)
        return false;
    m_control.Answered();
    return true;
}

void ServerConnection::LimitWaits(std::chrono::milliseconds limit)
{
    m_deadline = Clock::now() + limit;
    m_cutShort = false;
}

bool ServerConnection::KeepWaiting()
{
    if (!m_control.StopRequested() && (!m_deadline || Clock::now() < *m_deadline))
        return true;
    m_cutShort = true;
    return false;
}

SubmittedJob SubmitJob(ServerConnection &connection, const Destination &destination,
                       const std::string &title, const std::string &pdf)
{
    if (pdf.empty())
        throw PrintError(Failure::Other, {}, "the document to print is empty");
    if (!connection.Reconnect())
        throw PrintError(Failure::ConnectionLost);
    return Submission{ connection, connection.Cups(), connection.Http(), destination }.Submit(title,
                                                                                              pdf);
}

std::optional<std::string> FollowJob(ServerConnection &connection, const Destination &destination,
                                     const SubmittedJob &job)
{
    JobFollower follower{ connection, connection.Cups(),     destination,
                          job,        job.Subscription != 0, {},
                          1 };
    PrintControl &control = connection.Control();
    const Clock::time_point end = Clock::now() + FollowLimit;
    Clock::duration pause = FirstPause;
    bool connected = true;
    while (Clock::now() < end && control.Pause(pause)) {
        pause = std::min(pause * 2, LongestPause);
        connection.LimitWaits(control.AnswerLimit());
        if (!connected && !connection.Reconnect())
            continue;
        const Reading reading = follower.Read();
        // A connection that went unanswered may be broken: the next read starts afresh.
        connected = reading.Answered;
        if (reading.Failure || reading.Ended)
            return reading.Failure;
    }
    return std::nullopt;
}

} // namespace printing
