#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

// Installs the build into a fresh prefix with `cmake --install`, the way a packager would, and
// checks what a desktop finds there.

namespace {

namespace fs = std::filesystem;

constexpr bool InstallsProgram = INSTALLS_PROGRAM;

struct CommandResult
{
    int status = -1;
    std::string output; // standard output and standard error
};

CommandResult RunCommand(const std::string &command)
{
    CommandResult result;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string Quoted(const fs::path &path)
{
    return "'" + path.string() + "'";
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
    fs::path MenuEntry() const { return Prefix() / "share/applications/IfStatementQuiz.desktop"; }
    fs::path Icon() const
    {
        return Prefix() / "share/icons/hicolor/scalable/apps/IfStatementQuiz.svg";
    }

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

TEST_F(InstallTree, HoldsTheProgramItsMenuEntryAndItsIconOnly)
{
    std::set<fs::path> expected{
        "share/applications/IfStatementQuiz.desktop",
        "share/icons/hicolor/scalable/apps/IfStatementQuiz.svg",
    };
    if (InstallsProgram)
        expected.insert("bin/IfStatementQuiz");
    EXPECT_EQ(InstalledFiles(), expected);
    if (InstallsProgram) {
        const auto permissions = fs::status(Prefix() / "bin/IfStatementQuiz").permissions();
        EXPECT_NE(permissions & fs::perms::others_exec, fs::perms::none);
    }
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
    EXPECT_EQ(entry["Exec"], "IfStatementQuiz");
    if (InstallsProgram) {
        EXPECT_TRUE(fs::exists(Prefix() / "bin" / entry["Exec"]));
    }
    EXPECT_EQ(Icon().filename(), entry["Icon"] + ".svg");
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

} // namespace
