// SPDX-License-Identifier: MIT
#include "Form1Fixture.h"
#include "support/ModalDialogs.h"
#include "support/QStringPrintTo.h"
#include "quiz/QuizState.h"
#include "support/ScopedEnvironment.h"
#include "window/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QKeySequence>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace testsupport;
using namespace windowtest;

namespace {

// The boxes are compared with these strings for exact equality, so the line break and the eight
// spaces before "IF" count as much as the words.
const QString WelcomeText = u"Welcome to Lessonbay's \n        IF Statement Quiz"_s;
// Both the last start-up box and the help box are compared with this one text, so a change of
// wording has to reach both places in the program.
const QString InstructionsText = u"Enter the variables exactly as they appear in the question;\n"
                                 "use single spaces between the variables, operators and values.\n"
                                 "Press ENTER after every answer. Read and answer carefully as\n"
                                 "you cannot go back to the previous questions again."_s;
// Expected for counts that are whole numbers but lie outside the range: 0, 101 and -5 in the test
// below. Input that is no number at all gets another message.
const QString RangeMessage = u"Please enter a number of questions from 1 to 100."_s;

// Takes its list by value, so sorting leaves the fixture's lists as they are. VisibleControls() is
// compared with sorted names, which makes the order in which controls are listed irrelevant.
QStringList Sorted(QStringList names)
{
    names.sort();
    return names;
}

// The window's own properties are checked before it shows, the controls afterwards, because the
// labels have their final size only then.
TEST_F(Form1Test, WindowAsItsFormDescribesIt)
{
    EXPECT_EQ(form.windowTitle(), u"Lessonbay : IF statement quiz"_s);
    EXPECT_EQ(form.size(), QSize(611, 403));
    // Equal minimum and maximum sizes fix the window at 611 × 403, so a user cannot resize it.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(
            flags
            & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The sum of the horizontal and vertical distances may reach 2, which leaves one pixel on each
    // axis for the rounding that odd sizes such as 611 and 403 bring when they are centred.
    EXPECT_LE((form.geometry().center() - screen.center()).manhattanLength(), 2);

    // The labels take the size of their captions as the window shows.
    Show();

    // "Sans Serif" is a generic name that the font system maps to an installed family. Resolving
    // it here the same way as the widgets' fonts keeps the comparison independent of the machine.
    const QString sansSerif = QFontInfo(QFont(u"Sans Serif"_s)).family();
    struct Expected
    {
        QString name;
        QRect geometry; // labels: where they start
        QString text;
        int pixelSize;
        bool bold;
    };
    for (const Expected &control : std::vector<Expected>{
                 { u"Label1"_s,
                   { 16, 16, 0, 0 },
                   u"Enter the IF statement condition for the following:"_s,
                   16,
                   true },
                 { u"Panel1"_s, { 16, 88, 577, 57 }, u"Panel1"_s, 19, false },
                 { u"Label2"_s, { 136, 193, 0, 0 }, u"IF"_s, 19, false },
                 { u"Label3"_s, { 448, 192, 0, 0 }, u"then"_s, 19, false },
                 { u"Label4"_s, { 17, 378, 0, 0 }, u"Remaining questions:"_s, 11, false },
                 { u"Label5"_s, { 504, 379, 0, 0 }, u"Score:"_s, 11, false },
                 { u"Edit1"_s, { 168, 189, 273, 36 }, QString(), 19, false },
                 { u"RichEdit1"_s, { 16, 48, 577, 305 }, u"RichEdit1"_s, 11, false },
                 { u"Button1"_s, { 160, 376, 75, 25 }, u"&Print result"_s, 11, false },
                 { u"Button2"_s, { 240, 376, 75, 25 }, u"&Close"_s, 11, false } }) {
        SCOPED_TRACE(control.name.toStdString());
        QWidget *widget = Find(control.name);
        // The kind of control is found by casting, and the last branch takes whatever is left for
        // a push button. A row for another kind of widget needs a branch of its own before that
        // one, or the cast yields null and is dereferenced.
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            EXPECT_EQ(label->text(), control.text);
            // Plain text keeps Qt from guessing the format: a caption or question containing "<"
            // could otherwise be taken for markup and lose characters.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            // A label narrower than its size hint would cut its caption off.
            EXPECT_GE(label->width(), label->sizeHint().width());
        } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
            EXPECT_EQ(edit->text(), control.text);
            EXPECT_FALSE(edit->hasFrame());
        } else if (auto *report = qobject_cast<QTextEdit *>(widget)) {
            EXPECT_EQ(report->toPlainText(), control.text);
            EXPECT_TRUE(report->isReadOnly());
        } else {
            EXPECT_EQ(qobject_cast<QPushButton *>(widget)->text(), control.text);
        }
        // A rectangle of zero width and height is empty, so a label is compared by position alone,
        // its size depending on the font. Label1 must start at (16, 16), while Panel1 must match
        // 16, 88, 577, 57 in full.
        if (control.geometry.isEmpty())
            EXPECT_EQ(widget->pos(), control.geometry.topLeft());
        else
            EXPECT_EQ(widget->geometry(), control.geometry);
        const QFontInfo font(widget->font());
        EXPECT_EQ(font.pixelSize(), control.pixelSize);
        EXPECT_EQ(font.bold(), control.bold);
        EXPECT_EQ(font.family(), sansSerif);
    }

    // The focus chain is a ring, so the walk starts after Edit1 and ends when it comes back to it.
    // Edit1 is put in the list beforehand because the loop does not visit it.
    QStringList tabOrder{ u"Edit1"_s };
    for (QWidget *next = Edit1()->nextInFocusChain(); next != Edit1();
         next = next->nextInFocusChain()) {
        // The chain also holds widgets that Tab skips and inner parts of compound controls. Asking
        // for Tab focus and for the window as direct parent leaves the controls a pupil can tab
        // to.
        if (next->focusPolicy() & Qt::TabFocus && next->parentWidget() == &form)
            tabOrder.append(next->objectName());
    }
    EXPECT_EQ(tabOrder, (QStringList{ u"Edit1"_s, u"RichEdit1"_s, u"Button1"_s, u"Button2"_s }));

    QStringList menu;
    // Object name and caption are joined into one string, so a single comparison covers the order
    // of the items, their names and their access keys.
    for (const QAction *item : PopupMenu1()->actions())
        menu.append(item->objectName() + u' ' + item->text());
    EXPECT_EQ(menu, (QStringList{ u"Help1 &Help"_s, u"Close1 &Close"_s }));
}

