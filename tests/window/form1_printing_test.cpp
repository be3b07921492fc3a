// SPDX-License-Identifier: MIT
#include "Form1Fixture.h"
#include "printing/PrintQueue.h"
#include "support/ModalDialogs.h"
#include "support/PrintServers.h"
#include "support/QStringPrintTo.h"
#include "support/ScopedEnvironment.h"
#include "support/TcpRelay.h"
#include "support/TestPrinter.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace testsupport;
using namespace windowtest;

namespace {

// What a screen reader is told once a report has been handed over to the test printer.
const QString Sent = u"The report was sent to the printer quiz-test."_s;

QString Description(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
}

class Form1PrintingTest : public Form1Test
{
protected:
    // A quiz of one question, answered, and the window in its result phase.
    void ReachResultPhase()
    {
        Start(1);
        EnterCorrectAnswer();
        ASSERT_EQ(QApplication::focusWidget(), &form);
    }

    // Presses P where the keyboard is, and waits for the button's click.
    void PressPrint()
    {
        PressKey(Qt::Key_P);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Button(u"Button1"_s)->isDown(); }));
    }
};

// Each press of P, and each click, is a job of its own, printed in the order asked for: presses
// that come while the print system holds an earlier one up, and two presses quicker than the
// button shows them.
TEST_F(Form1PrintingTest, EachPressIsAJobOfItsOwn)
{
    ReachResultPhase();
    const int last = LastJobId();
    ModalDialogAnswers dialogs({});
    {
        HeldUpScheduler heldUp;
        PressKey(Qt::Key_P);
        PressKey(Qt::Key_P);
        QTest::mouseClick(Button(u"Button1"_s), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Button(u"Button1"_s)->isDown(); }));
    }
    for (const Job &job : FinishedJobsAfter(last, 3)) {
        SCOPED_TRACE(job.Id);
        EXPECT_EQ(job.State, u"completed"_s) << SchedulerErrors();
        EXPECT_EQ(job.Name, Title);
    }
    EXPECT_TRUE(dialogs.Seen().empty());
}

// Once a report is handed over, the window, the report and its print button say where it went,
// and a screen reader hears it on the one that has the keyboard.
TEST_F(Form1PrintingTest, AfterTheHandOverTheResultPhaseSaysWhereTheReportWent)
{
    ReachResultPhase();
    const QString score = Text(u"Label5"_s);
    QWidget *report = Find(u"RichEdit1"_s);
    QWidget *print = Button(u"Button1"_s);
    ASSERT_EQ(Description(&form), score);

    const int last = LastJobId();
    {
        HeldUpScheduler heldUp;
        PressPrint();
        EXPECT_EQ(Description(&form), score);
        EXPECT_EQ(Description(report), QString());
    }
    FinishedJobAfter(last);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Description(report) == Sent; }));
    EXPECT_EQ(Description(&form), score + u'\n' + Sent);
    EXPECT_EQ(Description(print), Sent);
    EXPECT_EQ(Description(Button(u"Button2"_s)), QString());
}

// The ways a pupil leaves while a report is being handed over.
enum class Leaving { CloseButton, PopupMenu, FromOutside };

void PrintTo(Leaving way, std::ostream *out)
{
    switch (way) {
    case Leaving::CloseButton:
        *out << "CloseButton";
        break;
    case Leaving::PopupMenu:
        *out << "PopupMenu";
        break;
    case Leaving::FromOutside:
        *out << "FromOutside";
        break;
    }
}

class LeavingTest : public Form1PrintingTest, public testing::WithParamInterface<Leaving>
{
protected:
    // Leaves the way the test is for, answering the dialog that asks (or thanks) first.
    void Leave()
    {
        switch (GetParam()) {
        case Leaving::CloseButton: {
            ModalDialogAnswers notice({ Press(Qt::Key_Return) });
            QTest::mouseClick(Button(u"Button2"_s), Qt::LeftButton);
            EXPECT_TRUE(notice.AllUsed());
            break;
        }
        case Leaving::PopupMenu: {
            ModalDialogAnswers question({ Press(Qt::Key_Y) });
            PickFromPopupMenu(&form, Qt::Key_C);
            EXPECT_TRUE(question.AllUsed());
            break;
        }
        case Leaving::FromOutside:
            form.close();
            break;
        }
    }
};

