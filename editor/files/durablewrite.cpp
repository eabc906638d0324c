#include "files/durablewrite.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

bool DurableWrite::WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool DurableWrite::WriteAll(int fd, const std::string& bytes)
{
    return WriteAll(fd, bytes.data(), bytes.size());
}

void DurableWrite::SyncFolder(const std::string& folder)
{
    // Makes a rename in it durable; a folder that cannot be opened or
    // synced still holds the complete new file.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}
