// SPDX-License-Identifier: MIT
#include "ModalAnswers.h"

#include "win32/DialogResources.h"

#include <chrono>
#include <utility>

namespace win32test {

namespace {

using namespace std::chrono_literals;

std::wstring TextOf(HWND window)
{
    // Holds 2047 characters and the null; longer text is cut. It starts zeroed, so a window that
    // doesn't answer gives an empty string.
    wchar_t text[2048] = {};
    SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

// GetFocus tells only the calling thread's focus, and this runs on the watcher's thread, so the
// other thread's state is asked for instead.
HWND FocusOf(DWORD thread)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// The thread's visible dialogs and popup menus.
std::vector<HWND> ModalWindows(DWORD thread)
{
    std::vector<HWND> found;
    // The callback can't capture and still be a plain function pointer, so the list travels
    // through the LPARAM. Returning TRUE keeps the enumeration going.
    EnumThreadWindows(
            thread,
            [](HWND window, LPARAM list) {
                const std::wstring name = ClassOf(window);
                if (IsWindowVisible(window) && (name == L"#32770" || name == L"#32768"))
                    reinterpret_cast<std::vector<HWND> *>(list)->push_back(window);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&found));
    // A popup menu stands alone; from a dialog, the one on top.
    return found;
}

bool OtherWindowsShown(DWORD thread, HWND dialog)
{
    bool shown = false;
    // Carries both the dialog to leave out and the result through the single LPARAM. Popup menus
    // don't count as other windows.
    std::pair<HWND, bool *> search{ dialog, &shown };
    EnumThreadWindows(
            thread,
            [](HWND window, LPARAM parameter) {
                auto &[dialog, shown] = *reinterpret_cast<std::pair<HWND, bool *> *>(parameter);
                if (window != dialog && IsWindowVisible(window) && ClassOf(window) != L"#32768")
                    *shown = true;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
    return shown;
}

LPCWSTR IconOf(HWND dialog)
{
    HWND icon = GetDlgItem(dialog, IDC_DIALOG_ICON);
    if (!icon || !IsWindowVisible(icon))
        return nullptr;
    // System icons are shared, so loading one again gives the same handle, and comparing handles
    // tells which one is shown.
    const auto shown = reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0));
    for (LPCWSTR candidate : { IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION }) {
        if (shown == LoadIconW(nullptr, candidate))
            return candidate;
    }
    return IDI_APPLICATION; // some other icon
}

// Runs on the watcher's thread; the messages it sends are handled by the dialog's thread while
// that waits in its modal loop.
SeenDialog Describe(DWORD thread, HWND dialog, HWND focused)
{
    SeenDialog seen;
    seen.windowClass = ClassOf(dialog);
    GetWindowRect(dialog, &seen.place);
    seen.otherWindowsShown = OtherWindowsShown(thread, dialog);
    // A menu has only its items to tell, so the title, text and field keep their defaults. A
    // separator gives an empty caption.
    if (seen.windowClass == L"#32768") {
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(dialog, MN_GETHMENU, 0, 0));
        for (int item = 0; item < GetMenuItemCount(menu); ++item) {
            wchar_t caption[128] = {};
            GetMenuStringW(menu, static_cast<UINT>(item), caption,
                           static_cast<int>(std::size(caption)), MF_BYPOSITION);
            seen.buttons.emplace_back(caption);
        }
        return seen;
    }
    seen.title = TextOf(dialog);
    seen.text = TextOf(GetDlgItem(dialog, IDC_DIALOG_TEXT));
    seen.icon = IconOf(dialog);
    if (HWND field = GetDlgItem(dialog, IDC_INPUT_FIELD)) {
        seen.fieldText = TextOf(field);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // With "10" offered, a selection from 0 to 2 covers it all. An empty field counts as all
        // selected too.
        seen.fieldAllSelected = start == 0 && end == seen.fieldText.size();
        seen.fieldFocused = focused == field;
        seen.fieldLimit = static_cast<int>(SendMessageW(field, EM_GETLIMITTEXT, 0, 0));
    }
    // Goes through the dialog's direct children in z-order and leaves out hidden buttons.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Button" && IsWindowVisible(child))
            seen.buttons.push_back(TextOf(child));
    }
    return seen;
}

// Posted, not sent, so that the keys pass through the modal loop as typed ones do. Bits 30 and 31
// mark the release: Esc, scan code 1, goes down as 0x00010001 and comes up as 0xC0010001.
void PostKey(HWND window, WPARAM key)
{
    const UINT scanCode = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageW(window, WM_KEYDOWN, key, 1 | (scanCode << 16));
    PostMessageW(window, WM_KEYUP, key, 1 | (scanCode << 16) | (3U << 30));
}

} // namespace

