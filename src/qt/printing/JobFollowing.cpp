// SPDX-License-Identifier: MIT
#include "printing/JobFollowing.h"

#include "printing/CupsLibrary.h"
#include "printing/Destination.h"
#include "printing/JobSubmission.h"
#include "printing/PrintControl.h"
#include "printing/ServerConnection.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>
#include <vector>

namespace printing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long a job is followed at most after it was handed over.
constexpr Clock::duration FollowLimit = 5min;
constexpr Clock::duration FirstPause = 250ms;
constexpr Clock::duration LongestPause = 8s;

// What one read of the job told.
struct Reading
{
    bool Responded = false;
    bool Ended = false;
    // The job was stopped or aborted, for this reason.
    std::optional<std::string> Failure = std::nullopt;
};

// A change of the job's state that its events tell, with the print system's words.
struct JobEvent
{
    int State = 0;
    std::string Text;
};

bool HasFailed(int jobState)
{
    return jobState == IPP_JSTATE_STOPPED || jobState == IPP_JSTATE_ABORTED;
}

// The reads of one job, on the connection of its print.
class JobFollower
{
public:
    JobFollower(ServerConnection &connection, const Destination &destination,
                const SubmittedJob &job)
        : m_connection(connection),
          m_cups(connection.Cups()),
          m_destination(destination),
          m_job(job)
    {
    }

    // How the job is, from its own attributes: its state, and the printer's words about it.
    Reading Read()
    {
        const Response response = Ask(IPP_OP_GET_JOB_ATTRIBUTES, "job-id", m_job.Id);
        const ipp_status_t status = m_cups.cupsLastError();
        if (!response)
            return {};
        // The job is gone: it ended, or the print system forgot it.
        if (status == IPP_STATUS_ERROR_NOT_FOUND)
            return { .Responded = true, .Ended = true };
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE)
            return {};
        ipp_attribute_t *state = m_cups.ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
        const int jobState = state ? m_cups.ippGetInteger(state, 0) : 0;
        if (!HasFailed(jobState))
            return { .Responded = true, .Ended = jobState >= IPP_JSTATE_CANCELED };
        std::optional<std::string> reason = TextOf(
                m_cups.ippFindAttribute(response.get(), "job-printer-state-message", IPP_TAG_TEXT));
        if (reason->empty())
            reason = ReasonInEvents();
        // Unanswered, the events are asked for again at the next read.
        return { .Responded = reason.has_value(), .Failure = reason };
    }

private:
    using Response = std::unique_ptr<ipp_t, decltype(&::ippDelete)>;

    // The answer to `operation` about the job, which `name` = `value` names; null when there
    // was none.
    Response Ask(ipp_op_t operation, const char *name, int value)
    {
        ipp_t *request = m_cups.ippNewRequest(operation);
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            m_destination.Uri.c_str());
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, m_cups.cupsUser());
        m_cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, name, value);
        Response response(m_cups.cupsDoRequest(m_connection.Http(), request, "/"),
                          m_cups.ippDelete);
        if (m_connection.WasCutShort())
            response.reset();
        return response;
    }

    // Some of the print system's reasons for stopping a job are only in the job's events
    // ("Stopping job because the scheduler could not open the output file." leaves
    // job-printer-state-message empty): the words of the last event that stopped or aborted it,
    // from the subscription made with the job, whose every event is about the job. None when
    // unanswered.
    std::optional<std::string> ReasonInEvents()
    {
        if (m_job.Subscription == 0)
            return "";
        const Response response =
                Ask(IPP_OP_GET_NOTIFICATIONS, "notify-subscription-ids", m_job.Subscription);
        if (!response)
            return std::nullopt;
        // Each event starts with its notify-sequence-number; the job's state and the print
        // system's words follow in any order.
        std::vector<JobEvent> events;
        for (ipp_attribute_t *attribute = m_cups.ippFirstAttribute(response.get()); attribute;
             attribute = m_cups.ippNextAttribute(response.get())) {
            const char *name = m_cups.ippGetName(attribute);
            if (m_cups.ippGetGroupTag(attribute) != IPP_TAG_EVENT_NOTIFICATION || !name)
                continue;
            const std::string_view key(name);
            if (key == "notify-sequence-number")
                events.emplace_back();
            else if (!events.empty() && key == "job-state")
                events.back().State = m_cups.ippGetInteger(attribute, 0);
            else if (!events.empty() && key == "notify-text")
                events.back().Text = TextOf(attribute);
        }
        const auto failed = std::find_if(events.rbegin(), events.rend(), [](const JobEvent &event) {
            return HasFailed(event.State);
        });
        return failed == events.rend() ? "" : failed->Text;
    }

    std::string TextOf(ipp_attribute_t *attribute) const
    {
        const char *text = attribute ? m_cups.ippGetString(attribute, 0, nullptr) : nullptr;
        return text ? text : "";
    }

    ServerConnection &m_connection;
    const CupsLibrary &m_cups;
    const Destination &m_destination;
    const SubmittedJob &m_job;
};

} // namespace

std::optional<std::string> FollowJob(ServerConnection &connection, const Destination &destination,
                                     const SubmittedJob &job)
{
    JobFollower follower(connection, destination, job);
    PrintControl &control = connection.Control();
    const Clock::time_point end = Clock::now() + FollowLimit;
    Clock::duration pause = FirstPause;
    bool connected = true;
    while (Clock::now() < end && control.Pause(pause)) {
        pause = std::min(pause * 2, LongestPause);
        connection.LimitWaits(control.ResponseLimit());
        if (!connected && !connection.Reconnect())
            continue;
        const Reading reading = follower.Read();
        // A connection that went unanswered may be broken: the next read starts afresh.
        connected = reading.Responded;
        if (reading.Failure || reading.Ended)
            return reading.Failure;
    }
    return std::nullopt;
}

} // namespace printing