// The window's whole frame is on the screen's free area. Where that is too small for it (the
// test runs again at QT_SCALE_FACTOR=2, where the offscreen screen of 800 × 800 pixels has 400 ×
// 400 to give), its top-left corner, with the title and the question, stays on it.
TEST_F(Form1Test, WindowIsPlacedOnTheAvailableScreen)
{
    Show();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame includes the title bar and borders, which the window system adds when the window
    // shows; before that the frame geometry equals the plain geometry.
    const QRect frame = form.frameGeometry();
    // Applied to each axis separately, since a screen can be wide enough and yet too low. With
    // free space from 0 to 800, a length of 611 may start anywhere from 0 to 189; with 400 to
    // give, it has to start exactly at 0.
    const auto expectOnScreen = [](int start, int length, int availableStart, int availableLength) {
        if (length <= availableLength) {
            EXPECT_GE(start, availableStart);
            EXPECT_LE(start + length, availableStart + availableLength);
        } else {
            EXPECT_EQ(start, availableStart);
        }
    };
    // Puts both rectangles into the message of a failed expectation, which by itself would show
    // just two numbers of one axis.
    SCOPED_TRACE(QDebug::toString(frame).toStdString() + " on "
                 + QDebug::toString(available).toStdString());
    expectOnScreen(frame.left(), frame.width(), available.left(), available.width());
    expectOnScreen(frame.top(), frame.height(), available.top(), available.height());
}

TEST_F(Form1Test, AccessibleNames)
{
    // Asks through the accessibility interface, the way a screen reader does, so names that Qt
    // derives from captions are covered too: "&Print result" has to be read without its ampersand.
    const auto name = [](QObject *object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(&form), u"Lessonbay : IF statement quiz"_s);
    EXPECT_EQ(name(Edit1()), u"Answer"_s);
    EXPECT_EQ(name(Find(u"RichEdit1"_s)), u"Result report"_s);
    EXPECT_EQ(name(Button(u"Button1"_s)), u"Print result"_s);
    EXPECT_EQ(name(Button(u"Button2"_s)), u"Close"_s);
    QAccessibleInterface *menu = QAccessible::queryAccessibleInterface(PopupMenu1());
    // Stops the test if the count differs, because the lines below dereference both children.
    ASSERT_EQ(menu->childCount(), 2);
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name), u"Help"_s);
    EXPECT_EQ(menu->child(1)->text(QAccessible::Name), u"Close"_s);
}

