// SPDX-License-Identifier: MIT
// The cost of one Enter in the answer field (assessment, labels, report line, next question, and
// the repaint that follows) at the first and at the last question of a 100-question quiz, on
// Qt's offscreen platform. Prints the median of each over many windows and their ratio.
#include "support/ModalDialogs.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

constexpr int Windows = 40;
constexpr int Questions = 100;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Microseconds for each Enter of one whole quiz, question 1 first.
std::vector<double> TimeEachEnter()
{
    TForm1 form;
    {
        ModalDialogAnswers dialogs({ Press(Qt::Key_Return), Type(u"Ann Smith"_s),
                                     Type(QString::number(Questions)), Press(Qt::Key_Return) });
        form.FormCreate();
        if (!dialogs.AllUsed())
            qFatal("The start-up dialogue did not run as expected");
    }
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("The window was not shown");
    auto *edit = form.findChild<QLineEdit *>(u"Edit1"_s);
    std::vector<double> microseconds;
    for (int question = 1; question <= Questions; ++question) {
        QTest::keyClicks(edit, u"iAge >= 57"_s);
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        const std::chrono::duration<double, std::micro> elapsed =
                std::chrono::steady_clock::now() - start;
        microseconds.push_back(elapsed.count());
    }
    return microseconds;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"IF Statement Quiz"_s);

    // Question 99 is the last one answered in the quiz phase; the Enter at question 100 also
    // switches the window to the result phase and lays out the whole report.
    std::vector<double> first;
    std::vector<double> lastBeforeResult;
    std::vector<double> last;
    TimeEachEnter(); // warm-up
    for (int window = 0; window < Windows; ++window) {
        const auto times = TimeEachEnter();
        first.push_back(times.front());
        lastBeforeResult.push_back(times[Questions - 2]);
        last.push_back(times.back());
    }
    const double atFirst = Median(first);
    std::printf("one Enter in a %d-question quiz, median over %d windows\n", Questions, Windows);
    std::printf("  at question 1:   %8.1f us\n", atFirst);
    for (const auto &[question, times] :
         { std::pair{ Questions - 1, lastBeforeResult }, std::pair{ Questions, last } }) {
        const double median = Median(times);
        std::printf("  at question %d: %8.1f us, %.2f times question 1\n", question, median,
                    median / atFirst);
    }
    return 0;
}
