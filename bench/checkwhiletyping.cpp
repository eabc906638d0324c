// Measures checking while typing in the real main window on a large source:
// the whole cycle after the idle pause (write, tarnic, reading the listing
// and the errors, marks and panel drawn), and the cost of a keystroke with
// the check on against the same keystrokes with it off, side by side.
// Usage: check_bench <source> [tarnic]
#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/time.h>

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

// Processor time of this process and of its reaped children, in ms: the
// work done, whatever else the machine is busy with meanwhile.
double CpuMs()
{
    rusage self, children;
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
}

struct Cost {
    double wall;
    double cpu;
};

// How long a check holds the window's thread: its start, and the longest
// single event it handles until the result is shown. A key pressed then
// waits that long.
struct Hold {
    double start;
    double longest;
};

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
Cost Cycle(MainFrame* frame, Hold* hold = nullptr)
{
    CheckRunner& runner = frame->GetCheckRunner();
    const double cpu = CpuMs();
    const Clock::time_point start = Clock::now();
    runner.RunNow();
    double started = Ms(start), longest = 0;
    while (runner.IsRunning()) {
        const Clock::time_point event = Clock::now();
        wxEventLoopBase::GetActive()->Dispatch();
        longest = std::max(longest, Ms(event));
    }
    frame->Update();
    frame->GetEditor()->Update();
    frame->GetMicroinstructionPanel()->Update();
    if (hold)
        *hold = {started, longest};
    return {Ms(start), CpuMs() - cpu};
}

// Keystrokes as the control receives them from the keyboard, each followed
// by the idle processing and painting it causes.
Cost Keystrokes(Stc* editor, int count)
{
    const double cpu = CpuMs();
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = key.m_uniChar = (i % 5 == 4) ? ' ' : 'a' + i % 26;
        key.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(key);
        Pump();
        editor->Update();
    }
    return {Ms(start) / count, (CpuMs() - cpu) / count};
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
    // Measured once the window is on the screen with its final size.
    for (int i = 0; i < 500 && !frame->IsShownOnScreen(); ++i) {
        Pump();
        wxMilliSleep(10);
    }
    for (int i = 0; i < 20; ++i) {
        Pump();
        wxMilliSleep(10);
    }
    Stc* editor = frame->GetEditor();
    editor->SetText(wxString::FromUTF8(text.str()));
    editor->SetSavePoint();
    editor->GotoLine(editor->GetLineCount() / 2);
    Pump();

    const int lines = editor->GetLineCount();
    std::printf("source: %d lines, %d bytes\n", lines, editor->GetLength());
    // Beyond the size checked while typing, checking pauses itself: only
    // typing is measured, and must cost the same with checking on and off.
    const bool checked = static_cast<std::size_t>(editor->GetLength()) <= CheckRunner::kMaxSourceBytes;
    double cycle = 0;
    if (checked) {
        std::vector<double> cycleWall, cycleCpu, holdStart, holdEnd, newLineCpu;
        for (int i = 0; i < 3; ++i)
            Cycle(frame);  // warm caches
        for (int i = 0; i < 15; ++i) {
            // A changed text, as after a pause in typing.
            editor->InsertText(editor->GetCurrentPos(), "a");
            frame->GetCheckRunner().Cancel();
            Hold hold;
            const Cost cost = Cycle(frame, &hold);
            editor->Undo();
            frame->GetCheckRunner().Cancel();
            cycleWall.push_back(cost.wall);
            cycleCpu.push_back(cost.cpu);
            holdStart.push_back(hold.start);
            holdEnd.push_back(hold.longest);
            // A new line empties the address margin; this check fills it again.
            editor->InsertText(editor->GetCurrentPos(), "\n");
            frame->GetCheckRunner().Cancel();
            newLineCpu.push_back(Cycle(frame).cpu);
            editor->Undo();
            frame->GetCheckRunner().Cancel();
        }
        cycle = std::max(Median(cycleCpu), Median(newLineCpu));
        std::printf("check cycle after the idle pause: work (processor time, Kestrel and tarnic) "
                    "median %.1f ms (target under 50 ms); elapsed median %.1f ms, best %.1f ms\n",
                    cycle, Median(cycleWall), *std::min_element(cycleWall.begin(), cycleWall.end()));
        std::printf("window's thread held by a check: start median %.1f ms, worst %.1f ms; "
                    "end median %.1f ms, worst %.1f ms\n",
                    Median(holdStart), *std::max_element(holdStart.begin(), holdStart.end()),
                    Median(holdEnd), *std::max_element(holdEnd.begin(), holdEnd.end()));
        std::printf("check cycle after a new line, the address margin filled again: "
                    "work median %.1f ms (target under 50 ms)\n", Median(newLineCpu));
    } else {
        std::printf("longer than %zu bytes: checking pauses itself, no check cycle\n",
                    CheckRunner::kMaxSourceBytes);
    }

    // Typing: blocks with the check on and off alternate, so both see the
    // same machine load; each block is undone afterwards.
    const int keys = 150;
    std::vector<double> onWall, offWall, onCpu, offCpu;
    for (int round = 0; round < 6; ++round) {
        for (bool checking : {true, false}) {
            SetChecking(frame, checking);
            if (checking && checked)
                Cycle(frame);  // marks present, as while the user types
            editor->BeginUndoAction();
            const Cost perKey = Keystrokes(editor, keys);
            editor->EndUndoAction();
            editor->Undo();
            frame->GetCheckRunner().Cancel();
            (checking ? onWall : offWall).push_back(perKey.wall);
            (checking ? onCpu : offCpu).push_back(perKey.cpu);
        }
    }
    const double keyOn = Median(onCpu), keyOff = Median(offCpu);
    std::printf("keystroke with the check on:  work median %.3f ms, elapsed median %.3f ms\n",
                keyOn, Median(onWall));
    std::printf("keystroke with the check off: work median %.3f ms, elapsed median %.3f ms\n",
                keyOff, Median(offWall));
    std::printf("ratio on/off: work %.3f (target at most 1.100), elapsed %.3f\n", keyOn / keyOff,
                Median(onWall) / Median(offWall));

    frame->GetCheckRunner().Cancel();
    editor->SetSavePoint();
    frame->Destroy();
    Pump();
    wxGetApp().OnExit();
    wxEntryCleanup();
    return cycle < 50 && keyOn / keyOff <= 1.1 ? 0 : 3;
}
