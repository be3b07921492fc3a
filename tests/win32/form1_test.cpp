// SPDX-License-Identifier: MIT
#include "Form1Fixture.h"
#include "ModalAnswers.h"
#include "quiz/QuizState.h"
#include "win32/FormLayout.h"
#include "win32/Utf16.h"

#include <gtest/gtest.h>

#include <richedit.h>

#include <algorithm>
#include <functional>

// The Windows window, played as a pupil plays it. Wine draws the controls in its own look and its
// own fonts (Tahoma's stand-in for the message font): the tests check behaviour, places, texts and
// font heights, never pixels.

using namespace win32test;
using drill::Control;

namespace {

// The texts are written out here in full, line breaks and indentation included, because the tests
// compare them whole with what the dialogs show.
const std::wstring WelcomeText = L"Welcome to Lessonbay's \n        IF Statement Quiz";
const std::wstring InstructionsText =
        L"Enter the variables exactly as they appear in the question;\n"
        L"use single spaces between the variables, operators and values.\n"
        L"Press ENTER after every answer. Read and answer carefully as\n"
        L"you cannot go back to the previous questions again.";
const std::wstring RangeMessage = L"Please enter a number of questions from 1 to 100.";
const std::wstring NamePrompt = L"Enter your name and surname:";
const std::wstring CountPrompt = L"Number of questions:";

// The two lists are the whole of what shows in the quiz and in the result phase. Label5, the
// score, is in both, so it must not be hidden when the phase changes.
const std::vector<Control> QuizControls{ Control::Label1, Control::Panel1, Control::Edit1,
                                         Control::Label2, Control::Label3, Control::Label4,
                                         Control::Label5 };
const std::vector<Control> ResultControls{ Control::RichEdit1, Control::Label5, Control::Button1,
                                           Control::Button2 };

// Vectors compare element by element, so both sides are sorted first to make the comparison one of
// sets. The list is taken by value, which leaves the caller's order alone.
std::vector<Control> Sorted(std::vector<Control> controls)
{
    std::sort(controls.begin(), controls.end());
    return controls;
}

// GetWindowRect gives screen coordinates. A RECT is laid out as two POINTs, so mapping 2 points
// from the screen (nullptr) to the parent converts both corners in one call.
RECT ClientPlace(HWND control)
{
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT *>(&place), 2);
    return place;
}

// A control that was never given a font answers WM_GETFONT with null. GetObjectW then fails and
// the structure stays all zeros, which the height checks would catch.
LOGFONTW FontOf(HWND control)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof(font),
               &font);
    return font;
}

// Measures the caption in the control's own font, so that the expected width holds whichever font
// the system puts in. A fresh device context has the system font selected, which would give
// another width.
SIZE CaptionSize(HWND control, const std::wstring &caption)
{
    HDC context = GetDC(control);
    const HGDIOBJ previous = SelectObject(
            context, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, caption.c_str(), static_cast<int>(caption.size()), &size);
    // The previous font goes back before the context is released, so the control's font does not
    // stay selected in it.
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return size;
}

