// SPDX-License-Identifier: MIT
#include "dialogs/Confirmation.h"
#include "dialogs/ErrorReport.h"
#include "dialogs/InputBox.h"
#include "dialogs/MessageBox.h"
#include "dialogs/PasswordBox.h"
#include "support/ModalDialogs.h"
#include "support/QStringPrintTo.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QSizeF>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace testsupport;

namespace {

// Opens each of the program's modal dialogs for real and checks what it shows, what it returns for
// each way of leaving it, and where the keyboard focus goes afterwards. The calls block until
// their dialog closes, so a test first sets up ModalDialogAnswers with the functions that will act
// on the dialog, then makes the call, and last looks at the result and at what was recorded in
// Seen(). Checks that need the live dialog run inside the answer; values needed later are copied
// out of it there, since the dialog is open only during the call.
const QString Title = u"IF Statement Quiz"_s;

// Markup that a rich-text label would take as such.
const QString Markup = u"<b>bold</b> &lt; <img src=x>"_s;

TEST(ShowMessage, PlainTextCentredWithOneOkButton)
{
    const QString text = u"First line\n        second line "_s + Markup;
    QRect place;
    QRect screen;
    ModalDialogAnswers answers({ [&](QWidget &dialog) {
        // Measured while the dialog is on screen; the centre is compared only after ShowMessage
        // has returned.
        place = dialog.frameGeometry();
        screen = dialog.screen()->availableGeometry();
        // The cast is not checked at run time: it holds as long as ShowMessage opens a
        // QMessageBox.
        EXPECT_EQ(static_cast<QMessageBox &>(dialog).textFormat(), Qt::PlainText);
        Press(Qt::Key_Return)(dialog);
    } });
    dialogs::ShowMessage(text);

    ASSERT_EQ(answers.Seen().size(), 1U);
    const SeenDialog &seen = answers.Seen().front();
    EXPECT_EQ(seen.title, Title);
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen.buttons, QStringList{ u"OK"_s });
    // Whole pixels cannot always centre a box exactly. One pixel off in both directions gives a
    // distance of 1 + 1 = 2, which still passes.
    EXPECT_LE((place.center() - screen.center()).manhattanLength(), 2);
}

TEST(ShowMessage, EndsOnEveryWayOut)
{
    for (const auto &[way, answer] :
         std::vector<std::pair<const char *, Answer>>{ { "Enter", Press(Qt::Key_Return) },
                                                       { "keypad Enter", Press(Qt::Key_Enter) },
                                                       { "Esc", Press(Qt::Key_Escape) },
                                                       { "title bar", CloseByTitleBar() } }) {
        SCOPED_TRACE(way);
        ModalDialogAnswers answers({ answer });
        dialogs::ShowMessage(u"Hello"_s);
        EXPECT_TRUE(answers.AllUsed());
    }
}

// One way of leaving an input box and the text InputBox must then return. Both the test of the
// ways out and the test of the length limit use it.
struct InputCase
{
    const char *way;
    Answer answer;
    QString expected;
};

// An empty field confirmed with OK gives the empty text, not the default: only leaving without OK
// brings the default back. There, what was typed is dropped, so `typed` followed by Esc gives
// `10`. A caller cannot tell that from OK on the untouched default, which gives `10` as well.
TEST(InputBox, GivesTheFieldOnOkAndTheDefaultOtherwise)
{
    const QString defaultText = u"10"_s;
    for (const InputCase &input :
         std::vector<InputCase>{ { "OK", Type(u"Ann Smith"_s), u"Ann Smith"_s },
                                 { "keypad Enter", Type(u"25"_s, Qt::Key_Enter), u"25"_s },
                                 { "OK on an empty field", Type(QString()), QString() },
                                 { "OK on the default", Press(Qt::Key_Return), defaultText },
                                 { "spaces kept", Type(u"  a  b "_s), u"  a  b "_s },
                                 { "markup kept", Type(Markup), Markup },
                                 { "Cancel by Esc", Type(u"typed"_s, Qt::Key_Escape), defaultText },
                                 { "closed", CloseByTitleBar(), defaultText } }) {
        SCOPED_TRACE(input.way);
        ModalDialogAnswers answers({ input.answer });
        const QString entered = dialogs::InputBox(Title, u"Number of questions:"_s, defaultText);
        EXPECT_EQ(entered, input.expected);
        EXPECT_TRUE(answers.AllUsed());
    }
}

