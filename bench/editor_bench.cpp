// Kestrel's costs measured side by side in one run, in real windows, from
// inside the program:
//   keystroke FILE  one typed character in FILE against a 100-line file,
//                   from the key event to the control's repaint
//   longline FILE SHORT  the same at the end of a line of the longest length
//                   a file may have
//   flood           peak memory while tarnic floods its output
// Each prints its figures and their ratio; see bench/editor.sh.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/stopwatch.h>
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
    printf("keystroke: from the key event to the control's repaint, inside the program: "
           "%.1f us in 100 lines, %.1f us in %s\n", costs[0] * 1e6, costs[1] * 1e6, bigPath);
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

// Answers the success box at once.
class BoxAnswer : public wxModalDialogHook {
public:
    BoxAnswer() { Register(); }
    ~BoxAnswer() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        // A slow run shows its progress box for real; it closes by itself.
        if (wxDynamicCast(dialog, AssemblingDialog))
            return wxID_NONE;
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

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
    {
        // In lines a file may have: a longer one is refused when opened.
        std::ofstream out(path, std::ios::binary);
        const std::string line = std::string(1023, '#') + "\n";
        for (long i = 0; i < (megabytes << 20) / 1024; ++i)
            out << line;
    }
    frame->GetFileHistory().AddFileToHistory(wxString::FromUTF8(path.c_str()));
    wxCommandEvent open(wxEVT_MENU, wxID_FILE1);
    frame->ProcessWindowEvent(open);
    Pump(200);
    if (frame->GetEditor()->GetLength() == 0) {
        Close(frame);
        fprintf(stderr, "Kestrel did not load %s\n", path.c_str());
        return 1;
    }
    const long before = PeakKiB();
    BoxAnswer box;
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
        fprintf(stderr, "usage: %s keystroke FILE SMALLFILE | longline FILE SMALLFILE | flood FOLDER MEGABYTES\n", argv[0]);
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
    if (mode == "keystroke" && argc == 4)
        result = Keystroke(argv[2], argv[3]);
    else if (mode == "longline" && argc == 4)
        result = LongLine(argv[2], argv[3]);
    else if (mode == "flood" && argc == 4)
        result = Flood(argv[2], atol(argv[3]));
    wxGetApp().OnExit();
    wxEntryCleanup();
    return result;
}
