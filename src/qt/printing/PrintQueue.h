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

using printout::ResponseLimit;

// The queue of prints on the system's default destination (CUPS): each document printed as `lp`
// would, with its saved options (lpoptions), drawn for the paper they choose, as one request,
// which becomes a job only once whole, then followed until the job ends; one print after the
// other, in the order asked for.
// Nothing here waits for the print system or a worker thread; a print that the print system leaves
// unanswered for the response limit is given up. See docs/printing.md.
class PrintQueue : public QObject
{
    Q_OBJECT

public:
    // Draws the document on `paper` as a PDF; called on this object's thread once the
    // destination's paper is known. May throw std::exception: that print fails with its message.
    using DrawPdf = std::function<QByteArray(const printout::Paper &paper)>;

    explicit PrintQueue(QObject *parent = nullptr,
                        std::chrono::seconds responseLimit = ResponseLimit);
    ~PrintQueue() override; // stops every print

    // Queues one print: a job titled `title` whose document `draw` gives.
    void Print(const QString &title, DrawPdf draw);
    // True while a print is queued, or one is being handed over and the print system does not
    // have its whole request yet.
    bool IsHandingOver() const;

    // Stops every print at once without waiting for any worker, and forgets those queued, telling
    // nothing of them: a job not handed over whole is not left on the server; jobs already handed
    // over print on, unfollowed. Prints asked for afterwards go as usual.
    void Stop();

    // The pupil's answer to PasswordWanted: the user name and the password, which is overwritten
    // here once passed on; or none, and the print ends without a word.
    void GivePassword(const QString &user, QString &password);
    void DeclinePassword();

Q_SIGNALS:
    // A print's job was handed over whole to the destination named `printer`.
    void HandedOver(const QString &printer, int jobId);
    // A print failed; `message` says why in the words the pupil sees. Before the hand-over, or
    // later for a job the print system stopped or aborted.
    void Failed(const QString &message);
    // Nothing is queued or being handed over any more.
    void Idle();
    // The print server `server` asks who prints the print being handed over: the password of
    // `user`, or of another user. A receiver answers (GivePassword, DeclinePassword) before it
    // returns; the print system's silence is not counted meanwhile. Unanswered, it is declined.
    void PasswordWanted(const QString &server, const QString &user);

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
    void AskForPassword(const std::shared_ptr<PrintControl> &control, const QString &server,
                        const QString &user);
    void CheckSilence();
    void WatchSilence();
    void FailCurrent(const QString &message);
    void Conclude(const std::function<void()> &announce);

    const std::chrono::seconds m_responseLimit;
    std::deque<Request> m_queue;
    std::optional<Request> m_current;
    // Every print started whose worker may still tell something, to hear from and to stop with
    // this object.
    std::vector<std::shared_ptr<PrintControl>> m_started;
    QTimer m_watchdog;
};

} // namespace printing
