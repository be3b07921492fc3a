// SPDX-License-Identifier: MIT
#include "win32/Unit1.h"

#include "drill/LabelPlace.h"
#include "quiz/QuizState.h"
#include "win32/AccessibleText.h"
#include "win32/Application.h"
#include "win32/Confirmation.h"
#include "win32/ErrorReport.h"
#include "win32/FormLayout.h"
#include "win32/InputBox.h"
#include "win32/MessageBox.h"
#include "win32/Utf16.h"

#include <commctrl.h>
#include <windowsx.h>

#include <stdexcept>
#include <string>

namespace {

constexpr wchar_t FormClass[] = L"TForm1";
// Posted by the print queue when it has something to tell.
constexpr UINT PrintQueueMessage = WM_APP + 1;
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Keys in the controls go through the window's own Tab order (IsDialogMessage).
constexpr DWORD FormExtendedStyle = WS_EX_CONTROLPARENT;

// The form's bit of the previous key state: set when a held key repeats.
constexpr LPARAM KeyWasDown = LPARAM(1) << 30;

bool IsDown(int key)
{
    return (GetKeyState(key) & 0x8000) != 0;
}

// A key as the window's rules see it.
drill::KeyPress KeyPressOf(WPARAM key, LPARAM flags)
{
    return { .Key = static_cast<int>(key),
             .Enter = key == VK_RETURN,
             .MarkedAsRepeat = (flags & KeyWasDown) != 0,
             .CommandModifier =
                     IsDown(VK_CONTROL) || IsDown(VK_MENU) || IsDown(VK_LWIN) || IsDown(VK_RWIN) };
}

void RegisterFormClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW formClass{};
    if (GetClassInfoExW(instance, FormClass, &formClass))
        return;
    formClass.cbSize = sizeof(WNDCLASSEXW);
    formClass.style = CS_HREDRAW | CS_VREDRAW;
    formClass.lpfnWndProc = procedure;
    formClass.hInstance = instance;
    // The program's icon, for its task-bar entry; the title bar shows none.
    formClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    formClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    formClass.lpszClassName = FormClass;
    if (!RegisterClassExW(&formClass))
        throw std::runtime_error("The window's class could not be registered");
}

// The primary screen's work area: the screen without the task bar.
RECT PrimaryWorkArea()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint({ 0, 0 }, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)), L'\0');
    GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

} // namespace

TForm1::TForm1()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterFormClass(instance, WindowProcedure);
    m_window =
            CreateWindowExW(FormExtendedStyle, FormClass, win32::FormCaption, FormStyle,
                            CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, this);
    if (!m_window)
        throw std::runtime_error("The window could not be made");
    m_dpi = GetDpiForWindow(m_window);
    m_fonts = std::make_unique<win32::FormFonts>(m_dpi);
    CreateControls();
    m_report = win32::ResultReport(ControlWindow(drill::Control::RichEdit1));
    m_printing = std::make_unique<win32::PrintQueue>(m_window, PrintQueueMessage);

    // Centred on the primary screen's work area. Where that is too small for the window, its
    // top-left corner, with the title and the question, stays on it.
    RECT frame{ 0, 0, win32::Scaled(win32::FormClientSize.cx, m_dpi),
                win32::Scaled(win32::FormClientSize.cy, m_dpi) };
    AdjustWindowRectExForDpi(&frame, FormStyle, FALSE, FormExtendedStyle, m_dpi);
    const RECT area = PrimaryWorkArea();
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = std::max<int>(area.left, (area.left + area.right - width) / 2);
    const int top = std::max<int>(area.top, (area.top + area.bottom - height) / 2);
    SetWindowPos(m_window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    LayOut();

    m_popupMenu = CreatePopupMenu();
    AppendMenuW(m_popupMenu, MF_STRING, win32::Help1, win32::Help1Caption);
    AppendMenuW(m_popupMenu, MF_STRING, win32::Close1, win32::Close1Caption);
}

TForm1::~TForm1()
{
    DestroyMenu(m_popupMenu);
    // The controls go with the window; their fonts after them.
    DestroyWindow(m_window);
}

