#include "safefilewriter.h"

#include <cerrno>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/log.h>

namespace {

// The kernel's own limit on links followed for one name.
const int kMaxLinks = 40;

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

wxString Reason(int error)
{
    return wxSysErrorMsgStr(error);
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder)
{
    // Makes the rename itself durable; a folder that cannot be opened or
    // synced still holds the complete new file.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

} // namespace

std::string SafeFileWriter::ResolveLinks(const std::string& path)
{
    std::string current = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(current.c_str(), target.data(), target.size() - 1);
        if (length < 0)
            return current;
        const std::string next(target.data(), static_cast<std::size_t>(length));
        current = next[0] == '/' ? next : FolderOf(current) + "/" + next;
    }
    return current;
}

bool SafeFileWriter::Write(const wxString& path, const std::string& bytes, wxString& error)
{
    const std::string target = ResolveLinks(std::string(path.fn_str()));
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;

    std::string temporary = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        const int reason = errno;
        // A folder that takes no new file may still hold a file that its
        // owner lets us write; only there is it overwritten in place.
        if ((reason == EACCES || reason == EPERM || reason == EROFS) && exists &&
            access(target.c_str(), W_OK) == 0)
            return WriteInPlace(target, bytes, error);
        error = Reason(reason);
        return false;
    }

    fchmod(fd, exists ? (old.st_mode & 07777) : NewFileMode());
    if (exists && (old.st_uid != geteuid() || old.st_gid != getegid())) {
        // Only a privileged user may give the file away; the group may
        // still be kept when the owner cannot.
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // The file keeps our owner and group.
        }
    }

    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    int reason = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        ok = false;
        reason = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        error = Reason(reason);
        return false;
    }
    SyncFolder(FolderOf(target));
    return true;
}

bool SafeFileWriter::WriteInPlace(const std::string& path, const std::string& bytes, wxString& error)
{
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) {
        error = Reason(errno);
        return false;
    }
    // Claim the space first: a full disk then fails before a byte changes.
    struct stat info;
    if (fstat(fd, &info) == 0 && static_cast<off_t>(bytes.size()) > info.st_size) {
        const int reason = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (reason != 0 && reason != EOPNOTSUPP && reason != EINVAL) {
            close(fd);
            error = Reason(reason);
            return false;
        }
    }
    bool ok = WriteAll(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
              fsync(fd) == 0;
    int reason = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
    }
    if (!ok)
        error = Reason(reason);
    return ok;
}
