// Running the assembler: exit codes, the captured lines in Latin-1, paths
// that a shell would misread, and the windows kept from input meanwhile.
#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stdpaths.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <csignal>

#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include "assemble/assemblerrunner.h"
#include "assemble/assemblingdialog.h"
#include "guitest.h"
#include "processprobe.h"

namespace {

// A folder of its own with a stand-in assembler written as a shell script.
class FakeAssembler {
public:
    explicit FakeAssembler(const std::string& body)
    {
        // CreateTempFileName leaves an empty file behind to reserve the name, so that file has to
        // go before a folder can take the same name.
        folder = wxFileName::CreateTempFileName("kestrel-runner");
        wxRemoveFile(folder);
        wxMkdir(folder);
        // The name matters to the tests that search the PATH, since the search looks for a file
        // called tarnic.
        program = folder + "/tarnic";
        // Written as bytes, so that the script can print Latin-1 text.
        FILE* script = fopen(program.fn_str(), "wb");
        const std::string text = "#!/bin/sh\n" + body + "\n";
        fwrite(text.data(), 1, text.size(), script);
        fclose(script);
        // The synchronous call returns once chmod has ended, so the script can be run as soon as
        // the constructor is done. The script was closed before that, because Linux refuses to
        // execute a file still open for writing.
        wxExecute("chmod +x " + program, wxEXEC_SYNC);
    }
    // Recursive, because several scripts write files of their own beside themselves, such as
    // received or grandchild.
    ~FakeAssembler() { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }

