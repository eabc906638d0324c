/*
 * Gives a test its own directory under /tmp, created by the constructor and deleted with its
 * contents by the destructor. Assemble first copies the source in through Write, so the assembler
 * runs on a file inside the folder.
 */
#include "tempfolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <ftw.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

TempFolder::TempFolder()
{
    char name[] = "/tmp/machine-test-XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("mkdtemp failed");
    folder_ = name;
}

TempFolder::~TempFolder()
{
    // FTW_DEPTH visits a directory after its contents, as remove deletes only empty ones; FTW_PHYS
    // keeps the walk from following symbolic links.
    nftw(
        folder_.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

int TempFolder::Assemble(const std::string& source, const std::string& stem) const
{
    std::ifstream in(source, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string copy = Write(stem + ".src", text);
    const char* argv[] = {TARNIC_PATH, "-l", copy.c_str(), nullptr};
    pid_t pid;
    if (posix_spawn(&pid, TARNIC_PATH, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1, like a failed spawn.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
