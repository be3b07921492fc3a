// SPDX-License-Identifier: MIT
#pragma once

#include "reportlines/ReportLines.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// What passes between the program and the process that prints a report (ReportPrintProcess):
// the report's lines one way, what became of the print the other. Each record is a word, the
// length of its text in bytes and a line feed, then the text as it is, so that any text passes.

// What the printing process tells of its print.
struct PrintMessage
{
    enum class Kind {
        Responded, // the spooler answered a step of the print: a sign of progress
        HandedOver, // the spooler took the job whole; `Text` names the printer
        Failed, // the print failed; `Text` says why, in the words the pupil reads
    };
    Kind What = Kind::Responded;
    std::string Text;

    bool operator==(const PrintMessage &) const = default;
};

std::string EncodeMessage(const PrintMessage &message);
std::string EncodeReport(const std::vector<reportlines::Line> &lines);
// The report's lines, or none when `bytes` are not a whole report.
std::optional<std::vector<reportlines::Line>> DecodeReport(std::string_view bytes);

// Takes the bytes of the printing process's messages as they come, in pieces of any size.
class MessageReader
{
public:
    void Add(std::string_view bytes) { m_bytes.append(bytes); }
    // The next message whose bytes have all come; none yet otherwise. A record that is not a
    // message ends the reading: Broken() tells.
    std::optional<PrintMessage> Next();
    bool Broken() const { return m_broken; }

private:
    std::string m_bytes;
    bool m_broken = false;
};

} // namespace win32
