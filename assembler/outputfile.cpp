#include "outputfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

OutputFile::~OutputFile()
{
    if (descriptor >= 0)
        ::close(descriptor);
}

bool OutputFile::Create(const std::string& name)
{
    if (descriptor >= 0)
        ::close(descriptor);
    // The same file and permissions as fopen(name, "w") would give.
    descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    // Only a file this object created may be removed by it.
    path = descriptor >= 0 ? name : std::string();
    failed = false;
    used = 0;
    return descriptor >= 0;
}

void OutputFile::WriteOut(const char* bytes, std::size_t size)
{
    // After a failure nothing more is written: the file is lost anyway.
    while (size > 0 && !failed) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written > 0) {
            bytes += written;
            size -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            failed = true;  // an error, or a device that takes nothing
        }
    }
}

void OutputFile::WriteLarge(const char* bytes, std::size_t size)
{
    Flush();
    if (size >= kBufferSize) {
        WriteOut(bytes, size);
        return;
    }
    std::memcpy(buffer, bytes, size);
    used = size;
}

bool OutputFile::Flush()
{
    if (descriptor >= 0 && used > 0)
        WriteOut(buffer, used);
    used = 0;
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

void OutputFile::Remove()
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    used = 0;
    if (!path.empty())
        std::remove(path.c_str());
}