// Looks at the window as its constructor leaves it: neither FormCreate nor Show has run, so the
// captions are still the form's own and all controls are visible to the Tab order.
TEST_F(Form1Test, WindowAsItsFormDescribesIt)
{
    HWND window = form.Handle();
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    EXPECT_EQ(std::wstring(caption), L"Lessonbay : IF statement quiz");
    RECT client{};
    GetClientRect(window, &client);
    // The client area is measured, not the window, because the thickness of the frame and caption
    // differs between systems.
    EXPECT_EQ(client.right, 611);
    EXPECT_EQ(client.bottom, 403);
    // A caption alone: no system menu (so no icon and no close box), no sizing border.
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME. Testing for non-zero would also
    // pass on a border alone, so the whole mask is compared.
    EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX), 0U);
    EXPECT_EQ(GetParent(window), nullptr);
    EXPECT_FALSE(IsWindowVisible(window));

    RECT frame{};
    GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint({ 0, 0 }, MONITOR_DEFAULTTOPRIMARY), &monitor);
    // As left + right is twice the centre, a difference of 2 allows the window to be one pixel off
    // the middle of the work area.
    EXPECT_LE(std::abs((frame.left + frame.right) - (monitor.rcWork.left + monitor.rcWork.right)),
              2);
    EXPECT_LE(std::abs((frame.top + frame.bottom) - (monitor.rcWork.top + monitor.rcWork.bottom)),
              2);

    // One row for each control. A zero right edge marks a label, whose size comes from its
    // caption. The height is in LOGFONT's terms, where a negative number is the height of the
    // characters without the internal leading.
    struct Expected
    {
        Control control;
        const wchar_t *className;
        RECT place; // labels: where they start
        const wchar_t *text;
        int height;
        bool bold;
    };
    // The face name depends on the system, so one label's font is taken as the measure and the
    // others must have the same face.
    const LOGFONTW windowFont = FontOf(Window(Control::Label4));
    for (const Expected &expected : std::vector<Expected>{
                 { Control::Label1,
                   L"Static",
                   { 16, 16, 0, 0 },
                   L"Enter the IF statement condition for the following:",
                   -16,
                   true },
                 { Control::Panel1, L"Static", { 16, 88, 593, 145 }, L"Panel1", -19, false },
                 { Control::Label2, L"Static", { 136, 193, 0, 0 }, L"IF", -19, false },
                 { Control::Label3, L"Static", { 448, 192, 0, 0 }, L"then", -19, false },
                 { Control::Label4,
                   L"Static",
                   { 17, 378, 0, 0 },
                   L"Remaining questions:",
                   -11,
                   false },
                 { Control::Label5, L"Static", { 504, 379, 0, 0 }, L"Score:", -11, false },
                 { Control::Edit1, L"Edit", { 168, 189, 441, 225 }, L"", -19, false },
                 { Control::RichEdit1,
                   L"RICHEDIT50W",
                   { 16, 48, 593, 353 },
                   L"RichEdit1",
                   -11,
                   false },
                 { Control::Button1,
                   L"Button",
                   { 160, 376, 235, 401 },
                   L"&Print result",
                   -11,
                   false },
                 { Control::Button2, L"Button", { 240, 376, 315, 401 }, L"&Close", -11, false } }) {
        SCOPED_TRACE(win32::ToUtf8(expected.text));
        HWND control = Window(expected.control);
        ASSERT_NE(control, nullptr);
        wchar_t className[64] = {};
        GetClassNameW(control, className, 64);
        // Window class names do not depend on case, and Wine spells the RichEdit class
        // "RichEdit50W", so the comparison ignores case.
        EXPECT_EQ(_wcsicmp(className, expected.className), 0) << win32::ToUtf8(className);
        EXPECT_EQ(Text(expected.control), expected.text);
        const RECT place = ClientPlace(control);
        EXPECT_EQ(place.left, expected.place.left);
        EXPECT_EQ(place.top, expected.place.top);
        // Panel1 has a right edge of 593 and is compared on all four sides. Label1, with 0, is
        // compared on its left and top here and on its width in the other branch.
        if (expected.place.right) {
            EXPECT_EQ(place.right, expected.place.right);
            EXPECT_EQ(place.bottom, expected.place.bottom);
        } else {
            // A label is as wide as its caption; "&" shows as typed.
            EXPECT_EQ(place.right - place.left, CaptionSize(control, expected.text).cx);
            EXPECT_NE(GetWindowLongW(control, GWL_STYLE) & SS_NOPREFIX, 0);
        }
        if (expected.control == Control::RichEdit1)
            continue; // its font is its default character format, below
        const LOGFONTW font = FontOf(control);
        EXPECT_EQ(font.lfHeight, expected.height);
        // Weights run from 0 to 1000 with FW_BOLD at 700, so a heavier substitute font still
        // counts as bold.
        EXPECT_EQ(font.lfWeight >= FW_BOLD, expected.bold);
        EXPECT_EQ(std::wstring(font.lfFaceName), std::wstring(windowFont.lfFaceName));
    }
    // The report's text starts in the window's font: 11 pixels are 8.25 points at 96 dpi.
    CHARFORMAT2W reportFont{};
    // The size tells the control which version of the structure it has been given. It must be set
    // before the message is sent, or the format is not filled in.
    reportFont.cbSize = sizeof(reportFont);
    SendMessageW(Window(Control::RichEdit1), EM_GETCHARFORMAT, SCF_DEFAULT,
                 reinterpret_cast<LPARAM>(&reportFont));
    // The height is in twips, twentieths of a point: 11 pixels * 72 / 96 = 8.25 points, and 8.25 *
    // 20 = 165.
    EXPECT_EQ(reportFont.yHeight, 165);
    EXPECT_EQ(reportFont.dwEffects & CFE_BOLD, 0U);
    EXPECT_EQ(std::wstring(reportFont.szFaceName), std::wstring(windowFont.lfFaceName));
    const auto editStyle = GetWindowLongW(Window(Control::Edit1), GWL_STYLE);
    // A border can come from the plain style or from the extended one, so both are checked to be
    // off.
    EXPECT_EQ(editStyle & WS_BORDER, 0);
    EXPECT_EQ(GetWindowLongW(Window(Control::Edit1), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    const auto reportStyle = GetWindowLongW(Window(Control::RichEdit1), GWL_STYLE);
    EXPECT_NE(reportStyle & ES_READONLY, 0);
    EXPECT_NE(reportStyle & ES_MULTILINE, 0);

    // The keyboard's Tab order, while every control shows (as the window is made).
    std::vector<Control> tabOrder;
    // Starting from no control gives the first one in Tab order.
    HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
    HWND next = first;
    // The Tab order is a ring, so the walk ends when it is back at the first control. The limit of
    // ten stops it if the ring never leads back there.
    do {
        const auto found = std::find_if(drill::Controls.begin(), drill::Controls.end(),
                                        [next](Control control) {
                                            return GetDlgCtrlID(next) == win32::ControlId(control);
                                        });
        // The iterator is dereferenced next, so an identifier that belongs to none of the form's
        // controls has to stop the test here.
        ASSERT_NE(found, drill::Controls.end());
        tabOrder.push_back(*found);
        next = GetNextDlgTabItem(window, next, FALSE);
    } while (next && next != first && tabOrder.size() < 10);
    EXPECT_EQ(tabOrder,
              (std::vector<Control>{ Control::Edit1, Control::RichEdit1, Control::Button1,
                                     Control::Button2 }));
}

TEST_F(Form1Test, StartUpDialogueBeforeTheWindowShows)
{
    // The answers are used in the order the dialogs come: welcome, name, number of questions,
    // instructions.
    const std::vector<SeenDialog> seen = RunFormCreate(
            { Press(VK_RETURN), Type(L"Ann <b>Smith</b>"), Type(L"5"), Press(VK_RETURN) });

    ASSERT_EQ(seen.size(), 4U);
    EXPECT_EQ(seen[0].text, WelcomeText);
    EXPECT_EQ(seen[1].text, NamePrompt);
    EXPECT_EQ(seen[1].fieldText, L"");
    EXPECT_EQ(seen[2].text, CountPrompt);
    EXPECT_EQ(seen[2].fieldText, L"10");
    EXPECT_EQ(seen[3].text, InstructionsText);
    for (const SeenDialog &dialog : seen) {
        SCOPED_TRACE(win32::ToUtf8(dialog.text));
        EXPECT_EQ(dialog.title, Title);
        EXPECT_EQ(dialog.icon, nullptr);
        // The form must still be hidden while the start-up dialogs are up.
        EXPECT_FALSE(dialog.otherWindowsShown);
    }
    // The two middle dialogs are the input boxes. The first and last are plain messages without a
    // field.
    for (const SeenDialog &box : { seen[1], seen[2] }) {
        EXPECT_TRUE(box.fieldAllSelected);
        EXPECT_TRUE(box.fieldFocused);
        EXPECT_EQ(box.buttons, (std::vector<std::wstring>{ L"OK", L"Cancel" }));
    }
    EXPECT_EQ(seen[0].buttons, std::vector<std::wstring>{ L"OK" });

    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    // The report's heading takes seven lines: four blank ones, the title with the pupil's name,
    // another blank one and the column headings. The 7U in the line counts of other tests is this
    // heading, so answers start at index 7.
    EXPECT_EQ(ReportLines(),
              (std::vector<std::wstring>{ L" ", L" ", L" ", L" ",
                                          L"\tIF STATEMENT QUIZ: Ann <b>Smith</b>", L" ",
                                          L"\tQUESTION\tYOUR ANSWER\tASSESSMENT" }));
    // The first question is drawn by FormCreate, before the window shows, and it must be one that
    // CorrectAnswer can solve.
    EXPECT_FALSE(CorrectAnswer(Question()).empty());

    form.Show();
    ProcessMessages();
    EXPECT_EQ(GetFocus(), Window(Control::Edit1));
    EXPECT_EQ(Sorted(VisibleControls()), Sorted(QuizControls));
    // Both labels are without numbers until the first answer has been assessed.
    EXPECT_EQ(Text(Control::Label4), L"Remaining questions:");
    EXPECT_EQ(Text(Control::Label5), L"Score:");

    // The field must be there before each of the five empty answers and gone after the fifth, so
    // the count typed in the dialog is the length of the quiz.
    for (int answered = 1; answered <= 5; ++answered) {
        EXPECT_TRUE(IsShown(Control::Edit1)) << answered;
        Enter({});
    }
    EXPECT_EQ(Text(Control::Label5), L"Score: 0 out of 5");
    EXPECT_FALSE(IsShown(Control::Edit1));
}

TEST_F(Form1Test, CancelInBothBoxesGivesTenQuestionsForNoName)
{
    // Esc throws away the name already typed and leaves the empty default, and closing the second
    // box leaves the default count of 10.
    RunFormCreate({ Press(VK_RETURN), Type(L"typed", VK_ESCAPE), CloseBox(), Press(VK_RETURN) });
    form.Show();

    // With no name, the title line ends in the space after the colon.
    EXPECT_EQ(ReportLines().at(4), L"\tIF STATEMENT QUIZ: ");
    FinishQuiz();
    EXPECT_EQ(Text(Control::Label5), L"Score: 0 out of 10");
    // Seven heading lines, ten answers, then a blank line and the score.
    EXPECT_EQ(ReportLines().size(), 7U + 10 + 2);
}

TEST_F(Form1Test, RefusedCountsAreAskedForAgain)
{
    const Answer ok = Press(VK_RETURN);
    // A refused count uses up two answers, the box itself and OK on the message after it, and then
    // the box comes again. Five refusals lie between the name and the accepted 3. The 0 and the
    // 101 are the nearest values outside the range.
    const std::vector<SeenDialog> seen =
            RunFormCreate({ ok, Type(L"Ann"), Type(L"abc"), ok, Type(L"0"), ok, Type(L"101"), ok,
                            Type(L"-5"), ok, Type(L"3 "), ok, Type(L"3"), ok });

    struct Expected
    {
        std::wstring text;
        LPCWSTR icon;
    };
    // Text that is not a whole number is reported as an error, with the error icon. A number out
    // of range, -5 included, gets the plain range message. The trailing space makes "3 " the first
    // kind: it is not trimmed.
    const std::vector<Expected> expected{
        { WelcomeText, nullptr }, { NamePrompt, nullptr },
        { CountPrompt, nullptr }, { L"'abc' is not a valid integer value.", IDI_ERROR },
        { CountPrompt, nullptr }, { RangeMessage, nullptr },
        { CountPrompt, nullptr }, { RangeMessage, nullptr },
        { CountPrompt, nullptr }, { RangeMessage, nullptr },
        { CountPrompt, nullptr }, { L"'3 ' is not a valid integer value.", IDI_ERROR },
        { CountPrompt, nullptr }, { InstructionsText, nullptr },
    };
    // The loop below indexes the expected list by the number of dialogs seen, so the two sizes
    // must match before it runs.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].title, Title);
        EXPECT_EQ(seen[i].text, expected[i].text);
        EXPECT_EQ(seen[i].icon, expected[i].icon);
    }

    form.Show();
    FinishQuiz();
    EXPECT_EQ(Text(Control::Label5), L"Score: 0 out of 3");
}

