/*
 * Makes a folder with a unique name and later empties and deletes it. path_ is set only by a
 * successful Create, so Remove touches no other folder and does nothing when called again.
 */
#include "temporaryfolder.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

TemporaryFolder::~TemporaryFolder()
{
    Remove();
}

bool TemporaryFolder::Create()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vessa-run-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a buffer it may change.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        return false;
    path_ = name.data();
    return true;
}

void TemporaryFolder::Remove()
{
    if (path_.empty())
        return;
    // Only what this program put there: plain files, no subfolders.
    if (DIR* folder = opendir(path_.c_str())) {
        while (const dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                unlink((path_ + "/" + name).c_str());
        }
        closedir(folder);
    }
    // Fails if anything is left inside, and the folder then stays.
    rmdir(path_.c_str());
    path_.clear();
}