TEST_F(Form1Test, StartUpDialogueBeforeTheWindowShows)
{
    // The answers are used in the order the boxes appear: welcome, name, number of questions,
    // instructions. The name carries tags on purpose, to show further down that the report keeps
    // them as literal text.
    const std::vector<SeenDialog> seen =
            RunFormCreate({ Press(Qt::Key_Return), Type(u"Ann <b>Smith</b>"_s), Type(u"5"_s),
                            Press(Qt::Key_Return) });

    ASSERT_EQ(seen.size(), 4U);
    EXPECT_EQ(seen[0].text, WelcomeText);
    EXPECT_EQ(seen[1].text, u"Enter your name and surname:"_s);
    EXPECT_EQ(seen[1].fieldText, QString());
    EXPECT_EQ(seen[2].text, u"Number of questions:"_s);
    // The box offers 10 beforehand. The typed 5 has to replace it rather than be added to it,
    // which the score "out of 5" at the end of the test confirms.
    EXPECT_EQ(seen[2].fieldText, u"10"_s);
    EXPECT_EQ(seen[3].text, InstructionsText);
    for (const SeenDialog &dialog : seen) {
        SCOPED_TRACE(dialog.text.toStdString());
        EXPECT_EQ(dialog.title, Title);
        EXPECT_EQ(dialog.icon, QMessageBox::NoIcon);
        // No other window may be open behind a start-up box, so the quiz window must not show
        // before the last one is answered.
        EXPECT_EQ(dialog.otherWindows, QStringList());
    }
    EXPECT_EQ(seen[0].buttons, QStringList{ u"OK"_s });
    EXPECT_EQ(seen[1].buttons, (QStringList{ u"OK"_s, u"Cancel"_s }));

    EXPECT_FALSE(form.isVisible());
    // These seven lines are the report's head: four blank ones holding a space, the title, another
    // blank one and the column headings. Other tests count on it, so the first answer is line
    // index 7 and expected sizes are written as 7 plus something.
    EXPECT_EQ(ReportLines(),
              (QStringList{ u" "_s, u" "_s, u" "_s, u" "_s,
                            u"\tIF STATEMENT QUIZ: Ann <b>Smith</b>"_s, u" "_s,
                            u"\tQUESTION\tYOUR ANSWER\tASSESSMENT"_s }));
    // The first question has to be drawn before the window shows, so that the pupil does not see
    // the panel's design-time caption.
    EXPECT_FALSE(CorrectAnswer(Question()).isEmpty());

    Show();
    EXPECT_EQ(QApplication::focusWidget(), Edit1());
    EXPECT_EQ(VisibleControls(), Sorted(QuizControls));
    EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions:"_s);
    EXPECT_EQ(Text(u"Label5"_s), u"Score:"_s);

    // An empty answer counts as an answer, so five presses of Enter finish the quiz. The field
    // must be there before each of the five and gone after the last.
    for (int answered = 1; answered <= 5; ++answered) {
        EXPECT_TRUE(Edit1()->isVisible()) << answered;
        Enter(QString());
    }
    EXPECT_EQ(Text(u"Label5"_s), u"Score: 0 out of 5"_s);
    EXPECT_FALSE(Edit1()->isVisible());
}

TEST_F(Form1Test, CancelInBothBoxesGivesTenQuestionsForNoName)
{
    // Escape in the name box leaves the name empty, and Escape in the count box falls back to 10.
    // Neither ends the program nor repeats its box.
    RunFormCreate({ Press(Qt::Key_Return), Press(Qt::Key_Escape), Press(Qt::Key_Escape),
                    Press(Qt::Key_Return) });
    Show();

    EXPECT_EQ(ReportLines().value(4), u"\tIF STATEMENT QUIZ: "_s);
    FinishQuiz();
    EXPECT_EQ(Text(u"Label5"_s), u"Score: 0 out of 10"_s);
    // Seven lines of head, ten answers, then an empty line and the score: 19 in all.
    EXPECT_EQ(ReportLines().size(), 7 + 10 + 2);
}

TEST_F(Form1Test, RefusedCountsAreAskedForAgain)
{
    const Answer ok = Press(Qt::Key_Return);
    // A refused count uses up two answers, the typed text and the key that closes the message.
    // Five refusals make ten, and with the welcome, the name, the accepted 3 and the instructions
    // that gives 14 boxes.
    const std::vector<SeenDialog> seen = RunFormCreate(
            { ok, Type(u"Ann"_s), Type(u"abc"_s), ok, Type(u"0"_s), ok, Type(u"101"_s), ok,
              Type(u"-5"_s), ok, Type(u"3 "_s), ok, Type(u"3"_s), ok });

    struct Expected
    {
        QString text;
        QMessageBox::Icon icon;
    };
    const QString countPrompt = u"Number of questions:"_s;
    // There are two kinds of refusal. "abc" and "3 " are not read as integers and get an error box
    // quoting the input, trailing space included; 0, 101 and -5 are read but out of range and get
    // a box without an icon.
    const std::vector<Expected> expected{
        { WelcomeText, QMessageBox::NoIcon },
        { u"Enter your name and surname:"_s, QMessageBox::NoIcon },
        { countPrompt, QMessageBox::NoIcon },
        { u"'abc' is not a valid integer value."_s, QMessageBox::Critical },
        { countPrompt, QMessageBox::NoIcon },
        { RangeMessage, QMessageBox::NoIcon },
        { countPrompt, QMessageBox::NoIcon },
        { RangeMessage, QMessageBox::NoIcon },
        { countPrompt, QMessageBox::NoIcon },
        { RangeMessage, QMessageBox::NoIcon },
        { countPrompt, QMessageBox::NoIcon },
        { u"'3 ' is not a valid integer value."_s, QMessageBox::Critical },
        { countPrompt, QMessageBox::NoIcon },
        { InstructionsText, QMessageBox::NoIcon },
    };
    // Has to stop the test on a difference, because the loop indexes both lists with the same
    // position.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].title, Title);
        EXPECT_EQ(seen[i].text, expected[i].text);
        EXPECT_EQ(seen[i].icon, expected[i].icon);
    }

    Show();
    FinishQuiz();
    // Just the accepted 3 may set the length of the quiz; no refused value leaves a trace.
    EXPECT_EQ(Text(u"Label5"_s), u"Score: 0 out of 3"_s);
}