TEST(InputBox, FieldFilledSelectedFocusedAndLimitedTo255)
{
    const QString prompt = u"Prompt "_s + Markup;
    ModalDialogAnswers answers({ [&](QWidget &dialog) {
        auto *field = dialog.findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->hasFocus());
        EXPECT_EQ(field->selectedText(), u"default text"_s);
        const auto *label = dialog.findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // The default text is selected, so typing replaces it: of the 300 letters the first 255
        // remain, with nothing of `default text` before them.
        Type(QString(300, u'x'))(dialog);
    } });
    const QString given = dialogs::InputBox(u"Caption"_s, prompt, u"default text"_s);

    EXPECT_EQ(given, QString(255, u'x'));
    ASSERT_EQ(answers.Seen().size(), 1U);
    const SeenDialog &seen = answers.Seen().front();
    EXPECT_EQ(seen.title, u"Caption"_s);
    EXPECT_EQ(seen.text, prompt);
    // Recorded before the answer typed anything, hence still the default and not the letters.
    EXPECT_EQ(seen.fieldText, u"default text"_s);
    EXPECT_EQ(seen.buttons, (QStringList{ u"OK"_s, u"Cancel"_s }));
}

// Types `text` over the selected text of the focused field one code point at a time, each as a
// key carrying it (as keys come from the keyboard, an emoji included), then presses Enter.
Answer TypeCodePoints(const QString &text)
{
    // The text is captured by value because the answer runs later, when the temporary string
    // passed to TypeCodePoints may be gone.
    return [text](QWidget &dialog) {
        QWidget *field = dialog.focusWidget();
        ASSERT_NE(field, nullptr);
        // Going by code points instead of UTF-16 units keeps the two halves of an emoji in one key
        // event. A letter and its combining accent are still two keys, so the field sees the
        // letter alone first.
        for (const char32_t codePoint : text.toUcs4()) {
            // The field inserts the text the event carries, so the key code does not matter. The
            // length 1 is needed because no terminator follows the single code point.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                          QString::fromUcs4(&codePoint, 1));
            QApplication::sendEvent(field, &key);
        }
        QTest::keyClick(field, Qt::Key_Return);
    };
}

// Pastes `text` over the selected text of the focused field, then presses Enter.
Answer Paste(const QString &text)
{
    return [text](QWidget &dialog) {
        auto *field = qobject_cast<QLineEdit *>(dialog.focusWidget());
        ASSERT_NE(field, nullptr);
        // QLineEdit::insert replaces the selection and brings the whole text in one change, so
        // here the limit has to cut a long text at once instead of turning away single keys.
        field->insert(text);
        QTest::keyClick(field, Qt::Key_Return);
    };
}

// The limit counts characters as a reader does, and cuts only between them: an emoji (two UTF-16
// units), a letter with its accent, an emoji with its skin tone or a family of joined emoji is
// kept whole, or left out whole.
TEST(InputBox, LimitCutsOnlyBetweenWholeCharacters)
{
    // Leaves room for exactly one more character. The emoji fills it although the text then has
    // 256 UTF-16 units; the family fills it with eight units, three emoji of two units each and
    // two joiners.
    const QString letters254(254, u'a');
    const QString emoji = u"\U0001F600"_s;
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s;
    // In the typed rows the limit is reached while the last character is still growing: after 254
    // letters and `e`, the field holds 255 characters, yet the accent must get in because it adds
    // none, while the `x` after it is the 256th and must not. In the pasted row, 250 letters leave
    // room for five of the seven emoji.
    const std::vector<InputCase> cases{
        { "typed emoji last", TypeCodePoints(letters254 + emoji), letters254 + emoji },
        { "typed emoji past the limit", TypeCodePoints(letters254 + u'b' + emoji),
          letters254 + u'b' },
        { "typed accent", TypeCodePoints(letters254 + u"e\u0301x"_s), letters254 + u"e\u0301"_s },
        { "typed skin tone", TypeCodePoints(letters254 + u"\U0001F44D\U0001F3FD"_s),
          letters254 + u"\U0001F44D\U0001F3FD"_s },
        { "typed family", TypeCodePoints(letters254 + family), letters254 + family },
        { "pasted emoji", Paste(QString(250, u'a') + emoji.repeated(7)),
          QString(250, u'a') + emoji.repeated(5) },
        { "pasted family past the limit", Paste(letters254 + u'b' + family), letters254 + u'b' },
    };
    for (const InputCase &input : cases) {
        SCOPED_TRACE(input.way);
        ModalDialogAnswers answers({ input.answer });
        EXPECT_EQ(dialogs::InputBox(Title, u"Enter your name and surname:"_s, QString()),
                  input.expected);
        EXPECT_TRUE(answers.AllUsed());
    }
}

