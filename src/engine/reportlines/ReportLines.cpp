// SPDX-License-Identifier: MIT
#include "reportlines/ReportLines.h"

#include "controlpictures/ControlPictures.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace reportlines {

namespace {

// Besides the control characters, these break a line: NEL (U+0085), LINE SEPARATOR (U+2028) and
// PARAGRAPH SEPARATOR (U+2029); and U+FDD0 and U+FDD1, which Qt's text document takes for the
// start and the end of a frame and so ends the paragraph at.
constexpr std::array<std::string_view, 5> LineBreaks{
    "\u0085", "\u2028", "\u2029", "\uFDD0", "\uFDD1",
};

// The length of the line break `text` starts with, or 0.
std::size_t LineBreakLength(std::string_view text)
{
    const auto lineBreak =
            std::find_if(LineBreaks.begin(), LineBreaks.end(), [text](std::string_view candidate) {
                return text.starts_with(candidate);
            });
    return lineBreak == LineBreaks.end() ? 0 : lineBreak->size();
}

constexpr std::string_view NewlinePicture = "\u2424";

// The explicit directional formatting characters: the embeddings LRE and RLE, the overrides LRO
// and RLO, and POP DIRECTIONAL FORMATTING, which ends the last of them; the isolates LRI, RLI and
// FSI, and POP DIRECTIONAL ISOLATE, which ends the last isolate with everything opened inside it.
constexpr std::array<std::string_view, 4> EmbeddingsAndOverrides{
    "\u202A",
    "\u202B",
    "\u202D",
    "\u202E",
};
constexpr std::string_view PopDirectionalFormatting = "\u202C";
constexpr std::array<std::string_view, 3> Isolates{ "\u2066", "\u2067", "\u2068" };
constexpr std::string_view PopDirectionalIsolate = "\u2069";

template <std::size_t Size>
bool StartsWithAny(std::string_view text, const std::array<std::string_view, Size> &candidates)
{
    return std::any_of(candidates.begin(), candidates.end(),
                       [text](std::string_view candidate) { return text.starts_with(candidate); });
}

// What a text leaves open of its embeddings, overrides and isolates, paired the way the Unicode
// bidirectional algorithm pairs them: a PDF ends an embedding or override only when no isolate
// was opened after it; a PDI ends the last open isolate and everything opened since.
class OpenDirectionalScopes
{
public:
    // Takes account of the character `text` starts with.
    void Read(std::string_view text)
    {
        if (StartsWithAny(text, EmbeddingsAndOverrides)) {
            m_scopes.push_back(Scope::Embedding);
        } else if (StartsWithAny(text, Isolates)) {
            m_scopes.push_back(Scope::Isolate);
        } else if (text.starts_with(PopDirectionalFormatting)) {
            if (!m_scopes.empty() && m_scopes.back() == Scope::Embedding)
                m_scopes.pop_back();
        } else if (text.starts_with(PopDirectionalIsolate)) {
            const auto isolate = std::find(m_scopes.rbegin(), m_scopes.rend(), Scope::Isolate);
            m_scopes.erase(isolate == m_scopes.rend() ? m_scopes.end() : std::prev(isolate.base()),
                           m_scopes.end());
        }
    }

    // The characters that end what is open, innermost first.
    std::string Closing() const
    {
        std::string closing;
        std::for_each(m_scopes.rbegin(), m_scopes.rend(), [&closing](Scope scope) {
            closing.append(scope == Scope::Isolate ? PopDirectionalIsolate
                                                   : PopDirectionalFormatting);
        });
        return closing;
    }

private:
    enum class Scope { Embedding, Isolate };
    std::vector<Scope> m_scopes;
};

} // namespace

std::string OneLine(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    OpenDirectionalScopes scopes;
    while (!text.empty()) {
        if (const auto picture = controlpictures::Picture(text.front())) {
            result.append(*picture);
            text.remove_prefix(1);
        } else if (const std::size_t length = LineBreakLength(text); length > 0) {
            result.append(NewlinePicture);
            text.remove_prefix(length);
        } else {
            scopes.Read(text);
            result.push_back(text.front());
            text.remove_prefix(1);
        }
    }
    return result + scopes.Closing();
}

std::string TitleLine(std::string_view name)
{
    return "\tIF STATEMENT QUIZ: " + OneLine(name);
}

std::string AnswerLine(int questionNo, std::string_view question, std::string_view typed,
                       std::string_view verdict)
{
    std::string line = "\t";
    line.append(std::to_string(questionNo)).append(". ").append(OneLine(question));
    line.append("\t").append(OneLine(typed)).append("\t").append(verdict);
    return line;
}

std::string ScoreLine(int score, int questionCount)
{
    return "\tScore: " + std::to_string(score) + " out of " + std::to_string(questionCount);
}

std::vector<Line> StartLines(std::string_view name)
{
    const Line blank{ .AddBold = false, .SetPoints = {}, .Text = std::string(SpaceLine) };
    return { blank,
             blank,
             blank,
             blank,
             { .AddBold = true, .SetPoints = TitlePoints, .Text = TitleLine(name) },
             blank,
             { .AddBold = true, .SetPoints = {}, .Text = std::string(HeadingLine) } };
}

std::vector<Line> FinalScoreLines(int score, int questionCount)
{
    return { {}, { .AddBold = true, .SetPoints = {}, .Text = ScoreLine(score, questionCount) } };
}

} // namespace reportlines
