// Assembles the document in the background while the user types: a while
// after the last edit it writes the text, when it changed, into a private
// temporary folder, starts tarnic with a listing there and, without ever
// waiting for it, collects what it reported. A newer edit stops an older
// run; a run that takes too long is stopped and reported as failed. tarnic
// runs under a guard in a process group of its own, and is stopped with all
// it started, also when Kestrel itself is killed.
#ifndef KESTREL_CHECKRUNNER_H
#define KESTREL_CHECKRUNNER_H

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "assemble/childguard.h"
#include "check/checkfolder.h"

class CheckRunner : public wxEvtHandler {
public:
    struct Result {
        enum class Status { Done, NotStarted, Failed, TimedOut, TooLong };
        Status status = Status::NotStarted;
        std::string errors;   // standard error: "error:<line>:<message>" lines
        std::string listing;  // the listing file
        wxString reason;      // why a run was not Done, for the user
    };

    // A microprogram has at most 4,096 words; a text longer than this is no
    // microprogram worth checking at every pause, and is not checked.
    static constexpr std::size_t kMaxSourceBytes = 1 << 20;

    // source gives the bytes to assemble when a run starts; finished gets
    // every run's result, on the GUI thread.
    CheckRunner(std::function<std::string()> source, std::function<void(const Result&)> finished);
    ~CheckRunner() override;

    // The assembler to run; empty finds tarnic as the Assemble command does.
    void SetAssembler(const wxString& program) { assembler = program; }
    void SetDelay(int ms) { delayMs = ms; }
    void SetTimeout(int ms) { timeoutMs = ms; }

    // The document changed: stops a run in progress and starts a new one
    // once the delay has passed without a further change.
    void Schedule();
    // Starts a run now, stopping one in progress.
    void RunNow();
    // Stops the pending and the running check; nothing is reported.
    void Cancel();

    bool IsRunning() const { return child > 0; }
    bool IsPending() const { return delay.IsRunning(); }
    pid_t GetChildPid() const { return child; }
    // The folder the runs work in; nothing else is ever written.
    const wxString& GetFolder() const { return folder.GetPath(); }
    // The bytes the last run assembled.
    const std::string& GetSource() const { return written; }
    // Milliseconds from the start of the last finished run to the end of
    // its result's handling, the source write and the assembler included.
    double GetLastCycleMs() const { return lastCycleMs; }

private:
    void OnDelay(wxTimerEvent& event);
    void OnPoll(wxTimerEvent& event);
    bool Start(Result& failure);
    bool WriteSource(std::string bytes, wxString& reason);
    void Finish(Result::Status status, const wxString& reason = wxString());
    void Finish(Result& result);
    void Stop();
    void ReapStopped();

    std::function<std::string()> source;
    std::function<void(const Result&)> finished;
    wxString assembler;
    CheckFolder folder;
    wxTimer delay;
    wxTimer poll;
    int delayMs = 300;
    int timeoutMs = 2000;
    pid_t child = 0;
    // What the source file holds, so that an unchanged text is not
    // written again.
    std::string written;
    std::chrono::steady_clock::time_point started;
    double lastCycleMs = 0;
    // Stopped children not yet reaped, so none is left as a zombie; past
    // the deadline their group is ended from here.
    struct Stopped {
        pid_t pid;
        std::chrono::steady_clock::time_point deadline;
    };
    std::vector<Stopped> stopped;
    ChildGuard guard;
    class ErrorPipe;
    std::unique_ptr<ErrorPipe> errorPipe;
};

#endif
