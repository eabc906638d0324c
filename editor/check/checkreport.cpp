#include "check/checkreport.h"

#include <cstring>
#include <set>
#include <utility>

#include <wx/intl.h>

#include "assemble/assemblerrunner.h"
#include "language/sourcelanguage.h"
#include "editing/sourcelexer.h"

namespace {

// Untranslated: tarnic's own words, looked for in its output.
const char* const kParseError = "parse error";
// More marks than this help nobody read the text, and a file full of stray
// characters would otherwise make millions of them.
const std::size_t kMaxUnrecognisedMarks = 1000;

// Line starts of text as the assembler counts lines: CR LF, LF and CR each
// end one.
std::vector<int> LineStarts(std::string_view text)
{
    std::vector<int> starts{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\n' || text[i] == '\r')
            starts.push_back(static_cast<int>(i + 1));
    }
    return starts;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::vector<std::string> SplitLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

CheckReport::CheckReport(const std::string& errors, const std::string& listing,
                         std::string_view text)
{
    listingValid = ListingReader::Parse(listing, entries);
    const std::vector<int> starts = LineStarts(text);
    AddErrors(errors, text, starts);
    AddUnrecognised(text, starts);
}

wxString CheckReport::MessageOf(const Diagnostic& diagnostic)
{
    if (!diagnostic.warning)
        return diagnostic.message;
    return wxString::Format(_("The assembler does not recognise the character '%s'"),
                            diagnostic.character);
}

void CheckReport::AddErrors(const std::string& errors, std::string_view text,
                            const std::vector<int>& starts)
{
    const int lineCount = static_cast<int>(starts.size());
    // The scanner runs in both passes and reports what it finds twice; one
    // mark and one line of the tip say it.
    std::set<std::pair<int, wxString>> seen;
    for (const std::string& raw : SplitLines(errors)) {
        // The messages are Latin-1, one character per byte.
        const wxString errorLine(raw.data(), wxConvISO8859_1, raw.size());
        if (!errorLine.StartsWith("error:"))
            continue;
        wxString number, message;
        AssemblerRunner::SplitErrorLine(errorLine, number, message);
        if (message == kParseError)
            secondPassStopped = true;
        int line = AssemblerRunner::LineNumber(number);
        // An error found at the end of the text names the line after it.
        if (line < 1)
            line = 1;
        if (line > lineCount)
            line = lineCount;
        if (!seen.insert({line, message}).second)
            continue;
        int start = starts[line - 1];
        int end = line < lineCount ? starts[line] : static_cast<int>(text.size());
        while (end > start && IsBlank(text[end - 1]))
            --end;
        while (start < end && IsBlank(text[start]))
            ++start;
        diagnostics.push_back({false, line, start, end, message, wxString()});
    }
}

void CheckReport::AddUnrecognised(std::string_view text, const std::vector<int>& starts)
{
    // The editor's colouring reads the text exactly as the assembler's
    // scanner does: whatever it leaves unstyled and is no separator is a
    // character the assembler does not recognise.
    std::vector<char> styles(text.size());
    SourceLexer::Classify(text.data(), text.size(), false, styles.data());
    std::size_t line = 0;
    std::size_t marks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        while (line + 1 < starts.size() && starts[line + 1] <= static_cast<int>(i))
            ++line;
        const char c = text[i];
        if (styles[i] != SourceLanguage::STYLE_DEFAULT || IsBlank(c)
            || (c != '\0' && std::strchr("()+,-:;=", c)))
            continue;
        // A name that is no keyword is left unstyled too.
        if (SourceLanguage::IsLetter(c)) {
            while (i + 1 < text.size() && SourceLanguage::IsNameChar(text[i + 1]))
                ++i;
            continue;
        }
        if (++marks > kMaxUnrecognisedMarks)
            return;
        // A character beyond ASCII is several bytes, each one unrecognised.
        std::size_t end = i + 1;
        if (static_cast<unsigned char>(c) >= 0xC0)
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
        // A run of one stray character is one mark.
        else
            while (end < text.size() && text[end] == c
                   && styles[end] == SourceLanguage::STYLE_DEFAULT)
                ++end;
        diagnostics.push_back({true, static_cast<int>(line) + 1, static_cast<int>(i),
                               static_cast<int>(end), wxString(),
                               wxString::FromUTF8(text.data() + i, end - i)});
        i = end - 1;
    }
}
