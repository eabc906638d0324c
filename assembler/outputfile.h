// A file that the assembler writes: bytes gather in one buffer and reach the
// file in large writes, and every write is checked, so that a full disk or
// a failing device ends as a failure and never as a quiet success.
#ifndef TARNIC_OUTPUTFILE_H
#define TARNIC_OUTPUTFILE_H

#include <cassert>
#include <cstddef>
#include <cstring>
#include <string>

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates (or truncates) the file for writing; false when it cannot.
    bool Create(const std::string& path);
    bool IsOpen() const { return descriptor >= 0; }
    int Descriptor() const { return descriptor; }
    const std::string& Path() const { return path; }

    void Write(const char* bytes, std::size_t size)
    {
        if (size > kBufferSize - used)
            WriteLarge(bytes, size);
        else {
            std::memcpy(buffer + used, bytes, size);
            used += size;
        }
    }
    void Write(const char* text) { Write(text, std::strlen(text)); }

    // Room for size bytes (at most kMaxReserve) right in the buffer, for a
    // writer that formats in place instead of copying; Commit then counts
    // what it wrote there.
    char* Reserve(std::size_t size)
    {
        assert(size <= kMaxReserve);
        if (size > kBufferSize - used)
            Flush();
        return buffer + used;
    }
    void Commit(std::size_t size) { used += size; }

    // Hands the buffered bytes to the file; false once any write failed.
    bool Flush();
    // Flushes and closes; true when every byte written reached the file.
    bool Close();
    // Closes without checking and deletes the file, so that nothing
    // incomplete is left behind.
    void Remove();

    static constexpr std::size_t kMaxReserve = 1 << 12;

private:
    static constexpr std::size_t kBufferSize = 1 << 17;

    void WriteLarge(const char* bytes, std::size_t size);
    void WriteOut(const char* bytes, std::size_t size);

    int descriptor = -1;
    bool failed = false;
    std::string path;
    std::size_t used = 0;
    char buffer[kBufferSize];
};

#endif
