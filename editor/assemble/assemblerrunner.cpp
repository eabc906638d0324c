#include "assemble/assemblerrunner.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <climits>

#include "assemble/assemblingdialog.h"
#include "assemble/boundedlines.h"
#include "assemble/childprocess.h"
#include "assemble/inputblocker.h"
#include "runtime/programpath.h"

namespace {

const char* const kAssemblerName = "tarnic";
// A line longer than this is cut; no message of the assembler comes close.
const std::size_t kMaxLineLength = 1000;
// The last lines of standard output explain a failure; the rest is not needed.
const std::size_t kOutputTailLines = 5;

// Latin-1 maps every byte to a character, so nothing printed is lost.
wxArrayString DecodeLines(const std::vector<std::string>& lines)
{
    wxArrayString decoded;
    decoded.reserve(lines.size());
    for (const std::string& line : lines)
        decoded.push_back(wxString(line.data(), wxConvISO8859_1, line.size()));
    return decoded;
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

void AssemblerRunner::Reset()
{
    errorLines.clear();
    moreErrors = 0;
    outputTail.clear();
    cancelled = false;
    closeRequested = false;
    failureReason.clear();
    lastPid = -1;
}

wxString AssemblerRunner::NotFoundReason() const
{
    if (!program.empty())
        return wxString::Format(_("The assembler %s was not found or cannot be run."), program);
    wxString path;
    wxGetEnv("PATH", &path);
    return wxString::Format(_("tarnic was not found in the program's folder (%s) nor in any "
                              "folder of the PATH (%s)."),
                            GetProgramDir(), path);
}

void AssemblerRunner::DescribeEnd(int exitCode, int signal)
{
    if (signal != 0) {
        failureReason = wxString::Format(_("tarnic was stopped by signal %d (%s)."), signal,
                                         wxString(strsignal(signal)));
    } else if (exitCode != 0) {
        failureReason = wxString::Format(_("tarnic ended with exit code %d."), exitCode);
        // tarnic says on standard output why it gave up.
        for (const wxString& line : outputTail)
            failureReason += "\n" + line;
    }
}

int AssemblerRunner::Run(const wxString& source, wxWindow* parent)
{
    Reset();
    const wxString assembler = FindAssembler();
    if (assembler.empty()) {
        failureReason = NotFoundReason();
        wxLogError("%s", failureReason);
        return -1;
    }

    BoundedLines errors(kMaxErrorLines, kMaxLineLength, BoundedLines::Keep::First);
    BoundedLines output(kOutputTailLines, kMaxLineLength, BoundedLines::Keep::Last);
    wxGUIEventLoop loop;
    bool ended = false;
    bool waiting = false;
    auto stopWaiting = [&] {
        if (waiting)
            loop.ScheduleExit();
    };
    ChildProcess child(
        [&](ChildProcess::Stream stream, const char* data, std::size_t size) {
            (stream == ChildProcess::Error ? errors : output).Append(data, size);
        },
        [&] {
            ended = true;
            stopWaiting();
        });

    // File names are bytes on this system: convert both the way the file
    // system expects them.
    const int startError = child.Start({std::string(assembler.fn_str()),
                                        std::string(source.fn_str())});
    if (startError != 0) {
        failureReason = wxString::Format(_("tarnic (%s) could not be started: %s"), assembler,
                                         wxSysErrorMsgStr(startError));
        wxLogError("%s", failureReason);
        return -1;
    }
    lastPid = child.GetPid();

    {
        // Stops the child and the wait: the user gave up waiting.
        auto giveUp = [&] {
            if (ended || cancelled)
                return;
            child.Kill();
            cancelled = true;
            stopWaiting();
        };
        // Nothing but the progress box takes input until the child ends;
        // closing the window gives up the assembly, and the caller closes it.
        InputBlocker blocker(parent, [&] {
            closeRequested = true;
            giveUp();
        });
        // The box is not modal: a modal one would make the toolkit and the
        // window manager ignore a request to close the window under it, the
        // way out a user takes from a run that never ends. The blocker keeps
        // the input to it alone instead.
        std::unique_ptr<AssemblingDialog> progress;
        wxTimer progressTimer;
        progressTimer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (ended || cancelled)
                return;
            progress = std::make_unique<AssemblingDialog>(parent);
            progress->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { giveUp(); }, wxID_CANCEL);
            progress->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent&) { giveUp(); });
            blocker.Allow(progress.get());
            progress->Show();
        });
        // A normal run ends long before the box would show: no flashing.
        progressTimer.StartOnce(kProgressDelayMs);
        if (!ended && !cancelled) {
            waiting = true;
            loop.Run();
            waiting = false;
        }
        progressTimer.Stop();
        if (progress)
            progress->Hide();
    }

    if (cancelled) {
        failureReason = _("The assembly was cancelled.");
        return -1;
    }
    errors.Finish();
    output.Finish();
    errorLines = DecodeLines(errors.GetLines());
    moreErrors = errors.GetDroppedCount();
    outputTail = DecodeLines(output.GetLines());
    DescribeEnd(child.GetExitCode(), child.GetSignal());
    return child.GetSignal() != 0 ? -1 : child.GetExitCode();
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
