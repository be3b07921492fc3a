// SPDX-License-Identifier: MIT
#include "WineTestPrinter.h"

#include "LinuxCommand.h"

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string_view>
#include <utility>

namespace testsupport {

namespace {

std::string Unescaped(std::string text)
{
    // The ampersand comes last: "&amp;lt;" must become "&lt;", and would end up as "<" if it were
    // replaced first. The search goes on after each replaced character, so a new "&" isn't read
    // again.
    for (const auto &[entity, character] :
         { std::pair{ "&lt;", "<" }, std::pair{ "&gt;", ">" }, std::pair{ "&quot;", "\"" },
           std::pair{ "&amp;", "&" } }) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1))
            text.replace(at, std::string_view(entity).size(), character);
    }
    return text;
}

} // namespace

std::string TestPrinterDir()
{
    const char *dir = std::getenv("TEST_PRINTER_DIR");
    // Both variables must be set; either one missing counts as no test printer.
    return dir && std::getenv("CUPS_SERVER") ? dir : "";
}

std::string OnTestPrinter(const std::string &command)
{
    const std::string dir = TestPrinterDir();
    // `command` comes last, so its exit status is the one LinuxCommand checks.
    return LinuxCommand(dir,
                        "export CUPS_SERVER=" + dir + "/cups.sock PATH=$PATH:/usr/sbin; cd " + dir
                                + "; " + command);
}

int Jobs()
{
    // lpstat writes a line for each job, so counting line ends counts the jobs.
    const std::string jobs = OnTestPrinter("lpstat -W all -o quiz-test");
    return static_cast<int>(std::count(jobs.begin(), jobs.end(), '\n'));
}

std::string FinishedJob(int id)
{
    const std::string uri = "ipp://" + std::regex_replace(TestPrinterDir(), std::regex("/"), "%2F")
            + "%2Fcups.sock/printers/quiz-test";
    const std::string job = "ipptool -c -d job_id=" + std::to_string(id) + " " + uri + " "
            + JOB_ATTRIBUTES_TEST + " | tail -n 1";
    // Inside the loop grep swallows the query's answer, and the query after it writes the line
    // that is returned.
    return OnTestPrinter("for i in $(seq 600); do " + job
                         + " | grep -Eq '^(completed|aborted|canceled|stopped),' && break; "
                           "sleep 0.1; done; "
                         + job);
}

std::vector<Word> PrintedWords()
{
    const std::string xml = OnTestPrinter("pdftotext -bbox printed.pdf -");
    const std::regex item(
            R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    std::vector<Word> words;
    int page = 0;
    for (auto match = std::sregex_iterator(xml.begin(), xml.end(), item);
         match != std::sregex_iterator(); ++match) {
        // The "<page " alternative has no groups, so an unmatched first group means a new page.
        // Words follow their page's tag, which makes the first page 1.
        if (!(*match)[1].matched) {
            ++page;
            continue;
        }
        // A word 90 points from the paper's left edge gets Left 72, as 18 are taken off; the top
        // is kept as read.
        words.push_back({ page, std::stod((*match)[1]) - PrintableAreaLeft, std::stod((*match)[2]),
                          Unescaped((*match)[3]) });
    }
    return words;
}

} // namespace testsupport
