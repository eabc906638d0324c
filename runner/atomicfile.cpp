/*
 * Write finds the real target, fills a temporary file beside it and renames that file into place
 * as the last step. Until the rename the old file is untouched, and a failure after the temporary
 * file is made removes it again.
 */
#include "atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "translation.h"

namespace {

// The file a name stands for: a link's target, so that the link stays.
std::string Target(const std::string& path)
{
    char resolved[PATH_MAX];
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(path.c_str(), resolved) != nullptr)
        return resolved;
    return path;
}

bool WriteAll(int file, const std::string& text)
{
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = write(file, text.data() + written, text.size() - written);
        // A signal arrived before anything was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, and the caller builds its message from errno.
            if (n == 0)
                errno = EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const std::string& text, std::string& error)
{
    const std::string target = Target(path);
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        error = Format(_("%s: not a regular file, not replaced"), path.c_str());
        return false;
    }
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // The temporary file must share the target's folder, since rename cannot cross file systems.
    // For "/report" the folder is empty and the pattern is "/.report.XXXXXX".
    std::string pattern = folder + "/." + base + ".XXXXXX";
    // mkstemp writes the chosen name into its argument, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int file = mkstemp(name.data());
    if (file < 0) {
        error = Format(_("%s: cannot be written: %s"), path.c_str(), std::strerror(errno));
        return false;
    }
    // As a new file would be made, or as the old one was.
    mode_t mode = existing.st_mode & 07777;
    if (!exists) {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // mode 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    const bool written = fchmod(file, mode) == 0 && WriteAll(file, text) && fsync(file) == 0;
    // Saved because close may overwrite errno.
    const int cause = errno;
    // close comes first so that the file is closed on every path; rename runs only if writing and
    // closing both succeeded.
    if (close(file) != 0 || !written || rename(name.data(), target.c_str()) != 0) {
        const int reason = written ? errno : cause;
        unlink(name.data());
        error = Format(_("%s: cannot be written: %s"), path.c_str(), std::strerror(reason));
        return false;
    }
    return true;
}
