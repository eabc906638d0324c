/*
 * Reads a whole regular file into memory within a size limit, and answers anything else with a
 * result and a message for the user. Read checks the name before opening it, then hands the
 * descriptor to ReadOpen, which repeats the checks on what was really opened and enforces the
 * limit on the bytes that arrive.
 */
#include "files/regularfile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            close(fd);
    }
    // A second owner would close the same descriptor number again, perhaps after it had been given
    // to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd; }

private:
    int fd;
};

wxString CannotRead(const wxString& path, int error)
{
    return wxString::Format(_("Cannot open '%s': %s"), path, wxSysErrorMsgStr(error));
}

} // namespace

// The answers carry their article because NotRegularMessage puts them straight into its sentence.
wxString RegularFile::KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return _("a folder");
    if (S_ISFIFO(mode))
        return _("a FIFO (named pipe)");
    if (S_ISCHR(mode))
        return _("a character device");
    if (S_ISBLK(mode))
        return _("a block device");
    if (S_ISSOCK(mode))
        return _("a socket");
    return _("a special file");
}

wxString RegularFile::NotRegularMessage(const wxString& path, mode_t mode)
{
    return wxString::Format(_("'%s' is %s, not a regular file."), path, KindOf(mode));
}

wxString RegularFile::TooLargeMessage(const wxString& path, std::size_t maxBytes)
{
    return wxString::Format(_("'%s' is too large: Kestrel opens files of up to %s."), path,
                            wxFileName::GetHumanReadableSize(wxULongLong(maxBytes), "", 0));
}

RegularFile::Result RegularFile::Read(const wxString& path, std::size_t maxBytes, std::string& bytes,
                                      wxString& error)
{
    bytes.clear();
    const std::string name(path.fn_str());
    // The type is known before opening: opening a FIFO waits for a writer,
    // and opening a device may do anything.
    struct stat info;
    if (stat(name.c_str(), &info) != 0) {
        // Kept before the message is built, as that may change errno, which still decides the
        // result. Only ENOENT at this point counts as Missing; a failure of the later open is
        // Failed.
        const int reason = errno;
        error = CannotRead(path, reason);
        return reason == ENOENT ? Result::Missing : Result::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = NotRegularMessage(path, info.st_mode);
        return Result::NotRegular;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = TooLargeMessage(path, maxBytes);
        return Result::TooLarge;
    }
    // Something else may stand at the name by now; O_NONBLOCK keeps even
    // that open from waiting, and the descriptor is checked again below.
    const Descriptor fd(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        error = CannotRead(path, errno);
        return Result::Failed;
    }
    return ReadOpen(fd.Get(), path, maxBytes, bytes, error);
}

RegularFile::Result RegularFile::ReadOpen(int fd, const wxString& path, std::size_t maxBytes,
                                          std::string& bytes, wxString& error)
{
    struct stat info;
    if (fstat(fd, &info) != 0) {
        error = CannotRead(path, errno);
        return Result::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = NotRegularMessage(path, info.st_mode);
        return Result::NotRegular;
    }
    // The size is only a hint: files under /proc say 0 and have text, and
    // a file may grow while it is read. The bound holds either way.
    const std::size_t hint = static_cast<std::size_t>(info.st_size);
    if (hint > maxBytes) {
        error = TooLargeMessage(path, maxBytes);
        return Result::TooLarge;
    }
    // The spare byte lets the end be found without growing: for 500 bytes the buffer has 501, the
    // first read can fill 500 and the next asks for 1 and gets 0.
    bytes.resize(hint > 0 ? hint + 1 : 4096);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > maxBytes) {
                bytes.clear();
                error = TooLargeMessage(path, maxBytes);
                return Result::TooLarge;
            }
            // One byte beyond the limit is enough to prove a file too large. With a limit of 10000
            // and no size hint the buffer goes from 4096 to 8192 to 10001; if that fills up too,
            // the check above refuses the file. As done is at most maxBytes here, the buffer
            // always grows.
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        const ssize_t n = read(fd, &bytes[done], bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int reason = errno;
            bytes.clear();
            error = wxString::Format(_("Cannot read '%s': %s"), path, wxSysErrorMsgStr(reason));
            return Result::Failed;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // Needed when the first buffer is already larger than the limit: with a limit of 10 and a hint
    // of 0, a text of 50 bytes ends within the 4096 and never reaches the check in the loop.
    if (done > maxBytes) {
        bytes.clear();
        error = TooLargeMessage(path, maxBytes);
        return Result::TooLarge;
    }
    // Cuts off the unused rest of the buffer, which would otherwise count as NUL bytes of the
    // file.
    bytes.resize(done);
    return Result::Read;
}
