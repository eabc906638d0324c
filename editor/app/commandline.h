// The program's command line: at most one source file to open, and the
// usual --help and --version. Every text it prints is our own and goes
// through the catalogs, so that it speaks the interface language.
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

    // Whether the command line may need an answer on the terminal rather
    // than a window: anything but nothing or one plain file name.
    static bool NeedsAnswer(int argc, char** argv);

    // False when the command line was answered or refused: the program ends
    // with GetExitCode() and shows no window.
    bool ShouldRun() const { return run; }
    int GetExitCode() const { return exitCode; }

    // The file named on the command line as an absolute path (relative
    // names count from the current folder); empty when none was named.
    const wxString& GetFile() const { return file; }

private:
    void Answer(std::ostream& stream, const wxString& text, int code);

    bool run = true;
    int exitCode = 0;
    wxString file;
};

#endif
