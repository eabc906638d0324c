/*
 * Loads a file in two rounds of checks, first on the name with stat and then on the open
 * descriptor with fstat, before a loop copies the bytes out in blocks. Refusals go through small
 * helpers that fill the LoadError and answer false, so a check can report and return in one
 * statement. On success the error is reset; on failure text is left empty.
 */
#include "boundedfile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owns the descriptor so that every return from Read closes it; a copy would close the same number
// twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

bool Fail(LoadError& error, const std::string& path, LoadError::Kind kind, int sysError = 0)
{
    // Starting from a blank error keeps a limit or file type of an earlier failure out of this
    // one, so such fields are set after Fail.
    error = LoadError{};
    error.kind = kind;
    error.file = path;
    error.sysError = sysError;
    return false;
}

bool NotRegular(LoadError& error, const std::string& path, mode_t mode)
{
    Fail(error, path, LoadError::Kind::notRegularFile);
    error.fileType = static_cast<unsigned>(mode & S_IFMT);
    return false;
}

bool TooLarge(LoadError& error, const std::string& path, unsigned long long maxBytes)
{
    Fail(error, path, LoadError::Kind::tooLarge);
    error.limit = maxBytes;
    return false;
}

}  // namespace

bool BoundedFile::Read(const std::string& path, unsigned long long maxBytes, std::string& text,
                       LoadError& error)
{
    text.clear();
    // The type is known before opening: opening a FIFO waits for a writer.
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return Fail(error, path, LoadError::Kind::cannotOpen, errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(error, path, info.st_mode);
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return TooLarge(error, path, maxBytes);
    // Something else may stand at the name by now: O_NONBLOCK keeps even
    // that open from waiting, and the descriptor is checked again.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0)
        return Fail(error, path, LoadError::Kind::cannotOpen, errno);
    if (fstat(fd.Get(), &info) != 0)
        return Fail(error, path, LoadError::Kind::readFailed, errno);
    if (!S_ISREG(info.st_mode))
        return NotRegular(error, path, info.st_mode);
    // The size is a hint only: the file may grow while it is read.
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd.Get(), buffer, sizeof buffer);
        if (got < 0) {
            // A signal came before any data: nothing was lost, so the read is tried again.
            if (errno == EINTR)
                continue;
            // Saved at once, since later calls may change errno.
            const int reason = errno;
            text.clear();
            return Fail(error, path, LoadError::Kind::readFailed, reason);
        }
        if (got == 0)
            break;
        // Checked before appending, so text never outgrows maxBytes, while a file of exactly that
        // size passes. With a bound of 100000, a block of 65536 is kept and a next one of 34465
        // would make 100001: refused.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            text.clear();
            return TooLarge(error, path, maxBytes);
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    error = LoadError{};
    return true;
}
