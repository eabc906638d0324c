#include "assemble/childprocess.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

namespace {
// How often a child that has not been seen ending is asked about: often
// when nothing else tells its end, seldom when a process descriptor does.
const int kEndPollMs = 5;
const int kEndPollBackstopMs = 200;
// Read at most this much at a time, so that a child that floods its output
// does not keep the window from repainting.
const std::size_t kReadChunk = 64 * 1024;
const int kChunksPerWakeUp = 16;
const int kGuardGraceMs = 500;
}

// One end of a pipe from the child, watched by the event loop.
class ChildProcess::Pipe : public wxEventLoopSourceHandler {
public:
    Pipe(ChildProcess& owner, Stream stream, int fd) : owner(owner), stream(stream), fd(fd)
    {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        // A pipe holds at most its capacity: no read needs more room.
        const int capacity = fcntl(fd, F_GETPIPE_SZ);
        if (capacity > 0)
            chunk = std::min(chunk, static_cast<std::size_t>(capacity));
        source = wxEventLoopBase::AddSourceForFD(fd, this, wxEVENT_SOURCE_INPUT |
                                                               wxEVENT_SOURCE_EXCEPTION);
    }
    ~Pipe() override { Close(); }

    bool IsOpen() const { return fd >= 0; }

    // Reads what is there, at most maxChunks pieces; closes the pipe at its
    // end or on an error.
    void Read(int maxChunks)
    {
        char buffer[kReadChunk];
        for (int i = 0; fd >= 0 && i < maxChunks; ++i) {
            const ssize_t count = ::read(fd, buffer, chunk);
            if (count > 0) {
                if (owner.onData)
                    owner.onData(stream, buffer, static_cast<std::size_t>(count));
                continue;
            }
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            Close();
        }
    }

    void Close()
    {
        delete source;
        source = nullptr;
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    void OnReadWaiting() override { owner.OnReadable(*this); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { owner.OnReadable(*this); }

private:
    ChildProcess& owner;
    Stream stream;
    int fd;
    std::size_t chunk = kReadChunk;
    wxEventLoopSource* source = nullptr;
};

// Becomes readable when the child ends.
class ChildProcess::EndWatch : public wxEventLoopSourceHandler {
public:
    // Null when the system cannot watch the process this way.
    static EndWatch* For(ChildProcess& owner, pid_t pid)
    {
        // Through syscall: this C library's header lacks C linkage for it.
        const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        return fd >= 0 ? new EndWatch(owner, fd) : nullptr;
    }
    ~EndWatch() override
    {
        delete source;
        ::close(fd);
    }

    void OnReadWaiting() override { owner.CheckEnd(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { owner.CheckEnd(); }

private:
    EndWatch(ChildProcess& owner, int fd) : owner(owner), fd(fd)
    {
        source = wxEventLoopBase::AddSourceForFD(fd, this, wxEVENT_SOURCE_INPUT |
                                                               wxEVENT_SOURCE_EXCEPTION);
    }

    ChildProcess& owner;
    int fd;
    wxEventLoopSource* source = nullptr;
};

ChildProcess::ChildProcess(DataHandler onData, EndHandler onEnd)
    : onData(std::move(onData)), onEnd(std::move(onEnd))
{
    endPoll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CheckEnd(); });
}

ChildProcess::~ChildProcess()
{
    if (IsRunning())
        Kill();
    ClosePipes();
}

int ChildProcess::Start(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return EINVAL;
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return errno;
    if (pipe2(err, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(out[0]);
        ::close(out[1]);
        return error;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    const int result = guard.Spawn(pid, argv, actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (result != 0) {
        pid = -1;
        ::close(out[0]);
        ::close(err[0]);
        return result;
    }
    ended = false;
    output.reset(new Pipe(*this, Output, out[0]));
    error.reset(new Pipe(*this, Error, err[0]));
    endWatch.reset(EndWatch::For(*this, pid));
    endPoll.Start(endWatch ? kEndPollBackstopMs : kEndPollMs);
    return 0;
}

void ChildProcess::OnReadable(Pipe& pipe)
{
    pipe.Read(kChunksPerWakeUp);
    // Both pipes closed: the child has most likely ended just now.
    if (!output->IsOpen() && !error->IsOpen())
        CheckEnd();
}

void ChildProcess::CheckEnd()
{
    if (ended)
        return;
    // A pipe whose writer is gone may not wake the event loop up for reading
    // again; looking at it here notices its end.
    if (output->IsOpen())
        output->Read(kChunksPerWakeUp);
    if (error->IsOpen())
        error->Read(kChunksPerWakeUp);
    if (!Reap(false))
        return;
    // Everything the child wrote before it ended is in the pipes already.
    if (output->IsOpen())
        output->Read(1 << 20);
    if (error->IsOpen())
        error->Read(1 << 20);
    Finish();
}

void ChildProcess::Finish()
{
    ended = true;
    guard.Release();
    endPoll.Stop();
    endWatch.reset();
    ClosePipes();
    if (onEnd)
        onEnd();
}

bool ChildProcess::Reap(bool wait)
{
    // Seen ended but not yet reaped, its group id cannot be taken by another
    // process: what it left running in its group is ended safely.
    siginfo_t info{};
    int seen;
    do {
        seen = waitid(P_PID, static_cast<id_t>(pid), &info,
                      WEXITED | WNOWAIT | (wait ? 0 : WNOHANG));
    } while (seen < 0 && errno == EINTR);
    if (seen == 0 && info.si_pid == pid)
        ::kill(-pid, SIGKILL);
    else if (seen == 0 && !wait)
        return false;
    int status = 0;
    pid_t result;
    do {
        result = waitpid(pid, &status, wait ? 0 : WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    if (result < 0) {
        // Reaped elsewhere: it has ended, how is unknown.
        exitCode = -1;
        signal = 0;
        return true;
    }
    if (WIFEXITED(status)) {
        exitCode = WEXITSTATUS(status);
        signal = 0;
    } else {
        exitCode = -1;
        signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    return true;
}

void ChildProcess::Kill()
{
    if (!IsRunning())
        return;
    endPoll.Stop();
    // The guard ends the child with all it started, even what left its
    // group, at once; should it not, the group is ended here.
    if (guard.IsGuarded()) {
        guard.Release();
        ChildGuard::WaitForEnd(pid, kGuardGraceMs);
    }
    ::kill(-pid, SIGKILL);
    Reap(true);
    ended = true;
    endWatch.reset();
    ClosePipes();
}

void ChildProcess::ClosePipes()
{
    if (output)
        output->Close();
    if (error)
        error->Close();
}
