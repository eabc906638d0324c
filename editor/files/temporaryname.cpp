/*
 * Builds file names that carry the user's and the process's id, and later uses those ids to clear
 * out files whose process is gone. Create puts the name together and locks the new file;
 * RemoveAbandoned takes each entry of a folder through Parse and Alive, then opens it and tests
 * its type, its owner and the lock before unlinking. Create and Parse must agree on the layout, or
 * leftovers are no longer recognised.
 */
#include "files/temporaryname.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kMark[] = ".kestrel-";
const std::size_t kRandomLength = 6;

bool Digits(const std::string& text, std::size_t from, std::size_t to)
{
    if (from >= to)
        return false;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// A process that may still be writing its file: one that runs, or one we
// may not even ask about.
bool Alive(long pid)
{
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

int TemporaryName::Create(const std::string& folder, const std::string& lead, const std::string& suffix,
                          std::string& path)
{
    path = folder + "/" + lead + kMark + std::to_string(geteuid()) + "-" + std::to_string(getpid()) + "-"
           + std::string(kRandomLength, 'X') + suffix;
    // The six X before the suffix are replaced inside path itself, so path then holds the real
    // name; the suffix length tells where they end.
    const int fd = mkostemps(&path[0], static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0)
        return -1;
    // Until it is closed, no Kestrel takes it for abandoned, even one with
    // our process id on another machine sharing the folder.
    flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

bool TemporaryName::Parse(const std::string& name, const std::string& suffix, long& pid)
{
    // The last mark counts, since the lead is a document's name and may contain the mark too.
    const std::string::size_type mark = name.rfind(kMark);
    if (mark == std::string::npos || name.size() < suffix.size()
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::size_t end = name.size() - suffix.size();
    const std::size_t uidStart = mark + sizeof kMark - 1;
    const std::size_t uidEnd = name.find('-', uidStart);
    if (uidEnd == std::string::npos)
        return false;
    const std::size_t pidEnd = name.find('-', uidEnd + 1);
    if (pidEnd == std::string::npos || pidEnd + 1 + kRandomLength != end || !Digits(name, uidStart, uidEnd)
        || !Digits(name, uidEnd + 1, pidEnd))
        return false;
    if (std::strtoul(name.c_str() + uidStart, nullptr, 10) != geteuid())
        return false;
    // Conversion stops at the next dash: in ".a.txt.kestrel-1000-4242-aB3xYz" the user id is 1000
    // and pid becomes 4242.
    pid = std::strtol(name.c_str() + uidEnd + 1, nullptr, 10);
    return pid > 0;
}

int TemporaryName::RemoveAbandoned(const std::string& folder, const std::string& suffix)
{
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    DIR* entries = fdopendir(dir);
    if (!entries) {
        // Only a successful fdopendir takes over the descriptor; after that closedir closes it.
        close(dir);
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = readdir(entries)) {
        long pid = 0;
        if (!Parse(entry->d_name, suffix, pid) || Alive(pid))
            continue;
        // Not following a link: the name is the file.
        const int fd = openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        // The lock is tried last and held across the unlink; it fails while a creator still has
        // its locked descriptor open.
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid()
            && flock(fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(dir, entry->d_name, 0) == 0)
            ++removed;
        close(fd);
    }
    closedir(entries);
    return removed;
}
