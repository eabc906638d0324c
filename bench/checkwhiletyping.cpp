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

#include <wx/evtloop.h>

#include "benchwindow.h"
#include "check/checkcoordinator.h"
#include "check/checkrunner.h"
#include "window/mainframe.h"
#include "check/microinstructionpanel.h"
#include "editing/stc.h"

namespace {

// How long a check holds the window's thread: its start, and the longest
// single event it handles until the result is shown. A key pressed then
// waits that long.
struct Hold {
    double start;
    double longest;
};

// One full check: started as the idle timer starts it, finished when the
// marks and the panel are painted.
Cost Cycle(MainFrame* frame, Hold* hold = nullptr)
{
    CheckRunner& runner = frame->GetCheckRunner();
    const double cpu = CpuMs(true);
    const BenchClock::time_point start = BenchClock::now();
    runner.RunNow();
    double started = Ms(start), longest = 0;
    // Until the result is handed over, in whatever steps that takes.
    while (runner.IsRunning() || frame->GetChecking().IsDelivering()) {
        const BenchClock::time_point event = BenchClock::now();
        wxEventLoopBase::GetActive()->Dispatch();
        longest = std::max(longest, Ms(event));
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
    editor->GotoLine(editor->GetLineCount() / 2);
    Pump();

    const int lines = editor->GetLineCount();
    std::printf("source: %d lines, %d bytes\n", lines, editor->GetLength());
    // Beyond the size checked while typing, checking pauses itself: only
    // typing is measured, and must cost the same with checking on and off.
    const bool checked = static_cast<std::size_t>(editor->GetLength()) <= CheckRunner::kMaxSourceBytes;
    double cycle = 0;
    if (checked) {
        std::vector<double> cycleWall, cycleCpu, holdStart, holdEnd, newLineWall, newLineCpu;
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
            const Cost newLine = Cycle(frame);
            newLineWall.push_back(newLine.wall);
            newLineCpu.push_back(newLine.cpu);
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
            Cycle(frame);  // marks present, as while the user types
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
