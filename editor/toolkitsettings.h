// Where the toolkit keeps settings of its own, such as the size and the
// columns of the file chooser.
#ifndef KESTREL_TOOLKITSETTINGS_H
#define KESTREL_TOOLKITSETTINGS_H

class ToolkitSettings {
public:
    // Before the toolkit starts: without a session bus the desktop's
    // settings service cannot be reached, and every change the file chooser
    // makes would print a warning on standard error (a remote X session, a
    // bare window manager); the settings then stay in memory. A choice made
    // in the environment stands.
    static void Choose();
    // Whether GLib can reach a session bus: through an address in the
    // environment, the user's bus socket in the runtime folder, or
    // dbus-launch found on the path to start one. Null means unset.
    static bool SessionBusReachable(const char* address, const char* runtimeDir, const char* path);
};

#endif
