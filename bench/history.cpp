// Measures the history list in the real main window after a run of
// 10,000,000 microinstructions, driven by real keys through the X server
// (see xkeys.h), each time from the key leaving for the X server to the
// end of the toolkit's own paint of the list (none is forced), with the
// longest hold of the window's thread in that span beside it (see
// pingwatch.h): F5 on a loop that never halts to the list painted at the
// cycle limit, with vessa-run's run of the same source to its exit beside
// it; in the list, Home to its first row painted, Enter there (back as
// far as the journal reaches) and End then Enter (forward again, on the worker), and
// Page Up through rows worked out from the far end of the journal. Also
// how much the process grew over the first run, the journal included.
// Usage: history_bench <source> <vessa-run>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <sys/wait.h>
#include <string>
#include <vector>

#include <wx/evtloop.h>

#include "benchwindow.h"
#include "debug/historyview.h"
#include "debug/runcommands.h"
#include "editing/stc.h"
#include "paintwatch.h"
#include "pingwatch.h"
#include "window/mainframe.h"
#include "xkeys.h"

// After the window's headers: Xlib's macros (Status) clash with their names.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/keysym.h>

namespace {

const std::uint64_t kCycles = 10'000'000;
const int kSamples = 5;

struct Figures {
    std::vector<double> times;
    std::vector<double> holds;
};

// Resident memory of this process, in MB.
double ResidentMb()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * 4096.0 / (1024 * 1024);
}

// The key pressed, to the list painted once done holds (the machine
// stopped where it was sent).
bool TimeKey(XKeys& keys, PaintWatch& paints, PingWatch& pings, HistoryView* history, unsigned long key,
             const std::function<bool()>& done, Figures& figures)
{
    Settle(150);
    bool armed = false;
    pings.Reset();
    const BenchClock::time_point start = BenchClock::now();
    keys.Press(key);
    // The paint that counts is the first after the machine got there.
    const PaintWatch::Match list = [history](wxWindow* window) {
        return window == history || window->GetParent() == history;
    };
    const bool painted = WaitUntil(
        [&] {
            if (!armed && done()) {
                paints.Arm(list);
                armed = true;
            }
            return armed && paints.Painted();
        },
        20000);
    if (painted)
        figures.times.push_back(std::chrono::duration<double, std::milli>(paints.When() - start).count());
    Settle(100);
    figures.holds.push_back(pings.Longest());
    return painted;
}

void Print(const char* what, const Figures& figures)
{
    std::printf("%s: median %.1f ms, worst %.1f ms; longest hold of the window's thread: median %.1f ms, "
                "worst %.1f ms\n",
                what, figures.times.empty() ? 0 : Median(figures.times), Worst(figures.times),
                Median(figures.holds), Worst(figures.holds));
}

// vessa-run on the same source, from its start to its exit.
double PeerMs(const char* vessaRun, const char* source)
{
    const std::string command = std::string("'") + vessaRun + "' --max-cycles " + std::to_string(kCycles) + " '"
        + source + "' >/dev/null 2>&1";
    const BenchClock::time_point start = BenchClock::now();
    const int status = std::system(command.c_str());
    const double ms = Ms(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 4 ? ms : -1;  // 4: the cycle limit
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: history_bench <source> <vessa-run>\n");
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    BenchWindow window(argv, argv[1]);
    if (!window.Started())
        return 2;
    MainFrame* frame = window.Frame();
    Stc* editor = window.Editor();
    window.SetCheckWhileTyping(false);
    HistoryView* history = frame->GetHistoryView();
    RunCommands& run = frame->GetRunCommands();
    run.SetCycleLimit(kCycles);
    PingWatch pings(GDK_WINDOW_XID(gtk_widget_get_window(frame->GetHandle())));
    if (!pings.IsOk()) {
        std::printf("no X display for the pings\n");
        return 2;
    }
    PaintWatch paints;
    XKeys keys;
    frame->Raise();
    editor->SetFocus();
    Settle(500);

    auto at = [&](std::uint64_t cycles) {
        return [&run, cycles] {
            RunSession* session = run.GetSession();
            return session && !session->IsRunning() && session->GetMachine().Cycles() == cycles;
        };
    };
    Figures runs, peers;
    double before = 0, after = 0;
    for (int i = 0; i < kSamples; ++i) {
        editor->SetFocus();
        // Back at the start, then the whole run; the first also assembles.
        keys.Down(XK_Shift_L);
        keys.Press(XK_F5);
        keys.Up(XK_Shift_L);
        Settle(300);
        if (i == 0)
            before = ResidentMb();
        if (!TimeKey(keys, paints, pings, history, XK_F5, at(kCycles), runs))
            std::printf("the run did not reach the cycle limit\n");
        if (i == 0)
            after = ResidentMb();
        peers.times.push_back(PeerMs(argv[2], argv[1]));
    }
    Print("F5 to the history painted at the cycle limit (10,000,000 microinstructions)", runs);
    std::printf("vessa-run --max-cycles 10000000 on the same source, start to exit: median %.1f ms, worst %.1f ms\n",
                Median(peers.times), Worst(peers.times));
    std::printf("rows in the list: %d; resident memory %.0f MB before the first run, %.0f MB after it (the "
                "journal's 20 bytes a microinstruction among them)\n",
                history->GetItemCount(), before, after);

    {
        // The rows alone, far from each other: the top, then the end.
        const long last = history->GetItemCount() - 1;
        BenchClock::time_point start = BenchClock::now();
        const wxString top = history->GetItemText(1, HistoryView::COL_CHANGES);
        const double topMs = Ms(start);
        start = BenchClock::now();
        const wxString bottom = history->GetItemText(last, HistoryView::COL_CHANGES);
        std::printf("rows worked out: the first after the last %.1f ms, then the last %.1f ms (%s, %s)\n", topMs,
                    Ms(start), static_cast<const char*>(top.utf8_str()), static_cast<const char*>(bottom.utf8_str()));
    }
    // The first row leads to the earliest cycle the journal still reaches.
    const std::uint64_t earliest = run.GetSession()->EarliestCycle();
    Figures home, back, end, forward, pages;
    for (int i = 0; i < kSamples; ++i) {
        history->SetFocus();
        Settle(100);
        TimeKey(keys, paints, pings, history, XK_Home, [] { return true; }, home);
        if (!TimeKey(keys, paints, pings, history, XK_Return, at(earliest), back))
            std::printf("Enter on the first row did not go back to cycle %llu\n", (unsigned long long)earliest);
        TimeKey(keys, paints, pings, history, XK_End, [] { return true; }, end);
        if (!TimeKey(keys, paints, pings, history, XK_Return, at(kCycles), forward))
            std::printf("Enter on the last row did not go forward again\n");
        for (int page = 0; page < 4; ++page)
            TimeKey(keys, paints, pings, history, XK_Page_Up, [] { return true; }, pages);
    }
    std::printf("resident memory after going back and forth: %.0f MB\n", ResidentMb());
    Print("Home in the list to its first row painted", home);
    const std::string backWhat = "Enter on the first row (back " + std::to_string(kCycles - earliest)
        + " cycles, as far as the journal reaches) to the list painted";
    Print(backWhat.c_str(), back);
    Print("End in the list to its last row painted", end);
    Print("Enter on the last row (forward again to the cycle limit) to the list painted", forward);
    Print("Page Up near the end to the list painted", pages);
    return 0;
}
