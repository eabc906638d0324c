/*
 * Brings up the application's main window without its usual main loop, and drives and times it for
 * the benchmarks. The BenchWindow constructor makes an event loop active; WaitUntil, Settle, Pump
 * and TypeKeys dispatch through whichever loop is active, so one must be in place before they are
 * called. CompareKeystrokes gathers the costs its caller's block returns, usually measured by
 * TypeKeys, and reduces them with Median.
 */
#include "benchwindow.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/time.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/menu.h>

#include "app/app.h"
#include "window/mainframe.h"
#include "editing/stc.h"

wxIMPLEMENT_APP_NO_MAIN(App);

double Ms(BenchClock::time_point from)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - from).count();
}

double CpuMs(bool withChildren)
{
    // Zeroed, so that the sum below holds when the children are not asked for.
    rusage self, children{};
    getrusage(RUSAGE_SELF, &self);
    if (withChildren)
        getrusage(RUSAGE_CHILDREN, &children);
    auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count gives the upper of the two middle values: of six, values[3], the fourth
    // smallest. There must be at least one value.
    return values[values.size() / 2];
}

double Worst(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const BenchClock::time_point start = BenchClock::now();
    while (!done()) {
        if (Ms(start) > timeoutMs)
            return false;
        // Waits at most 2 ms for an event, so done and the time limit are tested again even when
        // nothing happens.
        wxEventLoopBase::GetActive()->DispatchTimeout(2);
    }
    return true;
}

void Settle(int ms)
{
    WaitUntil([] { return false; }, ms);
}

void Pump()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop->Pending())
        loop->Dispatch();
    wxTheApp->ProcessIdle();
}

Cost TypeKeys(Stc* editor, const std::string& keys, bool withChildren)
{
    const double cpu = CpuMs(withChildren);
    const BenchClock::time_point start = BenchClock::now();
    for (char c : keys) {
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = key.m_uniChar = c;
        key.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(key);
        Pump();
        // Paints now, inside the measured span, instead of at some later event.
        editor->Update();
    }
    const double count = static_cast<double>(keys.size());
    // Both figures are divided by the number of keys, so keys must not be empty.
    return {Ms(start) / count, (CpuMs(withChildren) - cpu) / count};
}

double CompareKeystrokes(const char* feature, int rounds, double target,
                         const std::function<Cost(bool on)>& block)
{
    std::vector<double> onWall, offWall, onCpu, offCpu;
    for (int round = 0; round < rounds; ++round) {
        for (bool on : {true, false}) {
            const Cost perKey = block(on);
            (on ? onWall : offWall).push_back(perKey.wall);
            (on ? onCpu : offCpu).push_back(perKey.cpu);
        }
    }
    const double keyOn = Median(onCpu), keyOff = Median(offCpu);
    std::printf("keystroke with %s on:  work median %.3f ms, elapsed median %.3f ms\n", feature,
                keyOn, Median(onWall));
    std::printf("keystroke with %s off: work median %.3f ms, elapsed median %.3f ms\n", feature,
                keyOff, Median(offWall));
    std::printf("ratio on/off: work %.3f", keyOn / keyOff);
    if (target > 0)
        std::printf(" (target at most %.3f)", target);
    std::printf(", elapsed %.3f\n", Median(onWall) / Median(offWall));
    return keyOn / keyOff;
}

BenchWindow::BenchWindow(char** argv, const char* sourcePath, const char* assembler)
{
    std::ifstream in(sourcePath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The toolkit sees the program name alone and does not parse the benchmark's own arguments.
    int wxArgc = 1;
    // On failure frame stays null, which Started() reports and the destructor takes as nothing to
    // undo.
    if (!wxEntryStart(wxArgc, argv))
        return;
    // The previous log target is handed back to the caller, who must delete it.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxGetApp().PrepareRuntime();
    loop = std::make_unique<wxEventLoop>();
    activator = std::make_unique<wxEventLoopActivator>(loop.get());

    frame = new MainFrame(nullptr, wxGetApp().GetHelp(), wxGetApp().GetLanguage());
    if (assembler)
        frame->SetAssemblerProgram(assembler);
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
    Editor()->SetText(wxString::FromUTF8(text.str()));
    Editor()->SetSavePoint();
    Pump();
}

BenchWindow::~BenchWindow()
{
    if (!frame)
        return;
    Editor()->SetSavePoint();
    frame->Destroy();
    // Destroy() only queues a top-level window for deletion; the idle processing here carries it
    // out, while the loop is still active.
    Pump();
    // The activator refers to the loop, so it goes first.
    activator.reset();
    loop.reset();
    wxGetApp().OnExit();
    wxEntryCleanup();
}

Stc* BenchWindow::Editor() const
{
    return frame->GetEditor();
}

void BenchWindow::SetCheckWhileTyping(bool on)
{
    frame->GetMenuBar()->Check(ID_CHECK_WHILE_TYPING, on);
    // Check() changes the menu item without sending an event, so the handler is reached by one
    // made here, carrying the new state.
    wxCommandEvent event(wxEVT_MENU, ID_CHECK_WHILE_TYPING);
    event.SetInt(on);
    frame->ProcessWindowEvent(event);
}
