// SPDX-License-Identifier: MIT
#include "ModalAnswers.h"
#include "win32/Application.h"
#include "win32/Confirmation.h"
#include "win32/ErrorReport.h"
#include "win32/InputBox.h"
#include "win32/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

// The program's dialogs, answered with keys as a pupil answers them. Wine draws them in its own
// look: their texts, buttons, icons, places and results are checked, not their pixels.

using namespace win32test;

namespace {

// The fixture hands this title to the application once. ShowMessage and ReportingErrors are given
// no caption by the tests, so this is the one their boxes are expected to carry.
const std::wstring Title = L"IF Statement Quiz";
// Markup, RTF and an access key, which a dialog must show as typed.
const std::wstring Markup = L"<b>bold</b> {\\rtf1 x} &Close";

class DialogsTest : public testing::Test
{
protected:
    DialogsTest()
    {
        // googletest makes a new fixture object for every test, but a function-local static is
        // initialised once in the process, so the title and the application are set up a single
        // time.
        static const bool ready = [] {
            win32::SetApplicationTitle(Title);
            win32::InitializeApplication();
            return true;
        }();
        (void)ready;
    }
};

// Compares doubled centres, since left + right is twice the middle and so no half pixel is lost. A
// difference of 2 is thus one pixel: on a work area from 0 to 1024, a box from 300 to 723 gives
// 1023 against 1024 and passes.
bool CentredOnTheWorkArea(const RECT &place)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return std::abs((place.left + place.right) - (work.left + work.right)) <= 2
            && std::abs((place.top + place.bottom) - (work.top + work.bottom)) <= 2;
}

TEST_F(DialogsTest, MessageBoxShowsPlainTextCentredWithOneOkButton)
{
    // The line break, the run of leading spaces and the markup are compared character for
    // character below, so trimming or interpreting the text fails the test.
    const std::wstring text = L"First line\n        second line " + Markup;
    // The answer is queued before the call because the box is modal: ShowMessage comes back once
    // the box has been answered.
    ModalAnswers answers({ Press(VK_RETURN) });
    win32::ShowMessage(nullptr, text);

    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_EQ(answers.Seen().size(), 1U);
    const SeenDialog seen = answers.Seen().front();
    EXPECT_EQ(seen.title, Title);
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.icon, nullptr);
    EXPECT_EQ(seen.buttons, std::vector<std::wstring>{ L"OK" });
    EXPECT_TRUE(CentredOnTheWorkArea(seen.place));
}

TEST_F(DialogsTest, MessageBoxEndsOnEveryWayOut)
{
    // One key or close command is queued per round, so AllUsed shows that this way alone was
    // enough to end the box.
    for (const auto &[way, answer] :
         std::vector<std::pair<const char *, Answer>>{ { "Enter", Press(VK_RETURN) },
                                                       { "Space", Press(VK_SPACE) },
                                                       { "Esc", Press(VK_ESCAPE) },
                                                       { "close box", CloseBox() } }) {
        SCOPED_TRACE(way);
        ModalAnswers answers({ answer });
        win32::ShowMessage(nullptr, L"Hello");
        EXPECT_TRUE(answers.AllUsed());
    }
}

// A word too wide for the screen (a count of 255 digits in the conversion error) is shortened:
// the box stays on the screen, and its text stays whole for a screen reader.
TEST_F(DialogsTest, ABoxWithAVeryLongWordStaysOnTheScreen)
{
    std::wstring digits;
    // 26 rounds of ten digits make 260, which substr then cuts to the 255 wanted.
    for (int tens = 0; tens < 26; ++tens)
        digits += L"1234567890";
    const std::wstring message = L"'" + digits.substr(0, 255) + L"' is not a valid integer value.";
    ModalAnswers answers({ Press(VK_RETURN) });
    win32::ShowMessage(nullptr, message);

    ASSERT_EQ(answers.Seen().size(), 1U);
    const SeenDialog seen = answers.Seen().front();
    EXPECT_EQ(seen.text, message);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Both side edges are checked as well as the centre, because a box wider than the screen could
    // still be centred on it.
    EXPECT_GE(seen.place.left, work.left);
    EXPECT_LE(seen.place.right, work.right);
    EXPECT_TRUE(CentredOnTheWorkArea(seen.place));
}