void TForm1::CreateControls()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (const win32::ControlLayout &layout : win32::FormControls()) {
        HWND control = CreateWindowExW(
                layout.extendedStyle, layout.className, layout.text,
                WS_CHILD | WS_VISIBLE | layout.style, 0, 0, 0, 0, m_window,
                reinterpret_cast<HMENU>(static_cast<INT_PTR>(win32::ControlId(layout.control))),
                instance, nullptr);
        if (!control)
            throw std::runtime_error("The window's controls could not be made");
    }
    HWND edit = ControlWindow(drill::Control::Edit1);
    SetWindowSubclass(edit, Edit1Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
    SetWindowSubclass(ControlWindow(drill::Control::RichEdit1), ReportProcedure, 0, 0);
    // What a screen reader calls the two controls that have no label of their own.
    win32::SetAccessibleName(edit, L"Answer");
    win32::SetAccessibleName(ControlWindow(drill::Control::RichEdit1), L"Result report");
}

// Every control at its place and in its font at the window's dots per inch; the labels at the
// size of their captions.
void TForm1::LayOut()
{
    for (const win32::ControlLayout &layout : win32::FormControls()) {
        HWND control = ControlWindow(layout.control);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_fonts->Font(layout.font)),
                     TRUE);
        const RECT &place = layout.place;
        SetWindowPos(control, nullptr, win32::Scaled(place.left, m_dpi),
                     win32::Scaled(place.top, m_dpi),
                     win32::Scaled(place.right - place.left, m_dpi),
                     win32::Scaled(place.bottom - place.top, m_dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        if (layout.sizing == win32::Sizing::ToCaption)
            PlaceLabel(layout.control);
    }
}