// The window goes at once; the report still held up by the print system is handed over out of
// sight, and the program ends once it is.
TEST_P(LeavingTest, WithAReportHeldUpHidesTheWindowAtOnceAndEndsOnceItIsHandedOver)
{
    ReachResultPhase();
    const int last = LastJobId();
    HeldUpScheduler heldUp;
    PressPrint();
    bool released = false;
    QElapsedTimer sinceLeaving;
    const int code = RunInEventLoop(
            [&] {
                Leave();
                sinceLeaving.start();
                EXPECT_FALSE(form.isVisible());
                QTimer::singleShot(500, &form, [&] {
                    released = true;
                    heldUp.Release();
                });
            },
            30s);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(released) << "the program ended " << sinceLeaving.elapsed()
                          << " ms after the pupil left, with the report held up";
    const Job job = FinishedJobAfter(last);
    EXPECT_EQ(job.State, u"completed"_s) << SchedulerErrors();
}

// Two reports left to hand over when the pupil leaves, each of which the print system holds up for
// a while, but never for the response limit: the program waits for both, however long they take in
// all, and ends once the second is handed over.
TEST_F(Form1PrintingTest, LeavingWithTwoReportsWaitsAsLongAsThePrintSystemAnswers)
{
    using namespace std::chrono_literals;
    // Less than the response limit each, more than it together.
    constexpr std::chrono::seconds HeldFor{ 6 };
    ReachResultPhase();
    const int last = LastJobId();
    auto *queue = form.findChild<printing::PrintQueue *>();
    ASSERT_NE(queue, nullptr);
    std::optional<HeldUpScheduler> heldUp(std::in_place);
    PressPrint();
    PressPrint();
    int handedOver = 0;
    // Held up again as soon as the first is handed over, before the second starts.
    QObject::connect(queue, &printing::PrintQueue::HandedOver, &form, [&] {
        if (++handedOver == 1) {
            heldUp.emplace();
            QTimer::singleShot(HeldFor, Qt::PreciseTimer, &form, [&] { heldUp.reset(); });
        }
    });
    QElapsedTimer sinceLeaving;
    const int code = RunInEventLoop(
            [&] {
                form.close();
                sinceLeaving.start();
                QTimer::singleShot(HeldFor, Qt::PreciseTimer, &form, [&] { heldUp.reset(); });
            },
            60s);
    heldUp.reset();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(handedOver, 2) << "the program ended " << sinceLeaving.elapsed()
                             << " ms after the pupil left";
    EXPECT_GE(sinceLeaving.elapsed(), 2 * std::chrono::milliseconds(HeldFor).count());
    for (const Job &job : FinishedJobsAfter(last, 2)) {
        SCOPED_TRACE(job.Id);
        EXPECT_EQ(job.State, u"completed"_s) << SchedulerErrors();
    }
}

