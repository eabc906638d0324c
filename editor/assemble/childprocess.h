// A child program whose standard output and standard error are read as the
// data arrives, from the GUI thread's event loop, so that neither a slow nor
// a talkative child can block the window or make it buffer without bound.
#ifndef KESTREL_CHILDPROCESS_H
#define KESTREL_CHILDPROCESS_H

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "assemble/childguard.h"

class wxEventLoopSource;

class ChildProcess {
public:
    enum Stream { Output = 1, Error = 2 };
    // Called for every piece of data the child writes.
    using DataHandler = std::function<void(Stream stream, const char* data, std::size_t size)>;
    // Called once, when the child has ended and all its output is read.
    using EndHandler = std::function<void()>;

    ChildProcess(DataHandler onData, EndHandler onEnd);
    // A child still running is killed and reaped: none outlives its owner.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program (a full path) with the given arguments (the first is
    // the program's name as it sees it) under a guard, in a process group of
    // its own; standard input is /dev/null, and it inherits no other
    // descriptor. What the child leaves running ends with it, and the child
    // ends with Kestrel, however Kestrel ends.
    // Returns 0, or the system's error number when it could not be started.
    int Start(const std::vector<std::string>& argv);

    pid_t GetPid() const { return pid; }
    bool IsRunning() const { return pid > 0 && !ended; }
    // Stops the child and everything it started (it runs in a process group
    // of its own) and waits for it; its remaining output is thrown away. The
    // end handler is not called.
    void Kill();

    // After the end: the exit code, or -1 when a signal ended the child.
    int GetExitCode() const { return exitCode; }
    // After the end: the signal that ended the child, 0 when it exited.
    int GetSignal() const { return signal; }

private:
    class Pipe;
    class EndWatch;

    void OnReadable(Pipe& pipe);
    void CheckEnd();
    void Finish();
    bool Reap(bool wait);
    void ClosePipes();

    DataHandler onData;
    EndHandler onEnd;
    pid_t pid = -1;
    bool ended = false;
    int exitCode = -1;
    int signal = 0;
    std::unique_ptr<Pipe> output;
    std::unique_ptr<Pipe> error;
    // The child's end cannot be told from its pipes: they may outlive it in
    // a grandchild, and it may close them and go on running. A process
    // descriptor says at once when it ends; where the system has none,
    // polling does.
    std::unique_ptr<EndWatch> endWatch;
    wxTimer endPoll;
    ChildGuard guard;
};

#endif
