#include "files/safefilewriter.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <wx/intl.h>
#include <wx/log.h>

#include "files/durablewrite.h"
#include "files/inplacebackup.h"
#include "files/regularfile.h"
#include "files/temporaryname.h"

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

// Gives the new file every extended attribute of the old one, the access
// control list (system.posix_acl_access) among them; those the kernel does
// not let us set (another user's trusted.*) stay behind.
void CopyAttributes(const std::string& from, int to)
{
    ssize_t size = listxattr(from.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(static_cast<std::size_t>(size));
    size = listxattr(from.c_str(), names.data(), names.size());
    if (size <= 0)
        return;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + size; name += strlen(name) + 1) {
        const ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(static_cast<std::size_t>(length) + 1);
        const ssize_t got = getxattr(from.c_str(), name, value.data(), value.size());
        if (got >= 0)
            fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0);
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

void SafeFileWriter::RemoveAbandonedBeside(const wxString& path)
{
    TemporaryName::RemoveAbandoned(FolderOf(ResolveLinks(std::string(path.fn_str()))), "");
}

bool SafeFileWriter::Write(const wxString& path, const std::string& bytes, wxString& error,
                           int newFileMode)
{
    const std::string target = ResolveLinks(std::string(path.fn_str()));
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    // A rename would put a plain file where a FIFO or a device node was.
    if (exists && !S_ISREG(old.st_mode)) {
        error = NotRegular(old.st_mode);
        return false;
    }
    // Every other name of the file must see the new text, and a rename
    // would give this name a new file of its own.
    if (exists && old.st_nlink > 1)
        return WriteInPlace(target, bytes, error);

    // What a Kestrel killed while saving here left behind goes first.
    const std::string folder = FolderOf(target);
    TemporaryName::RemoveAbandoned(folder, "");
    std::string temporary;
    const int fd = TemporaryName::Create(folder, "." + NameOf(target), "", temporary);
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

    fchmod(fd, exists ? (old.st_mode & 07777)
                      : newFileMode >= 0 ? static_cast<mode_t>(newFileMode) : NewFileMode());
    if (exists && (old.st_uid != geteuid() || old.st_gid != getegid())) {
        // Only a privileged user may give the file away; the group may
        // still be kept when the owner cannot.
        if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // The file keeps our owner and group.
        }
    }

    if (exists)
        CopyAttributes(target, fd);

    bool ok = DurableWrite::WriteAll(fd, bytes) && fsync(fd) == 0;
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
    DurableWrite::SyncFolder(folder);
    return true;
}

wxString SafeFileWriter::NotRegular(mode_t mode)
{
    return wxString::Format(_("it is %s, not a regular file"), RegularFile::KindOf(mode));
}

bool SafeFileWriter::WriteInPlace(const std::string& path, const std::string& bytes, wxString& error)
{
    // Read access too: the old content is copied away before it is touched.
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = NotRegular(info.st_mode);
        close(fd);
        return false;
    }
    InPlaceBackup backup;
    if (!backup.Keep(fd, path, error)) {
        close(fd);
        return false;
    }
    // Claim the space first: a full disk then fails before a byte changes.
    if (static_cast<off_t>(bytes.size()) > info.st_size) {
        const int reason = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (reason != 0 && reason != EOPNOTSUPP && reason != EINVAL) {
            close(fd);
            backup.Discard();
            error = Reason(reason);
            return false;
        }
    }
    bool ok = DurableWrite::WriteAll(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
              fsync(fd) == 0;
    const int reason = errno;
    if (ok) {
        backup.Discard();
    } else {
        error = Reason(reason);
        if (!backup.PutBack(fd))
            error += wxString::Format(_("; the previous content is kept in '%s'"), backup.CopyPath());
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        error = Reason(errno);
    }
    return ok;
}
