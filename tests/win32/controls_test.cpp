// SPDX-License-Identifier: MIT
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <string>

// Real Win32 controls on the Windows tests' desktop (wine-desktop): an EDIT and a RichEdit of
// Msftedit.dll (class RICHEDIT50W) in a top-level window that is shown on the X server. Each takes
// a text and gives it back, and takes characters as the keyboard sends them. Every Windows test
// that drives a window stands on this.

namespace {

struct Control
{
    const wchar_t *className;
};

// The class of the window the controls stand in: a plain window.
const wchar_t *WindowClass()
{
    static const ATOM registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ControlsTestWindow";
        return RegisterClassW(&windowClass);
    }();
    return MAKEINTATOM(registered);
}

// A top-level window on the desktop with one control of the class given in it.
class Controls : public testing::TestWithParam<Control>
{
protected:
    void SetUp() override
    {
        m_richEdit = LoadLibraryW(L"Msftedit.dll");
        ASSERT_NE(m_richEdit, nullptr) << GetLastError();
        m_window =
                CreateWindowExW(0, WindowClass(), L"Controls", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 400, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr) << GetLastError();
        m_control = CreateWindowExW(0, GetParam().className, L"", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                    10, 10, 300, 30, m_window, nullptr, nullptr, nullptr);
        ASSERT_NE(m_control, nullptr) << GetLastError();
        ShowWindow(m_window, SW_SHOWNORMAL);
        UpdateWindow(m_window);
    }

    void TearDown() override
    {
        if (m_window)
            DestroyWindow(m_window);
        if (m_richEdit)
            FreeLibrary(m_richEdit);
    }

    std::wstring Text() const
    {
        std::wstring text(GetWindowTextLengthW(m_control) + 1, L'\0');
        text.resize(GetWindowTextW(m_control, text.data(), static_cast<int>(text.size())));
        return text;
    }

    HMODULE m_richEdit = nullptr;
    HWND m_window = nullptr;
    HWND m_control = nullptr;
};

TEST_P(Controls, AreShownOnTheDesktop)
{
    EXPECT_TRUE(IsWindowVisible(m_window));
    EXPECT_TRUE(IsWindowVisible(m_control));
    // Class names are the same whatever their letters' case (Wine's RichEdit names its class
    // "RichEdit50W").
    wchar_t className[64]{};
    GetClassNameW(m_control, className, 64);
    EXPECT_EQ(CompareStringOrdinal(className, -1, GetParam().className, -1, TRUE), CSTR_EQUAL)
            << testing::PrintToString(std::wstring(className));
}

TEST_P(Controls, GiveBackTheirText)
{
    const std::wstring texts[] = { L"iAge > 57", L"Zo\u00eb\t\u2409", L"" };
    for (const std::wstring &text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        ASSERT_TRUE(SetWindowTextW(m_control, text.c_str()));
        EXPECT_EQ(Text(), text);
    }
}

TEST_P(Controls, TakeTypedCharacters)
{
    for (const wchar_t character : std::wstring(L"x >= 5"))
        SendMessageW(m_control, WM_CHAR, character, 1);
    EXPECT_EQ(Text(), L"x >= 5");
}

INSTANTIATE_TEST_SUITE_P(Classes, Controls,
                         testing::Values(Control{ WC_EDITW }, Control{ MSFTEDIT_CLASS }),
                         [](const testing::TestParamInfo<Control> &info) {
                             return std::wstring(info.param.className) == WC_EDITW ? "Edit"
                                                                                   : "RichEdit";
                         });

} // namespace