// Enter counts as Yes, so Yes is the default button, while Esc and the title bar count as No. The
// ampersands in the expected button texts mark Y and N as the mnemonics that the rows press.
TEST(Confirm, YesOnlyByYes)
{
    for (const auto &[way, answer, expected] : std::vector<std::tuple<const char *, Answer, bool>>{
                 { "Enter", Press(Qt::Key_Return), true },
                 { "Y", Press(Qt::Key_Y), true },
                 { "N", Press(Qt::Key_N), false },
                 { "Esc", Press(Qt::Key_Escape), false },
                 { "title bar", CloseByTitleBar(), false } }) {
        SCOPED_TRACE(way);
        ModalDialogAnswers answers({ answer });
        EXPECT_EQ(dialogs::Confirm(u"Are you sure you want to exit?"_s), expected);
        ASSERT_EQ(answers.Seen().size(), 1U);
        const SeenDialog &seen = answers.Seen().front();
        EXPECT_EQ(seen.title, u"Confirm"_s);
        EXPECT_EQ(seen.text, u"Are you sure you want to exit?"_s);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.buttons, (QStringList{ u"&Yes"_s, u"&No"_s }));
    }
}

// ReportingErrors runs the handler once, shows the message of an exception it throws and returns
// false instead of passing the exception on. A message without a final full stop gets one, and one
// that has it is left alone: the first two rows show both.
TEST(ReportingErrors, ShowsTheErrorAndCarriesOn)
{
    for (const auto &[message, shown] : std::vector<std::pair<const char *, const char *>>{
                 { "There is no default printer currently selected",
                   "There is no default printer currently selected." },
                 { "'abc' is not a valid integer value.", "'abc' is not a valid integer value." },
                 { "<b>x</b>", "<b>x</b>." } }) {
        SCOPED_TRACE(message);
        ModalDialogAnswers answers({ Press(Qt::Key_Return) });
        int runs = 0;
        // The init-capture gives the lambda a variable of its own, since not every compiler lets a
        // lambda capture a structured binding.
        const bool finished = dialogs::ReportingErrors([&, message = message] {
            ++runs;
            throw std::runtime_error(message);
        });
        EXPECT_FALSE(finished);
        // The handler is not tried again once the box is closed.
        EXPECT_EQ(runs, 1);
        // The box was shown, and answered, before the program carried on.
        ASSERT_EQ(answers.Seen().size(), 1U);
        const SeenDialog &seen = answers.Seen().front();
        EXPECT_EQ(seen.title, Title);
        EXPECT_EQ(seen.text, QString::fromUtf8(shown));
        EXPECT_EQ(seen.icon, QMessageBox::Critical);
        EXPECT_EQ(seen.buttons, QStringList{ u"OK"_s });
    }
}

