// SPDX-License-Identifier: MIT
#include "win32/PrintMessages.h"

#include <array>
#include <charconv>

namespace win32 {

namespace {

// Turns report lines and print messages into length-prefixed records and back. Record writes the
// framing and ReadRecord takes one record off the front of a buffer, for both directions.
// DecodeReport expects all the bytes at once and rejects a record that is cut off, while
// MessageReader keeps an incomplete one until Add brings the rest. The words must stay in the
// order of PrintMessage::Kind, because an index into them is cast to a kind and back.
constexpr std::array<std::string_view, 3> MessageWords{ "answered", "handed-over", "failed" };
constexpr std::string_view LineWord = "line";

// For example, "failed" with the text "No paper" becomes "failed 8", a line feed, then "No paper".
std::string Record(std::string_view word, std::string_view text)
{
    std::string record(word);
    record.append(" ").append(std::to_string(text.size())).append("\n").append(text);
    return record;
}

// The views point into the parsed buffer and are valid only until it changes.
struct RecordView
{
    std::string_view Word;
    std::string_view Text;
    std::size_t Size = 0; // of the whole record
};

enum class Parse { Whole, Incomplete, Broken };

// The record at the start of `bytes`.
Parse ReadRecord(std::string_view bytes, RecordView &record)
{
    const std::size_t end = bytes.find('\n');
    // Without a line feed the head may still be on its way, but past 64 bytes it counts as broken,
    // so such input is not buffered without end.
    if (end == std::string_view::npos)
        return bytes.size() > 64 ? Parse::Broken : Parse::Incomplete;
    const std::string_view head = bytes.substr(0, end);
    const std::size_t space = head.find(' ');
    if (space == std::string_view::npos)
        return Parse::Broken;
    std::size_t length = 0;
    const std::string_view digits = head.substr(space + 1);
    const auto [last, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), length);
    // The number must fill the rest of the head: "failed 8x" is broken.
    if (error != std::errc() || last != digits.data() + digits.size())
        return Parse::Broken;
    // Comparing with the bytes left, instead of adding `length` first, cannot overflow however
    // large the number is.
    if (bytes.size() - end - 1 < length)
        return Parse::Incomplete;
    record = { head.substr(0, space), bytes.substr(end + 1, length), end + 1 + length };
    return Parse::Whole;
}

// A line's format change and text: bold ("0" or "1"), its size in points or "-", a space, the text.
std::string LineText(const reportlines::Line &line)
{
    std::string text = line.AddBold ? "1" : "0";
    text.append(line.SetPoints ? std::to_string(*line.SetPoints) : "-").append(" ");
    return text.append(line.Text);
}

std::optional<reportlines::Line> LineOf(std::string_view text)
{
    const std::size_t space = text.find(' ');
    if (text.size() < 2 || (text[0] != '0' && text[0] != '1') || space == std::string_view::npos)
        return std::nullopt;
    reportlines::Line line{ .AddBold = text[0] == '1', .SetPoints = {}, .Text = {} };
    // "114 Score" gives bold, 14 points and "Score"; "0- Score" adds no bold and leaves SetPoints
    // empty. Only the first space separates, so the text may hold more.
    const std::string_view points = text.substr(1, space - 1);
    if (points != "-") {
        double value = 0;
        const auto [last, error] =
                std::from_chars(points.data(), points.data() + points.size(), value);
        if (error != std::errc() || last != points.data() + points.size())
            return std::nullopt;
        line.SetPoints = value;
    }
    line.Text = text.substr(space + 1);
    return line;
}

} // namespace

std::string EncodeMessage(const PrintMessage &message)
{
    return Record(MessageWords.at(static_cast<std::size_t>(message.What)), message.Text);
}

std::string EncodeReport(const std::vector<reportlines::Line> &lines)
{
    std::string bytes;
    for (const reportlines::Line &line : lines)
        bytes.append(Record(LineWord, LineText(line)));
    return bytes;
}

std::optional<std::vector<reportlines::Line>> DecodeReport(std::string_view bytes)
{
    std::vector<reportlines::Line> lines;
    // Empty input is a whole report without lines, not an error.
    while (!bytes.empty()) {
        RecordView record;
        if (ReadRecord(bytes, record) != Parse::Whole || record.Word != LineWord)
            return std::nullopt;
        std::optional<reportlines::Line> line = LineOf(record.Text);
        if (!line)
            return std::nullopt;
        lines.push_back(std::move(*line));
        bytes.remove_prefix(record.Size);
    }
    return lines;
}

std::optional<PrintMessage> MessageReader::Next()
{
    RecordView record;
    if (m_broken)
        return std::nullopt;
    switch (ReadRecord(m_bytes, record)) {
    case Parse::Incomplete:
        return std::nullopt;
    case Parse::Broken:
        m_broken = true;
        return std::nullopt;
    case Parse::Whole:
        break;
    }
    for (std::size_t kind = 0; kind < MessageWords.size(); ++kind) {
        if (record.Word == MessageWords[kind]) {
            // The text is copied before the erase below, which invalidates the views in `record`.
            PrintMessage message{ static_cast<PrintMessage::Kind>(kind), std::string(record.Text) };
            m_bytes.erase(0, record.Size);
            return message;
        }
    }
    // A well-formed record with an unknown word also ends the reading for good.
    m_broken = true;
    return std::nullopt;
}

} // namespace win32