TEST_F(Form1Test, LabelsAndReportFollowEachAnswer)
{
    Start(10);
    QStringList questions;

    // The question has to be noted before the answer is entered, since entering it puts the next
    // question on the panel.
    questions.append(Question());
    EnterCorrectAnswer();
    EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: 9"_s);
    EXPECT_EQ(Text(u"Label5"_s), u"Score: 1 out of 10"_s);
    EXPECT_EQ(Edit1()->text(), QString());

    questions.append(Question());
    // An added 0 makes the right answer wrong by a single character, which shows that a near miss
    // earns no point.
    const QString wrong = CorrectAnswer(Question()) + u'0';
    Enter(wrong);
    EXPECT_EQ(Text(u"Label5"_s), u"Score: 1 out of 10"_s);

    questions.append(Question());
    // Extra spaces are forgiven: an answer "a > 5" is entered as "  a   >   5 " and still scores.
    // The report line checked below keeps it exactly as typed.
    const QString spaced = u"  "_s + CorrectAnswer(Question()).replace(u' ', u"   "_s) + u' ';
    Enter(spaced);
    EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: 7"_s);
    EXPECT_EQ(Text(u"Label5"_s), u"Score: 2 out of 10"_s);

    questions.append(Question());
    // An empty answer costs a question, so the remaining count drops from 7 to 6, but the quiz
    // goes on and the score stays at 2.
    Enter(QString());
    EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: 6"_s);
    EXPECT_EQ(Text(u"Label5"_s), u"Score: 2 out of 10"_s);
    EXPECT_TRUE(Edit1()->isVisible());

    const QStringList lines = ReportLines();
    ASSERT_EQ(lines.size(), 7 + 4);
    // Both texts are passed to one arg call, which fills the two places in a single pass. Chained
    // calls would also replace a place marker that happened to occur in the question.
    EXPECT_EQ(lines[7], u"\t1. %1\t%2\tCORRECT"_s.arg(questions[0], CorrectAnswer(questions[0])));
    EXPECT_EQ(lines[8], u"\t2. %1\t%2\tINCORRECT"_s.arg(questions[1], wrong));
    EXPECT_EQ(lines[9], u"\t3. %1\t%2\tCORRECT"_s.arg(questions[2], spaced));
    // The empty answer leaves its column empty, hence the two tabs side by side; the assessment
    // stays in its own column.
    EXPECT_EQ(lines[10], u"\t4. %1\t\tINCORRECT"_s.arg(questions[3]));
}

TEST_F(Form1Test, TheScoreOfTheLongestQuizStaysWhole)
{
    Start(quiz::MaxQuestions);
    // The answer field disappears with the last answer, and that ends the loop without a counter.
    while (Edit1()->isVisible())
        EnterCorrectAnswer();
    const QLabel *score = Label(u"Label5"_s);
    EXPECT_EQ(score->text(), u"Score: 100 out of 100"_s);
    EXPECT_GE(score->width(), score->sizeHint().width());
    // The label starts at x = 504 in a window 611 wide, which leaves 107 pixels for it. The
    // longest score has to be shown in full without running past the window's edge, and on its old
    // line.
    EXPECT_TRUE(form.rect().contains(score->geometry()));
    EXPECT_EQ(score->y(), 379);
}