    wxString folder;
    wxString program;
};

std::vector<wxString> Lines(const wxArrayString& lines)
{
    return std::vector<wxString>(lines.begin(), lines.end());
}

TEST(AssemblerRunner, ReturnsTheExitCodeAndTheLinesOfBothStreams)
{
    // "\351" and "\372" are é and ú in Latin-1.
    FakeAssembler fake("printf 'Unrecognized character: (35) #\\n' \n"
                       "printf 'error:3:Direcci\\363n fuera de rango\\n' >&2\n"
                       "printf 'error:12:N\\372mero de registro incorrecto\\r\\n' >&2\n"
                       "printf 'error:1:Ya se est\\341 efecuando' >&2\n"
                       "exit 0");
    // The shell's printf turns \363 into the single byte 0xF3, ó in Latin-1, and the expected text
    // holds the decoded letter. The three error lines end in \n, in \r\n and in nothing, so both
    // endings must be removed and an unfinished last line must still count.
    AssemblerRunner runner(fake.program);
    EXPECT_EQ(0, runner.Run("prog.src"));
    EXPECT_EQ((std::vector<wxString>{wxString::FromUTF8("error:3:Dirección fuera de rango"),
                                     wxString::FromUTF8("error:12:Número de registro incorrecto"),
                                     wxString::FromUTF8("error:1:Ya se está efecuando")}),
              Lines(runner.GetErrorLines()));
    EXPECT_EQ(std::vector<wxString>{"Unrecognized character: (35) #"},
              Lines(runner.GetOutputTail()));
    EXPECT_EQ(0u, runner.GetMoreErrorCount());
    // Error lines alone do not make a failed run: with exit code 0 the reason stays empty.
    EXPECT_EQ(wxString(), runner.GetFailureReason());
}

TEST(AssemblerRunner, SaysWhyItFailed)
{
    // Each case: the script's body (none: no script at all), the result,
    // and texts the reason must hold.
    struct Case {
        const char* what;
        const char* body;
        int result;
        std::vector<wxString> reason;
    };
    const Case cases[] = {
        {"exit code and the message on standard output",
         "echo 'Error al crear el fichero de salida'; exit 3", 3,
         {"exit code 3", "\nError al crear el fichero de salida"}},
        {"only the last lines of standard output",
         "i=0; while [ $i -lt 100 ]; do echo \"line $i\"; i=$((i+1)); done; exit 2", 2,
         {"exit code 2", "\nline 99"}},
        {"stopped by a signal", "kill -SEGV $$", -1, {"signal 11"}},
        {"not a program", nullptr, -1, {"could not be started", "Exec format error"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeAssembler fake(c.body ? c.body : "");
        // The literal is split so that the E is not read as another hex digit of \x7f; the length
        // 12 is that byte and the 11 characters after it. The constructor has already made the
        // file executable, so the start fails on its format and not on permissions.
        if (!c.body)
            WriteBytes(fake.program, std::string("\x7f" "ELF garbage", 12));
        AssemblerRunner runner(fake.program);
        EXPECT_EQ(c.result, runner.Run("x"));
        for (const wxString& part : c.reason)
            EXPECT_TRUE(runner.GetFailureReason().Contains(part)) << runner.GetFailureReason();
        EXPECT_FALSE(runner.GetFailureReason().Contains("line 94"))
            << "older output is not kept";
    }
}

TEST(AssemblerRunner, SaysWhereItLookedForAMissingAssembler)
{
    FakeAssembler fake("exit 0");
    // A program given explicitly is not replaced by one found elsewhere: FindAssembler returns an
    // empty string, and the reason names the path that was tried.
    AssemblerRunner missing(fake.folder + "/no-such-program");
    EXPECT_EQ(wxString(), missing.FindAssembler());
    EXPECT_EQ(-1, missing.Run("x"));
    EXPECT_TRUE(missing.GetErrorLines().empty());
    EXPECT_TRUE(missing.GetFailureReason().Contains(fake.folder + "/no-such-program"));

    // A file that is there but cannot be run.
    wxExecute("chmod -x " + fake.program, wxEXEC_SYNC);
    AssemblerRunner notExecutable(fake.program);
    EXPECT_EQ(-1, notExecutable.Run("x"));

    // The usual search: beside the program, then the PATH.
    const wxString beside = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    // A real tarnic beside the test program would be found first and the run would not fail as
    // expected, so this part is left out then.
    if (!wxFileExists(beside + "/tarnic")) {
        wxString savedPath;
        wxGetEnv("PATH", &savedPath);
        // The PATH is replaced, not extended, so that an installed tarnic cannot be found. The one
        // in this folder has just lost its execute permission, so the search must pass over it and
        // name both folders it tried.
        wxSetEnv("PATH", fake.folder);
        AssemblerRunner searching;
        EXPECT_EQ(-1, searching.Run("x"));
        wxSetEnv("PATH", savedPath);
        EXPECT_TRUE(searching.GetFailureReason().Contains("(" + beside + ")"));
        EXPECT_TRUE(searching.GetFailureReason().Contains("(" + fake.folder + ")"));
    }
}

TEST(AssemblerRunner, ClearsTheLinesOfTheRunBefore)
{
    // The script reports an error just when its argument exists. The first run passes the script
    // itself and gets one line; the second passes an absent path and must end with none, though
    // the runner is the same.
    FakeAssembler fake("[ -e \"$1\" ] && echo error:1:x >&2; exit 0");
    AssemblerRunner runner(fake.program);
    EXPECT_EQ(0, runner.Run(fake.program));
    EXPECT_EQ(1u, runner.GetErrorLines().size());
    EXPECT_EQ(0, runner.Run(fake.folder + "/absent"));
    EXPECT_TRUE(runner.GetErrorLines().empty());
}

TEST(AssemblerRunner, PassesThePathAsOneUninterpretedArgument)
{
    // Records the number of arguments and the first one in a file beside the script. A path split
    // at its blanks would raise the count above 1, and an expanded one would change the second
    // line.
    FakeAssembler fake("printf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/received\"");
    const wxString names[] = {
        "with blanks and \"quotes\" $(touch x) `touch y`; touch z.src",
        "-leading dash.src",
        "'single' & | > < * ?.src",
        wxString::FromUTF8("acentuación ñ.src"),
    };
    // The source files are not created; what counts is the string that reaches the script.
    for (const wxString& name : names) {
        SCOPED_TRACE(name);
        const wxString source = fake.folder + "/" + name;
        AssemblerRunner runner(fake.program);
        EXPECT_EQ(0, runner.Run(source));
        wxString received;
        // Decoded with the file name conversion, as the argument is a path; the accented name
        // would not compare equal if read in another encoding.
        wxFFile(fake.folder + "/received").ReadAll(&received, *wxConvFileName);
        EXPECT_EQ("1\n" + source + "\n", received);
    }
    wxArrayString files;
    wxDir::GetAllFiles(fake.folder, &files);
    EXPECT_EQ(2u, files.size()) << "nothing but the script and its record";
    // The touch commands in the first name use relative paths, so a shell that ran them could also
    // leave files in the current folder, outside the one counted above.
    for (const char* stray : {"x", "y", "z.src"})
        EXPECT_FALSE(wxFileExists(stray)) << stray;
}

TEST(AssemblerRunner, KeepsABoundedPartOfAFloodOfOutput)
{
    // 64 MB on standard output in one line, and far more error lines than
    // are kept, the last of them longer than any message.
    FakeAssembler fake("head -c 67108864 /dev/zero | tr '\\0' '#' &\n"
                       "i=0; while [ $i -lt 12000 ]; do echo \"error:$i:parse error\"; i=$((i+1));"
                       " done >&2\n"
                       "head -c 100000 /dev/zero | tr '\\0' 'x' >&2\n"
                       "wait");
    // The background pipeline fills standard output while the loop fills standard error, so the
    // runner must drain both at once: a script blocked on a full pipe would not reach its end.
    AssemblerRunner runner(fake.program);
    EXPECT_EQ(0, runner.Run("x"));
    ASSERT_EQ(AssemblerRunner::kMaxErrorLines, runner.GetErrorLines().size());
    EXPECT_EQ("error:9999:parse error", runner.GetErrorLines().Last());
    EXPECT_EQ(2001u, runner.GetMoreErrorCount());
    ASSERT_EQ(1u, runner.GetOutputTail().size());
    EXPECT_LE(runner.GetOutputTail()[0].length(), 1000u) << "a line is cut";
}

TEST(AssemblerRunner, OffersCancelForAnAssemblerThatDoesNotEnd)
{
    // exec: the process Cancel stops is the one that would hang.
    FakeAssembler fake("echo error:1:x >&2; exec sleep 600");
    AssemblerRunner runner(fake.program);
    wxWindow* shown = nullptr;
    wxStopWatch clock;
    long shownAfter = 0;
    wxTimer script;
    // The timer fires while Run is still waiting, which works because Run keeps handling events.
    // It looks every 50 ms until the box is really on the screen.
    script.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            if (!wxDynamicCast(window, AssemblingDialog) || !window->IsShownOnScreen())
                continue;
            shown = window;
            shownAfter = clock.Time();
            // Stopped before the click, so that a later tick does not click a second time.
            script.Stop();
            // The box's own button, clicked as a user would.
            wxWindow* cancel = window->FindWindow(wxID_CANCEL);
            wxUIActionSimulator sim;
            sim.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
            sim.MouseClick();
            return;
        }
    });
    script.Start(50);
    EXPECT_EQ(-1, runner.Run("x"));
    script.Stop();
    // The pointer is just compared with null, as the box may be gone once Run has returned.
    ASSERT_NE(nullptr, shown) << "no Assembling box";
    EXPECT_GE(shownAfter, AssemblerRunner::kProgressDelayMs - 100);
    EXPECT_TRUE(runner.WasCancelled());
    EXPECT_EQ("The assembly was cancelled.", runner.GetFailureReason());
    // The script wrote an error line before it hung; a cancelled run must not report it.
    EXPECT_TRUE(runner.GetErrorLines().empty());
    ASSERT_GT(runner.GetLastPid(), 0);
    // Signal 0 delivers nothing and just asks whether the process exists. An ended child that
    // nobody has waited for still exists, so -1 also shows that the runner has reaped it.
    EXPECT_EQ(-1, kill(runner.GetLastPid(), 0)) << "the child is gone";
    EXPECT_LT(clock.Time(), 20000);
}

