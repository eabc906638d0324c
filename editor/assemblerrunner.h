// Runs the assembler tarnic on a source file and collects what it reports.
#ifndef KESTREL_ASSEMBLERRUNNER_H
#define KESTREL_ASSEMBLERRUNNER_H

#include <wx/arrstr.h>
#include <wx/string.h>

class AssemblerRunner {
public:
    // program is the assembler to run; when empty, tarnic is looked up beside
    // this program first and then on the PATH.
    explicit AssemblerRunner(const wxString& program = wxString());

    // Full path of the assembler that Run starts, empty when there is none.
    wxString FindAssembler() const;

    // Runs the assembler on source and waits for it with every window
    // disabled. The path is passed as one argument, never through a shell.
    // Returns the exit code, or -1 when the assembler could not run.
    int Run(const wxString& source);

    // The lines the last run wrote to standard error and standard output,
    // decoded as Latin-1, the assembler's character set.
    const wxArrayString& GetErrorLines() const { return errorLines; }
    const wxArrayString& GetOutputLines() const { return outputLines; }

    // Splits an error line "error:<line>:<message>" into its line-number text
    // and its message; whatever follows a further ":" is dropped.
    static void SplitErrorLine(const wxString& errorLine, wxString& number,
                               wxString& message);

    // The value of the leading decimal digits of a line-number text, 0 when
    // it starts with none.
    static int LineNumber(const wxString& numberText);

private:
    wxString program;
    wxArrayString errorLines;
    wxArrayString outputLines;
};

#endif