// Every new press of Enter assesses; the presses a held key repeats do not, so that holding Enter
// a moment too long answers no further questions.
TEST_F(Form1Test, EveryEnterAssessesAndOtherKeysEdit)
{
    Start(10);
    QLineEdit *edit = Edit1();
    // This local type hides testsupport::Press inside the test, so an answer to a dialog could not
    // be written as plain Press(...) here.
    struct Press
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool assesses;
    };
    int remaining = 10;
    // Five of the six rows assess, which takes the remaining count from 10 to 5. Modifiers make no
    // difference; the auto-repeat flag does.
    for (const Press &press :
         std::vector<Press>{ { "Enter", Qt::Key_Return, Qt::NoModifier, false, true },
                             { "keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, true },
                             { "Shift+Enter", Qt::Key_Return, Qt::ShiftModifier, false, true },
                             { "Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier, false, true },
                             { "Alt+Enter", Qt::Key_Return, Qt::AltModifier, false, true },
                             { "Enter held down", Qt::Key_Return, Qt::NoModifier, true, false } }) {
        SCOPED_TRACE(press.what);
        // The release matters: a press without one before it is taken for the same key still held,
        // as the next test shows, and the following row would not be assessed.
        for (const QEvent::Type type : { QEvent::KeyPress, QEvent::KeyRelease }) {
            // The event is built by hand because the auto-repeat flag has to be set on it
            // directly.
            QKeyEvent event(type, press.key, press.modifiers, u"\r"_s, press.autoRepeat);
            QApplication::sendEvent(edit, &event);
        }
        if (press.assesses)
            --remaining;
        EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: %1"_s.arg(remaining));
    }

    // Typing gives "abc", Backspace leaves "ab", Home and Right put the cursor after the "a", and
    // "x" goes in there: "axb". None of these keys may assess, so the remaining count is checked
    // once more.
    QTest::keyClicks(edit, u"abc"_s);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClicks(edit, u"x"_s);
    EXPECT_EQ(edit->text(), u"axb"_s);
    EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: %1"_s.arg(remaining));
}

// A held key that comes as presses alone, as X repeats it for the program: one answer until the
// key is let go; and the keys seen down are forgotten when another window takes the keyboard.
TEST_F(Form1Test, EnterHeldDownAssessesOnce)
{
    Start(10);
    QLineEdit *edit = Edit1();
    // The auto-repeat flag keeps its default, false, so nothing in the event tells a repeated
    // press from a new one. The window has to remember for itself that the key is down.
    const auto send = [edit](QEvent::Type type) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
        QApplication::sendEvent(edit, &event);
    };
    // Four presses without a release take the count from 10 to 9 and no further.
    for (int press = 0; press < 4; ++press)
        send(QEvent::KeyPress);
    EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: 9"_s);
    send(QEvent::KeyRelease);
    send(QEvent::KeyPress);
    EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: 8"_s);
    // Once another window has the keyboard, the release may go there and not be seen here. If the
    // key were still remembered as down, the next real Enter would be ignored, so this press, with
    // no release before it, must count: 8 becomes 7.
    QEvent deactivated(QEvent::ActivationChange);
    QApplication::sendEvent(&form, &deactivated);
    send(QEvent::KeyPress);
    EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: 7"_s);
}

TEST_F(Form1Test, ResultPhaseAfterTheLastAnswer)
{
    Start(2);
    EnterCorrectAnswer();
    Enter(u"wrong"_s);

    EXPECT_EQ(VisibleControls(), Sorted(ResultControls));
    EXPECT_EQ(Text(u"Label5"_s), u"Score: 1 out of 2"_s);
    const QStringList lines = ReportLines();
    // Seven lines of head, two answers, an empty line and the score line.
    ASSERT_EQ(lines.size(), 7 + 2 + 2);
    EXPECT_EQ(lines[9], QString());
    EXPECT_EQ(lines[10], u'\t' + Text(u"Label5"_s));
    // The keyboard goes to the window itself and not to a control, as the hidden answer field can
    // no longer hold it.
    EXPECT_EQ(QApplication::focusWidget(), &form);
}

TEST_F(Form1Test, PopupMenuOnRightClickExceptInTheAnswerField)
{
    Start(1);
    // Tells which menu a right click opened by comparing the popup with PopupMenu1. The answer
    // field may open an editing menu of its own, which gives false. Escape closes whatever opened,
    // so that the next click starts without a popup.
    const auto opensPopupMenu = [this](QWidget *control) {
        RightClick(control);
        QWidget *popup = QApplication::activePopupWidget();
        if (popup)
            QTest::keyClick(popup, Qt::Key_Escape);
        return popup == PopupMenu1();
    };
    for (const QString &name : { u"Label1"_s, u"Panel1"_s, u"Label2"_s, u"Label4"_s })
        EXPECT_TRUE(opensPopupMenu(Find(name))) << name.toStdString();
    EXPECT_TRUE(opensPopupMenu(&form));
    EXPECT_FALSE(opensPopupMenu(Edit1()));

    // The quiz has one question, so this answer brings up the result controls, which the second
    // half of the test clicks.
    Enter(QString());
    const auto *report = Find<QTextEdit>(u"RichEdit1"_s);
    // A text edit receives mouse events on its viewport, so the click goes there and not to the
    // edit itself. The casts give the list a single element type.
    for (QWidget *control : { report->viewport(), static_cast<QWidget *>(Button(u"Button1"_s)),
                              static_cast<QWidget *>(Label(u"Label5"_s)) })
        EXPECT_TRUE(opensPopupMenu(control)) << control->objectName().toStdString();
}

