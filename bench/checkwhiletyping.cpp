// Measures checking while typing in the real main window on a large source:
// the whole cycle after the idle pause (write, tarnic, reading the listing
// and the errors, marks and panel drawn), and the cost of a keystroke with
// the check on against the same keystrokes with it off, side by side.
// Usage: check_bench <source> [tarnic]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "app.h"
#include "checkrunner.h"
#include "mainframe.h"
#include "microinstructionpanel.h"
#include "stc.h"

wxIMPLEMENT_APP_NO_MAIN(App);

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void Pump()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop->Pending())
        loop->Dispatch();
    wxTheApp->ProcessIdle();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void SetChecking(MainFrame* frame, bool on)
{
    frame->GetMenuBar()->Check(ID_CHECK_WHILE_TYPING, on);
    wxCommandEvent event(wxEVT_MENU, ID_CHECK_WHILE_TYPING);
    event.SetInt(on);
    frame->ProcessWindowEvent(event);
}

// One full check: started as the idle timer starts it, finished when the
// marks and the panel are painted.
double Cycle(MainFrame* frame)
{
    CheckRunner& runner = frame->GetCheckRunner();
    const Clock::time_point start = Clock::now();
    runner.RunNow();
    while (runner.IsRunning()) {
        wxEventLoopBase::GetActive()->Dispatch();
    }
    frame->Update();
    frame->GetEditor()->Update();
    frame->GetMicroinstructionPanel()->Update();
    return Ms(start);
}

// Keystrokes as the control receives them from the keyboard, each followed
// by the idle processing and painting it causes.
double Keystrokes(Stc* editor, int count)
{
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = key.m_uniChar = (i % 5 == 4) ? ' ' : 'a' + i % 26;
        key.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(key);
        Pump();
        editor->Update();
    }
    return Ms(start) / count;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: check_bench <source> [tarnic]\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxGetApp().PrepareRuntime();
    // An active loop of our own, so that waiting for a check blocks in it
    // instead of spinning.
    wxEventLoop loop;
    wxEventLoopActivator activator(&loop);

    MainFrame* frame = new MainFrame(nullptr);
    if (argc > 2)
        frame->SetAssemblerProgram(argv[2]);
    frame->Show();
    Stc* editor = frame->GetEditor();
    editor->SetText(wxString::FromUTF8(text.str()));
    editor->SetSavePoint();
    editor->GotoLine(editor->GetLineCount() / 2);
    Pump();

    const int lines = editor->GetLineCount();
    std::vector<double> cycles;
    for (int i = 0; i < 3; ++i)
        Cycle(frame);  // warm caches
    for (int i = 0; i < 15; ++i)
        cycles.push_back(Cycle(frame));
    const double cycle = Median(cycles);
    std::printf("source: %d lines\n", lines);
    std::printf("check cycle after the idle pause: median %.1f ms, best %.1f ms "
                "(target under 50 ms)\n",
                cycle, *std::min_element(cycles.begin(), cycles.end()));

    // Typing: blocks with the check on and off alternate, so both see the
    // same machine load; each block is undone afterwards.
    const int keys = 150;
    std::vector<double> on, off;
    for (int round = 0; round < 6; ++round) {
        for (bool checking : {true, false}) {
            SetChecking(frame, checking);
            if (checking)
                Cycle(frame);  // marks present, as while the user types
            editor->BeginUndoAction();
            const double perKey = Keystrokes(editor, keys);
            editor->EndUndoAction();
            editor->Undo();
            frame->GetCheckRunner().Cancel();
            (checking ? on : off).push_back(perKey);
        }
    }
    const double keyOn = Median(on), keyOff = Median(off);
    std::printf("keystroke with the check on:  median %.3f ms\n", keyOn);
    std::printf("keystroke with the check off: median %.3f ms\n", keyOff);
    std::printf("ratio on/off: %.3f (target at most 1.100)\n", keyOn / keyOff);

    frame->GetCheckRunner().Cancel();
    editor->SetSavePoint();
    frame->Destroy();
    Pump();
    wxGetApp().OnExit();
    wxEntryCleanup();
    return cycle < 50 && keyOn / keyOff <= 1.1 ? 0 : 3;
}
