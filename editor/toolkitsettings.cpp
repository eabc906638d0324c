/*
 * Selects GLib's in-memory settings backend when no session bus seems reachable. The decision
 * works on values passed in from the environment, trying a set address first, then the socket,
 * then a search of the path.
 */
#include "toolkitsettings.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

namespace {

bool IsSet(const char* value)
{
    return value != nullptr && *value != '\0';
}

bool IsSocket(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

bool OnPath(const char* path, const wxString& program)
{
    if (!IsSet(path))
        return false;
    wxPathList folders;
    folders.Add(wxStringTokenize(path, ":"));
    const wxString found = folders.FindAbsoluteValidPath(program);
    return !found.empty() && wxFileName::IsFileExecutable(found);
}

} // namespace

void ToolkitSettings::Choose()
{
    if (IsSet(getenv("GSETTINGS_BACKEND")))
        return;
    // The last argument of setenv replaces an existing value: a variable that is set but empty
    // gets this far and would otherwise stay empty.
    if (!SessionBusReachable(getenv("DBUS_SESSION_BUS_ADDRESS"), getenv("XDG_RUNTIME_DIR"),
                             getenv("PATH")))
        setenv("GSETTINGS_BACKEND", "memory", 1);
}

bool ToolkitSettings::SessionBusReachable(const char* address, const char* runtimeDir,
                                          const char* path)
{
    // The address is taken at its word; no connection is tried.
    if (IsSet(address))
        return true;
    if (IsSet(runtimeDir) && IsSocket(std::string(runtimeDir) + "/bus"))
        return true;
    return OnPath(path, "dbus-launch");
}