TEST_F(Form1Test, HelpReturnsToTheSameQuestion)
{
    Start(5);
    for (int answered = 0; answered < 3; ++answered)
        Enter(QString());
    const QString question = Question();
    // A half-typed answer shows that asking for help neither assesses nor clears the field.
    QTest::keyClicks(Edit1(), u"iAge >"_s);

    const std::vector<std::pair<const char *, std::function<void()>>> waysToAskForHelp{
        { "popup menu", [this] { PickFromPopupMenu(Label(u"Panel1"_s), Qt::Key_H); } },
        { "F1 in the answer field", [this] { QTest::keyClick(Edit1(), Qt::Key_F1); } },
    };
    for (const auto &[way, askForHelp] : waysToAskForHelp) {
        SCOPED_TRACE(way);
        // Has to exist before help is asked for: the box is modal, and askForHelp() does not
        // return until something has answered it.
        ModalDialogAnswers dialogs({ Press(Qt::Key_Return) });
        askForHelp();

        ASSERT_EQ(dialogs.Seen().size(), 1U);
        EXPECT_EQ(dialogs.Seen().front().text, InstructionsText);
        EXPECT_EQ(Question(), question);
        EXPECT_EQ(Edit1()->text(), u"iAge >"_s);
        EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: 2"_s);
        // The help box took the activation, and without an active window the application reports
        // no focus widget. Activating the window again lets the next line see where the focus
        // returned.
        ActivateAgain();
        EXPECT_EQ(QApplication::focusWidget(), Edit1());
    }
}

TEST_F(Form1Test, CloseAnsweredOtherwiseThanYesChangesNothing)
{
    Start(5);
    Enter(QString());
    const QString question = Question();
    QTest::keyClicks(Edit1(), u"iAge"_s);

    // Refusing by key, by Escape and by the title bar all have to mean No. The rounds share one
    // window, so a change made by one of them would show in the next as well.
    for (const auto &[way, answer] : std::vector<std::pair<const char *, Answer>>{
                 { "N", testsupport::Press(Qt::Key_N) },
                 { "Esc", testsupport::Press(Qt::Key_Escape) },
                 { "title bar", CloseByTitleBar() } }) {
        SCOPED_TRACE(way);
        ModalDialogAnswers dialogs({ answer });
        // StillRunning stands for an event loop that did not end by itself, which tells a refused
        // exit from an exit with code 0.
        EXPECT_EQ(RunInEventLoop([&] { PickFromPopupMenu(&form, Qt::Key_C); }), StillRunning);
        ASSERT_EQ(dialogs.Seen().size(), 1U);
        EXPECT_EQ(dialogs.Seen().front().title, u"Confirm"_s);
        EXPECT_EQ(dialogs.Seen().front().text, u"Are you sure you want to exit?"_s);
        EXPECT_EQ(dialogs.Seen().front().icon, QMessageBox::Question);
        EXPECT_EQ(dialogs.Seen().front().buttons, (QStringList{ u"&Yes"_s, u"&No"_s }));
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(Question(), question);
        EXPECT_EQ(Edit1()->text(), u"iAge"_s);
        EXPECT_EQ(Text(u"Label4"_s), u"Remaining questions: 4"_s);
    }
}

TEST_F(Form1Test, CloseAnsweredYesEndsTheProgramMidQuiz)
{
    Start(5);
    Enter(QString());
    ModalDialogAnswers dialogs({ testsupport::Press(Qt::Key_Y) });
    // Here the loop must end by itself with exit code 0; 30 seconds is just the limit for waiting.
    EXPECT_EQ(RunInEventLoop([&] { PickFromPopupMenu(Label(u"Label1"_s), Qt::Key_C); }, 30s), 0);
    EXPECT_TRUE(dialogs.AllUsed());
}

// The ways a pupil presses "&Close" in the result phase.
enum class CloseButtonPress { Click, Key, ShiftedKey };

// GoogleTest finds this overload by the type of its argument. It supplies the readable names in
// failure messages and, through PrintToString, in the names of the parameterised tests.
void PrintTo(CloseButtonPress press, std::ostream *out)
{
    switch (press) {
    case CloseButtonPress::Click:
        *out << "Click";
        break;
    case CloseButtonPress::Key:
        *out << "Key";
        break;
    case CloseButtonPress::ShiftedKey:
        *out << "ShiftedKey";
        break;
    }
}

