#include "checkrunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "assemblerrunner.h"

extern char** environ;

namespace {

const char* const kSourceName = "check.src";
const char* const kListingName = "check.lst";
const char* const kErrorName = "check.err";
const char* const kFolderFiles[] = {"check.src", "check.mic", "check.lst", "check.err"};
const int kPollMs = 5;
const int kDelayTimer = 1;
const int kPollTimer = 2;
// What the assembler prints is kept bounded: a source that errs on every
// token would otherwise fill the memory with messages.
const std::size_t kMaxMessageBytes = 1 << 20;
const std::size_t kMaxListingBytes = 32u << 20;

std::string ReadFile(const wxString& path, std::size_t limit)
{
    std::string bytes;
    std::ifstream file(path.fn_str(), std::ios::binary);
    char buffer[65536];
    while (bytes.size() < limit && file.read(buffer, sizeof buffer).gcount() > 0)
        bytes.append(buffer, std::min(static_cast<std::size_t>(file.gcount()), limit - bytes.size()));
    return bytes;
}

bool WriteFile(const wxString& path, const std::string& bytes)
{
    FILE* file = std::fopen(path.fn_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

CheckRunner::CheckRunner(std::function<std::string()> sourceBytes,
                         std::function<void(const Result&)> onFinished)
    : source(std::move(sourceBytes)), finished(std::move(onFinished)), delay(this, kDelayTimer), poll(this, kPollTimer)
{
    Bind(wxEVT_TIMER, &CheckRunner::OnDelay, this, kDelayTimer);
    Bind(wxEVT_TIMER, &CheckRunner::OnPoll, this, kPollTimer);
}

CheckRunner::~CheckRunner()
{
    delay.Stop();
    poll.Stop();
    Stop();
    // Killed children end at once; waiting for them here leaves no zombie.
    for (pid_t pid : stopped)
        waitpid(pid, nullptr, 0);
    if (!folder.empty()) {
        for (const char* name : kFolderFiles)
            std::remove(Path(name).fn_str());
        wxRmdir(folder);
    }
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
    if (!Start())
        Finish(Result::Status::NotStarted);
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

wxString CheckRunner::Path(const char* name) const
{
    return folder + "/" + name;
}

bool CheckRunner::MakeFolder()
{
    if (!folder.empty() && wxDirExists(folder))
        return true;
    // Private to this user and to this window: mkdtemp makes it 0700.
    wxString pattern = wxFileName::GetTempDir() + "/kestrel-check-XXXXXX";
    wxCharBuffer buffer = pattern.fn_str();
    if (!mkdtemp(buffer.data()))
        return false;
    folder = wxString(buffer.data(), wxConvFile);
    return true;
}

bool CheckRunner::Start()
{
    started = std::chrono::steady_clock::now();
    ReapStopped();
    const wxString program = AssemblerRunner(assembler).FindAssembler();
    if (program.empty() || !MakeFolder())
        return false;
    sourceBytes = source ? source() : std::string();
    // A listing left by an earlier run must not pass for this run's.
    std::remove(Path(kListingName).fn_str());
    if (!WriteFile(Path(kSourceName), sourceBytes))
        return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const wxCharBuffer err = Path(kErrorName).fn_str();
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Standard output says no more than the report finds in the text
    // itself, and a text full of stray characters makes it some sixty
    // times the text's size: it is not kept.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.data(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn takes the arguments as modifiable strings.
    std::string programArg(program.fn_str());
    std::string sourceArg(Path(kSourceName).fn_str());
    char listingFlag[] = "-l";
    char* const argv[] = {&programArg[0], listingFlag, &sourceArg[0], nullptr};
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, programArg.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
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
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == 0) {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (elapsed > std::chrono::milliseconds(timeoutMs)) {
            Stop();
            Finish(Result::Status::TimedOut);
        }
        return;
    }
    child = 0;
    if (stopped.empty())
        poll.Stop();
    // Exit code 2 also ends a source with a token too long to read, which
    // tarnic reports as an error line of its own.
    const bool ran = done > 0 && WIFEXITED(status)
        && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 2);
    Finish(ran ? Result::Status::Done : Result::Status::Failed);
}

void CheckRunner::Finish(Result::Status status)
{
    Result result;
    result.status = status;
    if (status == Result::Status::Done) {
        result.errors = ReadFile(Path(kErrorName), kMaxMessageBytes);
        result.listing = ReadFile(Path(kListingName), kMaxListingBytes);
        result.source = std::move(sourceBytes);
    }
    sourceBytes.clear();
    if (finished)
        finished(result);
    lastCycleMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now()
                                                            - started).count();
}

void CheckRunner::Stop()
{
    if (child <= 0)
        return;
    kill(child, SIGKILL);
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
