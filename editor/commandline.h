// The program's command line: at most one source file to open, and the
// usual --help and --version. Read with the toolkit's parser, so that the
// usage text speaks the interface language.
#ifndef KESTREL_COMMANDLINE_H
#define KESTREL_COMMANDLINE_H

#include <ostream>

#include <wx/arrstr.h>
#include <wx/string.h>

class CommandLine {
public:
    // args[0] is the program's name. --help and --version are answered on
    // out, a wrong command line (with the usage) on err.
    void Parse(const wxArrayString& args, std::ostream& out, std::ostream& err);

    // False when the command line was answered or refused: the program ends
    // with GetExitCode() and shows no window.
    bool ShouldRun() const { return run; }
    int GetExitCode() const { return exitCode; }

    // The file named on the command line as an absolute path (relative
    // names count from the current folder); empty when none was named.
    const wxString& GetFile() const { return file; }

private:
    bool run = true;
    int exitCode = 0;
    wxString file;
};

#endif
