// Starts a child program through the guard program (kestrel-child-guard),
// which leads the child's process group and ends the child with all it
// started when Kestrel goes away, even by kill -9: the guard holds one end
// of a socket that only Kestrel holds the other end of, and the kernel
// closes it whatever way Kestrel ends. The same closing, done on purpose,
// stops the child with everything it started, including processes that
// left its group for a session of their own. Without the guard program (not
// installed) the child is started directly, in a group of its own.
#ifndef KESTREL_CHILDGUARD_H
#define KESTREL_CHILDGUARD_H

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

class ChildGuard {
public:
    ChildGuard() = default;
    // Closing the link tells the guard to end the child.
    ~ChildGuard() { Release(); }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;

    // Starts argv[0] (a full path) with argv, the file actions given for
    // descriptors 0 to 2, and every other descriptor closed, in a process
    // group of its own. Returns 0 with pid set, or the system's error
    // number, the program's own when it could not be run.
    int Spawn(pid_t& pid, const std::vector<std::string>& argv, posix_spawn_file_actions_t& actions);

    // Tells the guard to end the child and all it started; the caller reaps
    // the process.
    void Release();
    bool IsGuarded() const { return link >= 0; }

    // Waits at most ms milliseconds for the process to end, without
    // reaping it; answers whether it ended.
    static bool WaitForEnd(pid_t pid, int ms);

    // The guard program, empty when there is none.
    static const std::string& GuardProgram();

private:
    int link = -1;
};

#endif
