// Runs the assembler tarnic on a source file and collects what it reports.
#ifndef KESTREL_ASSEMBLERRUNNER_H
#define KESTREL_ASSEMBLERRUNNER_H

#include <sys/types.h>

#include <cstddef>

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

class AssemblerRunner {
public:
    // At most this many error lines are kept; the rest are only counted.
    static constexpr std::size_t kMaxErrorLines = 10000;
    // After this long, a box with Cancel shows that the assembler is running.
    static constexpr int kProgressDelayMs = 1000;

    // program is the assembler to run; when empty, tarnic is looked up beside
    // this program first and then on the PATH.
    explicit AssemblerRunner(const wxString& program = wxString());

    // Full path of the assembler that Run starts, empty when there is none.
    wxString FindAssembler() const;

    // Runs the assembler on source and waits for it while no window but
    // modal dialogs takes input; after kProgressDelayMs an "Assembling" box
    // over parent lets the user cancel it, and a request to close parent
    // (with the box showing or not) cancels it too. The path is passed as one argument, never through
    // a shell. Returns the exit code, or -1 when the assembler could not run
    // to its end (not found, not started, stopped by a signal, cancelled).
    int Run(const wxString& source, wxWindow* parent = nullptr);

    // The first kMaxErrorLines lines the last run wrote to standard error,
    // decoded as Latin-1, the assembler's character set, and how many more
    // there were. Standard output is not kept, except for its last lines,
    // which explain a failure.
    const wxArrayString& GetErrorLines() const { return errorLines; }
    std::size_t GetMoreErrorCount() const { return moreErrors; }
    const wxArrayString& GetOutputTail() const { return outputTail; }

    // The user cancelled the last run, and the assembler was stopped.
    bool WasCancelled() const { return cancelled; }
    // The user asked to close the parent window during the last run, which
    // was cancelled for it; the window is the caller's to close.
    bool WasCloseRequested() const { return closeRequested; }
    // Why the last run did not end with exit code 0, for the user; empty
    // when it did.
    wxString GetFailureReason() const { return failureReason; }
    // Process id of the last assembler started, -1 when none was.
    pid_t GetLastPid() const { return lastPid; }

    // Splits an error line "error:<line>:<message>" into its line-number text
    // and its message; whatever follows a further ":" is dropped.
    static void SplitErrorLine(const wxString& errorLine, wxString& number,
                               wxString& message);

    // The value of the leading decimal digits of a line-number text, 0 when
    // it starts with none.
    static int LineNumber(const wxString& numberText);

private:
    void Reset();
    wxString NotFoundReason() const;
    void DescribeEnd(int exitCode, int signal);

    wxString program;
    wxArrayString errorLines;
    std::size_t moreErrors = 0;
    wxArrayString outputTail;
    bool cancelled = false;
    bool closeRequested = false;
    wxString failureReason;
    pid_t lastPid = -1;
};

#endif
