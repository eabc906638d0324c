// What the toolkit is told before it starts: where it keeps settings of its
// own, such as the size and the columns of the file chooser, and whether its
// accessibility bridge is started.
#ifndef KESTREL_TOOLKITSETTINGS_H
#define KESTREL_TOOLKITSETTINGS_H

class ToolkitSettings {
public:
    // Before the toolkit starts: without a session bus the desktop's
    // settings service cannot be reached, and every change the file chooser
    // makes would print a warning on standard error (a remote X session, a
    // bare window manager); the settings then stay in memory. A choice made
    // in the environment stands.
    // Nor is the accessibility bridge started when it could not find the
    // accessibility bus: looking for it in vain, it forks the whole program
    // to run a bus launcher that is not there, the largest wait of a start
    // in such a session.
    static void Choose();
    // Whether GLib can reach a session bus: through an address in the
    // environment, the user's bus socket in the runtime folder, or
    // dbus-launch found on the path to start one. Null means unset.
    static bool SessionBusReachable(const char* address, const char* runtimeDir, const char* path);
    // Whether the accessibility bridge would find the accessibility bus,
    // looking where it looks: an address in the environment, one announced
    // on the root window of the X display (not under Wayland), or the
    // session bus. Null means unset.
    static bool AccessibilityBusReachable(bool sessionBus, const char* address, const char* display,
                                          const char* waylandDisplay);
};

#endif
