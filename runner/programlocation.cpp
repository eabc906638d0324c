/*
 * Finds paths from the place of the running executable, which Folder reads from /proc/self/exe.
 * FindTarnic and CatalogFolder both build on that folder, and each has a second choice when the
 * first is not there.
 */
#include "programlocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#ifndef VESSA_LOCALE_FROM_PROGRAM
// A string literal, since CatalogFolder joins it to "/" at compile time. For a program in /usr/bin
// the default gives /usr/bin/../share/locale.
#define VESSA_LOCALE_FROM_PROGRAM "../share/locale"
#endif

std::string ProgramLocation::Folder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    // readlink writes no terminating zero, so the string is made from the length.
    const std::string program(path, static_cast<std::size_t>(length));
    const auto slash = program.rfind('/');
    return slash == std::string::npos ? "" : program.substr(0, slash);
}

bool ProgramLocation::IsProgram(const std::string& path)
{
    // The file type is checked too, because folders commonly have the execute permission as well.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string ProgramLocation::FindTarnic()
{
    const std::string folder = Folder();
    if (!folder.empty() && IsProgram(folder + "/tarnic"))
        return folder + "/tarnic";
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return "";
    const std::string folders = path;
    // The loop runs with start equal to the size too, so that the empty entry after a last colon
    // counts: "/a:" tries /a, then the working folder.
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry is the working folder, as for the shell.
        const std::string entry = end == start ? "." : folders.substr(start, end - start);
        if (IsProgram(entry + "/tarnic"))
            return entry + "/tarnic";
        start = end + 1;
    }
    return "";
}

std::string ProgramLocation::CatalogFolder()
{
    const std::string folder = Folder();
    struct stat info {};
    const std::string installed = folder + "/" VESSA_LOCALE_FROM_PROGRAM;
    if (stat(installed.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return installed;
    return folder + "/locale";
}
