// The main window, started as the program starts it, with a source in its
// editor and the number of microinstructions one command may carry out
// set from the command line, so that a run that never halts goes on for
// as long as a measure needs. It takes keys from the X server like the
// program and ends when its window closes. bench/runwatch.cpp drives it.
// Usage: run_window SOURCE TARNIC [CYCLE-LIMIT]
#include <cstdio>
#include <cstdlib>

#include <wx/evtloop.h>

#include "benchwindow.h"
#include "debug/runcommands.h"
#include "window/mainframe.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: run_window SOURCE TARNIC [CYCLE-LIMIT]\n");
        return 2;
    }
    BenchWindow window(argv, argv[1], argv[2]);
    if (!window.Started())
        return 1;
    if (argc > 3)
        window.Frame()->GetRunCommands().SetCycleLimit(std::strtoull(argv[3], nullptr, 10));
    bool closed = false;
    window.Frame()->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == window.Frame())
            closed = true;
    });
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (!closed)
        loop->DispatchTimeout(100);
    return 0;
}
