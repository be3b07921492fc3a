// SPDX-License-Identifier: MIT
#include "printing/PrintWorker.h"

#include "printing/CupsLibrary.h"
#include "printing/Destination.h"
#include "printing/JobFollowing.h"
#include "printing/JobSubmission.h"
#include "printing/PrintControl.h"
#include "printing/PrintFailure.h"
#include "printing/PrintMessages.h"
#include "printing/ServerConnection.h"

#include <QByteArray>

#include <optional>
#include <thread>

namespace printing {

namespace {

// The print system may ask who the pupil is; there is nobody to ask on a worker thread (libcups
// would otherwise prompt on a terminal), so a request that needs a password is refused.
const char *NoPassword(const char *, http_t *, const char *, const char *, void *)
{
    return nullptr;
}

void RunPrint(const std::shared_ptr<PrintControl> &control, const WorkerReports &reports,
              const std::string &title)
{
    const auto fail = [&](const std::string &message) {
        if (control->End())
            reports.Failed(message);
    };
    try {
        const CupsLibrary *cups = CupsLibrary::Get();
        if (!cups) {
            fail(std::string(LibraryMissingMessage));
            return;
        }
        cups->cupsSetPasswordCB2(&NoPassword, nullptr);
        ServerConnection connection(*cups, *control);
        const Destination destination = FindDefaultDestination(connection);
        reports.PaperKnown(destination.Media);
        const std::optional<QByteArray> pdf = control->WaitForDocument();
        if (!pdf)
            return;
        const SubmittedJob job = SubmitJob(connection, destination, title, *pdf);
        if (!control->End())
            return;
        reports.HandedOver(destination.Name, job.Id);
        FollowJob(connection, destination, job, reports.Failed);
    } catch (const PrintFailure &failure) {
        fail(failure.what());
    } catch (...) {
        // Out of memory or resources: no words of the print system's to give.
        fail(std::string(InvalidPrinterMessage));
    }
}

} // namespace

void StartPrintWorker(std::shared_ptr<PrintControl> control, WorkerReports reports,
                      std::string title)
{
    std::thread([control = std::move(control), reports = std::move(reports),
                 title = std::move(title)] {
        RunPrint(control, reports, title);
    }).detach();
}

} // namespace printing
