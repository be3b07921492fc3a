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
class JobFollower
{
public:
    JobFollower(ServerConnection &connection, const Destination &destination,
                const SubmittedJob &job)
        : m_connection(connection),
          m_cups(connection.Cups()),
          m_destination(destination),
          m_job(job),
          m_byEvents(job.Subscription != 0)
    {
    }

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

private:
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

    ServerConnection &m_connection;
    const CupsLibrary &m_cups;
    const Destination &m_destination;
    const SubmittedJob &m_job;
    bool m_byEvents;
    std::string m_eventText; // what the events said of a stopped or failed job
    int m_nextEvent = 1;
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
