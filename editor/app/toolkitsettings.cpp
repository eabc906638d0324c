/*
 * Probes for the two buses and records the outcome in environment variables, GSETTINGS_BACKEND and
 * NO_AT_BRIDGE. Choose does the reading of the environment and passes the values on, so the two
 * checks depend on their arguments alone. The session bus is settled first because its result also
 * enters the accessibility check. Connecting to the X server is the last resort, tried when no
 * cheaper test has answered.
 */
#include "app/toolkitsettings.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>

namespace {

bool IsSet(const char* value)
{
    // An empty variable counts as unset, which is why Choose calls setenv with overwriting on.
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

// XCB hands out replies allocated with malloc, which the caller must free; a null reply is
// skipped.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&free)>;

// Whether the root window of the display's default screen carries the
// address of an accessibility bus, as the bus's launcher leaves it.
bool AnnouncedOnRootWindow(const char* display)
{
    int screen = 0;
    // Never null, even on failure, so the disconnect below runs on every path. A display of ":0.1"
    // sets screen to 1.
    xcb_connection_t* connection = xcb_connect(display, &screen);
    bool announced = false;
    const char name[] = "AT_SPI_BUS";
    if (xcb_connection_has_error(connection) == 0) {
        // Only if it exists: a name never made cannot name a property.
        const ReplyPtr<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                                  nullptr),
            &free);
        xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
        // Screen 1 takes one step; if the screens run out first, rem is 0 and data must not be
        // read.
        for (; screen > 0 && roots.rem > 0; --screen)
            xcb_screen_next(&roots);
        if (atom && atom->atom != XCB_ATOM_NONE && roots.rem > 0) {
            // Asks for zero bytes of the value: the reply's type alone tells whether the property
            // exists.
            const ReplyPtr<xcb_get_property_reply_t> property(
                xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 0, roots.data->root, atom->atom,
                                                        XCB_ATOM_ANY, 0, 0),
                                       nullptr),
                &free);
            announced = property && property->type != XCB_ATOM_NONE;
        }
    }
    xcb_disconnect(connection);
    return announced;
}

} // namespace

void ToolkitSettings::Choose()
{
    const bool sessionBus = SessionBusReachable(getenv("DBUS_SESSION_BUS_ADDRESS"),
                                                getenv("XDG_RUNTIME_DIR"), getenv("PATH"));
    if (!sessionBus && !IsSet(getenv("GSETTINGS_BACKEND")))
        setenv("GSETTINGS_BACKEND", "memory", 1);
    // Any non-empty value stands, even "0", and spares the connection to the display.
    if (!IsSet(getenv("NO_AT_BRIDGE"))
        && !AccessibilityBusReachable(sessionBus, getenv("AT_SPI_BUS_ADDRESS"), getenv("DISPLAY"),
                                      getenv("WAYLAND_DISPLAY")))
        setenv("NO_AT_BRIDGE", "1", 1);
}

bool ToolkitSettings::SessionBusReachable(const char* address, const char* runtimeDir,
                                          const char* path)
{
    if (IsSet(address))
        return true;
    if (IsSet(runtimeDir) && IsSocket(std::string(runtimeDir) + "/bus"))
        return true;
    return OnPath(path, "dbus-launch");
}

bool ToolkitSettings::AccessibilityBusReachable(bool sessionBus, const char* address,
                                                const char* display, const char* waylandDisplay)
{
    if (sessionBus || IsSet(address))
        return true;
    return IsSet(display) && !IsSet(waylandDisplay) && AnnouncedOnRootWindow(display);
}