class CloseButtonTest : public Form1Test, public testing::WithParamInterface<CloseButtonPress>
{
protected:
    // Covers the three ways in one test body. The shifted key stands for a capital C, which has to
    // work like the small letter.
    void PressCloseButton()
    {
        switch (GetParam()) {
        case CloseButtonPress::Click:
            QTest::mouseClick(Button(u"Button2"_s), Qt::LeftButton);
            break;
        case CloseButtonPress::Key:
            PressKey(Qt::Key_C);
            break;
        case CloseButtonPress::ShiftedKey:
            PressKey(Qt::Key_C, Qt::ShiftModifier);
            break;
        }
    }
};

TEST_P(CloseButtonTest, ThanksThePupilAndEndsTheProgram)
{
    Start(1);
    Enter(QString());
    ModalDialogAnswers dialogs({ testsupport::Press(Qt::Key_Return) });
    // The press happens inside the event loop because the key clicks the button with a delay and
    // the thank-you box has to be answered before the program can end.
    EXPECT_EQ(RunInEventLoop([this] { PressCloseButton(); }, 30s), 0);
    ASSERT_EQ(dialogs.Seen().size(), 1U);
    EXPECT_EQ(dialogs.Seen().front().title, Title);
    EXPECT_EQ(dialogs.Seen().front().text, u"Thank you for using Lessonbay's IF Statement Quiz."_s);
}

INSTANTIATE_TEST_SUITE_P(Form1, CloseButtonTest,
                         testing::Values(CloseButtonPress::Click, CloseButtonPress::Key,
                                         CloseButtonPress::ShiftedKey),
                         [](const testing::TestParamInfo<CloseButtonPress> &press) {
                             // The name becomes the last part of the test's name, as in
                             // Form1/CloseButtonTest.ThanksThePupilAndEndsTheProgram/Click.
                             // GoogleTest accepts letters, digits and underscores there, so
                             // PrintTo must write nothing else.
                             return testing::PrintToString(press.param);
                         });

// P and C press the buttons as plain letters (and with Alt, as every access key): with Ctrl they
// are other commands, and press nothing here; the presses a held key repeats press nothing either.
TEST_F(Form1Test, CtrlWithPOrCAndHeldKeysPressNoButton)
{
    Start(1);
    Enter(QString());
    // Counting clicks as well as boxes catches a button that was pressed without a dialog
    // following. The count is not reset between rounds, as it has to stay 0 throughout.
    int clicks = 0;
    for (const QString &button : { u"Button1"_s, u"Button2"_s })
        QObject::connect(Button(button), &QPushButton::clicked, [&clicks] { ++clicks; });
    ModalDialogAnswers dialogs({});
    const std::vector<std::pair<const char *, std::function<void(Qt::Key)>>> presses{
        { "with Ctrl", [this](Qt::Key key) { PressKey(key, Qt::ControlModifier); } },
        { "repeated", [this](Qt::Key key) { PressKey(key, Qt::NoModifier, true); } },
    };
    for (const Qt::Key key : { Qt::Key_P, Qt::Key_C }) {
        for (const auto &[how, pressKey] : presses) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString() + ' ' + how);
            // Gives the structured binding a name of its own, because some compilers refuse to
            // capture a structured binding in a lambda.
            const std::function<void(Qt::Key)> &press = pressKey;
            // A pressed button clicks 100 ms after the key.
            EXPECT_EQ(RunInEventLoop([&] { press(key); }, 300ms), StillRunning);
            EXPECT_EQ(clicks, 0);
        }
    }
    EXPECT_TRUE(dialogs.Seen().empty());
}

// Each run seeds its questions afresh from the clock: two quizzes opened one after the other do
// not ask the same questions.
TEST_F(Form1Test, EachQuizDrawsQuestionsOfItsOwn)
{
    constexpr int count = 5;
    // Runs a whole start-up and quiz on the given window and returns its questions. Each is read
    // before Enter, which replaces it. The controls are looked up on that window because the
    // fixture's helpers work on its own form.
    const auto questionsOf = [](TForm1 &window) {
        ModalDialogAnswers dialogs({ Press(Qt::Key_Return), Type(u"Ann"_s),
                                     Type(QString::number(count)), Press(Qt::Key_Return) });
        window.FormCreate();
        auto *panel = window.findChild<QLabel *>(u"Panel1"_s);
        auto *edit = window.findChild<QLineEdit *>(u"Edit1"_s);
        QStringList questions;
        for (int k = 0; k < count; ++k) {
            questions.append(panel->text());
            QTest::keyClick(edit, Qt::Key_Return);
        }
        return questions;
    };
    TForm1 other;
    const QStringList first = questionsOf(form);
    const QStringList second = questionsOf(other);
    ASSERT_EQ(first.size(), count);
    // The lists are compared as a whole, so a question that turns up in both quizzes does no harm;
    // just the same five in the same order would fail.
    EXPECT_NE(first, second);
}