TEST_F(DialogsTest, InputBoxGivesTheFieldOnOkAndTheDefaultOtherwise)
{
    const std::wstring defaultText = L"10";
    // Esc and the close box give the default back even after typing, so a caller cannot tell them
    // from OK on an untouched field. A backspace on the selected default empties the field, and OK
    // then gives an empty string, not the default.
    for (const auto &[way, answer, expected] :
         std::vector<std::tuple<const char *, Answer, std::wstring>>{
                 { "OK", Type(L"Ann Smith"), L"Ann Smith" },
                 { "OK on an empty field", Type(L"\b"), L"" },
                 { "OK on the default", Press(VK_RETURN), defaultText },
                 { "spaces kept", Type(L"  a  b "), L"  a  b " },
                 { "markup kept", Type(Markup), Markup },
                 { "Cancel by Esc", Type(L"typed", VK_ESCAPE), defaultText },
                 { "closed", CloseBox(), defaultText } }) {
        SCOPED_TRACE(way);
        ModalAnswers answers({ answer });
        EXPECT_EQ(win32::InputBox(nullptr, Title, L"Number of questions:", defaultText), expected);
        EXPECT_TRUE(answers.AllUsed());
    }
}

TEST_F(DialogsTest, InputBoxFieldFilledSelectedFocusedAndLimitedTo255)
{
    const std::wstring prompt = L"Prompt " + Markup;
    // The 300 characters replace the selected default text, and the field stops taking them at
    // 255.
    ModalAnswers answers({ Type(std::wstring(300, L'x')) });
    const std::wstring given = win32::InputBox(nullptr, L"Caption", prompt, L"default text");

    EXPECT_EQ(given, std::wstring(255, L'x'));
    ASSERT_EQ(answers.Seen().size(), 1U);
    const SeenDialog seen = answers.Seen().front();
    EXPECT_EQ(seen.title, L"Caption");
    EXPECT_EQ(seen.text, prompt);
    // The field's state is the one recorded before the answer was typed, hence the default text
    // here and not the x's.
    EXPECT_EQ(seen.fieldText, L"default text");
    EXPECT_TRUE(seen.fieldAllSelected);
    EXPECT_TRUE(seen.fieldFocused);
    EXPECT_EQ(seen.fieldLimit, 255);
    EXPECT_EQ(seen.buttons, (std::vector<std::wstring>{ L"OK", L"Cancel" }));
    EXPECT_TRUE(CentredOnTheWorkArea(seen.place));
}

TEST_F(DialogsTest, ConfirmationIsYesOnlyByYes)
{
    // Enter counts as Yes because Yes is the default button. Esc and the close box both count as
    // No, so leaving the question unanswered confirms nothing.
    for (const auto &[way, answer, expected] : std::vector<std::tuple<const char *, Answer, bool>>{
                 { "Enter", Press(VK_RETURN), true },
                 { "Y", Press('Y'), true },
                 { "N", Press('N'), false },
                 { "Esc", Press(VK_ESCAPE), false },
                 { "close box", CloseBox(), false } }) {
        SCOPED_TRACE(way);
        ModalAnswers answers({ answer });
        EXPECT_EQ(win32::Confirm(nullptr, L"Are you sure you want to exit?"), expected);
        ASSERT_EQ(answers.Seen().size(), 1U);
        const SeenDialog seen = answers.Seen().front();
        EXPECT_EQ(seen.title, L"Confirm");
        EXPECT_EQ(seen.text, L"Are you sure you want to exit?");
        EXPECT_EQ(seen.icon, IDI_QUESTION);
        // Button captions are recorded with their "&", which marks the letters Y and N that answer
        // the box.
        EXPECT_EQ(seen.buttons, (std::vector<std::wstring>{ L"&Yes", L"&No" }));
        EXPECT_TRUE(CentredOnTheWorkArea(seen.place));
    }
}

TEST_F(DialogsTest, ErrorReportShowsTheErrorAndTheProgramCarriesOn)
{
    // A message without a final full stop gets one, and a message that has one is left alone:
    // "<b>x</b>" is shown as "<b>x</b>.", while the conversion error stays as it is.
    for (const auto &[message, shown] : std::vector<std::pair<const char *, const wchar_t *>>{
                 { "There is no default printer currently selected",
                   L"There is no default printer currently selected." },
                 { "'abc' is not a valid integer value.", L"'abc' is not a valid integer value." },
                 { "<b>x</b>", L"<b>x</b>." } }) {
        SCOPED_TRACE(message);
        ModalAnswers answers({ Press(VK_RETURN) });
        int runs = 0;
        // The capture with an initialiser makes a copy of the structured binding, which a lambda
        // could not capture by name before C++20.
        win32::ReportingErrors(nullptr, [&, message = message] {
            ++runs;
            throw std::runtime_error(message);
        });
        // Getting here at all shows that the exception did not leave ReportingErrors, and the
        // count shows that the failed action is not tried again.
        EXPECT_EQ(runs, 1);
        ASSERT_EQ(answers.Seen().size(), 1U);
        const SeenDialog seen = answers.Seen().front();
        EXPECT_EQ(seen.title, Title);
        EXPECT_EQ(seen.text, shown);
        EXPECT_EQ(seen.icon, IDI_ERROR);
        EXPECT_EQ(seen.buttons, std::vector<std::wstring>{ L"OK" });
    }
}

} // namespace
