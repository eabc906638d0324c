// Runs the tarnic program on a source in a private folder and collects
// everything it produces.
#ifndef TARNIC_TESTS_TARNICRUN_H
#define TARNIC_TESTS_TARNICRUN_H

#include <string>
#include <utility>
#include <vector>

struct TarnicResult {
    int exitCode = -1;  // -1 when ended by a signal
    int signal = 0;     // the signal that ended it
    std::string out;  // standard output
    std::string err;  // standard error
    std::string mic;  // the .mic file, empty when it does not exist
    bool micExists = false;
    std::string lst;  // the listing, empty when it does not exist
    bool lstExists = false;
};

class TarnicRun {
public:
    TarnicRun();
    ~TarnicRun();
    TarnicRun(const TarnicRun&) = delete;
    TarnicRun& operator=(const TarnicRun&) = delete;

    const std::string& Folder() const { return folder; }
    std::string Path(const std::string& name) const { return folder + "/" + name; }
    void WriteFile(const std::string& name, const std::string& bytes) const;
    std::string ReadFile(const std::string& name) const;

    // Runs tarnic with the given arguments in the folder; its standard input
    // is a pipe that carries input, or nothing.
    TarnicResult Run(const std::vector<std::string>& args, const std::string& input = "") const;
    // Later runs may write files of at most this many bytes each (beyond
    // it, as under "ulimit -f", the signal SIGXFSZ is sent).
    void LimitFileSize(long bytes) { fileSizeLimit = bytes; }
    // Later runs may map at most this many bytes of memory.
    void LimitMemory(long bytes) { memoryLimit = bytes; }
    // Later runs are ended by SIGALRM after this many seconds, so that a run
    // that would wait for ever fails instead.
    void LimitTime(unsigned seconds) { timeLimit = seconds; }
    // In later runs standard output is a pipe whose reader has gone.
    void CloseStandardOutput() { outputClosed = true; }
    // Later runs start with these descriptors (0, 1, 2) closed, as a caller
    // that ran "exec >&- 2>&-" starts them; nothing of theirs is collected.
    void CloseDescriptors(std::vector<int> descriptors) { closedDescriptors = std::move(descriptors); }
    // Writes source as prog.src and assembles it, with "-l" when listing.
    TarnicResult Assemble(const std::string& source, bool listing = false) const;

private:
    std::string folder;
    long fileSizeLimit = 0;
    long memoryLimit = 0;
    unsigned timeLimit = 0;
    bool outputClosed = false;
    std::vector<int> closedDescriptors;
};

// A case's name and its source as one readable line for test output: line
// ends and other control or non-ASCII bytes escaped, a long source cut.
std::string DescribeCase(const char* name, const std::string& source);

#endif