TEST_F(Form1Test, ClosingTheWindowFromOutsideEndsTheProgramWithoutAsking)
{
    Start(5);
    ModalDialogAnswers dialogs({});
    // Closing the window directly skips the "Are you sure" question that the menu's Close asks,
    // even with four or more questions open, and still ends with code 0.
    EXPECT_EQ(RunInEventLoop([this] { form.close(); }, 30s), 0);
    EXPECT_TRUE(dialogs.Seen().empty());
}

// No default queue, and no scheduler to ask for one: every print fails at once.
class Form1WithoutPrintSystemTest : public Form1Test
{
protected:
    // As members of the fixture these settings are in force for the whole test body. PRINTER and
    // LPDEST are the variables through which a user can name a default destination to CUPS.
    const ScopedEnvironment printer{ "PRINTER", {} };
    const ScopedEnvironment destination{ "LPDEST", {} };
    // CUPS takes a server name that is an absolute path for a local socket. Nothing listens at
    // this one, so a scheduler running on the test machine is not asked.
    const ScopedEnvironment server{
        "CUPS_SERVER", QDir::temp().filePath(u"no-scheduler-here.sock"_s).toLocal8Bit()
    };
};

TEST_F(Form1WithoutPrintSystemTest, PrintingReportsItAndKeepsTheWindow)
{
    Start(1);
    EnterCorrectAnswer();
    // Report and visible controls are noted before printing, to compare them after two failures.
    const QStringList report = ReportLines();
    const QStringList visible = VisibleControls();

    ModalDialogAnswers dialogs(
            { testsupport::Press(Qt::Key_Return), testsupport::Press(Qt::Key_Return) });
    PressKey(Qt::Key_P);
    // The failure is reported from the event loop some time after the key, so the test has to let
    // events run. The first box must have come before the click, or the two prints could not be
    // told apart.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.Seen().size() == 1; }, 10000));
    ActivateAgain();
    QTest::mouseClick(Button(u"Button1"_s), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.AllUsed(); }, 10000));

    for (const SeenDialog &seen : dialogs.Seen()) {
        EXPECT_EQ(seen.title, Title);
        EXPECT_EQ(seen.text, u"There is no default printer currently selected."_s);
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
    }
    // A failed print must leave the pupil where they were, with the report, the buttons and the
    // score intact, so that printing can be tried again.
    EXPECT_EQ(ReportLines(), report);
    EXPECT_EQ(VisibleControls(), visible);
    EXPECT_EQ(Text(u"Label5"_s), u"Score: 1 out of 1"_s);
}

// A print that fails once the pupil has left (here the window closed from outside as soon as the
// report was asked for) shows no box: the program just ends.
TEST_F(Form1WithoutPrintSystemTest, AFailureAfterLeavingShowsNoBox)
{
    Start(1);
    EnterCorrectAnswer();
    ModalDialogAnswers dialogs({});
    EXPECT_EQ(RunInEventLoop(
                      [this] {
                          // click() runs the button's handlers before it returns, without the
                          // delay a key press has, so the report has been asked for by the time
                          // the window closes.
                          Button(u"Button1"_s)->click();
                          form.close();
                      },
                      30s),
              0);
    EXPECT_TRUE(dialogs.Seen().empty());
}

// What a screen reader reads of the quiz after each answer. Qt announces the change of a label's
// text and of the answer field's description by itself, on a platform with an accessibility bridge.
TEST_F(Form1Test, ScreenReaderReadsTheQuizStateAfterEachAnswer)
{
    Start(3);
    const auto accessible = [](QObject *object, QAccessible::Text text) {
        return QAccessible::queryAccessibleInterface(object)->text(text);
    };
    // The answer field's description carries the whole state, one item a line: question, remaining
    // questions, score. Before the first answer the last two have no numbers yet.
    EXPECT_EQ(accessible(Edit1(), QAccessible::Description),
              QStringList({ Question(), u"Remaining questions:"_s, u"Score:"_s }).join(u'\n'));

    Enter(QString());
    // The field's name stays the same while its description changes, so the pupil still hears
    // which control has the keyboard.
    EXPECT_EQ(accessible(Edit1(), QAccessible::Name), u"Answer"_s);
    EXPECT_EQ(accessible(Edit1(), QAccessible::Description),
              QStringList({ Question(), u"Remaining questions: 2"_s, u"Score: 0 out of 3"_s })
                      .join(u'\n'));
}

} // namespace
