#include "outputfile.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

OutputFile::~OutputFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool OutputFile::Open(const std::string& name)
{
    if (descriptor >= 0)
        ::close(descriptor);
    failed = false;
    used = 0;
    written = 0;
    stale = 0;
    path.clear();
    struct stat info {};
    const bool existed = ::stat(name.c_str(), &info) == 0;
    // Not blocking: a FIFO with no reader fails at once instead of waiting.
    // No truncation yet, and the permissions that fopen(name, "w") gives.
    descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    if (::fstat(descriptor, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode))) {
        ::close(descriptor);
        descriptor = -1;
        return false;
    }
    // Writes wait as usual: a terminal may be slow.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    created = !existed;
    regular = S_ISREG(info.st_mode);
    device = info.st_dev;
    inode = info.st_ino;
    path = name;
    char* resolved = ::realpath(name.c_str(), nullptr);
    target = resolved != nullptr ? resolved : "";
    std::free(resolved);
    return true;
}

bool OutputFile::Truncate()
{
    written = 0;
    stale = 0;
    if (descriptor < 0 || !regular)
        return true;
    // The old bytes are dropped as holes, the length cut when writing ends
    // (Flush): a file cut to nothing has ext4 write it out at its close and
    // the next run wait for that, where the rest of its bytes were still
    // only in memory, about a tenth of a run each time.
    struct stat info {};
    if (::fstat(descriptor, &info) == 0 && info.st_size > 0 &&
        ::fallocate(descriptor, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, info.st_size) == 0) {
        stale = info.st_size;
        return true;
    }
    return ::ftruncate(descriptor, 0) == 0;
}

bool OutputFile::Create(const std::string& name)
{
    return Open(name) && Truncate();
}

bool OutputFile::IsSameFileAs(int other) const
{
    struct stat info {};
    return descriptor >= 0 && ::fstat(other, &info) == 0 && info.st_dev == device && info.st_ino == inode;
}

void OutputFile::WriteOut(const char* bytes, std::size_t size)
{
    // After a failure nothing more is written: the file is lost anyway.
    while (size > 0 && !failed) {
        const ssize_t count = ::write(descriptor, bytes, size);
        if (count > 0) {
            bytes += count;
            size -= static_cast<std::size_t>(count);
            written += count;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            failed = true;  // an error, or a device that takes nothing
        }
    }
}

void OutputFile::WriteBlock()
{
    WriteOut(buffer, kBufferSize);
    used -= kBufferSize;
    std::memmove(buffer, buffer + kBufferSize, used);
}

void OutputFile::WriteLarge(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const std::size_t part = std::min(size, kBufferSize - used);
        std::memcpy(buffer + used, bytes, part);
        bytes += part;
        size -= part;
        Commit(part);
    }
}

bool OutputFile::StartOver()
{
    used = 0;
    if (descriptor < 0)
        return !failed;
    if (!regular || ::ftruncate(descriptor, 0) != 0 || ::lseek(descriptor, 0, SEEK_SET) != 0)
        failed = true;
    written = 0;
    stale = 0;
    return !failed;
}

bool OutputFile::Flush()
{
    if (descriptor >= 0 && used > 0)
        WriteOut(buffer, used);
    used = 0;
    // What is left of the old bytes past the new end goes.
    if (descriptor >= 0 && !failed && stale > written) {
        if (::ftruncate(descriptor, written) != 0)
            failed = true;
        stale = 0;
    }
    return !failed;
}

bool OutputFile::Close()
{
    if (descriptor < 0)
        return !failed;
    Flush();
    // Some file systems report a failed write only when the file is closed.
    if (::close(descriptor) != 0)
        failed = true;
    descriptor = -1;
    return !failed;
}

void OutputFile::Erase() const
{
    if (!regular || target.empty())
        return;
    const char* name = target.c_str();
    struct stat info {};
    // Closed already (a failure that close reported): opened again to be
    // emptied, if the name still leads to the file that was written.
    const int file = descriptor >= 0 ? descriptor : ::open(name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file >= 0 && ::fstat(file, &info) == 0 && info.st_dev == device && info.st_ino == inode &&
        ::ftruncate(file, 0) != 0) {
        // Nothing more can be done; the deletion may still succeed.
    }
    if (file >= 0 && file != descriptor)
        ::close(file);
    // Through a link the file written is its target: that one goes, and
    // only if it is still the file that was written.
    if (::lstat(name, &info) == 0 && S_ISREG(info.st_mode) && info.st_dev == device && info.st_ino == inode)
        ::unlink(name);
}

void OutputFile::Discard(bool removeFile)
{
    if (removeFile && !path.empty())
        Erase();
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    used = 0;
    regular = false;
    path.clear();
}

void OutputFile::Remove()
{
    Discard(true);
}

void OutputFile::Abandon()
{
    Discard(created);
}
