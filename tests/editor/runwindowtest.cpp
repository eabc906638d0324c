/*
 * Drives one main frame per test with simulated keys and direct calls, then reads back the editor,
 * the status bar and the machine. The accessors go through frame, so they work only between SetUp
 * and TearDown. Key types into whichever window has the focus, which is why SetUp gives it to the
 * editor.
 */
#include "runwindowtest.h"

#include <cstdio>

#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "debug/runcommands.h"
#include "editing/stc.h"
#include "guitest.h"
#include "window/mainframe.h"

std::string CommandOutput(const std::string& command)
{
    std::string text;
    // The shell parses command, so the caller must quote blanks and special characters.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return text;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, count);
    pclose(pipe);
    return text;
}

void RunWindowTest::SetUp()
{
    ResetConfig();
    frame = OpenMainFrame();
    frame->SetAssemblerProgram(TARNIC_PATH);
    editor()->SetFocus();
    PumpEvents();
}

void RunWindowTest::TearDown()
{
    CloseMainFrame(frame);
}

Stc* RunWindowTest::editor() const
{
    return frame->GetEditor();
}

RunCommands& RunWindowTest::run() const
{
    return frame->GetRunCommands();
}

const Machine* RunWindowTest::machine() const
{
    // A running session counts as no machine, so AtCycle stays false until the run stops.
    RunSession* session = run().GetSession();
    return session && !session->IsRunning() ? &session->GetMachine() : nullptr;
}

bool RunWindowTest::AtCycle(std::uint64_t cycles) const
{
    return machine() && machine()->Cycles() == cycles;
}

wxString RunWindowTest::Status() const
{
    return frame->GetStatusBar()->GetStatusText(0);
}

void RunWindowTest::Key(int code, int modifiers)
{
    wxUIActionSimulator().Char(code, modifiers);
    PumpEvents(10);
}

void RunWindowTest::SetText(const char* text)
{
    editor()->SetText(text);
    editor()->GotoPos(0);
    PumpEvents();
}

void RunWindowTest::Open(const wxString& path)
{
    frame->OpenStartupFile(path);
    PumpEvents();
}
