// SPDX-License-Identifier: MIT
#include "Form1Fixture.h"
#include "support/ModalDialogs.h"
#include "support/QtPrinters.h"
#include "support/TestPrinter.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/types.h>

using namespace Qt::StringLiterals;
using namespace testsupport;
using namespace windowtest;

namespace {

// What a screen reader is told once a report has been handed over to the test printer.
const QString Sent = u"The report was sent to the printer quiz-test."_s;

// The scheduler of the test printer that CUPS_SERVER names, held up (SIGSTOP) until Release or
// the end of the scope: every exchange with it waits meanwhile.
class HeldUpScheduler
{
public:
    HeldUpScheduler() : m_pid(static_cast<pid_t>(SchedulerPid()))
    {
        // A pid of 0 or less would stop this test's own process group, or every process.
        if (m_pid <= 0) {
            ADD_FAILURE() << "no scheduler to hold up";
            m_pid = 0;
            return;
        }
        EXPECT_EQ(::kill(m_pid, SIGSTOP), 0);
    }
    ~HeldUpScheduler() { Release(); }
    HeldUpScheduler(const HeldUpScheduler &) = delete;
    HeldUpScheduler &operator=(const HeldUpScheduler &) = delete;

    void Release()
    {
        if (m_pid != 0)
            ::kill(m_pid, SIGCONT);
        m_pid = 0;
    }

private:
    pid_t m_pid;
};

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

INSTANTIATE_TEST_SUITE_P(Form1, LeavingTest,
                         testing::Values(Leaving::CloseButton, Leaving::PopupMenu,
                                         Leaving::FromOutside),
                         [](const testing::TestParamInfo<Leaving> &way) {
                             return testing::PrintToString(way.param);
                         });

} // namespace
