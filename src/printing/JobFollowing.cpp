// SPDX-License-Identifier: MIT
#include "printing/JobFollowing.h"

#include "printing/CupsLibrary.h"
#include "printing/Destination.h"
#include "printing/JobSubmission.h"
#include "printing/PrintControl.h"
#include "printing/PrintMessages.h"
#include "printing/Printer.h"
#include "printing/ServerConnection.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace printing {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr Clock::duration FirstPause = 250ms;
constexpr Clock::duration LongestPause = 8s;

// What one read of the job's events told.
struct Reading
{
    bool Answered = false;
    bool Ended = false;
    std::optional<std::string> Failure; // the job was stopped or aborted, for this reason
};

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

    // The events since the last read.
    Reading Read()
    {
        ipp_t *request = m_cups.ippNewRequest(IPP_OP_GET_NOTIFICATIONS);
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                            m_destination.Uri.c_str());
        m_cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                            nullptr, m_cups.cupsUser());
        m_cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids",
                             m_job.Subscription);
        m_cups.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers",
                             m_nextEvent);
        const std::unique_ptr<ipp_t, decltype(m_cups.ippDelete)> response(
                m_cups.cupsDoRequest(m_connection.Http(), request, "/"), m_cups.ippDelete);
        const ipp_status_t status = m_cups.cupsLastError();
        Reading reading;
        if (!response || m_connection.WasCutShort())
            return reading;
        reading.Answered = true;
        // The subscription is gone: the job ended long ago, or the print system forgot it.
        if (status == IPP_STATUS_ERROR_NOT_FOUND) {
            reading.Ended = true;
            return reading;
        }
        if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            reading.Answered = false;
            return reading;
        }
        ReadEvents(response.get(), reading);
        // No more events will come: the job has stopped or ended.
        if (status == IPP_STATUS_OK_EVENTS_COMPLETE)
            reading.Ended = true;
        return reading;
    }

private:
    // One event of the subscription, with what matters here.
    struct Event
    {
        int Job = 0;
        int State = 0;
        std::string Text;
        int PrinterState = 0;
        std::vector<std::string> PrinterReasons;
    };

    // Each event starts with its notify-sequence-number; its job, the job's state and the print
    // system's text follow in any order.
    void ReadEvents(ipp_t *response, Reading &reading)
    {
        std::vector<Event> events;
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
                events.back().Text = TextOf(attribute, 0);
            } else if (key == "printer-state") {
                events.back().PrinterState = m_cups.ippGetInteger(attribute, 0);
            } else if (key == "printer-state-reasons") {
                for (int i = 0; i < m_cups.ippGetCount(attribute); ++i)
                    events.back().PrinterReasons.push_back(TextOf(attribute, i));
            }
        }
        for (const Event &event : events) {
            if (event.Job == m_job.Id) {
                if (event.State == IPP_JSTATE_STOPPED || event.State == IPP_JSTATE_ABORTED) {
                    reading.Failure = FailedJobMessage(m_destination.Name, event.Text);
                    return;
                }
                if (event.State >= IPP_JSTATE_CANCELED)
                    reading.Ended = true;
            } else if (event.Job == 0 && event.PrinterState == IPP_PSTATE_STOPPED) {
                // A printer paused by hand only waits; one stopped by an error says so in a
                // reason of severity "error", and the job waits for nothing.
                const auto error = std::find_if(
                        event.PrinterReasons.begin(), event.PrinterReasons.end(),
                        [](const std::string &reason) { return reason.ends_with("-error"); });
                if (error != event.PrinterReasons.end()) {
                    reading.Failure = FailedJobMessage(m_destination.Name, *error);
                    return;
                }
            }
        }
    }

    std::string TextOf(ipp_attribute_t *attribute, int index) const
    {
        const char *text = m_cups.ippGetString(attribute, index, nullptr);
        return text ? text : "";
    }

    ServerConnection &m_connection;
    const CupsLibrary &m_cups;
    const Destination &m_destination;
    const SubmittedJob &m_job;
    int m_nextEvent = 1;
};

} // namespace

void FollowJob(ServerConnection &connection, const Destination &destination,
               const SubmittedJob &job, const std::function<void(const std::string &)> &failed)
{
    if (job.Subscription == 0)
        return;
    JobFollower follower(connection, destination, job);
    PrintControl &control = connection.Control();
    const Clock::time_point end = Clock::now() + FollowLimit;
    Clock::duration pause = FirstPause;
    bool connected = true;
    while (Clock::now() < end && control.Pause(pause)) {
        pause = std::min(pause * 2, LongestPause);
        connection.ClearCutShort();
        connection.LimitWaits(Printer::AnswerLimit);
        if (!connected && !connection.Reconnect())
            continue;
        const Reading reading = follower.Read();
        // A connection that went unanswered may be broken: the next read starts afresh.
        connected = reading.Answered;
        if (reading.Failure) {
            failed(*reading.Failure);
            return;
        }
        if (reading.Ended)
            return;
    }
}

} // namespace printing
