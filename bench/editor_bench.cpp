// Kestrel's costs measured side by side in one run, in real windows:
//   open FILE       opening FILE against the bare control taking its bytes
//   keystroke FILE  one typed character in FILE against a 100-line file
//   longline FILE SHORT  the same at the end of a line of the longest length
//                   a file may have
//   assemble        the Assemble round trip on 4,096 instructions
//   flood           peak memory while tarnic floods its output
// Each prints its figures and their ratio; see bench/editor.sh.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/frame.h>
#include <wx/eventfilter.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/app.h"
#include "assemble/assemblingdialog.h"
#include "assemble/errorlist.h"
#include "window/mainframe.h"
#include "editing/stc.h"

wxIMPLEMENT_APP_NO_MAIN(App);

namespace {

void Pump(int ms)
{
    wxStopWatch clock;
    do {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(1);
    } while (clock.Time() < ms);
}

template <class Condition>
bool WaitUntil(Condition condition, int timeoutMs = 20000)
{
    wxStopWatch clock;
    while (!condition()) {
        if (clock.Time() > timeoutMs)
            return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
    return true;
}

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Time to build the main window and show it, the start-up part of opening.
MainFrame* StartKestrel(double& seconds)
{
    wxStopWatch clock;
    MainFrame* frame = new MainFrame(nullptr, wxGetApp().GetHelp(), wxGetApp().GetLanguage());
    frame->Update();
    seconds = clock.TimeInMicro().ToDouble() / 1e6;
    WaitUntil([&] { return frame->IsShownOnScreen(); });
    Pump(200);
    return frame;
}

void Close(wxWindow* frame)
{
    frame->Destroy();
    Pump(100);
}

// The bare control in a frame: seconds to start it, and to take the file's
// bytes in one call and paint them. Tuned: no undo collection and no change
// notifications, the least the control can do.
void Bare(const char* path, bool tuned, double& start, double& load)
{
    wxStopWatch clock;
    wxFrame* bare = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(800, 600));
    wxStyledTextCtrl* control = new wxStyledTextCtrl(bare, wxID_ANY);
    bare->Show();
    bare->Update();
    start = clock.TimeInMicro().ToDouble() / 1e6;
    clock.Start();
    {
        const std::string bytes = ReadFile(path);
        if (tuned) {
            control->SetModEventMask(0);
            control->SetUndoCollection(false);
        }
        control->AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
    }
    control->Update();
    load = clock.TimeInMicro().ToDouble() / 1e6;
    Close(bare);
}

int Open(const char* path)
{
    double bareStart = 0;
    double bareLoad = 0;
    Bare(path, false, bareStart, bareLoad);
    double tunedStart = 0;
    double tunedLoad = 0;
    Bare(path, true, tunedStart, tunedLoad);
    wxStopWatch clock;
    double start = 0;
    MainFrame* frame = StartKestrel(start);
    clock.Start();
    // Opened as a recent file: the same path as File > Open after its dialog.
    frame->GetFileHistory().AddFileToHistory(wxString::FromUTF8(path));
    wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
    frame->ProcessWindowEvent(open);
    frame->GetEditor()->Update();
    const double load = clock.TimeInMicro().ToDouble() / 1e6;
    const bool loaded = frame->GetEditor()->GetLength() > 0;
    Close(frame);
    if (!loaded) {
        fprintf(stderr, "Kestrel did not load %s\n", path);
        return 1;
    }
    printf("open: bare control start %.3f s + AddTextRaw %.3f s; Kestrel start %.3f s + open %.3f s\n",
           bareStart, bareLoad, start, load);
    printf("open: ratio Kestrel/(AddTextRaw + start-up) %.2f (target at most 1.50)\n",
           (start + load) / (bareLoad + bareStart));
    printf("open: bare control without undo and change notifications: AddTextRaw %.3f s; "
           "ratio Kestrel/(that + start-up) %.2f\n",
           tunedLoad, (start + load) / (tunedLoad + tunedStart));
    printf("open: Kestrel total %.3f s\n", start + load);
    return 0;
}

// Seconds for one typed character at the end of the first line, including
// the idle processing (command enabling, status bar) and the repaint.
double TypeOne(MainFrame* frame)
{
    Stc* editor = frame->GetEditor();
    wxKeyEvent key(wxEVT_CHAR);
    key.m_keyCode = 'a';
    key.m_uniChar = 'a';
    key.SetEventObject(editor);
    wxStopWatch clock;
    editor->GetEventHandler()->ProcessEvent(key);
    wxTheApp->ProcessIdle();
    editor->Update();
    return clock.TimeInMicro().ToDouble() / 1e6;
}

int Keystroke(const char* bigPath, const char* smallPath, int rounds = 600,
              const char* target = "target at most 1.20")
{
    // Two windows typed into in turn, so that both see the same load.
    MainFrame* frames[2];
    const char* paths[2] = {smallPath, bigPath};
    std::vector<double> samples[2];
    for (int i = 0; i < 2; ++i) {
        double start = 0;
        frames[i] = StartKestrel(start);
        frames[i]->GetFileHistory().AddFileToHistory(wxString::FromUTF8(paths[i]));
        wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
        frames[i]->ProcessWindowEvent(open);
        // An error highlight, as after assembling: the first key removes it.
        frames[i]->MarkErrorLine(1);
        Stc* editor = frames[i]->GetEditor();
        editor->GotoPos(editor->GetLineEndPosition(0));
        Pump(100);
    }
    for (int round = 0; round < rounds; ++round)
        for (int i = 0; i < 2; ++i)
            samples[i].push_back(TypeOne(frames[i]));
    const double costs[2] = {Median(samples[0]), Median(samples[1])};
    for (MainFrame* frame : frames) {
        frame->GetEditor()->SetSavePoint();
        Close(frame);
    }
    printf("keystroke: %.1f us in 100 lines, %.1f us in %s\n", costs[0] * 1e6, costs[1] * 1e6,
           bigPath);
    printf("keystroke: ratio long/short %.2f (%s)\n", costs[1] / costs[0], target);
    return 0;
}

// One typed character at the end of a line as long as a file may have
// against one at the end of a short line. The control lays the whole line
// out again for each key, so the ratio grows with the line; what counts is
// that a key stays well under a second.
int LongLine(const char* longPath, const char* shortPath)
{
    // Few rounds: each one lays the long line out again.
    return Keystroke(longPath, shortPath, 15, "target: the long line's key under 1 s");
}

// Answers the success box at once, noting when it was asked for.
class BoxTimer : public wxModalDialogHook {
public:
    BoxTimer() { Register(); }
    ~BoxTimer() override { Unregister(); }
    long shownAt = -1;
    wxStopWatch* clock = nullptr;

protected:
    int Enter(wxDialog* dialog) override
    {
        // A slow run shows its progress box for real; it closes by itself.
        if (wxDynamicCast(dialog, AssemblingDialog))
            return wxID_NONE;
        shownAt = clock ? clock->TimeInMicro().ToLong() : 0;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Notes when Ctrl+A reaches the application: the round trip is timed from
// there. The simulator's call returns only after tens of milliseconds, and
// the key can be read only then, since both share this thread; a real
// keyboard has no such delay.
class KeyArrival : public wxEventFilter {
public:
    KeyArrival() { wxEvtHandler::AddFilter(this); }
    ~KeyArrival() override { wxEvtHandler::RemoveFilter(this); }

    void Arm() { seen = false; }
    bool Seen() const { return seen; }
    wxStopWatch clock;

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (!seen && (type == wxEVT_CHAR_HOOK || type == wxEVT_KEY_DOWN)) {
            const wxKeyEvent& key = static_cast<const wxKeyEvent&>(event);
            if (key.ControlDown() && key.GetKeyCode() == 'A') {
                seen = true;
                clock.Start();
            }
        }
        return Event_Skip;
    }

private:
    bool seen = true;
};

struct RoundTrips {
    double fromKey;    // seconds from the key's arrival to the result
    double simulator;  // seconds the simulator took to deliver the key
};

RoundTrips RoundTrip(MainFrame* frame, int expectedEntries, BoxTimer& box)
{
    std::vector<double> samples;
    std::vector<double> delivery;
    wxUIActionSimulator sim;
    KeyArrival arrival;
    wxListCtrl* list = frame->GetErrorList();
    for (int run = 0; run < 15; ++run) {
        // The list of the run before must not count as this run's.
        list->DeleteAllItems();
        frame->GetEditor()->SetFocus();
        Pump(150);
        box.shownAt = -1;
        box.clock = &arrival.clock;
        arrival.Arm();
        wxStopWatch typed;
        // Ctrl+A as typed, until the list is drawn or the box is up.
        sim.Char('a', wxMOD_CONTROL);
        WaitUntil([&] {
            return expectedEntries == 0 ? box.shownAt >= 0
                                        : list->GetItemCount() == expectedEntries;
        });
        if (expectedEntries > 0)
            list->Update();
        const double micro = expectedEntries == 0 ? box.shownAt : arrival.clock.TimeInMicro().ToDouble();
        samples.push_back(micro / 1e6);
        delivery.push_back(typed.TimeInMicro().ToDouble() / 1e6 - micro / 1e6);
        box.clock = nullptr;
    }
    return {Median(samples), Median(delivery)};
}

std::string Source(int errors)
{
    // 4,096 instructions; each wrong register is reported twice.
    std::string source = "program roundtrip\n";
    for (int i = 0; i < 4096; ++i) {
        const bool faulty = i < errors / 2;
        source += faulty ? "r1 = r64" : "r1 = r1 + r2";
        source += i + 1 < 4096 ? ";\n" : "\n";
    }
    return source + "end\n";
}

int Assemble(const char* folder, int errors)
{
    double start = 0;
    MainFrame* frame = StartKestrel(start);
    BoxTimer box;
    const std::string path = std::string(folder) + "/roundtrip.src";
    std::ofstream(path, std::ios::binary) << Source(errors);
    frame->GetFileHistory().AddFileToHistory(wxString::FromUTF8(path.c_str()));
    wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
    frame->ProcessWindowEvent(open);
    const RoundTrips times = RoundTrip(frame, errors, box);
    Close(frame);
    // tarnic alone on the same file, through the shell, for comparison.
    const std::string tarnic = (wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() +
                                "/tarnic").ToStdString();
    std::vector<double> alone;
    for (int run = 0; run < 15; ++run) {
        wxStopWatch clock;
        if (std::system(("'" + tarnic + "' '" + path + "' >/dev/null 2>&1").c_str()) == -1)
            return 1;
        alone.push_back(clock.TimeInMicro().ToDouble() / 1e6);
    }
    printf("assemble: tarnic alone on it %.1f ms\n", Median(alone) * 1e3);
    printf("assemble: 4096 instructions, %d errors: %.1f ms from Ctrl+A reaching Kestrel to %s "
           "(target under 60 ms; the simulated key took %.1f ms more to arrive)\n",
           errors, times.fromKey * 1e3, errors ? "the list drawn" : "the box",
           times.simulator * 1e3);
    return 0;
}

// Peak resident memory of this process so far, in KiB.
long PeakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// A source full of "#" makes tarnic print about 60 bytes on standard output
// for each byte: Kestrel must not keep them.
int Flood(const char* folder, long megabytes)
{
    double start = 0;
    MainFrame* frame = StartKestrel(start);
    const std::string path = std::string(folder) + "/flood.src";
    std::ofstream(path, std::ios::binary) << std::string(megabytes << 20, '#');
    frame->GetFileHistory().AddFileToHistory(wxString::FromUTF8(path.c_str()));
    wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
    frame->ProcessWindowEvent(open);
    Pump(200);
    const long before = PeakKiB();
    BoxTimer box;
    wxCommandEvent assemble(wxEVT_MENU, ID_ASSEMBLE);
    wxStopWatch clock;
    frame->ProcessWindowEvent(assemble);
    const double seconds = clock.TimeInMicro().ToDouble() / 1e6;
    const long after = PeakKiB();
    const int entries = frame->GetErrorList()->GetItemCount();
    Close(frame);
    printf("flood: %ld MB of '#': assembled in %.1f s (%d list entries), peak memory %ld MB before, %ld MB after, "
           "growth %.1f MB (target under 100 MB)\n",
           megabytes, seconds, entries, before / 1024, after / 1024, (after - before) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s open FILE | keystroke FILE SMALLFILE | longline FILE SMALLFILE | assemble FOLDER ERRORS | flood FOLDER MEGABYTES\n", argv[0]);
        return 2;
    }
    // Figures come out line by line, whatever happens after them.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 2;
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxGetApp().PrepareRuntime();
    int result = 2;
    const std::string mode = argv[1];
    if (mode == "open" && argc == 3)
        result = Open(argv[2]);
    else if (mode == "keystroke" && argc == 4)
        result = Keystroke(argv[2], argv[3]);
    else if (mode == "longline" && argc == 4)
        result = LongLine(argv[2], argv[3]);
    else if (mode == "flood" && argc == 4)
        result = Flood(argv[2], atol(argv[3]));
    else if (mode == "assemble" && argc == 4)
        result = Assemble(argv[2], atoi(argv[3]));
    wxGetApp().OnExit();
    wxEntryCleanup();
    return result;
}