TEST_F(Form1Test, LabelsAndReportFollowEachAnswer)
{
    Start(10);
    std::vector<std::wstring> questions;

    // Each question is kept before its answer is entered, because entering puts the next question
    // in the panel and the report is checked against the old one.
    questions.push_back(Question());
    EnterCorrectAnswer();
    EXPECT_EQ(Text(Control::Label4), L"Remaining questions: 9");
    EXPECT_EQ(Text(Control::Label5), L"Score: 1 out of 10");
    EXPECT_EQ(Text(Control::Edit1), L"");

    questions.push_back(Question());
    // A digit added at the end changes the value compared with: "iAge > 57" would become "iAge >
    // 570".
    const std::wstring wrong = CorrectAnswer(Question()) + L"0";
    Enter(wrong);
    EXPECT_EQ(Text(Control::Label5), L"Score: 1 out of 10");

    questions.push_back(Question());
    std::wstring spaced = L"  ";
    // Two spaces go in front, each inner space becomes three and one goes at the end: "iAge > 57"
    // would become "  iAge   >   57 ". The answer must still count as correct.
    for (const wchar_t character : CorrectAnswer(Question()))
        spaced += character == L' ' ? std::wstring(L"   ") : std::wstring(1, character);
    spaced += L" ";
    Enter(spaced);
    EXPECT_EQ(Text(Control::Label4), L"Remaining questions: 7");
    EXPECT_EQ(Text(Control::Label5), L"Score: 2 out of 10");

    questions.push_back(Question());
    // An empty answer is an answer like the others: it uses up the question and is marked
    // incorrect.
    Enter({});
    EXPECT_EQ(Text(Control::Label4), L"Remaining questions: 6");
    EXPECT_TRUE(IsShown(Control::Edit1));

    const std::vector<std::wstring> lines = ReportLines();
    ASSERT_EQ(lines.size(), 7U + 4);
    EXPECT_EQ(lines[7],
              L"\t1. " + questions[0] + L"\t" + CorrectAnswer(questions[0]) + L"\tCORRECT");
    EXPECT_EQ(lines[8], L"\t2. " + questions[1] + L"\t" + wrong + L"\tINCORRECT");
    // The report keeps the answer exactly as typed, extra spaces included, although assessing
    // ignores them.
    EXPECT_EQ(lines[9], L"\t3. " + questions[2] + L"\t" + spaced + L"\tCORRECT");
    // Nothing stands between the two tabs, which keeps the assessment in its own column when the
    // answer is empty.
    EXPECT_EQ(lines[10], L"\t4. " + questions[3] + L"\t\tINCORRECT");
}

