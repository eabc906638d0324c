#include "assemble/childguard.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>

#include "runtime/programpath.h"

extern char** environ;

#ifndef KESTREL_GUARD_FROM_PROGRAM
#define KESTREL_GUARD_FROM_PROGRAM "../libexec/kestrel"
#endif

namespace {
const char kGuardName[] = "kestrel-child-guard";
// The guard's end of the socket, as the guard finds it.
const int kGuardLink = 3;

// Reads the guard's word on the start: 0, or the error of the program.
int ReadStartResult(int fd)
{
    int error = 0;
    ssize_t got;
    do {
        got = read(fd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    return got == static_cast<ssize_t>(sizeof error) ? error : ECHILD;
}
} // namespace

const std::string& ChildGuard::GuardProgram()
{
    static const std::string program = [] {
        for (const wxString& folder : {GetProgramDir(), GetProgramDir() + "/" KESTREL_GUARD_FROM_PROGRAM}) {
            wxFileName guard(folder, kGuardName);
            guard.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
            if (guard.IsFileExecutable())
                return std::string(guard.GetFullPath().fn_str());
        }
        return std::string();
    }();
    return program;
}

int ChildGuard::Spawn(pid_t& pid, const std::vector<std::string>& argv, posix_spawn_file_actions_t& actions)
{
    Release();
    if (argv.empty())
        return EINVAL;
    const std::string& guard = GuardProgram();
    int ends[2] = {-1, -1};
    // Close-on-exec: no other child may hold Kestrel's end.
    const bool guarded = !guard.empty() && socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0;
    std::vector<std::string> command;
    if (guarded) {
        posix_spawn_file_actions_adddup2(&actions, ends[1], kGuardLink);
        posix_spawn_file_actions_addclosefrom_np(&actions, kGuardLink + 1);
        command = {guard, std::to_string(kGuardLink)};
    } else {
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    }
    command.insert(command.end(), argv.begin(), argv.end());
    std::vector<char*> args;
    for (std::string& arg : command)
        args.push_back(&arg[0]);
    args.push_back(nullptr);

    // The child starts with ordinary signal handling, whatever ours is, in
    // a group of its own, so that whatever it starts can be ended with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    // posix_spawn reports a failed exec (missing, not executable, bad
    // format) as its result, unlike fork and exec done by hand.
    int result = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (!guarded)
        return result;
    close(ends[1]);
    if (result == 0)
        result = ReadStartResult(ends[0]);
    if (result != 0) {
        close(ends[0]);
        // The guard ends at once when its program could not be run.
        if (pid > 0)
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        pid = -1;
        return result;
    }
    link = ends[0];
    return 0;
}

void ChildGuard::Release()
{
    if (link >= 0)
        close(link);
    link = -1;
}

bool ChildGuard::WaitForEnd(pid_t pid, int ms)
{
    for (int waited = 0;; ++waited) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid)
            return true;
        if (waited >= ms)
            return false;
        usleep(1000);
    }
}
