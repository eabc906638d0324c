#include "check/checkfolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

const char kPrefix[] = "kestrel-check-";
const char kLockName[] = "lock";
// The lock file is made under this name and renamed once it is locked, so
// that a lock file that can be taken never belongs to a Kestrel still
// making its folder.
const char kNewLockName[] = "lock.new";

// Calls visit with the name of every entry of the folder open as dir but
// "." and "..".
template <typename Visit>
void ForEachEntry(int dir, Visit visit)
{
    const int listed = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* entries = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            close(listed);
        return;
    }
    while (const dirent* entry = readdir(entries))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            visit(entry->d_name);
    closedir(entries);
}

// Removes the files in the folder open as dir, then the folder itself as
// name in parent. Anything else inside (a folder) keeps it there.
void RemoveFolder(int parent, const char* name, int dir)
{
    ForEachEntry(dir, [dir](const char* entry) { unlinkat(dir, entry, 0); });
    unlinkat(parent, name, AT_REMOVEDIR);
}

// Whether the entry name in parent is an abandoned check folder, which
// RemoveAbandoned then removes.
bool RemoveIfAbandoned(int parent, const char* name)
{
    // No link is followed: a link to a folder is not the folder.
    const int dir = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return false;
    bool removed = false;
    struct stat info;
    // As mkdtemp makes it: this user's, for this user alone.
    if (fstat(dir, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
        && (info.st_mode & 07777) == 0700) {
        const int lock = openat(dir, kLockName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat lockInfo;
        if (lock >= 0 && fstat(lock, &lockInfo) == 0 && S_ISREG(lockInfo.st_mode)
            && lockInfo.st_uid == geteuid() && flock(lock, LOCK_EX | LOCK_NB) == 0) {
            RemoveFolder(parent, name, dir);
            removed = true;
        }
        if (lock >= 0)
            close(lock);
    }
    close(dir);
    return removed;
}

} // namespace

CheckFolder::~CheckFolder()
{
    Remove();
}

wxString CheckFolder::Parent()
{
    // The folder the user named, even one that is unusable, rather than
    // another one in its place: a check that cannot run there says why.
    wxString dir;
    if (wxGetEnv("TMPDIR", &dir) && !dir.empty())
        return dir;
    return wxFileName::GetTempDir();
}

bool CheckFolder::Make(wxString& reason)
{
    if (IsMade() && wxDirExists(path))
        return true;
    Remove();
    const wxString parent = Parent();
    wxCharBuffer pattern = (parent + "/" + kPrefix + "XXXXXX").fn_str();
    // mkdtemp makes it 0700: private to this user and to this window.
    if (!mkdtemp(pattern.data())) {
        reason = wxString::Format(_("cannot make a folder in %s: %s"), parent,
                                  wxSysErrorMsgStr(errno));
        return false;
    }
    path = wxString(pattern.data(), wxConvFile);
    const std::string newLock(File(kNewLockName).fn_str());
    // Not inherited by tarnic: a child left running must not keep the
    // folder from being recognised as abandoned.
    const int fd = open(newLock.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0600);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0
        || rename(newLock.c_str(), File(kLockName).fn_str()) != 0) {
        reason = wxString::Format(_("cannot write in %s: %s"), path, wxSysErrorMsgStr(errno));
        if (fd >= 0)
            close(fd);
        unlink(newLock.c_str());
        wxRmdir(path);
        path.clear();
        return false;
    }
    lock = fd;
    return true;
}

void CheckFolder::Remove()
{
    if (!IsMade())
        return;
    const wxCharBuffer name = path.fn_str();
    const int dir = open(name.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir >= 0) {
        RemoveFolder(AT_FDCWD, name.data(), dir);
        close(dir);
    }
    // Released last: until the folder is gone, no one else removes it.
    close(lock);
    lock = -1;
    path.clear();
}

int CheckFolder::RemoveAbandoned(const wxString& parent)
{
    const int dir = open(parent.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    int removed = 0;
    ForEachEntry(dir, [dir, &removed](const char* name) {
        if (std::strncmp(name, kPrefix, sizeof kPrefix - 1) == 0 && RemoveIfAbandoned(dir, name))
            ++removed;
    });
    close(dir);
    return removed;
}
