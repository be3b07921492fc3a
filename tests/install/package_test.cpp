// SPDX-License-Identifier: MIT
#include "support/Command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

// Makes the Debian package from the program this build has made, as `make package` makes it from
// a build of its own, and checks it the way Debian would: its control fields, its contents,
// lintian, and the hardening of the program it carries.

namespace {

using namespace testsupport;

namespace fs = std::filesystem;

const std::string Id = APPLICATION_ID;

class DebianPackage : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // What an earlier run made goes first, so that the one package there is this run's.
        fs::remove_all(PACKAGE_DIR);
        const CommandResult pack =
                RunCommand(ShellQuoted(CPACK_COMMAND) + " -G DEB --config "
                           + ShellQuoted(CPACK_CONFIG) + " -B " + ShellQuoted(PACKAGE_DIR));
        ASSERT_EQ(pack.status, 0) << pack.output;
        for (const fs::directory_entry &entry : fs::directory_iterator(PACKAGE_DIR)) {
            if (entry.path().extension() == ".deb")
                s_package = entry.path().string();
        }
        ASSERT_FALSE(s_package.empty()) << pack.output;
    }

    static std::string Field(const std::string &name)
    {
        const CommandResult field = RunCommand(std::string(DPKG_DEB) + " --field "
                                               + ShellQuoted(s_package) + " " + name);
        EXPECT_EQ(field.status, 0) << field.output;
        std::string value = field.output;
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    inline static std::string s_package;
};

TEST_F(DebianPackage, NamedAndFiledForEducation)
{
    SCOPED_TRACE(s_package);
    EXPECT_EQ(fs::path(s_package).filename().string().rfind(
                      "ifstatementquiz_" PROJECT_VERSION "-1_", 0),
              0U);
    EXPECT_EQ(Field("Package"), "ifstatementquiz");
    EXPECT_EQ(Field("Version"), PROJECT_VERSION "-1");
    EXPECT_EQ(Field("Section"), "education");
}

TEST_F(DebianPackage, DependsOnRuntimePackagesOnly)
{
    const std::string depends = Field("Depends");
    SCOPED_TRACE(depends);
    EXPECT_EQ(depends.find("-dev"), std::string::npos);
    // Found by dpkg-shlibdeps in the program, and loaded at run time where it cannot look.
    for (const char *package :
         { "libqt6widgets6 ", "libcups2", "fonts-dejavu-core", "fonts-unifont" })
        EXPECT_NE(depends.find(package), std::string::npos) << package;
    // The window icon is drawn from PNGs: no SVG plugin.
    EXPECT_EQ(depends.find("svg"), std::string::npos);
}

TEST_F(DebianPackage, HoldsTheInstalledFilesAndItsDocuments)
{
    const CommandResult list =
            RunCommand(std::string(DPKG_DEB) + " --contents " + ShellQuoted(s_package));
    ASSERT_EQ(list.status, 0) << list.output;
    std::set<std::string> files;
    std::istringstream lines(list.output);
    std::string mode, owner, size, date, time, path;
    while (lines >> mode >> owner >> size >> date >> time >> path) {
        SCOPED_TRACE(path);
        EXPECT_EQ(owner, "root/root");
        if (mode.starts_with('-'))
            files.insert(path);
        if (path == "./usr/bin/IfStatementQuiz") {
            EXPECT_EQ(mode, "-rwxr-xr-x");
        }
    }
    const std::string doc = "./usr/share/doc/ifstatementquiz/";
    EXPECT_EQ(files,
              (std::set<std::string>{
                      "./usr/bin/IfStatementQuiz",
                      "./usr/share/applications/" + Id + ".desktop",
                      "./usr/share/icons/hicolor/scalable/apps/" + Id + ".svg",
                      "./usr/share/icons/hicolor/16x16/apps/" + Id + ".png",
                      "./usr/share/icons/hicolor/32x32/apps/" + Id + ".png",
                      "./usr/share/icons/hicolor/48x48/apps/" + Id + ".png",
                      "./usr/share/icons/hicolor/64x64/apps/" + Id + ".png",
                      "./usr/share/icons/hicolor/128x128/apps/" + Id + ".png",
                      "./usr/share/metainfo/" + Id + ".metainfo.xml",
                      "./usr/share/man/man1/IfStatementQuiz.1.gz",
                      doc + "copyright",
                      doc + "changelog.gz",
                      doc + "changelog.Debian.gz",
              }));
}

// Debian's hardening flags leave their marks in the program: relocations made read-only (RELRO)
// and all resolved at start (bind-now), and functions that check their stack frames. The
// compiler makes it position-independent by itself.
TEST_F(DebianPackage, CarriesAHardenedProgram)
{
    const std::string program = (fs::path(PACKAGE_DIR) / "IfStatementQuiz").string();
    const CommandResult elf =
            RunCommand(std::string(DPKG_DEB) + " --fsys-tarfile " + ShellQuoted(s_package)
                       + " | tar -xO ./usr/bin/IfStatementQuiz > " + ShellQuoted(program) + " && "
                       + READELF + " --wide --file-header --program-headers --dynamic --dyn-syms "
                       + ShellQuoted(program));
    ASSERT_EQ(elf.status, 0) << elf.output;
    for (const char *mark : { "DYN (Position-Independent Executable file)", "GNU_RELRO", "BIND_NOW",
                              "__stack_chk_fail" })
        EXPECT_NE(elf.output.find(mark), std::string::npos) << mark;
}

TEST_F(DebianPackage, ChangelogBeginsWithThisVersion)
{
    const CommandResult changelog =
            RunCommand(std::string(DPKG_DEB) + " --fsys-tarfile " + ShellQuoted(s_package)
                       + " | tar -xO ./usr/share/doc/ifstatementquiz/changelog.gz | gzip -d");
    ASSERT_EQ(changelog.status, 0) << changelog.output;
    const std::size_t entry = changelog.output.find("\n## ");
    ASSERT_NE(entry, std::string::npos) << changelog.output;
    EXPECT_EQ(changelog.output.substr(entry + 4, std::string(PROJECT_VERSION).size() + 1),
              PROJECT_VERSION " ");
}

// Lintian's errors include an unstripped program, an RPATH, a missing copyright file or
// changelog, and an uncompressed manual page. Its warnings and notes are printed for the record.
TEST_F(DebianPackage, LintianFindsNoError)
{
    const CommandResult lintian =
            RunCommand(std::string(LINTIAN) + " --fail-on error --info --no-tag-display-limit "
                       + ShellQuoted(s_package));
    std::cout << lintian.output;
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    EXPECT_EQ(lintian.output.find("\nE: "), std::string::npos);
    EXPECT_FALSE(lintian.output.starts_with("E: "));
}

} // namespace
