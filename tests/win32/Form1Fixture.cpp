// SPDX-License-Identifier: MIT
#include "Form1Fixture.h"

#include "ReportParagraphs.h"

#include "quiz/QuestionGenerator.h"
#include "win32/Application.h"
#include "win32/FormLayout.h"
#include "win32/MessageLoop.h"
#include "win32/Utf16.h"

#include <algorithm>
#include <regex>

namespace win32test {

namespace {

// The keyboard as the window's thread sees it while a key is handled.
void HoldKeys(const std::vector<BYTE> &keys)
{
    BYTE state[256] = {};
    // The high bit of a key's byte marks it as down. Keys not listed stay zero, so each call
    // replaces the whole keyboard and also lets go whatever an earlier call held.
    for (const BYTE key : keys)
        state[key] = 0x80;
    // Posted key messages don't change the thread's key state, so a handler that asks for Shift or
    // Ctrl sees just what is set here.
    SetKeyboardState(state);
}

// Builds the lParam of a key message: a repeat count of 1 in the low word, the scan code from bit
// 16, bit 30 for a key that was down before, bit 31 for a release. Enter, scan code 0x1C, gives
// 0x001C0001 going down and 0xC01C0001 coming up.
LPARAM KeyFlags(WPARAM key, bool repeated, bool release)
{
    const UINT scanCode = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    LPARAM flags = 1 | (static_cast<LPARAM>(scanCode) << 16);
    if (repeated || release)
        flags |= LPARAM(1) << 30;
    if (release)
        flags |= LPARAM(1) << 31;
    return flags;
}

bool ApplicationReady()
{
    // A function's static is initialized once, so the first fixture sets up the application and
    // later ones in the same process reuse it.
    static const bool ready = [] {
        win32::SetApplicationTitle(Title);
        win32::InitializeApplication();
        return true;
    }();
    return ready;
}

} // namespace

// Splits the question into name, relation words and number, then looks for the relation whose
// words match, counting from 1. "If X is <words> 5" gives "X <symbol> 5". A question of another
// form fails the test without stopping it, so the caller still gets a string back, empty when no
// relation fits.
std::wstring CorrectAnswer(const std::wstring &question)
{
    static const std::wregex form(L"^If (\\w+) is (.+) (\\d+)$");
    std::wsmatch match;
    EXPECT_TRUE(std::regex_match(question, match, form)) << win32::ToUtf8(question);
    for (int relation = 1; relation <= quiz::RelationCount; ++relation) {
        if (win32::ToUtf16(*quiz::RelationWords(relation)) == match[2].str())
            return match[1].str() + L" " + win32::ToUtf16(*quiz::RelationSymbol(relation)) + L" "
                    + match[3].str();
    }
    ADD_FAILURE() << "No relation in " << win32::ToUtf8(question);
    return {};
}

// Members are initialized in the order of their declaration, so ApplicationReady() runs before
// `form` is constructed; keep m_applicationReady declared ahead of it.
Form1Test::Form1Test() : m_applicationReady(ApplicationReady()) { }

Form1Test::~Form1Test()
{
    // The key state belongs to the thread, which the next test shares.
    HoldKeys({});
    // A test that ended the program leaves its request to end behind, for the next test's window.
    MSG message{};
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

HWND Form1Test::Window(drill::Control control) const
{
    return GetDlgItem(form.Handle(), win32::ControlId(control));
}

std::wstring Form1Test::Text(drill::Control control) const
{
    HWND window = Window(control);
    // The length leaves out the terminating null, while the size given to GetWindowTextW counts
    // it, hence the + 1 below.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

bool Form1Test::IsShown(drill::Control control) const
{
    // Reads the control's own style bit. IsWindowVisible would also ask about its parents, and say
    // no for each control while the form itself is hidden.
    return (GetWindowLongW(Window(control), GWL_STYLE) & WS_VISIBLE) != 0;
}

std::vector<drill::Control> Form1Test::VisibleControls() const
{
    std::vector<drill::Control> visible;
    for (const drill::Control control : drill::Controls) {
        if (IsShown(control))
            visible.push_back(control);
    }
    return visible;
}

std::vector<SeenDialog> Form1Test::RunFormCreate(std::vector<Answer> answers)
{
    // Must exist before FormCreate, which doesn't return until its dialogs are answered from the
    // watcher's thread.
    ModalAnswers dialogs(std::move(answers));
    form.FormCreate();
    // Fails when fewer dialogs came than answers were given; surplus dialogs show up as extra
    // entries in Seen().
    EXPECT_TRUE(dialogs.AllUsed());
    return dialogs.Seen();
}

void Form1Test::Start(int count)
{
    RunFormCreate({ Press(VK_RETURN), Type(L"Ann Smith"), Type(std::to_wstring(count)),
                    Press(VK_RETURN) });
    form.Show();
    ProcessMessages();
}

void Form1Test::Enter(const std::wstring &answer)
{
    HWND edit = Window(drill::Control::Edit1);
    // PressKey posts to the window with the focus, so the field needs it before Enter is pressed.
    SetFocus(edit);
    // Selects all the text, so that the first typed character replaces it. An empty answer types
    // nothing and leaves the field as it was.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    TypeCharacters(edit, answer);
    PressKey(VK_RETURN);
}

void Form1Test::FinishQuiz()
{
    while (IsShown(drill::Control::Edit1))
        Enter({});
}

void Form1Test::KeyDown(WPARAM key, std::vector<BYTE> held, bool repeated)
{
    // F10, and any key with Alt, comes as a system key.
    const bool system = key == VK_F10 || std::find(held.begin(), held.end(), VK_MENU) != held.end();
    // The key itself counts as down too while its message is handled.
    held.push_back(static_cast<BYTE>(key));
    HoldKeys(held);
    PostMessageW(GetFocus(), system ? WM_SYSKEYDOWN : WM_KEYDOWN, key,
                 KeyFlags(key, repeated, false));
    ProcessMessages();
}

void Form1Test::KeyUp(WPARAM key)
{
    // Lets go the modifiers along with the key. With Alt up as well, F10 is the only key whose
    // release is still sent as a system key.
    HoldKeys({});
    PostMessageW(GetFocus(), key == VK_F10 ? WM_SYSKEYUP : WM_KEYUP, key,
                 KeyFlags(key, false, true));
    ProcessMessages();
}

void Form1Test::PressKey(WPARAM key, std::vector<BYTE> held)
{
    // Each half asks for the focus anew, so if the key moves the focus, its release goes to the
    // window that has it then.
    KeyDown(key, std::move(held));
    KeyUp(key);
}

void Form1Test::TypeCharacters(HWND window, const std::wstring &text)
{
    for (const wchar_t character : text)
        PostMessageW(window, WM_CHAR, character, 1);
    ProcessMessages();
}

void Form1Test::RightClick(HWND window, const ModalAnswers &answers)
{
    RECT client{};
    GetClientRect(window, &client);
    // A client area starts at 0,0, so right and bottom are its width and height: 300 by 200 gives
    // the point 150,100.
    const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
    for (int click = 0; click < 3 && answers.Seen().empty(); ++click) {
        PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, middle);
        PostMessageW(window, WM_RBUTTONUP, 0, middle);
        ProcessMessages();
    }
}

std::optional<int> Form1Test::ProcessMessages()
{
    MSG message{};
    // PeekMessageW doesn't wait, so this ends when the queue is empty. Once an exit code is kept,
    // later calls return it at once and leave further messages unread.
    while (!m_exitCode && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT)
            m_exitCode = static_cast<int>(message.wParam);
        else
            win32::DeliverMessage(form, message);
    }
    return m_exitCode;
}

std::vector<std::wstring> Form1Test::ReportLines() const
{
    return ReportParagraphs(Window(drill::Control::RichEdit1));
}

} // namespace win32test
