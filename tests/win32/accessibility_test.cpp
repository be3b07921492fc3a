// SPDX-License-Identifier: MIT
#include "Form1Fixture.h"
#include "win32/Utf16.h"

#include <initguid.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What a screen reader reads of the window through Microsoft Active Accessibility: each control's
// accessible name and role, from the system's own accessible objects for standard controls
// (AccessibleObjectFromWindow). Wine's oleacc stands in for Windows's here; what it lacks is
// skipped, saying so. No screen reader runs under Wine, so what one says is not checked.

using namespace win32test;
using drill::Control;

namespace {

struct Accessible
{
    std::wstring name;
    long role = 0;
};

class AccessibilityTest : public Form1Test
{
protected:
    static Accessible Read(HWND window)
    {
        Accessible read;
        IAccessible *object = nullptr;
        if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                              IID_IAccessible, reinterpret_cast<void **>(&object))))
            return read;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        if (object->get_accName(self, &name) == S_OK && name) {
            read.name = name;
            SysFreeString(name);
        }
        VARIANT role{};
        if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4)
            read.role = role.lVal;
        object->Release();
        return read;
    }

    // Whether the system takes names given by dynamic annotation (IAccPropServices).
    static bool AnnotationWorks()
    {
        IAccPropServices *services = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void **>(&services))))
            return false;
        HWND probe = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        const HRESULT result = services->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT),
                                                        CHILDID_SELF, PROPID_ACC_NAME, L"x");
        services->Release();
        const bool works = SUCCEEDED(result) && Read(probe).name == L"x";
        DestroyWindow(probe);
        return works;
    }
};

// A label's text is its name; a button's is its caption without the access key's "&"; the
// window's is its caption.
TEST_F(AccessibilityTest, LabelsAndButtonsAreNamedByTheirText)
{
    Start(3);
    Enter({});
    for (const auto &[control, name] : std::vector<std::pair<Control, std::wstring>>{
                 { Control::Label1, L"Enter the IF statement condition for the following:" },
                 { Control::Panel1, Question() },
                 { Control::Label2, L"IF" },
                 { Control::Label3, L"then" },
                 { Control::Label4, L"Remaining questions: 2" },
                 { Control::Label5, L"Score: 0 out of 3" },
                 { Control::Button1, L"Print result" },
                 { Control::Button2, L"Close" } }) {
        SCOPED_TRACE(win32::ToUtf8(name));
        EXPECT_EQ(Read(Window(control)).name, name);
    }
    EXPECT_EQ(Read(form.Handle()).name, L"Lessonbay : IF statement quiz");
}

// Each control is of the kind a screen reader announces: a static text, an editable text, a push
// button; the window a client area.
TEST_F(AccessibilityTest, ControlsHaveTheirRoles)
{
    Start(1);
    if (Read(Window(Control::Button1)).role == ROLE_SYSTEM_CLIENT)
        GTEST_SKIP() << "this system's oleacc gives every control the role of a client area: "
                        "Wine's knows no roles of the standard controls, which Windows's does";
    for (const auto &[control, role] :
         std::vector<std::pair<Control, long>>{ { Control::Label1, ROLE_SYSTEM_STATICTEXT },
                                                { Control::Panel1, ROLE_SYSTEM_STATICTEXT },
                                                { Control::Label4, ROLE_SYSTEM_STATICTEXT },
                                                { Control::Edit1, ROLE_SYSTEM_TEXT },
                                                { Control::RichEdit1, ROLE_SYSTEM_TEXT },
                                                { Control::Button1, ROLE_SYSTEM_PUSHBUTTON },
                                                { Control::Button2, ROLE_SYSTEM_PUSHBUTTON } }) {
        SCOPED_TRACE(static_cast<int>(control));
        EXPECT_EQ(Read(Window(control)).role, role);
    }
    EXPECT_EQ(Read(form.Handle()).role, ROLE_SYSTEM_CLIENT);
}

// The two controls without a label of their own are named by annotation: "Answer" and "Result
// report".
TEST_F(AccessibilityTest, AnswerFieldAndReportAreNamedForWhatTheyAre)
{
    Start(1);
    if (!AnnotationWorks())
        GTEST_SKIP() << "this system's oleacc does not take names by dynamic annotation "
                        "(IAccPropServices::SetHwndPropStr), as Windows's does";
    EXPECT_EQ(Read(Window(Control::Edit1)).name, L"Answer");
    EXPECT_EQ(Read(Window(Control::RichEdit1)).name, L"Result report");
}

} // namespace
