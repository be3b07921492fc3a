// SPDX-License-Identifier: MIT
// The window's printing, through Wine's spooler on a test printer of its own: P prints the
// report, each press one job; a failure is told in the window's error report; leaving hides the
// window at once, and the program's message loop ends once no print is being handed over.
#include "WineTestPrinter.h"
#include "win32/Application.h"
#include "win32/DialogResources.h"
#include "win32/MessageLoop.h"
#include "win32/Unit1.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::FinishedJob;
using testsupport::Jobs;
using testsupport::OnTestPrinter;

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
            GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Answers the program's dialogs as a pupil would, from a timer of the thread that shows them: fills
// an input box with the next of `inputs` (or leaves its default) and presses OK; notes each
// dialog's text, and when the window was last seen on screen.
class DialogAnswers
{
public:
    explicit DialogAnswers(std::deque<std::wstring> inputs) : m_inputs(std::move(inputs))
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 50, &DialogAnswers::Tick);
    }
    ~DialogAnswers()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    DialogAnswers(const DialogAnswers &) = delete;
    DialogAnswers &operator=(const DialogAnswers &) = delete;

    const std::vector<std::wstring> &Texts() const { return m_texts; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        EnumThreadWindows(GetCurrentThreadId(), &DialogAnswers::Answer, 0);
    }
    static BOOL CALLBACK Answer(HWND window, LPARAM)
    {
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        if (std::wstring_view(className) != L"#32770" || !IsWindowVisible(window)
            || !IsWindowEnabled(window))
            return TRUE;
        DialogAnswers &answers = *s_current;
        answers.m_texts.push_back(TextOf(GetDlgItem(window, IDC_DIALOG_TEXT)));
        if (HWND field = GetDlgItem(window, IDC_INPUT_FIELD); field && !answers.m_inputs.empty()) {
            SetWindowTextW(field, answers.m_inputs.front().c_str());
            answers.m_inputs.pop_front();
        }
        ShowWindow(window, SW_HIDE); // answered once
        PostMessageW(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    }

    inline static DialogAnswers *s_current = nullptr;
    std::deque<std::wstring> m_inputs;
    std::vector<std::wstring> m_texts;
    UINT_PTR m_timer = 0;
};

void PressKey(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

class Form1PrintingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (testsupport::TestPrinterDir().empty())
            GTEST_SKIP() << "no test printer: CTest starts one (windows_form1_printer)";
        win32::InitializeApplication();
    }

    // A window played to the result phase: a quiz of one question, with the name and the answer
    // given, whose dialogs are answered from now on.
    TForm1 &InResultPhase(const std::wstring &name, const std::wstring &answer)
    {
        m_answers = std::make_unique<DialogAnswers>(std::deque<std::wstring>{ name, L"1" });
        m_form = std::make_unique<TForm1>();
        m_form->FormCreate();
        m_form->Show();
        HWND edit = FindWindowExW(m_form->Handle(), nullptr, L"Edit", nullptr);
        EXPECT_NE(edit, nullptr);
        SetWindowTextW(edit, answer.c_str());
        SendMessageW(edit, WM_KEYDOWN, VK_RETURN, 1);
        SendMessageW(edit, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001));
        EXPECT_FALSE(IsWindowVisible(edit)) << "not in the result phase";
        m_dialogsBefore = m_answers->Texts().size();
        return *m_form;
    }

    // The texts of the dialogs shown since the result phase.
    std::vector<std::wstring> DialogsSince() const
    {
        const std::vector<std::wstring> &texts = m_answers->Texts();
        return { texts.begin() + static_cast<std::ptrdiff_t>(m_dialogsBefore), texts.end() };
    }

    std::unique_ptr<DialogAnswers> m_answers;
    std::unique_ptr<TForm1> m_form;
    std::size_t m_dialogsBefore = 0;
};

// P twice, then C at once: two jobs, both printed, and the program ends once both are handed
// over; the window goes at once.
TEST_F(Form1PrintingTest, EachPressIsAJobAndLeavingLosesNone)
{
    const int before = Jobs();
    TForm1 &form = InResultPhase(L"Ann <b>Smith</b>", L"{\\rtf1 <b>iAge</b>}");
    PressKey(form.Handle(), 'P');
    PressKey(form.Handle(), 'P');
    PressKey(form.Handle(), 'C');
    const auto start = Clock::now();
    EXPECT_EQ(win32::RunMessageLoop(form), 0);
    const auto took = Clock::now() - start;
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    for (const int job : { before + 1, before + 2 })
        EXPECT_EQ(FinishedJob(job), "completed,IF Statement Quiz\n");
    EXPECT_EQ(Jobs(), before + 2);
    std::cout << "leaving with two prints under way took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
    // The pupil's texts printed as typed.
    std::string printed;
    for (const testsupport::Word &word : testsupport::PrintedWords())
        printed += word.Text + " ";
    EXPECT_NE(printed.find("IF STATEMENT QUIZ: Ann <b>Smith</b>"), std::string::npos) << printed;
    EXPECT_NE(printed.find("{\\rtf1 <b>iAge</b>}"), std::string::npos) << printed;
}

// A queue that refuses the job: the pupil is told in the window's error report, and the window
// stays for another try.
TEST_F(Form1PrintingTest, AFailureIsToldInTheErrorReport)
{
    const int before = Jobs();
    OnTestPrinter("cupsreject quiz-test");
    TForm1 &form = InResultPhase(L"Ann", L"iAge > 57");
    PressKey(form.Handle(), 'P');
    const auto deadline = Clock::now() + std::chrono::minutes(1);
    MSG message{};
    while (DialogsSince().empty() && Clock::now() < deadline
           && GetMessageW(&message, nullptr, 0, 0) > 0)
        win32::DeliverMessage(form, message);
    OnTestPrinter("cupsaccept quiz-test");
    EXPECT_EQ(DialogsSince(),
              std::vector<std::wstring>{
                      L"The printer \"quiz-test\" could not print the report: Invalid handle." });
    EXPECT_TRUE(IsWindowVisible(form.Handle()));
    EXPECT_EQ(Jobs(), before);
}

// A print system that falls silent during a print: leaving hides the window at once, tells
// nothing, and the program ends once the print is given up, at the answer limit (10 s) after
// its last sign of progress; no job comes of it once the print system answers again.
TEST_F(Form1PrintingTest, LeavingDuringASilentPrintEndsAtTheAnswerLimit)
{
    const int before = Jobs();
    OnTestPrinter("kill -STOP $(cat cupsd.pid)");
    TForm1 &form = InResultPhase(L"Ann", L"iAge > 57");
    PressKey(form.Handle(), 'P');
    PressKey(form.Handle(), 'C');
    const auto start = Clock::now();
    EXPECT_EQ(win32::RunMessageLoop(form), 0);
    const auto took = Clock::now() - start;
    OnTestPrinter("kill -CONT $(cat cupsd.pid)");
    EXPECT_FALSE(IsWindowVisible(form.Handle()));
    // The publisher's notice only: no error report once the pupil has left.
    EXPECT_EQ(DialogsSince().size(), 1U);
    EXPECT_GE(took, printout::AnswerLimit);
    std::cout << "leaving during a silent print took "
              << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms\n";
    OnTestPrinter("lpstat -r"); // the scheduler answers again
    EXPECT_EQ(Jobs(), before);
}

} // namespace