TEST_F(Form1Test, TheScoreOfTheLongestQuizStaysWhole)
{
    Start(quiz::MaxQuestions);
    // The loop relies on the answer field being hidden after the last question, and would not end
    // otherwise.
    while (IsShown(Control::Edit1))
        EnterCorrectAnswer();
    HWND score = Window(Control::Label5);
    EXPECT_EQ(Text(Control::Label5), L"Score: 100 out of 100");
    const RECT place = ClientPlace(score);
    // The label must be measured again when its caption grows, or the longest score would be cut
    // off at the width of "Score:".
    EXPECT_EQ(place.right - place.left, CaptionSize(score, L"Score: 100 out of 100").cx);
    // 611 is the width of the client area. The left edge is not checked, so the label may move
    // left to fit, while its top stays at 379.
    EXPECT_LE(place.right, 611);
    EXPECT_EQ(place.top, 379);
}

// Every new press of Enter assesses, whatever modifier is held; the presses a held key repeats do
// not, so that holding Enter a moment too long answers no further questions.
TEST_F(Form1Test, EveryEnterAssessesAndOtherKeysEdit)
{
    Start(10);
    // Within this test the name hides the Press function that makes dialog answers.
    struct Press
    {
        const char *what;
        std::vector<BYTE> held;
        bool repeated;
        bool assesses;
    };
    int remaining = 10;
    for (const Press &press : std::vector<Press>{ { "Enter", {}, false, true },
                                                  { "Shift+Enter", { VK_SHIFT }, false, true },
                                                  { "Ctrl+Enter", { VK_CONTROL }, false, true },
                                                  { "Enter held down", {}, true, false } }) {
        SCOPED_TRACE(press.what);
        // The key is let go after each press so that the next one counts as new. The three plain
        // presses bring the count from 10 to 7, and the repeated one leaves it there.
        KeyDown(VK_RETURN, press.held, press.repeated);
        KeyUp(VK_RETURN);
        if (press.assesses)
            --remaining;
        EXPECT_EQ(Text(Control::Label4), L"Remaining questions: " + std::to_wstring(remaining));
    }

    HWND edit = Window(Control::Edit1);
    TypeCharacters(edit, L"abc");
    PressKey(VK_BACK);
    PressKey(VK_HOME);
    PressKey(VK_RIGHT);
    TypeCharacters(edit, L"x");
    // Backspace makes "abc" into "ab", Home and Right put the caret behind the "a", and the "x"
    // goes in there.
    EXPECT_EQ(Text(Control::Edit1), L"axb");
    EXPECT_EQ(Text(Control::Label4), L"Remaining questions: " + std::to_wstring(remaining));
}

