/*
 * Parses the program's arguments with wxCmdLineParser and settles whether the program goes on,
 * with which exit code and which file. Help, a wrong command line and the version request each
 * write their text, clear the run flag and return early; otherwise a named file is stored as an
 * absolute path.
 */
#include "commandline.h"

#include <string>
#include <vector>

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgout.h>

namespace {

// Terminals on this desktop read UTF-8, whatever locale the program got.
void Write(std::ostream& stream, const wxString& text)
{
    // The buffer must be held in a variable, as both the pointer and the length are taken from it.
    const wxScopedCharBuffer bytes = text.utf8_str();
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.length()));
}

// The parser reports its errors through the message output; collects them
// so they go to our error stream with the usage.
class CollectedOutput : public wxMessageOutput {
public:
    wxString text;

protected:
    void Output(const wxString& str) override { text += str; }
};

void Describe(wxCmdLineParser& parser)
{
    // The help flag on this switch is what makes the parser return -1 when it is given.
    parser.AddSwitch("h", "help", _("show this help and exit"), wxCMD_LINE_OPTION_HELP);
    parser.AddLongSwitch("version", _("show the program's version and exit"));
    parser.AddParam(_("source file"), wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    parser.SetLogo(_("Kestrel: editor for Vessa II microprograms.\n"
                     "A file that does not exist yet is created when it is saved.\n"
                     "Write -- before a file name that begins with a dash."));
}

} // namespace

void CommandLine::Parse(const wxArrayString& args, std::ostream& out, std::ostream& err)
{
    // The parser wants the C-style array; keep the texts alive meanwhile.
    std::vector<std::wstring> texts(args.begin(), args.end());
    // These pointers lead into the strings above, so the strings must not change while the parser
    // is in use. The closing null is not part of the count passed on.
    std::vector<wxChar*> argv;
    for (std::wstring& text : texts)
        argv.push_back(&text[0]);
    argv.push_back(nullptr);

    wxCmdLineParser parser(static_cast<int>(texts.size()), argv.data());
    Describe(parser);

    CollectedOutput collected;
    // The collector is a local object, so the previous output has to be back in place before any
    // return.
    wxMessageOutput* previous = wxMessageOutput::Set(&collected);
    int result = 0;
    {
        wxLogNull quiet;
        // Passing false keeps the parser from showing the usage itself; the branches below choose
        // the stream.
        result = parser.Parse(false);
    }
    wxMessageOutput::Set(previous);

    if (result == -1) {
        Write(out, parser.GetUsageString());
        run = false;
        exitCode = 0;
        return;
    }
    if (result != 0) {
        Write(err, collected.text + parser.GetUsageString());
        run = false;
        exitCode = 1;
        return;
    }
    // Reached only when the whole line parsed, so an unknown option beside --version is still an
    // error, while a file named beside it is ignored.
    if (parser.Found("version")) {
        Write(out, "Kestrel " KESTREL_VERSION "\n");
        run = false;
        exitCode = 0;
        return;
    }
    if (parser.GetParamCount() > 0) {
        wxFileName name(parser.GetParam(0));
        name.MakeAbsolute();
        file = name.GetFullPath();
    }
}
