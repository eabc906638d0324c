// Measures checking while typing in the real main window on a large source,
// from inside the program: the whole cycle after the idle pause (write,
// tarnic, reading the listing and the errors, marks and panel repainted),
// after a character and after a new line, and the cost of a keystroke with
// the check on against the same keystrokes with it off, side by side.
// Usage: check_bench <source> [tarnic]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <glib.h>
#include <wx/evtloop.h>

#include "benchwindow.h"
#include "paintwatch.h"
#include "check/checkcoordinator.h"
#include "check/checkrunner.h"
#include "window/mainframe.h"
#include "check/microinstructionpanel.h"
#include "editing/stc.h"

namespace {

// How long a check holds the window's thread: its start, and the longest
// pass of the event loop (its events, idle work and paints) until the
// result is handed over and drawn. A key pressed then waits that long.
struct Hold {
    double start;
    double longest;
};

// The time the loop spent waiting for something to happen, so that a
// pass counts only its work, not the wait for tarnic or the reading thread.
double waitedMs = 0;

gint TimedPoll(GPollFD* fds, guint count, gint timeout)
{
    const BenchClock::time_point start = BenchClock::now();
    const gint ready = g_poll(fds, count, timeout);
    waitedMs += Ms(start);
    return ready;
}

// One full check: started as the idle timer starts it, finished when the
// marks and the panel are painted.
Cost Cycle(MainFrame* frame, PaintWatch& paints, Hold* hold = nullptr)
{
    CheckRunner& runner = frame->GetCheckRunner();
    Stc* editor = frame->GetEditor();
    const double cpu = CpuMs(true);
    const BenchClock::time_point start = BenchClock::now();
    runner.RunNow();
    double started = Ms(start), longest = 0;
    // Until the result is handed over, in whatever steps that takes, and
    // the text drawn with it (or nothing is left to draw).
    bool handedOver = false;
    BenchClock::time_point drawnBy;
    for (;;) {
        if (!handedOver && !runner.IsRunning() && !frame->GetChecking().IsDelivering()) {
            handedOver = true;
            paints.Arm([editor](wxWindow* window) { return window == editor; });
            drawnBy = BenchClock::now() + std::chrono::milliseconds(100);
        }
        if (handedOver && (paints.Painted() || BenchClock::now() > drawnBy))
            break;
        waitedMs = 0;
        const BenchClock::time_point event = BenchClock::now();
        wxEventLoopBase::GetActive()->DispatchTimeout(20);
        longest = std::max(longest, Ms(event) - waitedMs);
    }
    frame->Update();
    frame->GetEditor()->Update();
    frame->GetMicroinstructionPanel()->Update();
    if (hold)
        *hold = {started, longest};
    return {Ms(start), CpuMs(true) - cpu};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: check_bench <source> [tarnic]\n");
        return 1;
    }
    BenchWindow window(argv, argv[1], argc > 2 ? argv[2] : nullptr);
    if (!window.Started())
        return 2;
    MainFrame* frame = window.Frame();
    Stc* editor = window.Editor();
    g_main_context_set_poll_func(g_main_context_default(), TimedPoll);
    PaintWatch paints;
    editor->GotoLine(editor->GetLineCount() / 2);
    Pump();

    const int lines = editor->GetLineCount();
    std::printf("source: %d lines, %d bytes\n", lines, editor->GetLength());
    // Beyond the size checked while typing, checking pauses itself: only
    // typing is measured, and must cost the same with checking on and off.
    const bool checked = static_cast<std::size_t>(editor->GetLength()) <= CheckRunner::kMaxSourceBytes;
    double cycle = 0;
    if (checked) {
        std::vector<double> cycleWall, cycleCpu, holdStart, holdEnd, newLineWall, newLineCpu,
            newLineEnd;
        for (int i = 0; i < 3; ++i)
            Cycle(frame, paints);  // warm caches
        for (int i = 0; i < 15; ++i) {
            // A changed text, as after a pause in typing.
            editor->InsertText(editor->GetCurrentPos(), "a");
            frame->GetCheckRunner().Cancel();
            Hold hold;
            const Cost cost = Cycle(frame, paints, &hold);
            editor->Undo();
            frame->GetCheckRunner().Cancel();
            cycleWall.push_back(cost.wall);
            cycleCpu.push_back(cost.cpu);
            holdStart.push_back(hold.start);
            holdEnd.push_back(hold.longest);
            // A new line empties the address margin; this check fills it again.
            editor->InsertText(editor->GetCurrentPos(), "\n");
            frame->GetCheckRunner().Cancel();
            const Cost newLine = Cycle(frame, paints, &hold);
            newLineWall.push_back(newLine.wall);
            newLineCpu.push_back(newLine.cpu);
            newLineEnd.push_back(hold.longest);
            editor->Undo();
            frame->GetCheckRunner().Cancel();
        }
        cycle = std::max(Median(cycleCpu), Median(newLineCpu));
        // Each cycle on a line of its own: from the check's start to its
        // marks, margin and panel repainted, forced inside the program.
        std::printf("check cycle after a character typed: work (processor time, Kestrel and tarnic) "
                    "median %.1f ms (target under 50 ms); elapsed median %.1f ms, best %.1f ms\n",
                    Median(cycleCpu), Median(cycleWall),
                    *std::min_element(cycleWall.begin(), cycleWall.end()));
        std::printf("check cycle after a new line, the address margin filled again: work median %.1f ms "
                    "(target under 50 ms); elapsed median %.1f ms, best %.1f ms\n",
                    Median(newLineCpu), Median(newLineWall),
                    *std::min_element(newLineWall.begin(), newLineWall.end()));
        std::printf("window's thread held by a check after a character typed: start median %.1f ms, "
                    "worst %.1f ms; end median %.1f ms, worst %.1f ms\n",
                    Median(holdStart), *std::max_element(holdStart.begin(), holdStart.end()),
                    Median(holdEnd), *std::max_element(holdEnd.begin(), holdEnd.end()));
        std::printf("window's thread held by the end of a check that marks every error and "
                    "fills the listing (after a new line): median %.1f ms, worst %.1f ms "
                    "(target at most 8 ms)\n",
                    Median(newLineEnd), *std::max_element(newLineEnd.begin(), newLineEnd.end()));
    } else {
        std::printf("longer than %zu bytes: checking pauses itself, no check cycle\n",
                    CheckRunner::kMaxSourceBytes);
    }

    // Typing: blocks with the check on and off alternate, so both see the
    // same machine load; each block is undone afterwards.
    std::string keys;
    for (int i = 0; i < 150; ++i)
        keys += (i % 5 == 4) ? ' ' : static_cast<char>('a' + i % 26);
    const double ratio = CompareKeystrokes("the check", 6, 1.1, [&](bool checking) {
        window.SetCheckWhileTyping(checking);
        if (checking && checked)
            Cycle(frame, paints);  // marks present, as while the user types
        editor->BeginUndoAction();
        const Cost perKey = TypeKeys(editor, keys, true);
        editor->EndUndoAction();
        editor->Undo();
        frame->GetCheckRunner().Cancel();
        return perKey;
    });
    frame->GetCheckRunner().Cancel();
    return cycle < 50 && ratio <= 1.1 ? 0 : 3;
}