// A held key that comes as presses alone: one answer until the key is let go; and the keys seen
// down are forgotten when another window takes the keyboard.
TEST_F(Form1Test, EnterHeldDownAssessesOnce)
{
    Start(10);
    // Four presses, none marked as a repeat and none followed by a release: the form has to
    // remember by itself that the key is down.
    for (int press = 0; press < 4; ++press)
        KeyDown(VK_RETURN);
    EXPECT_EQ(Text(Control::Label4), L"Remaining questions: 9");
    KeyUp(VK_RETURN);
    KeyDown(VK_RETURN);
    EXPECT_EQ(Text(Control::Label4), L"Remaining questions: 8");
    SendMessageW(form.Handle(), WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    // No release has come since the last press. This one counts because losing activation cleared
    // the remembered key, so the count goes from 8 to 7.
    KeyDown(VK_RETURN);
    EXPECT_EQ(Text(Control::Label4), L"Remaining questions: 7");
}

TEST_F(Form1Test, ResultPhaseAfterTheLastAnswer)
{
    Start(2);
    EnterCorrectAnswer();
    Enter(L"wrong");

    EXPECT_EQ(Sorted(VisibleControls()), Sorted(ResultControls));
    EXPECT_EQ(Text(Control::Label5), L"Score: 1 out of 2");
    const std::vector<std::wstring> lines = ReportLines();
    // Seven heading lines, two answers, and the blank line and score that the end of the quiz
    // adds.
    ASSERT_EQ(lines.size(), 7U + 2 + 2);
    EXPECT_EQ(lines[9], L"");
    EXPECT_EQ(lines[10], L"\t" + Text(Control::Label5));
    // The answer field had the focus and is now hidden. The window itself takes the focus, not a
    // button.
    EXPECT_EQ(GetFocus(), form.Handle());

    // Tab reaches the report, then the buttons.
    std::vector<HWND> reached;
    for (int press = 0; press < 3; ++press) {
        PressKey(VK_TAB);
        reached.push_back(GetFocus());
    }
    EXPECT_EQ(reached,
              (std::vector<HWND>{ Window(Control::RichEdit1), Window(Control::Button1),
                                  Window(Control::Button2) }));
}

TEST_F(Form1Test, PopupMenuOnRightClickExceptInTheAnswerField)
{
    Start(1);
    // Opens the menu of a window, closes it with Esc and gives its entries. If no menu came, or
    // more than one, the list is empty, so the comparison fails without reading a missing element.
    const auto menuOf = [this](HWND window) {
        ModalAnswers menus({ Press(VK_ESCAPE) });
        RightClick(window, menus);
        const std::vector<SeenDialog> seen = menus.Seen();
        return seen.size() == 1 ? seen.front().buttons : std::vector<std::wstring>{};
    };
    const std::vector<std::wstring> popupMenu1{ L"&Help", L"&Close" };
    for (const Control control :
         { Control::Label1, Control::Panel1, Control::Label2, Control::Label4 })
        EXPECT_EQ(menuOf(Window(control)), popupMenu1) << static_cast<int>(control);
    EXPECT_EQ(menuOf(form.Handle()), popupMenu1);
    // The answer field's own menu: the system's edit menu.
    const std::vector<std::wstring> editMenu = menuOf(Window(Control::Edit1));
    // The system's entries differ between systems and languages, so the menu is checked to be
    // another one and not empty, without naming its entries.
    EXPECT_NE(editMenu, popupMenu1);
    EXPECT_FALSE(editMenu.empty());

    // The single question is answered, which brings up the result phase and the controls checked
    // next.
    Enter({});
    for (const Control control : { Control::RichEdit1, Control::Button1, Control::Label5 })
        EXPECT_EQ(menuOf(Window(control)), popupMenu1) << static_cast<int>(control);
    // From the keyboard: the menu key, and Shift+F10.
    ModalAnswers menus({ Press(VK_ESCAPE), Press(VK_ESCAPE) });
    PressKey(VK_APPS);
    KeyDown(VK_F10, { VK_SHIFT });
    KeyUp(VK_F10);
    ASSERT_EQ(menus.Seen().size(), 2U);
    for (const SeenDialog &menu : menus.Seen())
        EXPECT_EQ(menu.buttons, popupMenu1);
}

TEST_F(Form1Test, HelpReturnsToTheSameQuestion)
{
    Start(5);
    for (int answered = 0; answered < 3; ++answered)
        Enter({});
    const std::wstring question = Question();
    // A half-typed answer, which must outlast the help dialog.
    TypeCharacters(Window(Control::Edit1), L"iAge >");

    // The action is given the queued answers because RightClick needs them, while pressing F1 does
    // not.
    struct Way
    {
        const char *what;
        std::vector<Answer> answers;
        std::function<void(const ModalAnswers &)> askForHelp;
    };
    // From the menu two answers are needed, H for the entry and Enter for the instructions. F1
    // opens the instructions directly and needs one.
    for (const Way &way : std::vector<Way>{
                 { "popup menu",
                   { Press('H'), Press(VK_RETURN) },
                   [this](const ModalAnswers &answers) {
                       RightClick(Window(Control::Panel1), answers);
                   } },
                 { "F1 in the answer field",
                   { Press(VK_RETURN) },
                   [this](const ModalAnswers &) { PressKey(VK_F1); } },
         }) {
        SCOPED_TRACE(way.what);
        ModalAnswers dialogs(way.answers);
        way.askForHelp(dialogs);
        EXPECT_TRUE(dialogs.AllUsed());
        const std::vector<SeenDialog> seen = dialogs.Seen();
        // Menus are recorded like dialogs, so there is one record for each answer and the
        // instructions are the last of them in both ways.
        ASSERT_EQ(seen.size(), way.answers.size());
        EXPECT_EQ(seen.back().text, InstructionsText);
        EXPECT_EQ(seen.back().title, Title);
        EXPECT_EQ(Question(), question);
        EXPECT_EQ(Text(Control::Edit1), L"iAge >");
        EXPECT_EQ(Text(Control::Label4), L"Remaining questions: 2");
        EXPECT_EQ(GetFocus(), Window(Control::Edit1));
    }
}

TEST_F(Form1Test, CloseAnsweredOtherwiseThanYesChangesNothing)
{
    Start(5);
    Enter({});
    const std::wstring question = Question();
    TypeCharacters(Window(Control::Edit1), L"iAge");

    for (const auto &[way, answer] : std::vector<std::pair<const char *, Answer>>{
                 { "N", Press('N') }, { "Esc", Press(VK_ESCAPE) }, { "close box", CloseBox() } }) {
        SCOPED_TRACE(way);
        // C picks Close in the popup menu, and the second answer goes to the confirmation that
        // follows. The menu is therefore seen[0] and the confirmation seen[1].
        ModalAnswers dialogs({ Press('C'), answer });
        RightClick(form.Handle(), dialogs);
        EXPECT_TRUE(dialogs.AllUsed());
        const std::vector<SeenDialog> seen = dialogs.Seen();
        ASSERT_EQ(seen.size(), 2U);
        EXPECT_EQ(seen[1].title, L"Confirm");
        EXPECT_EQ(seen[1].text, L"Are you sure you want to exit?");
        EXPECT_EQ(seen[1].icon, IDI_QUESTION);
        EXPECT_EQ(seen[1].buttons, (std::vector<std::wstring>{ L"&Yes", L"&No" }));
        // No value means that the message loop has not been asked to end, unlike the 0 expected
        // when the program closes.
        EXPECT_EQ(ProcessMessages(), std::nullopt);
        EXPECT_TRUE(IsWindowVisible(form.Handle()));
        EXPECT_EQ(Question(), question);
        EXPECT_EQ(Text(Control::Edit1), L"iAge");
        EXPECT_EQ(Text(Control::Label4), L"Remaining questions: 4");
    }
}

// Yes, by its key or by Enter on the default button, ends the program in the middle of a quiz:
// the window goes at once and the message loop is asked to end.
class CloseConfirmedTest : public Form1Test, public testing::WithParamInterface<WPARAM>
{
};

TEST_P(CloseConfirmedTest, EndsTheProgramMidQuiz)
{
    Start(5);
    Enter({});
    ModalAnswers dialogs({ Press('C'), Press(GetParam()) });
    RightClick(Window(Control::Label1), dialogs);
    EXPECT_TRUE(dialogs.AllUsed());
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    // The 0 is the exit code that the message loop was asked to end with.
    EXPECT_EQ(ProcessMessages(), 0);
}

// The first value is written as a WPARAM because the test's parameter is a key code of that type,
// as the window messages take it.
INSTANTIATE_TEST_SUITE_P(Form1, CloseConfirmedTest, testing::Values(WPARAM('Y'), VK_RETURN));

// The ways a pupil presses "&Close" in the result phase: a click, C, Shift+C; and C held down on
// the report, which presses it once.
enum class CloseButtonPress { Click, Key, ShiftedKey, HeldOnTheReport };

class CloseButtonTest : public Form1Test, public testing::WithParamInterface<CloseButtonPress>
{
protected:
    void PressCloseButton()
    {
        switch (GetParam()) {
        case CloseButtonPress::Click:
            // BM_CLICK acts as a press and release of the mouse on the button. It is sent, not
            // posted, so the notice has been answered by the time the call returns.
            SendMessageW(Window(Control::Button2), BM_CLICK, 0, 0);
            break;
        case CloseButtonPress::Key:
            PressKey('C');
            break;
        case CloseButtonPress::ShiftedKey:
            PressKey('C', { VK_SHIFT });
            break;
        case CloseButtonPress::HeldOnTheReport:
            // With the focus on the report, the letter goes to a child control first and must
            // still press the button.
            SetFocus(Window(Control::RichEdit1));
            KeyDown('C');
            // This press is marked as a repeat and must do nothing: a second notice would break
            // the count of one dialog in the test.
            KeyDown('C', {}, true);
            break;
        }
    }
};

TEST_P(CloseButtonTest, ThanksThePupilAndEndsTheProgram)
{
    // An empty answer to the only question is the shortest way to the result phase, where the
    // Close button shows.
    Start(1);
    Enter({});
    ModalAnswers dialogs({ Press(VK_RETURN) });
    PressCloseButton();
    ASSERT_EQ(dialogs.Seen().size(), 1U);
    EXPECT_EQ(dialogs.Seen().front().title, Title);
    EXPECT_EQ(dialogs.Seen().front().text, L"Thank you for using Lessonbay's IF Statement Quiz.");
    EXPECT_EQ(dialogs.Seen().front().icon, nullptr);
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    EXPECT_EQ(ProcessMessages(), 0);
}

INSTANTIATE_TEST_SUITE_P(Form1, CloseButtonTest,
                         testing::Values(CloseButtonPress::Click, CloseButtonPress::Key,
                                         CloseButtonPress::ShiftedKey,
                                         CloseButtonPress::HeldOnTheReport));

// P and C press the buttons as plain letters: with Ctrl they are other commands and press
// nothing; the presses a held key repeats press nothing either.
TEST_F(Form1Test, CtrlWithPOrCAndHeldKeysPressNoButton)
{
    Start(1);
    Enter({});
    // No answers are queued, as no dialog may come. Creating the object still records any that
    // does.
    ModalAnswers dialogs({});
    for (const WPARAM key : { 'P', 'C' }) {
        SCOPED_TRACE(static_cast<char>(key));
        PressKey(key, { VK_CONTROL });
        // A repeat without a first press, as when the key went down elsewhere and is still held.
        KeyDown(key, {}, true);
        KeyUp(key);
    }
    EXPECT_TRUE(dialogs.Seen().empty());
    EXPECT_EQ(ProcessMessages(), std::nullopt);
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
}

// Each quiz draws its questions afresh from the clock.
TEST_F(Form1Test, EachQuizDrawsQuestionsOfItsOwn)
{
    constexpr int count = 5;
    // Runs a whole quiz in the window it is given and collects its questions. It finds the
    // controls by identifier because it also serves a second window beside the fixture's form.
    const auto questionsOf = [](TForm1 &window) {
        ModalAnswers dialogs(
                { Press(VK_RETURN), Type(L"Ann"), Type(std::to_wstring(count)), Press(VK_RETURN) });
        window.FormCreate();
        HWND panel = GetDlgItem(window.Handle(), win32::ControlId(Control::Panel1));
        HWND edit = GetDlgItem(window.Handle(), win32::ControlId(Control::Edit1));
        std::vector<std::wstring> questions;
        for (int k = 0; k < count; ++k) {
            wchar_t question[128] = {};
            GetWindowTextW(panel, question, 128);
            questions.emplace_back(question);
            // SendMessageW returns after the answer has been handled, so the panel already holds
            // the next question when the loop reads it again.
            SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
            // The low bit is the repeat count of 1. 3U << 30 sets bits 30 and 31, key was down and
            // key is being released, as in a real WM_KEYUP. Without the release the next Enter
            // would count as held and answer nothing.
            SendMessageW(edit, WM_KEYUP, VK_RETURN, 1 | (3U << 30));
        }
        return questions;
    };
    TForm1 other;
    const std::vector<std::wstring> first = questionsOf(form);
    const std::vector<std::wstring> second = questionsOf(other);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(count));
    // The lists are compared whole, so the two quizzes may share some questions. The test fails
    // when all five are the same and in the same order.
    EXPECT_NE(first, second);
}

