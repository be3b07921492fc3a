// SPDX-License-Identifier: MIT
#include "win32/Utf16.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The built program's file, build-windows/IfStatementQuiz.exe, as Windows reads it: a program with
// a window and no console, needing no DLL beyond Windows's own; its icon in each size, its version
// as project() sets it, and its manifest.

namespace {

// The program's file, mapped as Windows maps a program, without loading what it imports or running
// any of it.
class ProgramFile : public testing::Test
{
protected:
    void SetUp() override
    {
        m_program = LoadLibraryExW(Program, nullptr, DONT_RESOLVE_DLL_REFERENCES);
        ASSERT_NE(m_program, nullptr) << GetLastError();
    }

    void TearDown() override
    {
        if (m_program)
            FreeLibrary(m_program);
    }

    const BYTE *Base() const { return reinterpret_cast<const BYTE *>(m_program); }

    const IMAGE_NT_HEADERS &Headers() const
    {
        return *reinterpret_cast<const IMAGE_NT_HEADERS *>(
                Base() + reinterpret_cast<const IMAGE_DOS_HEADER *>(Base())->e_lfanew);
    }

    // The names of the DLLs in the program's import table.
    std::vector<std::string> ImportedDlls() const
    {
        const IMAGE_DATA_DIRECTORY &imports =
                Headers().OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        std::vector<std::string> names;
        if (imports.Size == 0)
            return names;
        for (auto *entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(
                     Base() + imports.VirtualAddress);
             entry->Name != 0; ++entry)
            names.emplace_back(reinterpret_cast<const char *>(Base() + entry->Name));
        return names;
    }

    // The bytes of the resource `name` of `type`, empty if there is none.
    std::string_view Resource(const wchar_t *type, const wchar_t *name) const
    {
        HRSRC found = FindResourceW(m_program, name, type);
        if (!found)
            return {};
        return { static_cast<const char *>(LockResource(LoadResource(m_program, found))),
                 SizeofResource(m_program, found) };
    }

    static constexpr const wchar_t *Program = PROGRAM;
    HMODULE m_program = nullptr;
};

TEST_F(ProgramFile, IsAWindowsProgramWithoutAConsole)
{
    EXPECT_EQ(Headers().FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
    EXPECT_EQ(Headers().OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
}

// A DLL of Windows's own is in the system folder; the C++ and thread libraries of MinGW
// (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll) are not, and are linked in.
TEST_F(ProgramFile, NeedsNoDllBeyondWindowsOwn)
{
    wchar_t systemFolder[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(systemFolder, MAX_PATH), 0u);
    const std::vector<std::string> dlls = ImportedDlls();
    ASSERT_FALSE(dlls.empty());
    for (const std::string &dll : dlls) {
        SCOPED_TRACE(dll);
        EXPECT_TRUE(
                std::filesystem::exists(std::filesystem::path(systemFolder) / win32::ToUtf16(dll)));
    }
}

TEST_F(ProgramFile, CarriesItsIconInEverySize)
{
    // The icon group: a header of three 16-bit numbers, then one 14-byte entry for each size,
    // whose first byte is the width.
    const std::string_view group = Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(1));
    ASSERT_GE(group.size(), 6u);
    const auto count = static_cast<unsigned char>(group[4]);
    ASSERT_EQ(group.size(), 6u + 14u * count);
    std::set<int> widths;
    for (unsigned entry = 0; entry < count; ++entry)
        widths.insert(static_cast<unsigned char>(group[6 + 14 * entry]));
    EXPECT_EQ(widths, (std::set<int>{ 16, 32, 48, 64, 128 }));
}

// Each text of the version resource, for US English in UTF-16, against what it should say.
TEST_F(ProgramFile, CarriesItsVersion)
{
    std::vector<BYTE> information(GetFileVersionInfoSizeW(Program, nullptr));
    ASSERT_FALSE(information.empty()) << GetLastError();
    ASSERT_TRUE(GetFileVersionInfoW(Program, 0, static_cast<DWORD>(information.size()),
                                    information.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT size = 0;
    ASSERT_TRUE(
            VerQueryValueW(information.data(), L"\\", reinterpret_cast<void **>(&fixed), &size));
    EXPECT_EQ(std::to_string(HIWORD(fixed->dwFileVersionMS)) + "."
                      + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "."
                      + std::to_string(HIWORD(fixed->dwFileVersionLS)),
              PROJECT_VERSION);

    const struct
    {
        const wchar_t *name;
        std::string value;
    } texts[] = {
        { L"ProductName", "IF Statement Quiz" }, { L"FileDescription", "IF Statement Quiz" },
        { L"ProductVersion", PROJECT_VERSION },  { L"FileVersion", PROJECT_VERSION },
        { L"CompanyName", PUBLISHER },           { L"OriginalFilename", "IfStatementQuiz.exe" },
        { L"LegalCopyright", COPYRIGHT },
    };
    for (const auto &[name, value] : texts) {
        SCOPED_TRACE(win32::ToUtf8(name));
        wchar_t *text = nullptr;
        ASSERT_TRUE(VerQueryValueW(information.data(),
                                   (std::wstring(L"\\StringFileInfo\\040904B0\\") + name).c_str(),
                                   reinterpret_cast<void **>(&text), &size));
        EXPECT_EQ(win32::ToUtf8(text), value);
    }
}

TEST_F(ProgramFile, AsksForCommonControls6AndPerMonitorScaling)
{
    const std::string_view manifest = Resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    ASSERT_FALSE(manifest.empty());
    for (const std::string_view part :
         { R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")",
           ">PerMonitorV2</dpiAwareness>", ">true/pm</dpiAware>" }) {
        SCOPED_TRACE(part);
        EXPECT_NE(manifest.find(part), std::string_view::npos);
    }
}

} // namespace
