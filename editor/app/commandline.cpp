/*
 * Sorts the arguments into options and file names and keeps the outcome for the caller to query.
 * Parse stops at the first option it knows or refuses, and Answer then prints the text and records
 * the exit code. NeedsAnswer is a rough test on the raw arguments, made before any parsing.
 */
#include "app/commandline.h"

#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>

namespace {

// Terminals on this desktop read UTF-8, whatever locale the program got.
void Write(std::ostream& stream, const wxString& text)
{
    const wxScopedCharBuffer bytes = text.utf8_str();
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.length()));
}

bool IsOption(const wxString& arg)
{
    // A lone "-" is too short to be an option and counts as a file name.
    return arg.length() > 1 && arg[0] == '-';
}

wxString OptionLine(const wxString& names, const wxString& description)
{
    // The names are the same in every language, so one width fits them all.
    return wxString::Format("  %-14s%s\n", names, description);
}

wxString Usage()
{
    return _("Usage: Kestrel [options] [source file]") + "\n"
        + _("Kestrel: editor for Vessa II microprograms.\n"
            "A file that does not exist yet is created when it is saved.\n"
            "Write -- before a file name that begins with a dash.")
        + "\n\n" + _("Options:") + "\n"
        + OptionLine("-h, --help", _("show this help and exit"))
        + OptionLine("--version", _("show the program's version and exit"));
}

} // namespace

bool CommandLine::NeedsAnswer(int argc, char** argv)
{
    // May say yes too often: a lone "--" passes, yet Parse then leaves run true and names no file.
    return argc > 2 || (argc == 2 && IsOption(argv[1]));
}

void CommandLine::Answer(std::ostream& stream, const wxString& text, int code)
{
    Write(stream, text);
    run = false;
    exitCode = code;
}

void CommandLine::Parse(const wxArrayString& args, std::ostream& out, std::ostream& err)
{
    std::vector<wxString> files;
    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const wxString& arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsOption(arg)) {
            // The first option decides: "--help --bogus" exits with 0, "--bogus --help" with 1.
            if (arg == "-h" || arg == "--help")
                return Answer(out, Usage(), 0);
            if (arg == "--version")
                return Answer(out, "Kestrel " KESTREL_VERSION "\n", 0);
            return Answer(err, wxString::Format(_("Unknown option: %s"), arg) + "\n" + Usage(), 1);
        } else {
            files.push_back(arg);
        }
    }
    // Checked after the loop, so "a b --help" still gets the help and code 0.
    if (files.size() > 1)
        return Answer(err, _("Only one source file can be opened at a time.") + "\n" + Usage(), 1);
    if (!files.empty()) {
        wxFileName name(files.front());
        name.MakeAbsolute();
        file = name.GetFullPath();
    }
}
