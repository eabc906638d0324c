#include "check/checkrunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <wx/intl.h>
#include <wx/log.h>

#include "assemble/assemblerrunner.h"
#include "files/durablewrite.h"

extern char** environ;

namespace {

const char* const kSourceName = "check.src";
const char* const kListingName = "check.lst";
const char* const kErrorName = "check.err";
const int kPollMs = 5;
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
    // Killed children end at once; waiting for them here leaves no zombie.
    for (pid_t pid : stopped)
        waitpid(pid, nullptr, 0);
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

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const wxCharBuffer err = folder.File(kErrorName).fn_str();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Standard output says no more than the report finds in the text
    // itself, and a text full of stray characters makes it some sixty
    // times the text's size: it is not kept.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.data(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW,
                                     0600);
    // A group of its own: stopping it stops whatever it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // posix_spawn takes the arguments as modifiable strings.
    std::string programArg(program.fn_str());
    std::string sourceArg(folder.File(kSourceName).fn_str());
    char listingFlag[] = "-l";
    char* const argv[] = {&programArg[0], listingFlag, &sourceArg[0], nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, programArg.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        failure.reason = wxString::Format(_("tarnic could not be started in %s: %s"),
                                          folder.GetPath(), wxSysErrorMsgStr(error));
        return false;
    }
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
        result.errors = ReadFile(folder.File(kErrorName), kMaxMessageBytes);
        result.listing = ReadFile(folder.File(kListingName), kMaxListingBytes);
    }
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
    kill(-child, SIGKILL);
    stopped.push_back(child);
    child = 0;
    ReapStopped();
    // Keep polling until the stopped child is reaped.
    if (!stopped.empty() && !poll.IsRunning())
        poll.Start(kPollMs);
}

void CheckRunner::ReapStopped()
{
    for (std::size_t i = 0; i < stopped.size();) {
        if (waitpid(stopped[i], nullptr, WNOHANG) != 0) {
            stopped[i] = stopped.back();
            stopped.pop_back();
        } else {
            ++i;
        }
    }
}