Answer Press(WPARAM key)
{
    return [key](HWND focused, HWND) { PostKey(focused, key); };
}

Answer Type(const std::wstring &text, WPARAM key)
{
    // Captured by value, since the answer runs later, on the watcher's thread, when the caller's
    // text may be gone.
    return [text, key](HWND focused, HWND) {
        for (const wchar_t character : text)
            PostMessageW(focused, WM_CHAR, character, 1);
        PostKey(focused, key);
    };
}

Answer CloseBox()
{
    // Posting returns at once, so the watcher doesn't wait for the dialog to close.
    return [](HWND, HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); };
}

// Must be constructed on the thread that will open the dialogs, as that is the one watched.
// m_watcher is declared last, so the other members are ready before Watch() starts to use them.
ModalAnswers::ModalAnswers(std::vector<Answer> answers)
    : m_thread(GetCurrentThreadId()), m_answers(std::move(answers)), m_watcher([this] { Watch(); })
{
}

ModalAnswers::~ModalAnswers()
{
    // The flag ends both of Watch()'s loops; the join then keeps the members alive until the
    // thread is done with them.
    m_stop = true;
    m_watcher.join();
}

bool ModalAnswers::AllUsed() const
{
    // m_answers doesn't change after construction and m_used is atomic, so no lock is needed.
    return m_used == m_answers.size();
}

std::vector<SeenDialog> ModalAnswers::Seen() const
{
    // Gives a copy made under the lock, as the watcher may be adding to the list.
    const std::lock_guard lock(m_mutex);
    return m_seen;
}

// Each dialog is answered once it has the keyboard, and the next looked for once it has gone.
void ModalAnswers::Watch()
{
    while (!m_stop) {
        std::this_thread::sleep_for(10ms);
        const std::vector<HWND> windows = ModalWindows(m_thread);
        if (windows.empty())
            continue;
        HWND dialog = windows.front();
        HWND focused = FocusOf(m_thread);
        const bool isMenu = ClassOf(dialog) == L"#32768";
        // A dialog just opened may not have the focus yet; it is looked at again on the next
        // round. Menus don't take the focus, so they are let through.
        if (!isMenu && !(focused && (focused == dialog || IsChild(dialog, focused))))
            continue;
        // Keys for a menu are posted to the window that has the focus on its thread, or to the
        // menu's own window if none has.
        if (isMenu)
            focused = focused ? focused : dialog;
        {
            // Recorded before the answer is given, while the dialog is still there to describe.
            const std::lock_guard lock(m_mutex);
            m_seen.push_back(Describe(m_thread, dialog, focused));
        }
        // Counted before it is given: the dialog may take it and end before this thread goes on.
        const std::size_t next = m_used;
        if (next < m_answers.size()) {
            ++m_used;
            m_answers[next](focused, dialog);
        } else {
            // m_used stays as it is, so a surplus dialog shows only in Seen().
            PostKey(focused, VK_ESCAPE);
        }
        // Without this wait the same dialog would be found again on the next round and use up the
        // following answer.
        while (!m_stop && IsWindow(dialog) && IsWindowVisible(dialog))
            std::this_thread::sleep_for(10ms);
    }
}

} // namespace win32test