// A word too long for the box (a count of 255 digits in the conversion error) is shortened in its
// middle: the box fits the screen, and the text shows both its ends, quotes included, in full.
TEST(ReportingErrors, LongWordsAreShortenedInTheMiddle)
{
    // 25 times 10 digits and 5 more make 255. With its quotes the word has 257 characters and no
    // space at which a line could break.
    const QString digits = u"1234567890"_s.repeated(25) + u"12345"_s;
    const QString message = u"'"_s + digits + u"' is not a valid integer value."_s;
    QRect box;
    QRect screen;
    QString shown;
    int widestWord = 0;
    int labelWidth = 0;
    ModalDialogAnswers answers({ [&](QWidget &dialog) {
        box = dialog.frameGeometry();
        screen = dialog.screen()->availableGeometry();
        // The object name QMessageBox gives its text label. A search by type alone could find the
        // label that holds the icon.
        const auto *label = dialog.findChild<QLabel *>(u"qt_msgbox_label"_s);
        ASSERT_NE(label, nullptr);
        shown = label->text();
        // Lines break at spaces, so the widest single word decides whether the text fits the
        // label.
        for (const QString &word : shown.split(u' '))
            widestWord = std::max(widestWord, label->fontMetrics().horizontalAdvance(word));
        labelWidth = label->contentsRect().width();
        Press(Qt::Key_Return)(dialog);
    } });
    dialogs::ReportingErrors([&] { throw std::runtime_error(message.toStdString()); });

    ASSERT_EQ(answers.Seen().size(), 1U);
    // The frame is included, so the title bar and borders have to fit on the screen too.
    EXPECT_TRUE(screen.contains(box)) << QDebug::toString(box).toStdString();
    EXPECT_LE(widestWord, labelWidth);
    EXPECT_TRUE(shown.startsWith(u"'12345"_s)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u"2345' is not a valid integer value."_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u'\u2026'));
    EXPECT_EQ(answers.Seen().front().text, shown);
}

// A box's icon is as large on every Qt release. Fusion asks for 48 pixels: Qt 6.4 draws its
// 32-pixel icons at 32, Qt 6.8 its larger ones at 48, which made the same box 16 pixels wider and
// higher.
TEST(MessageBoxes, IconOf32PixelsOnEveryQtRelease)
{
    const std::vector<std::pair<const char *, std::function<void()>>> boxes{
        { "error report",
          [] { dialogs::ShowErrorReport(u"'abc' is not a valid integer value."_s); } },
        { "confirmation", [] { dialogs::Confirm(u"Are you sure you want to exit?"_s); } },
    };
    for (const auto &[box, open] : boxes) {
        SCOPED_TRACE(box);
        // Starts as an invalid size, so the comparison below fails if the answer never runs.
        QSizeF iconSize;
        ModalDialogAnswers answers({ [&](QWidget &dialog) {
            // The size in pixels divided by the device pixel ratio: a pixmap of 64 pixels at ratio
            // 2 counts as 32, so the check holds on scaled screens too.
            iconSize = static_cast<QMessageBox &>(dialog).iconPixmap().deviceIndependentSize();
            Press(Qt::Key_Escape)(dialog);
        } });
        open();
        EXPECT_TRUE(answers.AllUsed());
        EXPECT_EQ(iconSize, QSizeF(32, 32)) << QDebug::toString(iconSize).toStdString();
    }
}

