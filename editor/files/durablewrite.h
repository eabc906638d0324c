// The two steps that every write meant to last is made of: all the bytes
// into an open file, going on after interruptions, and a sync of the folder
// so that a file renamed or created in it stays. The safe writer and the
// in-place backup both build on them.
#ifndef KESTREL_DURABLEWRITE_H
#define KESTREL_DURABLEWRITE_H

#include <cstddef>
#include <string>

class DurableWrite {
public:
    // Writes all of data to fd; false on an error (errno tells which).
    static bool WriteAll(int fd, const char* data, std::size_t size);
    static bool WriteAll(int fd, const std::string& bytes);
    // Syncs a folder, so that a file renamed or created in it stays.
    static void SyncFolder(const std::string& folder);
};

#endif