// A print system that takes the whole report, makes the job and falls silent may well print it:
// the pupil who leaves then is not kept waiting for its silence to run out, and nothing is told.
TEST_F(Form1PrintingTest, LeavingOnceThePrintSystemHasTheWholeReportEndsAtOnce)
{
    ReachResultPhase();
    const int last = LastJobId();
    TcpRelay relay(SchedulerTcpPort(), TcpRelay::AtPrintJob::SilentOnceWhole);
    const ScopedEnvironment throughRelay("CUPS_SERVER",
                                         "127.0.0.1:" + QByteArray::number(relay.Port()));
    auto *queue = form.findChild<printing::PrintQueue *>();
    ASSERT_NE(queue, nullptr);
    bool told = false;
    QObject::connect(queue, &printing::PrintQueue::Failed, &form, [&told] { told = true; });
    PressPrint();
    ASSERT_TRUE(QTest::qWaitFor([last] { return LastJobId() > last; }, 30'000))
            << "the scheduler made no job";
    ASSERT_TRUE(QTest::qWaitFor([queue] { return !queue->IsHandingOver(); }))
            << "the print queue does not know that the print system has the whole report";
    const int code = RunInEventLoop([this] { form.close(); }, 30s);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(told) << "the program waited for the print system's silence to run out";
    EXPECT_EQ(FinishedJobsAfter(last, 1).size(), 1U);
}

// A print server that asks who prints (run with the test printer with users): the window asks
// the pupil in a box of its own over it, once, while the print waits. A password taken prints the
// report once; Cancel sends nothing and tells nothing; a wrong password is told.
using Form1AskingWhoPrints = Form1PrintingTest;

TEST_F(Form1AskingWhoPrints, AsksForThePasswordOverTheWindow)
{
    struct Case
    {
        const char *way;
        Answer answer;
        QString told; // the error box's text, or none
        int jobs;
    };
    ReachResultPhase();
    const QString server = u"127.0.0.1:%1"_s.arg(SchedulerTcpPort());
    const ScopedEnvironment overTcp("CUPS_SERVER", server.toLatin1());
    auto *queue = form.findChild<printing::PrintQueue *>();
    ASSERT_NE(queue, nullptr);
    for (const Case &row : std::vector<Case>{
                 { "password", TypeLogin(u"pupil"_s, u"Chalk-42"_s), {}, 1 },
                 { "Cancel", Press(Qt::Key_Escape), {}, 0 },
                 { "wrong password", TypeLogin(u"pupil"_s, u"Chalk-24"_s),
                   u"The print server \"%1\" did not accept the user name \"pupil\" or its "
                   "password: the report was not printed."_s.arg(server),
                   0 } }) {
        SCOPED_TRACE(row.way);
        const int last = LastJobId();
        std::vector<Answer> answers{ row.answer };
        if (!row.told.isNull())
            answers.push_back(Press(Qt::Key_Return));
        ModalDialogAnswers dialogs(answers);
        PressPrint();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.AllUsed() && !queue->IsHandingOver(); },
                                    60'000));
        ASSERT_EQ(dialogs.Seen().size(), answers.size());
        const SeenDialog &asked = dialogs.Seen().front();
        EXPECT_EQ(asked.title, Title);
        EXPECT_EQ(asked.text,
                  u"The print server \"%1\" asks who is printing the report."_s.arg(server));
        EXPECT_EQ(asked.otherWindows, QStringList{ form.windowTitle() });
        if (!row.told.isNull()) {
            EXPECT_EQ(dialogs.Seen().back().text, row.told);
        }
        EXPECT_EQ(FinishedJobsAfter(last, row.jobs).size(), std::size_t(row.jobs));
        ActivateAgain();
    }
}

// Stopping every print (as a termination signal does) gives up the report being handed over and
// tells nothing of it; the window goes on, and the next press prints.
TEST_F(Form1PrintingTest, AfterStopPrintingTheNextPressPrints)
{
    ReachResultPhase();
    const int last = LastJobId();
    ModalDialogAnswers dialogs({});
    {
        HeldUpScheduler heldUp;
        PressPrint();
        QTest::qWait(200);
        form.StopPrinting();
    }
    QTest::qWait(500);
    PressPrint();
    const Job job = FinishedJobAfter(last);
    EXPECT_EQ(job.State, u"completed"_s) << SchedulerErrors();
    EXPECT_TRUE(dialogs.Seen().empty());
}

INSTANTIATE_TEST_SUITE_P(Form1, LeavingTest,
                         testing::Values(Leaving::CloseButton, Leaving::PopupMenu,
                                         Leaving::FromOutside),
                         [](const testing::TestParamInfo<Leaving> &way) {
                             return testing::PrintToString(way.param);
                         });

} // namespace