TEST(ReportingErrors, SilentWhenTheHandlerFinishes)
{
    // No answer is prepared because no box may open.
    ModalDialogAnswers answers({});
    int runs = 0;
    EXPECT_TRUE(dialogs::ReportingErrors([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(answers.Seen().empty());
}

// Without a window manager nothing but the program gives the keyboard back to its window when a
// dialog closes: every dialog does, to the control that had the focus.
TEST(ModalDialogs, GiveTheKeyboardBackToTheWindowThatHadIt)
{
    // The window has to be declared before the field: the field is then destroyed first and leaves
    // its parent. The other way round, the window would delete a child that lives on the stack.
    QWidget window;
    QLineEdit field(&window);
    window.show();
    // A widget gets the keyboard focus only in the active window, and activation arrives as an
    // event some time after show().
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field.setFocus();
    const std::vector<std::pair<const char *, std::function<void()>>> dialogs{
        { "message box", [] { dialogs::ShowMessage(u"Hello"_s); } },
        { "input box", [] { dialogs::InputBox(Title, u"Name:"_s, QString()); } },
        { "confirmation", [] { dialogs::Confirm(u"Are you sure you want to exit?"_s); } },
    };
    for (const auto &[dialog, open] : dialogs) {
        SCOPED_TRACE(dialog);
        ModalDialogAnswers answers({ Press(Qt::Key_Escape) });
        open();
        EXPECT_TRUE(answers.AllUsed());
        // Activation comes back through the event loop after the dialog has closed, so the test
        // processes events until it does, for 10 s at most. The next dialog in the list starts
        // from the focus this one gave back.
        EXPECT_TRUE(
                QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 10'000));
        EXPECT_EQ(QApplication::focusWidget(), &field);
    }
}

// One way of leaving the password box and the login it must return. Unlike InputBox, which falls
// back on its default, PasswordBox gives no value at all when left without OK, even though the
// user name was filled in.
struct PasswordCase
{
    const char *way;
    Answer answer;
    std::optional<dialogs::Login> expected;
};

TEST(PasswordBox, GivesTheUserNameAndPasswordOnOkAndNothingOtherwise)
{
    // Type fills the focused field, which is the password, so `pupil` stays as the user name;
    // TypeLogin is for the row that changes both.
    for (const PasswordCase &input : std::vector<PasswordCase>{
                 { "OK", Type(u"Chalk-42"_s), dialogs::Login{ u"pupil"_s, u"Chalk-42"_s } },
                 { "another user", TypeLogin(u"teacher"_s, u"<b>x</b> & y"_s),
                   dialogs::Login{ u"teacher"_s, u"<b>x</b> & y"_s } },
                 { "Cancel by Esc", Type(u"typed"_s, Qt::Key_Escape), std::nullopt },
                 { "closed", CloseByTitleBar(), std::nullopt } }) {
        SCOPED_TRACE(input.way);
        ModalDialogAnswers answers({ input.answer });
        const std::optional<dialogs::Login> login =
                dialogs::PasswordBox(Title, u"print.school.example"_s, u"pupil"_s);
        EXPECT_TRUE(answers.AllUsed());
        // Has to end the test on a mismatch, because the comparisons below read the value of both
        // optionals.
        ASSERT_EQ(login.has_value(), input.expected.has_value());
        if (login) {
            EXPECT_EQ(login->User, input.expected->User);
            EXPECT_EQ(login->Password, input.expected->Password);
        }
    }
}

TEST(PasswordBox, NamesTheServerInPlainTextAndHidesThePassword)
{
    const QString server = u"print<b>server</b>:631"_s;
    QString lastPassword;
    ModalDialogAnswers answers({ [&](QWidget &dialog) {
        // Children are found in the order they were added to the dialog: the user name first, then
        // the password.
        const QList<QLineEdit *> fields = dialog.findChildren<QLineEdit *>();
        ASSERT_EQ(fields.size(), 2);
        EXPECT_EQ(fields[0]->accessibleName(), u"User name"_s);
        EXPECT_EQ(fields[0]->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(fields[1]->accessibleName(), u"Password"_s);
        EXPECT_EQ(fields[1]->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(fields[1]->hasFocus());
        const auto *label = dialog.findChild<QLabel *>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        // Connected before the typing, so it follows the field from then until it is destroyed.
        // The variable it writes to is declared outside the answer, because the change that
        // matters comes after the answer has run.
        QObject::connect(fields[1], &QLineEdit::textChanged,
                         [&lastPassword](const QString &text) { lastPassword = text; });
        Type(u"secret"_s)(dialog);
    } });
    dialogs::PasswordBox(u"Caption"_s, server, u"pupil"_s);
    // The last change to the field must have emptied it: after `secret` was typed, the box has to
    // clear it before it goes away.
    EXPECT_EQ(lastPassword, QString()) << "the password stayed in the box";

    ASSERT_EQ(answers.Seen().size(), 1U);
    const SeenDialog &seen = answers.Seen().front();
    EXPECT_EQ(seen.title, u"Caption"_s);
    EXPECT_EQ(seen.text, u"The print server \"%1\" asks who is printing the report."_s.arg(server));
    // The recorded field is the first one, the user name, as it was prefilled.
    EXPECT_EQ(seen.fieldText, u"pupil"_s);
    EXPECT_EQ(seen.buttons, (QStringList{ u"OK"_s, u"Cancel"_s }));
}

} // namespace
