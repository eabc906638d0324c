// The command line: a file to open (blanks and a leading dash included),
// --help and --version in the interface language, wrong command lines; and
// what the main window does with the file: open it, name a new document
// after it, or report it and stay untitled.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/uiaction.h>

#include "app/commandline.h"
#include "guitest.h"
#include "logcapture.h"
#include "window/mainframe.h"
#include "editing/stc.h"
#include "spanishlocale.h"
#include "testdialogs.h"

namespace {

// What one parse leaves behind, copied out as plain values so that a test can check it after the
// parser and its two streams are gone.
struct Outcome {
    bool run;
    int exitCode;
    wxString file;
    std::string out;
    std::string err;
};

// Runs the parser inside the test process, with string streams in place of the terminal, so normal
// and error output can be checked apart. The arguments are read as UTF-8, which lets a case such
// as "pr\xC3\xB3logo.src" carry an accent whatever the locale is.
Outcome Parse(std::vector<const char*> args)
{
    wxArrayString array;
    // The program's name goes first, as in argv. It is not taken for a file: with no further
    // arguments the expected file is empty.
    array.push_back("Kestrel");
    for (const char* arg : args)
        array.push_back(wxString::FromUTF8(arg));
    std::ostringstream out;
    std::ostringstream err;
    CommandLine commandLine;
    commandLine.Parse(array, out, err);
    return {commandLine.ShouldRun(), commandLine.GetExitCode(), commandLine.GetFile(), out.str(),
            err.str()};
}

// Joins the parts without normalising them, so the parser's result must match character for
// character.
wxString InCurrentFolder(const wxString& name)
{
    return wxFileName::GetCwd() + wxFileName::GetPathSeparator() + name;
}

TEST(CommandLine, FileNamesBecomeAbsolutePaths)
{
    // The first case has no arguments: the program still runs, with no file. After "--" a leading
    // dash belongs to the name, so "-prog.src" ends up in the current folder; without the "--" the
    // same word is refused as an unknown option, as a later test checks. A path that is already
    // absolute comes back unchanged.
    const struct {
        std::vector<const char*> args;
        wxString file;
    } cases[] = {
        {{}, ""},
        {{"prog.src"}, InCurrentFolder("prog.src")},
        {{"my prog.src"}, InCurrentFolder("my prog.src")},
        {{"--", "-prog.src"}, InCurrentFolder("-prog.src")},
        {{"/tmp/a b/prog.src"}, "/tmp/a b/prog.src"},
        {{"pr\xC3\xB3logo.src"}, InCurrentFolder(wxString::FromUTF8("pr\xC3\xB3logo.src"))},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Parse(c.args);
        EXPECT_TRUE(outcome.run) << c.file;
        EXPECT_EQ(c.file, outcome.file);
        // Joined, the two texts are empty only if both are.
        EXPECT_EQ("", outcome.out + outcome.err);
    }
}

TEST(CommandLine, HelpAndVersionAnswerAndEnd)
{
    const Outcome help = Parse({"--help"});
    EXPECT_FALSE(help.run);
    EXPECT_EQ(0, help.exitCode);
    EXPECT_NE(std::string::npos, help.out.find("Usage: Kestrel")) << help.out;
    EXPECT_NE(std::string::npos, help.out.find("--version")) << help.out;
    EXPECT_NE(std::string::npos, help.out.find("Write -- before a file name")) << help.out;
    EXPECT_EQ("", help.err);
    EXPECT_EQ(0, Parse({"-h"}).exitCode);

    const Outcome version = Parse({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(0, version.exitCode);
    // Compared whole, line end included, while the help text is only searched for phrases.
    EXPECT_EQ("Kestrel " KESTREL_TEST_VERSION "\n", version.out);
}

TEST(CommandLine, WrongCommandLinesAreRefusedWithTheUsage)
{
    // Two ways to give an unknown option, then one file too many. Each must end with code 1 and
    // write to the error stream only.
    const std::vector<const char*> wrong[] = {{"-prog.src"}, {"--bogus"}, {"a.src", "b.src"}};
    for (const auto& args : wrong) {
        const Outcome outcome = Parse(args);
        EXPECT_FALSE(outcome.run) << args[0];
        EXPECT_EQ(1, outcome.exitCode);
        EXPECT_EQ("", outcome.out);
        EXPECT_NE(std::string::npos, outcome.err.find("Usage: Kestrel")) << outcome.err;
    }
    EXPECT_NE(std::string::npos, Parse({"-prog.src"}).err.find("Unknown option")) << Parse({"-prog.src"}).err;
}

TEST(CommandLine, HelpSpeaksTheInterfaceLanguage)
{
    // Its destructor brings back the previous locale, so the tests that follow are not left in
    // Spanish.
    wxLocale locale;
    {
        // Init can complain when the system has no Spanish locale. That does not matter here,
        // since the texts come from the catalog added below, so the log is silenced for this block
        // only.
        wxLogNull quiet;
        locale.Init(wxLANGUAGE_SPANISH, wxLOCALE_LOAD_DEFAULT);
    }
    ASSERT_TRUE(locale.AddCatalog("messages"));
    const Outcome help = Parse({"--help"});
    EXPECT_NE(std::string::npos, help.out.find("muestra esta ayuda y termina")) << help.out;
    EXPECT_NE(std::string::npos, help.out.find("Escriba -- delante")) << help.out;
    EXPECT_NE(std::string::npos, help.out.find("Uso: Kestrel [opciones]")) << help.out;
    // Our own words, not the toolkit's parser's.
    const Outcome wrong = Parse({"--bogus"});
    EXPECT_NE(std::string::npos, wrong.err.find("Opci\xC3\xB3n desconocida: --bogus")) << wrong.err;
    EXPECT_EQ(std::string::npos, wrong.err.find("entero largo")) << wrong.err;
    const Outcome two = Parse({"a.src", "b.src"});
    EXPECT_NE(std::string::npos, two.err.find("Solo se puede abrir un fichero")) << two.err;
}

// The real program on a terminal without any display: it answers before
// the toolkit looks for one, in the language stored in its settings.
TEST(CommandLine, AnsweredWithoutADisplayInTheStoredLanguage)
{
    // The call creates a file to reserve the name; it has to go before a folder can take its
    // place.
    const wxString home = wxFileName::CreateTempFileName("kestrel-nodisplay");
    wxRemoveFile(home);
    ASSERT_TRUE(wxMkdir(home));
    const auto run = [&](const std::string& args, int& status) {
        // Both settings variables point at the temporary folder, so the user's own configuration
        // is neither read nor changed. The arguments are left unquoted for the shell to split:
        // "a.src b.src" arrives as two files. Error output is merged into the pipe, so one search
        // covers both streams.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home.ToStdString()
            + "' XDG_CONFIG_HOME='" + home.ToStdString() + "' '" KESTREL_PATH "' " + args + " 2>&1";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t got;
        // Read to the end before pclose, which waits for the program: one blocked on a full pipe
        // would never finish.
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, got);
        // This is a wait status, not the exit code itself, hence the WIFEXITED and WEXITSTATUS
        // below.
        status = pclose(pipe);
        return output;
    };
    const struct {
        const char* settings;
        const char* args;
        int exitCode;
        const char* expected;
    } cases[] = {
        {"", "--version", 0, "Kestrel " KESTREL_TEST_VERSION "\n"},
        {"", "--help", 0, "Usage: Kestrel [options] [source file]"},
        {"", "--bogus", 1, "Unknown option: --bogus"},
        {"", "a.src b.src", 1, "Only one source file"},
        {"lang=735\n", "--help", 0, "muestra esta ayuda y termina"},
        {"lang=735\n", "-x", 1, "Opci\xC3\xB3n desconocida: -x"},
    };
    for (const auto& c : cases) {
        // Rewritten for each case, so a language stored by one does not carry over to the next.
        WriteBytes(home + "/Kestrel.conf", c.settings);
        int status = 0;
        const std::string output = run(c.args, status);
        EXPECT_NE(std::string::npos, output.find(c.expected)) << c.args << ": " << output;
        EXPECT_EQ(std::string::npos, output.find("GTK")) << output;
        EXPECT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(c.exitCode, WEXITSTATUS(status)) << c.args << ": " << output;
    }
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}

class StartupFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = wxFileName::CreateTempFileName("kestrel-cmdline");
        wxRemoveFile(folder);
        wxMkdir(folder);
        frame = OpenMainFrame();
    }
    void TearDown() override
    {
        // Closes whatever window the member holds now, so a test that replaces the window must
        // store the new one there.
        CloseMainFrame(frame);
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    MainFrame* frame = nullptr;
    wxString folder;
    wxUIActionSimulator sim;
    // Being a member, it is in place before SetUp opens the window and until TearDown has closed
    // it.
    UnexpectedDialogGuard guard;
};

TEST_F(StartupFileTest, ExistingFileWithBlanksAndADashIsOpened)
{
    const wxString path = folder + "/-my first prog.src";
    WriteBytes(path, "program demo\nnop\nend\n");
    frame->OpenStartupFile(path);
    EXPECT_EQ(path, frame->GetFileName());
    EXPECT_EQ("program demo\nnop\nend\n", frame->GetEditor()->GetText());
    EXPECT_EQ("Kestrel - [" + path + "]", frame->GetTitle());
    // Entry 0 of the history is the latest file.
    EXPECT_EQ(path, frame->GetFileHistory().GetHistoryFile(0));
}

TEST_F(StartupFileTest, MissingFileNamesANewDocumentThatSaveCreates)
{
    const wxString path = folder + "/new prog.src";
    frame->OpenStartupFile(path);
    EXPECT_EQ(path, frame->GetFileName());
    EXPECT_EQ("", frame->GetEditor()->GetText());
    EXPECT_EQ("Kestrel - [" + path + "]", frame->GetTitle());
    EXPECT_FALSE(wxFileName::Exists(path));

    // Simulated keys go to whichever window has the focus, so typing must wait for the editor to
    // get it.
    ASSERT_TRUE(WaitFor([&] { return frame->GetEditor()->HasFocus(); }));
    sim.Text("halt");
    PumpEvents(100);
    // Saved without asking for a name.
    sim.Char('S', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return wxFileName::FileExists(path); }));
    EXPECT_EQ("halt", ReadBytes(path));
    EXPECT_EQ("Kestrel - [" + path + "]", frame->GetTitle());
}

