// SPDX-License-Identifier: MIT
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the Windows window's tests share.
namespace win32test {

// A modal dialog or popup menu as the pupil saw it when it had the keyboard.
struct SeenDialog
{
    std::wstring windowClass; // "#32770" a dialog, "#32768" a popup menu
    std::wstring title;
    std::wstring text; // the message, prompt or question
    std::wstring fieldText; // the input box's field, as offered
    bool fieldAllSelected = false;
    bool fieldFocused = false;
    int fieldLimit = 0;
    // The buttons' captions in their order; a popup menu's items.
    std::vector<std::wstring> buttons;
    LPCWSTR icon = nullptr; // IDI_ERROR, IDI_QUESTION, or none
    RECT place{};
    // Whether any other window of the program was on the screen meanwhile.
    bool otherWindowsShown = false;
};

// What the pupil does with a dialog or menu: run on the watching thread, with the window that has
// the keyboard, by posting it keys as the keyboard would.
using Answer = std::function<void(HWND focused, HWND dialog)>;

// A key pressed and let go.
Answer Press(WPARAM key);
// Text typed over the field's selection, then a key (Enter unless told).
Answer Type(const std::wstring &text, WPARAM key = VK_RETURN);
// The close box of the dialog's title bar.
Answer CloseBox();

// Answers the modal dialogs and popup menus that the test's thread opens, in order, from a
// thread of its own, and keeps what each showed. One it has no answer left for is kept and closed
// (Esc), so that the test goes on to fail instead of hanging.
class ModalAnswers
{
public:
    explicit ModalAnswers(std::vector<Answer> answers);
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers &) = delete;
    ModalAnswers &operator=(const ModalAnswers &) = delete;

    bool AllUsed() const;
    std::vector<SeenDialog> Seen() const;

private:
    void Watch();

    const DWORD m_thread;
    std::vector<Answer> m_answers;
    std::atomic<std::size_t> m_used = 0;
    std::atomic<bool> m_stop = false;
    mutable std::mutex m_mutex;
    std::vector<SeenDialog> m_seen;
    std::thread m_watcher;
};

} // namespace win32test
