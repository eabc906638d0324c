#include "assemblerrunner.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <climits>
#include <string>
#include <vector>

#include "programpath.h"

namespace {

const char* const kAssemblerName = "tarnic";

// Reads everything a stream still holds, as raw bytes.
std::string ReadAll(wxInputStream* stream)
{
    std::string bytes;
    if (!stream)
        return bytes;
    char buffer[4096];
    while (stream->CanRead()) {
        stream->Read(buffer, sizeof buffer);
        const size_t count = stream->LastRead();
        if (count == 0)
            break;
        bytes.append(buffer, count);
    }
    return bytes;
}

// Splits raw output into lines and decodes each as Latin-1, which maps every
// byte to a character, so nothing the assembler printed is lost.
wxArrayString DecodeLines(const std::string& bytes)
{
    wxArrayString lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        size_t length = end - start;
        if (length > 0 && bytes[start + length - 1] == '\r')
            --length;
        lines.push_back(wxString(bytes.data() + start, wxConvISO8859_1, length));
        start = end + 1;
    }
    return lines;
}

} // namespace

AssemblerRunner::AssemblerRunner(const wxString& assembler) : program(assembler)
{
}

wxString AssemblerRunner::FindAssembler() const
{
    if (!program.empty())
        return wxFileName::IsFileExecutable(program) ? program : wxString();
    wxFileName beside(GetProgramPath());
    beside.SetFullName(kAssemblerName);
    if (beside.IsFileExecutable())
        return beside.GetFullPath();
    wxPathList path;
    path.AddEnvList("PATH");
    const wxString found = path.FindAbsoluteValidPath(kAssemblerName);
    return !found.empty() && wxFileName::IsFileExecutable(found) ? found : wxString();
}

int AssemblerRunner::Run(const wxString& source)
{
    errorLines.clear();
    outputLines.clear();
    const wxString assembler = FindAssembler();
    if (assembler.empty())
        return -1;

    // File names are bytes on this system: convert both the way the file
    // system expects them.
    const wxCharBuffer programArg = assembler.fn_str();
    const wxCharBuffer sourceArg = source.fn_str();
    const char* const argv[] = {programArg.data(), sourceArg.data(), nullptr};

    wxProcess process;
    process.Redirect();
    // Synchronous: the toolkit disables every window until the child ends
    // and keeps draining both pipes meanwhile. A disabled window loses the
    // keyboard focus, and nothing gives it back afterwards.
    wxWindow* focus = wxWindow::FindFocus();
    const long exitCode = wxExecute(argv, wxEXEC_SYNC, &process);
    if (focus)
        focus->SetFocus();
    if (exitCode == -1)
        return -1;
    errorLines = DecodeLines(ReadAll(process.GetErrorStream()));
    outputLines = DecodeLines(ReadAll(process.GetInputStream()));
    return static_cast<int>(exitCode);
}

void AssemblerRunner::SplitErrorLine(const wxString& errorLine, wxString& number,
                                     wxString& message)
{
    // Empty pieces between adjacent separators count, as in "error::x".
    const wxArrayString pieces = wxSplit(errorLine, ':', '\0');
    number = pieces.size() > 1 ? pieces[1] : wxString();
    message = pieces.size() > 2 ? pieces[2] : wxString();
}

int AssemblerRunner::LineNumber(const wxString& numberText)
{
    size_t digits = 0;
    while (digits < numberText.length() && wxIsdigit(numberText[digits]))
        ++digits;
    long value = 0;
    // Too many digits for a line of any source: treated as no number.
    if (!numberText.Left(digits).ToLong(&value) || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}
