// A file that the assembler writes: bytes gather in one buffer and reach the
// file in large writes, and every write is checked, so that a full disk or
// a failing device ends as a failure and never as a quiet success.
#ifndef TARNIC_OUTPUTFILE_H
#define TARNIC_OUTPUTFILE_H

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string>

#include <sys/types.h>

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens the file for writing, creating it if need be but keeping what it
    // holds, so that a run that fails to open a later output has destroyed
    // nothing. Only a regular file or a character device (/dev/null, a
    // terminal) is accepted: a FIFO without a reader would block for ever.
    // False when it cannot.
    bool Open(const std::string& path);
    // Empties an open regular file; a device has nothing to empty.
    bool Truncate();
    // Open and Truncate.
    bool Create(const std::string& path);
    bool IsOpen() const { return descriptor >= 0; }
    bool IsRegular() const { return regular; }
    int Descriptor() const { return descriptor; }
    const std::string& Path() const { return path; }

    void Write(const char* bytes, std::size_t size)
    {
        if (size > kMaxReserve) {
            WriteLarge(bytes, size);
            return;
        }
        std::memcpy(buffer + used, bytes, size);
        Commit(size);
    }
    void Write(const char* text) { Write(text, std::strlen(text)); }

    // Room for size bytes (at most kMaxReserve) right in the buffer, for a
    // writer that formats in place instead of copying; Commit then counts
    // what it wrote there.
    char* Reserve(std::size_t size)
    {
        assert(size <= kMaxReserve);
        (void)size;  // less than kBufferSize is ever held: there is room
        return buffer + used;
    }
    void Commit(std::size_t size)
    {
        used += size;
        if (used >= kBufferSize)
            WriteBlock();
    }

    // Forgets what was written: the buffer and an open regular file are
    // emptied, and writing starts at its beginning again. False once any
    // write failed, or when it cannot be emptied.
    bool StartOver();
    // Hands the buffered bytes to the file; false once any write failed.
    bool Flush();
    // Flushes and closes; true when every byte written reached the file.
    bool Close();
    // Closes without checking and deletes the regular file that was written
    // (the target, when the path is a link; the link stays as it was), so
    // that nothing incomplete is left behind. The file is emptied first:
    // a folder that forbids the deletion, or a second hard link, would
    // otherwise keep it cut off in the middle of a line.
    void Remove();
    // What Remove does to the file, with the descriptor left open, and
    // async-signal-safe: for a handler of a signal that ends the program.
    void Erase() const;
    // Closes without checking, and deletes the file only if Open created
    // it: for an output that was opened but never written.
    void Abandon();
    // Whether the open file is the one behind descriptor.
    bool IsSameFileAs(int descriptor) const;

    static constexpr std::size_t kMaxReserve = 1 << 12;

private:
    // The file is written in blocks of this size at offsets that are
    // multiples of it, until the end: the kernel then fills its large
    // cache pages whole, and writes that cut them cost a third more.
    static constexpr std::size_t kBufferSize = 1 << 17;

    // Writes the first block and moves what follows it to the start.
    void WriteBlock();
    void WriteLarge(const char* bytes, std::size_t size);
    void WriteOut(const char* bytes, std::size_t size);
    void Discard(bool removeFile);

    int descriptor = -1;
    bool failed = false;
    bool created = false;  // by Open: no file of that name existed before
    bool regular = false;
    dev_t device = 0;      // the file written, to find it again by its path
    ino_t inode = 0;
    std::string path;
    // The file's own path, links resolved once it is open, so that erasing
    // it needs no call that a signal handler may not make. Assigned only by
    // Open, so that its text never moves while a handler may read it.
    std::string target;
    off_t written = 0;     // bytes written to the file since it was emptied
    off_t stale = 0;       // the old length, while old bytes lie past written
    std::size_t used = 0;  // always less than kBufferSize between calls
    char buffer[kBufferSize + kMaxReserve];
};

#endif