// A label takes the size of its caption, and stays whole inside the window.
void TForm1::PlaceLabel(drill::Control label)
{
    HWND control = ControlWindow(label);
    const std::wstring caption = WindowText(control);
    HDC context = GetDC(control);
    const HGDIOBJ previous = SelectObject(
            context, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(context, caption.c_str(), static_cast<int>(caption.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(control, context);

    RECT client{};
    GetClientRect(m_window, &client);
    const RECT &place = win32::LayoutOf(label).place;
    const int left = drill::LabelLeft(win32::Scaled(place.left, m_dpi), size.cx, client.right);
    SetWindowPos(control, nullptr, left, win32::Scaled(place.top, m_dpi), size.cx, metrics.tmHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TForm1::ControlWindow(drill::Control control) const
{
    return GetDlgItem(m_window, win32::ControlId(control));
}

// The dialogs of the start-up stand alone; later ones are modal to the window.
HWND TForm1::DialogOwner() const
{
    return IsWindowVisible(m_window) ? m_window : nullptr;
}

void TForm1::FormCreate()
{
    win32::ReportingErrors(DialogOwner(), [this] { m_rules.FormCreate(); });
    DescribeAnswerField();
}

void TForm1::Show()
{
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    SetFocus(GetNextDlgTabItem(m_window, nullptr, FALSE));
}

bool TForm1::PreTranslateMessage(MSG &message)
{
    if (message.hwnd != m_window && !IsChild(m_window, message.hwnd))
        return false;
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const drill::KeyPress press = KeyPressOf(message.wParam, message.lParam);
        // F1 recalls the instructions, even while the answer field has the keyboard.
        if (message.wParam == VK_F1 && !press.CommandModifier && !IsDown(VK_SHIFT)) {
            Help1Click();
            return true;
        }
        // Shift+F10 opens the popup menu of the control that has the keyboard.
        if (message.wParam == VK_F10 && IsDown(VK_SHIFT)) {
            OpenContextMenu(message.hwnd);
            return true;
        }
        // P and C press the result phase's buttons, wherever the keyboard is in the window.
        if (const std::optional<drill::Control> button = m_rules.WindowKeyDown(press)) {
            if (IsWindowVisible(ControlWindow(*button)))
                SendMessageW(ControlWindow(*button), BM_CLICK, 0, 0);
            return true;
        }
        break;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        m_rules.KeyUp(static_cast<int>(message.wParam));
        // The menu key opens the popup menu of the control that has the keyboard.
        if (message.wParam == VK_APPS) {
            OpenContextMenu(message.hwnd);
            return true;
        }
        break;
    case WM_CHAR:
        // Outside the answer field a plain letter is a key of the window's (P, C above), never a
        // button's access key: a held key would press it again with each repeat.
        if (message.hwnd != ControlWindow(drill::Control::Edit1))
            return true;
        break;
    }
    return IsDialogMessageW(m_window, &message);
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *form = reinterpret_cast<TForm1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form || !form->m_window)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->Dispatch(message, wParam, lParam);
}

LRESULT TForm1::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case win32::Help1:
            Help1Click();
            return 0;
        case win32::Close1:
            Close1Click();
            return 0;
        }
        if (HIWORD(wParam) == BN_CLICKED
            && reinterpret_cast<HWND>(lParam) == ControlWindow(drill::Control::Button1))
            Button1Click();
        else if (HIWORD(wParam) == BN_CLICKED
                 && reinterpret_cast<HWND>(lParam) == ControlWindow(drill::Control::Button2))
            Button2Click();
        return 0;
    case WM_CONTEXTMENU:
        // Reaches the window from every control but the answer field, which has its own menu.
        ShowPopupMenu(lParam);
        return 0;
    case WM_DRAWITEM:
        DrawPanel(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        return TRUE;
    case WM_ACTIVATE:
        // Keys let go while another window has the keyboard are let go there.
        m_rules.KeyboardLost();
        if (LOWORD(wParam) == WA_INACTIVE) {
            m_focused = GetFocus();
        } else if (m_focused && IsWindowVisible(m_focused)) {
            SetFocus(m_focused);
            return 0;
        }
        break;
    case WM_DPICHANGED: {
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        m_dpi = HIWORD(wParam);
        m_fonts = std::make_unique<win32::FormFonts>(m_dpi);
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        LayOut();
        return 0;
    }
    case WM_CLOSE:
        // Closed from outside (the task bar): the pupil leaves without being asked.
        Terminate();
        return 0;
    case PrintQueueMessage:
        TakePrintEvents();
        return 0;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::Edit1Procedure(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR /*subclass*/, DWORD_PTR form)
{
    auto *self = reinterpret_cast<TForm1 *>(form);
    switch (message) {
    case WM_GETDLGCODE:
        // Enter comes to the field, as an answer, rather than to the window's keyboard handling.
        if (lParam && reinterpret_cast<const MSG *>(lParam)->wParam == VK_RETURN)
            return DefSubclassProc(edit, message, wParam, lParam) | DLGC_WANTALLKEYS;
        break;
    case WM_KEYDOWN:
        // The key goes on to the field in every case.
        self->Edit1KeyDown(wParam, lParam);
        break;
    case WM_KEYUP:
        self->m_rules.KeyUp(static_cast<int>(wParam));
        break;
    case WM_CHAR:
        // Enter's character would only make the single-line field beep.
        if (wParam == L'\r' || wParam == L'\n')
            return 0;
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

// The report is read-only: Tab and Enter pass it by to the window, as in a dialog, and Tab lands on
// it with the caret where it was, nothing selected.
LRESULT CALLBACK TForm1::ReportProcedure(HWND report, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR /*subclass*/, DWORD_PTR /*form*/)
{
    const LRESULT result = DefSubclassProc(report, message, wParam, lParam);
    if (message == WM_GETDLGCODE)
        return result & ~(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTMESSAGE);
    return result;
}

void TForm1::Edit1KeyDown(WPARAM key, LPARAM flags)
{
    win32::ReportingErrors(m_window, [&] {
        const drill::AnswerOutcome outcome = m_rules.Edit1KeyDown(KeyPressOf(key, flags));
        if (outcome == drill::AnswerOutcome::NoAnswer)
            return;
        DescribeAnswerField();
        if (outcome == drill::AnswerOutcome::Finished)
            ShowResultPhase();
        else
            // A screen reader presents the field anew: the next question and the state of the
            // quiz at once.
            NotifyWinEvent(EVENT_OBJECT_FOCUS, ControlWindow(drill::Control::Edit1), OBJID_CLIENT,
                           CHILDID_SELF);
    });
}

void TForm1::Button1Click()
{
    win32::ReportingErrors(m_window, [this] { m_rules.Button1Click(); });
}

void TForm1::Button2Click()
{
    win32::ReportingErrors(m_window, [this] { m_rules.Button2Click(); });
}

void TForm1::Help1Click()
{
    win32::ReportingErrors(m_window, [this] { m_rules.Help1Click(); });
}

void TForm1::Close1Click()
{
    win32::ReportingErrors(m_window, [this] { m_rules.Close1Click(); });
}

// As Windows does for the keyboard: the control asked for its menu (the answer field shows its
// own), the others handing the request on to the window.
void TForm1::OpenContextMenu(HWND control)
{
    SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(-1, -1));
}

// At the pointer; from the keyboard (Shift+F10, the menu key), at the control that has it.
void TForm1::ShowPopupMenu(LPARAM screenPoint)
{
    POINT place{ GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint) };
    if (place.x == -1 && place.y == -1) {
        HWND focused = GetFocus();
        place = { 0, 0 };
        ClientToScreen(focused && IsChild(m_window, focused) ? focused : m_window, &place);
    }
    SetForegroundWindow(m_window);
    TrackPopupMenu(m_popupMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, place.x, place.y, 0,
                   m_window, nullptr);
}

// The panel: its caption on one line, centred both ways, in a raised bevel one pixel wide.
void TForm1::DrawPanel(const DRAWITEMSTRUCT &item) const
{
    RECT area = item.rcItem;
    FillRect(item.hDC, &area, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(item.hDC, &area, BDR_RAISEDOUTER, BF_RECT | BF_ADJUST);
    const std::wstring caption = WindowText(item.hwndItem);
    const HGDIOBJ previous = SelectObject(
            item.hDC, reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(item.hDC, previous);
}

void TForm1::ShowMessage(const std::string &text)
{
    win32::ShowMessage(DialogOwner(), win32::ToUtf16(text));
}

std::string TForm1::InputBox(const std::string &caption, const std::string &prompt,
                             const std::string &defaultText)
{
    return win32::ToUtf8(win32::InputBox(DialogOwner(), win32::ToUtf16(caption),
                                         win32::ToUtf16(prompt), win32::ToUtf16(defaultText)));
}

bool TForm1::Confirm(const std::string &question)
{
    return win32::Confirm(DialogOwner(), win32::ToUtf16(question));
}

void TForm1::ShowErrorReport(const std::string &message)
{
    win32::ShowErrorReport(DialogOwner(), message);
}

void TForm1::SetVisible(drill::Control control, bool visible)
{
    ShowWindow(ControlWindow(control), visible ? SW_SHOWNA : SW_HIDE);
}

void TForm1::SetCaption(drill::Control control, const std::string &text)
{
    HWND window = ControlWindow(control);
    SetWindowTextW(window, win32::ToUtf16(text).c_str());
    if (win32::LayoutOf(control).sizing == win32::Sizing::ToCaption)
        PlaceLabel(control);
    InvalidateRect(window, nullptr, TRUE);
}

std::string TForm1::AnswerText() const
{
    return win32::ToUtf8(WindowText(ControlWindow(drill::Control::Edit1)));
}

void TForm1::ClearAnswer()
{
    SetWindowTextW(ControlWindow(drill::Control::Edit1), L"");
}

void TForm1::StartReport(const std::string &name)
{
    m_report.StartReport(name);
}

void TForm1::AddResultLine(const quiz::Assessment &assessment)
{
    m_report.AddResultLine(assessment);
}

void TForm1::AddFinalScore(int score, int questionCount)
{
    m_report.AddFinalScore(score, questionCount);
}

// Each press is a job of its own, printed after those asked for before it: the report as it is
// now.
void TForm1::PrintReport()
{
    m_printing->Print(m_report.Lines());
}

// The window goes at once. The message loop ends now, or once no report is being handed over any
// more: the print queue gives up each print that the spooler leaves unanswered for the answer
// limit, and that rule alone says how long the program waits.
void TForm1::Terminate()
{
    ShowWindow(m_window, SW_HIDE);
    m_left = true;
    if (!m_printing->IsHandingOver())
        PostQuitMessage(0);
}

// A failure is told while the pupil is in the window; once the pupil has left, nobody is there to
// read it.
void TForm1::TakePrintEvents()
{
    for (const win32::PrintQueue::Event &event : m_printing->TakeEvents()) {
        switch (event.What) {
        case win32::PrintQueue::Event::Kind::Failed:
            if (!m_left)
                win32::ShowErrorReport(DialogOwner(), event.Text);
            break;
        case win32::PrintQueue::Event::Kind::Idle:
            if (m_left)
                PostQuitMessage(0);
            break;
        case win32::PrintQueue::Event::Kind::HandedOver:
            break;
        }
    }
}

// The answer field is gone; keys now go to the window, where P and C press the buttons. A screen
// reader presents the window with the final score as it takes the keyboard.
void TForm1::ShowResultPhase()
{
    win32::SetAccessibleDescription(m_window, WindowText(ControlWindow(drill::Control::Label5)));
    SetFocus(m_window);
}

// A screen reader on the answer field reads the question and the state of the quiz with it.
void TForm1::DescribeAnswerField()
{
    std::wstring description;
    for (const drill::Control control :
         { drill::Control::Panel1, drill::Control::Label4, drill::Control::Label5 }) {
        if (!description.empty())
            description += L'\n';
        description += WindowText(ControlWindow(control));
    }
    win32::SetAccessibleDescription(ControlWindow(drill::Control::Edit1), description);
}
