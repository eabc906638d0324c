// Whether a process still runs, for tests that check what a stop left over.
#ifndef KESTREL_TESTS_PROCESSPROBE_H
#define KESTREL_TESTS_PROCESSPROBE_H

#include <sys/types.h>

#include <fstream>
#include <string>

// A process that ended but was not reaped yet (its parent gone, it waits
// for the system to reap it) no longer runs.
inline bool ProcessRuns(pid_t pid)
{
    if (pid <= 0)
        return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    // The state follows the name in parentheses, which may hold blanks.
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z'
        && line[close + 2] != 'X';
}

// The process id a stand-in wrote into a file, 0 when there is none.
inline pid_t PidFromFile(const std::string& path)
{
    std::ifstream file(path);
    long pid = 0;
    file >> pid;
    return static_cast<pid_t>(pid);
}

#endif
