#include "check/checkrunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "assemble/assemblerrunner.h"
#include "assemble/childguard.h"
#include "files/durablewrite.h"

namespace {

const char* const kSourceName = "check.src";
const char* const kListingName = "check.lst";
const int kPollMs = 5;
// How long a guard may take to end what it guards before its group is
// ended from here.
const int kGuardGraceMs = 500;
const int kDelayTimer = 1;
const int kPollTimer = 2;
// What the assembler prints is kept bounded: a source that errs on every
// token would otherwise fill the memory with messages.
const std::size_t kMaxMessageBytes = 1 << 20;
const std::size_t kMaxListingBytes = 32u << 20;

// At most limit bytes of a regular file, read in one piece into a string
// of its size.
std::string ReadFile(const wxString& path, std::size_t limit)
{
    std::string bytes;
    const int fd = open(path.fn_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.resize(std::min(static_cast<std::size_t>(info.st_size), limit));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = read(fd, &bytes[done], bytes.size() - done);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            done += static_cast<std::size_t>(count);
        }
        bytes.resize(done);
    }
    close(fd);
    return bytes;
}

// 0, or the system's error number.
int WriteFile(const wxString& path, const std::string& bytes)
{
    const int fd = open(path.fn_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = DurableWrite::WriteAll(fd, bytes) ? 0 : errno;
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

off_t FileSize(const wxString& path)
{
    struct stat info;
    return lstat(path.fn_str(), &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : -1;
}

} // namespace

// Standard error of the running check: read whenever it has data, so that
// tarnic never waits on it, with all but the first kMaxMessageBytes dropped.
class CheckRunner::ErrorPipe : public wxEventLoopSourceHandler {
public:
    explicit ErrorPipe(int fd) : fd(fd)
    {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        source = wxEventLoopBase::AddSourceForFD(fd, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION);
    }
    ~ErrorPipe() override
    {
        delete source;
        close(fd);
    }

    // Reads what is there now, at most a few pieces at a time so that the
    // window goes on.
    void Read(int maxPieces = 16)
    {
        char buffer[64 * 1024];
        for (int i = 0; !ended && i < maxPieces; ++i) {
            const ssize_t count = read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (count <= 0) {
                ended = true;
                delete source;
                source = nullptr;
                return;
            }
            if (text.size() < kMaxMessageBytes)
                text.append(buffer, std::min(static_cast<std::size_t>(count), kMaxMessageBytes - text.size()));
        }
    }
    void ReadAll() { Read(1 << 20); }
    std::string Take() { return std::move(text); }

    void OnReadWaiting() override { Read(); }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override { Read(); }

private:
    int fd;
    bool ended = false;
    std::string text;
    wxEventLoopSource* source = nullptr;
};

CheckRunner::CheckRunner(std::function<std::string()> sourceBytes,
                         std::function<void(const Result&)> onFinished)
    : source(std::move(sourceBytes)), finished(std::move(onFinished)), delay(this, kDelayTimer), poll(this, kPollTimer)
{
    Bind(wxEVT_TIMER, &CheckRunner::OnDelay, this, kDelayTimer);
    Bind(wxEVT_TIMER, &CheckRunner::OnPoll, this, kPollTimer);
    // What Kestrels that did not end cleanly left behind.
    CheckFolder::RemoveAbandoned(CheckFolder::Parent());
}

CheckRunner::~CheckRunner()
{
    delay.Stop();
    poll.Stop();
    Stop();
    // Stopped children end at once; waiting for them here leaves no zombie.
    for (const Stopped& stop : stopped) {
        ChildGuard::WaitForEnd(stop.pid, kGuardGraceMs);
        kill(-stop.pid, SIGKILL);
        waitpid(stop.pid, nullptr, 0);
    }
    // Its own folder is still locked, and goes after this.
    CheckFolder::RemoveAbandoned(CheckFolder::Parent());
}

void CheckRunner::Schedule()
{
    Stop();
    delay.StartOnce(delayMs);
}

void CheckRunner::RunNow()
{
    delay.Stop();
    Stop();
    started = std::chrono::steady_clock::now();
    Result failure;
    if (!Start(failure))
        Finish(failure);
}

void CheckRunner::Cancel()
{
    delay.Stop();
    Stop();
}

void CheckRunner::OnDelay(wxTimerEvent&)
{
    RunNow();
}

bool CheckRunner::WriteSource(std::string bytes, wxString& reason)
{
    const wxString path = folder.File(kSourceName);
    // The file is the folder's alone: when it still holds these bytes, the
    // text has not changed since the last run.
    if (bytes == written && FileSize(path) == static_cast<off_t>(written.size()))
        return true;
    written.clear();
    if (const int error = WriteFile(path, bytes)) {
        reason = wxString::Format(_("cannot write in %s: %s"), folder.GetPath(), wxSysErrorMsgStr(error));
        return false;
    }
    written = std::move(bytes);
    return true;
}

bool CheckRunner::Start(Result& failure)
{
    ReapStopped();
    failure.status = Result::Status::NotStarted;
    const wxString program = AssemblerRunner(assembler).FindAssembler();
    if (program.empty()) {
        failure.reason = _("tarnic could not be run");
        return false;
    }
    std::string bytes = source ? source() : std::string();
    if (bytes.size() > kMaxSourceBytes) {
        failure.status = Result::Status::TooLong;
        return false;
    }
    if (!folder.Make(failure.reason) || !WriteSource(std::move(bytes), failure.reason))
        return false;
    // A listing left by an earlier run must not pass for this run's.
    unlink(folder.File(kListingName).fn_str());

    // Standard error is read as it comes and only what is shown is kept:
    // a text that errs everywhere would otherwise leave its whole flood in
    // the folder.
    int err[2];
    if (pipe2(err, O_CLOEXEC) != 0) {
        failure.reason = wxString::Format(_("tarnic could not be started in %s: %s"),
                                          folder.GetPath(), wxSysErrorMsgStr(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Standard output says no more than the report finds in the text
    // itself, and a text full of stray characters makes it some sixty
    // times the text's size: it is not kept.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    const int error = guard.Spawn(pid, {std::string(program.fn_str()), "-l",
                                        std::string(folder.File(kSourceName).fn_str())}, actions);
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (error != 0) {
        close(err[0]);
        failure.reason = wxString::Format(_("tarnic could not be started in %s: %s"),
                                          folder.GetPath(), wxSysErrorMsgStr(error));
        return false;
    }
    errorPipe = std::make_unique<ErrorPipe>(err[0]);
    child = pid;
    poll.Start(kPollMs);
    return true;
}

void CheckRunner::OnPoll(wxTimerEvent&)
{
    ReapStopped();
    if (child <= 0) {
        if (stopped.empty())
            poll.Stop();
        return;
    }
    // Seen ended but not yet reaped, so that its group id is still its own
    // when what it left running is stopped.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0
        && info.si_pid == 0) {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (elapsed > std::chrono::milliseconds(timeoutMs)) {
            Stop();
            Finish(Result::Status::TimedOut, _("tarnic took too long"));
        }
        return;
    }
    kill(-child, SIGKILL);
    int status = 0;
    const pid_t done = waitpid(child, &status, 0);
    child = 0;
    guard.Release();
    if (stopped.empty())
        poll.Stop();
    // Exit code 2 also ends a source with a token too long to read, which
    // tarnic reports as an error line of its own.
    const bool exited = done > 0 && WIFEXITED(status);
    if (exited && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2)) {
        Finish(Result::Status::Done);
        return;
    }
    Finish(Result::Status::Failed,
           exited ? wxString::Format(_("tarnic ended with exit code %d"), WEXITSTATUS(status))
                  : _("tarnic could not be run"));
}

void CheckRunner::Finish(Result::Status status, const wxString& reason)
{
    Result result;
    result.status = status;
    result.reason = reason;
    if (status == Result::Status::Done) {
        // The child and its group have ended: all they wrote is in the pipe.
        if (errorPipe) {
            errorPipe->ReadAll();
            result.errors = errorPipe->Take();
        }
        result.listing = ReadFile(folder.File(kListingName), kMaxListingBytes);
    }
    errorPipe.reset();
    Finish(result);
}

void CheckRunner::Finish(Result& result)
{
    if (finished)
        finished(result);
    lastCycleMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now()
                                                            - started).count();
}

void CheckRunner::Stop()
{
    if (child <= 0)
        return;
    errorPipe.reset();
    // The guard ends the child with all it started, even what left its
    // group; without a guard, or should the guard not end in time, the
    // group is ended here.
    if (guard.IsGuarded())
        guard.Release();
    else
        kill(-child, SIGKILL);
    stopped.push_back({child, std::chrono::steady_clock::now() + std::chrono::milliseconds(kGuardGraceMs)});
    child = 0;
    ReapStopped();
    // Keep polling until the stopped child is reaped.
    if (!stopped.empty() && !poll.IsRunning())
        poll.Start(kPollMs);
}

void CheckRunner::ReapStopped()
{
    const auto now = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < stopped.size();) {
        if (now > stopped[i].deadline)
            kill(-stopped[i].pid, SIGKILL);
        if (waitpid(stopped[i].pid, nullptr, WNOHANG) != 0) {
            stopped[i] = stopped.back();
            stopped.pop_back();
        } else {
            ++i;
        }
    }
}