// A window with two text fields, the first with the keyboard, for input
// during a run.
class InputWindow {
public:
    InputWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "runner");
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        text = new wxTextCtrl(frame, wxID_ANY);
        other = new wxTextCtrl(frame, wxID_ANY);
        sizer->Add(text, 0, wxEXPAND);
        sizer->Add(other, 0, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        // The frame must be active before SetFocus, or the field would not get the keyboard.
        WaitFor([&] { return frame->IsShownOnScreen() && frame->IsActive(); }, 5000);
        text->SetFocus();
        EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == text; }));
    }
    ~InputWindow()
    {
        // Destroy puts off deleting a frame until events are handled, so they are pumped here to
        // remove it before the next test.
        frame->Destroy();
        PumpEvents();
    }

    wxFrame* frame;
    wxTextCtrl* text;
    wxTextCtrl* other;
};

TEST(AssemblerRunner, KeepsTheWindowsFromTakingInputWithoutGreyingThem)
{
    // Well below the delay of the progress box. Made first: making it runs
    // a command that takes the keyboard away.
    FakeAssembler fake("sleep 0.7");
    InputWindow window;
    bool enabledDuringRun = false;
    bool acted = false;
    wxTimer probe;
    // Runs 100 ms into the 0.7 s run and sends real key and mouse input to the screen, as a user
    // would. The result is checked after Run has returned.
    probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        enabledDuringRun = window.frame->IsEnabled();
        wxUIActionSimulator sim;
        sim.Text("ab");
        const wxRect other = window.other->GetScreenRect();
        sim.MouseMove(other.GetPosition() + other.GetSize() / 2);
        sim.MouseClick();
        acted = true;
    });
    probe.StartOnce(100);
    AssemblerRunner runner(fake.program);
    EXPECT_EQ(0, runner.Run("x", window.frame));
    // Without this the checks below could pass simply because no input was ever sent.
    ASSERT_TRUE(acted);
    EXPECT_TRUE(enabledDuringRun) << "the window is not greyed";
    EXPECT_EQ("", window.text->GetValue()) << "typing during the run was ignored";

    // The click did not move the keyboard to the other field either.
    wxUIActionSimulator().Text("c");
    // Comparing with exactly "c" also catches keys that were held back during the run and
    // delivered late, which would give "abc".
    EXPECT_TRUE(WaitFor([&] { return window.text->GetValue() == "c"; }))
        << "the keyboard works again after the run, where it was";
    EXPECT_EQ("", window.other->GetValue());
}

