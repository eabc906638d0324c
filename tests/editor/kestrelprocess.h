// The real program in a process of its own, on the tests' display: for what
// only a fresh start shows (the toolkit's first window, the final clean-up).
#ifndef KESTREL_TESTS_KESTRELPROCESS_H
#define KESTREL_TESTS_KESTRELPROCESS_H

#include <string>
#include <vector>

#include <sys/types.h>

#include <wx/gdicmn.h>

class KestrelProcess {
public:
    // Starts the program with its settings in configHome and the given
    // command-line arguments. environment holds NAME=VALUE settings that
    // replace or add to the tests' own, and bare names to remove; standard
    // error goes to stderrFile when one is given.
    explicit KestrelProcess(const std::string& configHome,
                            const std::vector<std::string>& args = {},
                            const std::vector<std::string>& environment = {},
                            const std::string& stderrFile = std::string());
    ~KestrelProcess();

    // The X window of the main window once it is on the screen; 0 when it
    // did not appear in time.
    unsigned long WaitForMainWindow(int timeoutMs = 20000);
    // Whether the program shows a window whose title matches pattern.
    bool ShowsWindow(const std::string& pattern) const;
    // The first such window, 0 when there is none.
    unsigned long FindWindow(const std::string& pattern) const;
    // Makes the main window the active one, as a click on it would.
    bool Activate(unsigned long window) const;
    // Sends a key (in xdotool's names, such as "F1") to the window.
    void PressKey(unsigned long window, const std::string& key) const;
    // The window's client area on the screen.
    wxRect Geometry(unsigned long window) const;
    // Quits by the keyboard (Ctrl+Q), as a user would, and waits for the
    // program to end: the wait status, as WaitForExit gives it.
    int Quit(unsigned long window);
    // The wait status once the program has ended; -1 when it did not end
    // in time (it is then killed).
    int WaitForExit(int timeoutMs = 20000);

private:
    pid_t pid = -1;
};

#endif
