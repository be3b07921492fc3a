// SPDX-License-Identifier: MIT
#pragma once

#include "printout/Paper.h"
#include "printout/PrintFailure.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace printing {

class PrintControl;

using printout::AnswerLimit;

// Prints documents on the system's default destination (CUPS) as `lp` would, with its saved
// options (lpoptions), drawn for the paper they choose: each as one request, which becomes a job
// only once whole, then followed until the job ends; one after the other, in the order asked for.
// Nothing here waits for the print system or a worker thread; a print that the print system leaves
// unanswered for the answer limit is given up. See docs/printing.md.
class Printer : public QObject
{
    Q_OBJECT

public:
    // Draws the document on `paper` as a PDF; called on this object's thread once the
    // destination's paper is known. May throw std::exception: that print fails with its message.
    using DrawPdf = std::function<QByteArray(const printout::Paper &paper)>;

    explicit Printer(QObject *parent = nullptr, std::chrono::seconds answerLimit = AnswerLimit);
    ~Printer() override; // stops every print

    // Queues one print: a job titled `title` whose document `draw` gives.
    void Print(const QString &title, DrawPdf draw);
    // True while a print is queued or its job is being handed over.
    bool IsHandingOver() const;

    // Stops every print at once without waiting for any worker, and forgets those queued, telling
    // nothing of them: a job not handed over whole is not left on the server; jobs already handed
    // over print on, unfollowed. Prints asked for afterwards go as usual.
    void Stop();

Q_SIGNALS:
    // A print's job was handed over whole to the destination named `printer`.
    void HandedOver(const QString &printer, int jobId);
    // A print failed; `message` says why in the words the pupil sees. Before the hand-over, or
    // later for a job the print system stopped or aborted.
    void Failed(const QString &message);
    // Nothing is queued or being handed over any more.
    void Idle();

private:
    struct Request
    {
        QString Title;
        DrawPdf Draw;
        std::shared_ptr<PrintControl> Control; // once started
    };

    // What the workers told (PrintControl::Tell).
    Q_INVOKABLE void Deliver();
    // Invoked by name from the event loop: clang's analyzer takes the functor form for a leak,
    // not knowing that Qt takes over the call object.
    Q_INVOKABLE void StartNext();
    void DrawFor(const printout::Paper &paper);
    void CheckSilence();
    void WatchSilence();
    void FailCurrent(const QString &message);
    void Conclude(const std::function<void()> &announce);

    const std::chrono::seconds m_answerLimit;
    std::deque<Request> m_queue;
    std::optional<Request> m_current;
    // Every print started whose worker may still tell something, to hear from and to stop with
    // this object.
    std::vector<std::shared_ptr<PrintControl>> m_started;
    QTimer m_watchdog;
};

} // namespace printing