TEST(AssemblerRunner, ClosingTheWindowStopsTheRunAndLeavesTheCloseToTheCaller)
{
    // What the assembler started ends with it.
    FakeAssembler fake("sleep 30 & echo $! > \"$(dirname \"$0\")/grandchild\"; exec sleep 30");
    InputWindow window;
    wxTimer probe;
    probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { window.frame->Close(); });
    probe.StartOnce(100);
    AssemblerRunner runner(fake.program);
    wxStopWatch clock;
    EXPECT_EQ(-1, runner.Run("x", window.frame));
    EXPECT_LT(clock.Time(), AssemblerRunner::kProgressDelayMs) << "no progress box was needed";
    // Closing the window counts as a cancel as well, and this second flag tells the caller that a
    // close is still to be carried out.
    EXPECT_TRUE(runner.WasCloseRequested());
    EXPECT_TRUE(runner.WasCancelled());
    ASSERT_GT(runner.GetLastPid(), 0);
    EXPECT_EQ(-1, kill(runner.GetLastPid(), 0)) << "the child is gone";
    const pid_t grandchild = PidFromFile((fake.folder + "/grandchild").ToStdString());
    // Needed before the kill below: a pid of 0 would send SIGKILL to the test's own process group.
    ASSERT_GT(grandchild, 0);
    EXPECT_TRUE(WaitFor([&] { return !ProcessRuns(grandchild); })) << "and all it started";
    // Ends a survivor if the check above failed, so that it does not sleep on after the test.
    kill(grandchild, SIGKILL);
    // Gives a close that was merely postponed the chance to happen before the window is checked.
    PumpEvents();
    EXPECT_TRUE(window.frame->IsShown()) << "the window stays until the caller closes it";
}

TEST(AssemblerRunner, FindsTarnicBesideTheProgramOrOnThePath)
{
    const wxString beside = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath()
                            + "/tarnic";
    FakeAssembler onPath("exit 0");
    wxString savedPath;
    wxGetEnv("PATH", &savedPath);
    // Put in front of the old PATH, so that this folder wins over an installed tarnic. A tarnic
    // beside the program still comes before both.
    wxSetEnv("PATH", onPath.folder + ":" + savedPath);
    const wxString found = AssemblerRunner().FindAssembler();
    wxSetEnv("PATH", savedPath);
    EXPECT_EQ(wxFileExists(beside) ? beside : onPath.program, found);
}

TEST(AssemblerRunner, SplitsAnErrorLineIntoLineAndMessage)
{
    struct Case {
        const char* line;
        const char* number;
        const char* message;
    };
    // The message ends at the next colon, so "error:7:first:second" gives "first". A line without
    // the "error:" prefix gives two empty strings.
    const Case cases[] = {
        {"error:3:Identificador declarado dos veces", "3", "Identificador declarado dos veces"},
        {"error:12:El campo \"Sequencer\" ya ha sido utilizado", "12",
         "El campo \"Sequencer\" ya ha sido utilizado"},
        {"error:7:first:second", "7", "first"},
        {"error::no number", "", "no number"},
        {"error:4", "4", ""},
        {"token too large, exceeds YYLMAX", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Filled beforehand to show that both results are overwritten even when the line has
        // nothing to put in them.
        wxString number = "old";
        wxString message = "old";
        AssemblerRunner::SplitErrorLine(c.line, number, message);
        EXPECT_EQ(c.number, number);
        EXPECT_EQ(c.message, message);
    }
}

TEST(AssemblerRunner, ReadsTheLeadingDigitsOfALineNumber)
{
    // Reading stops at the first character that is not a digit, so "3rd" gives 3 and "-3" gives 0.
    // A number too large for an int also gives 0, not a wrapped or clamped value.
    const std::pair<const char*, int> cases[] = {
        {"7", 7}, {"12", 12}, {"3rd", 3}, {"", 0}, {"x1", 0}, {"-3", 0}, {"99999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, AssemblerRunner::LineNumber(c.first)) << c.first;
}

} // namespace