// Closed from outside, as the task bar's entry closes it: the program ends without asking.
TEST_F(Form1Test, ClosingTheWindowFromOutsideEndsTheProgramWithoutAsking)
{
    Start(5);
    ModalAnswers dialogs({});
    // Posted, not sent, so that the command is taken from the queue by the message loop, whose end
    // is checked next.
    PostMessageW(form.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(ProcessMessages(), 0);
    EXPECT_TRUE(dialogs.Seen().empty());
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
}

// At 144 dots per inch (150 %), every place and font of the form is half as large again.
TEST_F(Form1Test, LayoutFollowsTheScreensDotsPerInch)
{
    Start(1);
    RECT suggested{};
    // WM_DPICHANGED brings a suggested window rectangle. The present one is passed here, so the
    // test says nothing about the outer size, just about what is laid out inside.
    GetWindowRect(form.Handle(), &suggested);
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    const RECT panel = ClientPlace(Window(Control::Panel1));
    EXPECT_EQ(panel.left, 24);
    EXPECT_EQ(panel.top, 132);
    // The panel is 593 - 16 = 577 wide at 96 dpi, and 577 * 1.5 = 865.5 becomes 866. Its corner
    // needs no rounding: 16 and 88 become 24 and 132.
    EXPECT_EQ(panel.right - panel.left, 866);
    EXPECT_EQ(ClientPlace(Window(Control::Label2)).left, 204);
    // Halves round away from zero: 19 * 1.5 = 28.5 gives 29 and, for the button, 11 * 1.5 = 16.5
    // gives 17. The label's 16 becomes 24 exactly.
    EXPECT_EQ(FontOf(Window(Control::Edit1)).lfHeight, -29);
    EXPECT_EQ(FontOf(Window(Control::Label1)).lfHeight, -24);
    EXPECT_EQ(FontOf(Window(Control::Button1)).lfHeight, -17);
}

} // namespace
