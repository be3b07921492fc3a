// SPDX-License-Identifier: MIT
#include "support/Command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Installs the build into a fresh prefix with `cmake --install`, the way a packager would, and
// checks what a desktop, a software centre and `man` find there.

namespace {

using namespace testsupport;

namespace fs = std::filesystem;

const std::string Id = APPLICATION_ID;

// The sizes of the icon's PNGs, which the program's window icon is drawn from.
const std::vector<int> IconSizes{ 16, 32, 48, 64, 128 };

std::string Quoted(const fs::path &path)
{
    return ShellQuoted(path.string());
}

std::string FileText(const fs::path &file)
{
    std::ifstream stream(file);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// The keys of the [Desktop Entry] group with their values.
std::map<std::string, std::string> DesktopEntry(const fs::path &file)
{
    std::map<std::string, std::string> entry;
    std::ifstream stream(file);
    std::string line;
    bool inGroup = false;
    while (std::getline(stream, line)) {
        if (line.starts_with('['))
            inGroup = line == "[Desktop Entry]";
        else if (const auto equals = line.find('='); inGroup && equals != std::string::npos)
            entry[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return entry;
}

// The text of the first element `tag` in `xml`, or of its first attribute `attribute`.
std::string FirstOf(const std::string &xml, const std::string &tag,
                    const std::string &attribute = {})
{
    std::smatch match;
    const std::regex pattern = attribute.empty()
            ? std::regex("<" + tag + R"((?:\s[^>]*)?>([^<]*)</)" + tag + ">")
            : std::regex("<" + tag + R"(\s[^>]*)" + attribute + R"re(="([^"]*)")re");
    return std::regex_search(xml, match, pattern) ? match[1].str() : std::string();
}

// The tags of the warnings and errors in a report of `appstreamcli validate`, whose lines read
// "W: ID:LINE: TAG" (infos begin with "I:").
std::set<std::string> WarningAndErrorTags(const std::string &report)
{
    std::set<std::string> tags;
    const std::regex issue(R"(^[WE]: \S+: (\S+))", std::regex::multiline);
    for (auto it = std::sregex_iterator(report.begin(), report.end(), issue);
         it != std::sregex_iterator(); ++it)
        tags.insert((*it)[1].str());
    return tags;
}

// The width and height in the header of the PNG image `file`, or {0, 0} if it is none.
std::pair<int, int> PngWidthAndHeight(const fs::path &file)
{
    const std::string signature = "\x89PNG\r\n\x1a\n";
    std::ifstream stream(file, std::ios::binary);
    std::string header(24, '\0');
    if (!stream.read(header.data(), static_cast<std::streamsize>(header.size()))
        || !header.starts_with(signature) || header.substr(12, 4) != "IHDR")
        return { 0, 0 };
    // The first chunk, IHDR, begins with the width and the height, four bytes each, big-endian.
    const auto number = [&](std::size_t at) {
        int value = 0;
        for (std::size_t i = at; i < at + 4; ++i)
            value = value * 256 + static_cast<unsigned char>(header[i]);
        return value;
    };
    return { number(16), number(20) };
}

class InstallTree : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ifquiz-install-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        const CommandResult install =
                RunCommand(std::string(CMAKE_COMMAND) + " --install " + Quoted(BUILD_DIR)
                           + " --prefix " + Quoted(Prefix()));
        ASSERT_EQ(install.status, 0) << install.output;
    }

    void TearDown() override
    {
        if (!m_root.empty())
            fs::remove_all(m_root);
    }

    fs::path Prefix() const { return m_root / "prefix"; }
    fs::path Program() const { return Prefix() / "bin/IfStatementQuiz"; }
    fs::path MenuEntry() const { return Prefix() / "share/applications" / (Id + ".desktop"); }
    fs::path Icon() const { return Prefix() / "share/icons/hicolor/scalable/apps" / (Id + ".svg"); }
    fs::path IconPng(int size) const
    {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        return Prefix() / "share/icons/hicolor" / folder / "apps" / (Id + ".png");
    }
    fs::path Metainfo() const { return Prefix() / "share/metainfo" / (Id + ".metainfo.xml"); }
    fs::path ManualPage() const { return Prefix() / "share/man/man1/IfStatementQuiz.1.gz"; }

    std::set<fs::path> InstalledFiles() const
    {
        std::set<fs::path> files;
        for (const auto &entry : fs::recursive_directory_iterator(Prefix())) {
            if (!entry.is_directory())
                files.insert(fs::relative(entry.path(), Prefix()));
        }
        return files;
    }

    fs::path m_root;
};

TEST_F(InstallTree, HoldsTheProgramAndItsDesktopFilesOnly)
{
    std::set<fs::path> expected{ fs::relative(Program(), Prefix()),
                                 fs::relative(MenuEntry(), Prefix()),
                                 fs::relative(Icon(), Prefix()), fs::relative(Metainfo(), Prefix()),
                                 fs::relative(ManualPage(), Prefix()) };
    for (const int size : IconSizes)
        expected.insert(fs::relative(IconPng(size), Prefix()));
    EXPECT_EQ(InstalledFiles(), expected);
    const auto permissions = fs::status(Program()).permissions();
    EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none);
}

TEST_F(InstallTree, MenuEntryPassesDesktopFileValidateWithoutAHint)
{
    const CommandResult validate =
            RunCommand(std::string(DESKTOP_FILE_VALIDATE) + " " + Quoted(MenuEntry()));
    EXPECT_EQ(validate.status, 0);
    EXPECT_EQ(validate.output, "");
}

TEST_F(InstallTree, MenuEntryStartsTheInstalledProgramWithTheInstalledIcon)
{
    auto entry = DesktopEntry(MenuEntry());
    EXPECT_EQ(entry["Type"], "Application");
    EXPECT_EQ(entry["Name"], "IF Statement Quiz");
    EXPECT_EQ(entry["Categories"], "Education;");
    EXPECT_EQ(entry["Exec"], Program().filename());
    EXPECT_EQ(entry["Icon"], Id);
    // The window's X11 class name is the program's file name: the desktop matches it to this entry.
    EXPECT_EQ(entry["StartupWMClass"], Program().filename());
}

TEST_F(InstallTree, IconDraws)
{
    const fs::path png = m_root / "icon.png";
    const CommandResult draw = RunCommand(std::string(RSVG_CONVERT) + " --width 48 --height 48 "
                                          + Quoted(Icon()) + " --output " + Quoted(png));
    EXPECT_EQ(draw.status, 0) << draw.output;
    EXPECT_EQ(draw.output, "");
    EXPECT_TRUE(fs::exists(png) && fs::file_size(png) > 0);
}

TEST_F(InstallTree, IconPngsAreTheSizesOfTheirFolders)
{
    for (const int size : IconSizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(PngWidthAndHeight(IconPng(size)), std::make_pair(size, size));
    }
}

TEST_F(InstallTree, MetainfoPassesAppstreamValidate)
{
    const CommandResult validate =
            RunCommand(std::string(APPSTREAMCLI) + " validate --no-net " + Quoted(Metainfo()));
    const std::set<std::string> issues = WarningAndErrorTags(validate.output);
    // The program has no homepage to name. Debian 13's appstreamcli warns of that, and fails the
    // validation for it; Debian 12's does not ask for one. Any other warning or error fails.
    const std::set<std::string> accepted{ "url-homepage-missing" };
    EXPECT_TRUE(issues.empty() || issues == accepted) << validate.output;
    // Its exit status agrees: a report that could not be read here fails too.
    EXPECT_EQ(validate.status == 0, issues.empty()) << validate.output;
}

TEST_F(InstallTree, MetainfoLaunchesTheMenuEntryAndListsThisVersion)
{
    const std::string metainfo = FileText(Metainfo());
    EXPECT_EQ(FirstOf(metainfo, "id"), Id);
    EXPECT_EQ(FirstOf(metainfo, "launchable"), MenuEntry().filename());
    EXPECT_EQ(FirstOf(metainfo, "release", "version"), PROJECT_VERSION) << "the newest release";
    EXPECT_EQ(FirstOf(metainfo, "project_license"), "MIT");
    EXPECT_EQ(FirstOf(metainfo, "binary"), Program().filename());
}

TEST_F(InstallTree, ManualPageFormatsWithoutAWarningAndNamesTheVersion)
{
    const CommandResult page = RunCommand("MANWIDTH=80 " + std::string(MAN) + " --warnings -l "
                                          + Quoted(ManualPage()) + " 2>&1 >/dev/null");
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.output, "");
    const std::string text =
            RunCommand("MANWIDTH=80 " + std::string(MAN) + " -l " + Quoted(ManualPage())).output;
    EXPECT_NE(text.find("IF Statement Quiz " PROJECT_VERSION), std::string::npos) << text;
    for (const char *section : { "OPTIONS", "PRINTING", "EXIT STATUS" })
        EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << section;
}

} // namespace