// A link whose file is not made yet is a name like any other that does not
// exist: the document takes it, and Save writes the file through the link.
TEST_F(StartupFileTest, DanglingLinkNamesANewDocumentThatSaveCreatesThroughIt)
{
    // English comes first and uses the window from SetUp. For Spanish that window is closed and a
    // new one opened once the locale is set, so that it is built under that locale.
    for (const bool spanish : {false, true}) {
        SCOPED_TRACE(spanish ? "Spanish" : "English");
        std::unique_ptr<SpanishLocale> locale;
        if (spanish) {
            CloseMainFrame(frame);
            locale = std::make_unique<SpanishLocale>();
            frame = OpenMainFrame();
        }
        const wxString name = spanish ? "/enlace.src" : "/link.src";
        // Mid(1) drops the slash: "/link.src" gives the target "/targetlink.src". The names differ
        // between the two rounds, so the second symlink does not meet the first.
        const wxString link = folder + name, target = folder + "/target" + name.Mid(1);
        ASSERT_EQ(0, symlink(target.fn_str(), link.fn_str()));
        LogCapture log;
        frame->OpenStartupFile(link);
        EXPECT_TRUE(log.errors.empty()) << (log.errors.empty() ? wxString() : log.errors.front());
        EXPECT_EQ(link, frame->GetFileName());
        EXPECT_EQ("Kestrel - [" + link + "]", frame->GetTitle());

        ASSERT_TRUE(WaitFor([&] { return frame->GetEditor()->HasFocus(); }));
        sim.Text("halt");
        PumpEvents(100);
        sim.Char('S', wxMOD_CONTROL);
        ASSERT_TRUE(WaitFor([&] { return wxFileName::FileExists(target); }));
        EXPECT_EQ("halt", ReadBytes(target));
        struct stat info;
        // lstat looks at the link itself, where stat would follow it to the target. A save that
        // put a new file in the link's place would fail here.
        ASSERT_EQ(0, lstat(link.fn_str(), &info));
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
        EXPECT_EQ("Kestrel - [" + link + "]", frame->GetTitle());
    }
}

TEST_F(StartupFileTest, UnreadableFileIsReportedAndTheDocumentStaysUntitled)
{
    // A folder exists but cannot be read as a file.
    LogCapture log;
    // Unlike a missing file, whose name the document takes, a path that exists but cannot be read
    // must leave the name empty and log an error.
    frame->OpenStartupFile(folder);
    EXPECT_FALSE(log.errors.empty());
    EXPECT_EQ("", frame->GetFileName());
    EXPECT_EQ("Kestrel - [Untitled]", frame->GetTitle());
}

} // namespace
