/*
 * Runs the program as a child process and handles it from outside, as a user at the screen would.
 * The constructor spawns it with an adjusted environment, and the methods find, activate and
 * measure its windows through the xdotool and xwininfo commands, whose printed output they parse.
 * Window searches are limited to the child's process id. That id is also what the destructor
 * kills, so it is set to -1 once no child is left to end.
 */
#include "kestrelprocess.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "guitest.h"

extern char** environ;

namespace {

// Returns what the command prints on standard output, or an empty string if it cannot be started.
// Lines longer than the buffer arrive in pieces and are joined again.
std::string Run(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

} // namespace

KestrelProcess::KestrelProcess(const std::string& configHome, const std::vector<std::string>& args,
                               const std::vector<std::string>& environment,
                               const std::string& stderrFile)
{
    // The tests' own environment, then the settings given: NAME=VALUE
    // replaces or adds, a bare name removes.
    std::map<std::string, std::string> variables;
    // Stores the whole entry under its name, so "LANG=C" is kept under "LANG" and a later entry of
    // that name replaces it. Entries from the caller come last and so can override even
    // XDG_CONFIG_HOME.
    auto apply = [&variables](const std::string& entry) {
        const std::string::size_type equals = entry.find('=');
        if (equals == std::string::npos)
            variables.erase(entry);
        else
            variables[entry.substr(0, equals)] = entry;
    };
    for (char** entry = environ; *entry; ++entry)
        apply(*entry);
    apply("XDG_CONFIG_HOME=" + configHome);
    for (const std::string& entry : environment)
        apply(entry);
    std::vector<std::string> settings;
    for (const auto& variable : variables)
        settings.push_back(variable.second);
    // Holds pointers into the strings of settings, which must be complete by now: adding to it
    // later could move them. The list ends with a null pointer, as does argv.
    std::vector<char*> env;
    for (std::string& setting : settings)
        env.push_back(&setting[0]);
    env.push_back(nullptr);
    char program[] = KESTREL_PATH;
    std::vector<std::string> arguments(args);
    std::vector<char*> argv{program};
    for (std::string& arg : arguments)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stderrFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&pid, program, &actions, nullptr, argv.data(), env.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

KestrelProcess::~KestrelProcess()
{
    // The check matters: kill() with -1 would signal every process this user may signal. Waiting
    // afterwards reaps the child, so no zombie stays.
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

unsigned long KestrelProcess::WaitForMainWindow(int timeoutMs)
{
    unsigned long window = 0;
    // The window appears some time after the spawn, so the search is repeated. No output leaves
    // window at 0; of several matches the first is taken.
    WaitFor([&] {
        std::istringstream found(Run("xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                     " --name '^Kestrel - ' 2>/dev/null"));
        found >> window;
        return window != 0;
    }, timeoutMs);
    return window;
}

bool KestrelProcess::ShowsWindow(const std::string& pattern) const
{
    return FindWindow(pattern) != 0;
}

unsigned long KestrelProcess::FindWindow(const std::string& pattern) const
{
    // The pattern stands in single quotes for the shell, so it must not contain one.
    std::istringstream found(Run("xdotool search --all --onlyvisible --pid " + std::to_string(pid)
                                 + " --name '" + pattern + "' 2>/dev/null"));
    unsigned long window = 0;
    found >> window;
    return window;
}

bool KestrelProcess::Activate(unsigned long window) const
{
    Run("xdotool windowactivate --sync " + std::to_string(window) + " 2>/dev/null");
    // Asks which window is active now instead of relying on the request having worked.
    return Run("xdotool getactivewindow 2>/dev/null").find(std::to_string(window)) == 0;
}

void KestrelProcess::PressKey(unsigned long window, const std::string& key) const
{
    Activate(window);
    // Typed into the active window, as a user would: GTK ignores keys sent
    // to a window directly.
    Run("xdotool key " + key + " 2>/dev/null");
}

wxRect KestrelProcess::Geometry(unsigned long window) const
{
    // xwininfo, since xdotool counts the window's offset in its frame twice.
    std::istringstream info(Run("xwininfo -id " + std::to_string(window) + " 2>/dev/null"));
    wxRect rect;
    std::string line;
    while (std::getline(info, line)) {
        const std::string::size_type colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // A line such as "  Width: 640" gives the key "  Width", with its two leading spaces, and
        // the value 640. If the window is gone nothing matches and the rectangle stays empty.
        const std::string key = line.substr(0, colon);
        const int value = atoi(line.c_str() + colon + 1);
        if (key.find("Absolute upper-left X") != std::string::npos) rect.x = value;
        else if (key.find("Absolute upper-left Y") != std::string::npos) rect.y = value;
        else if (key == "  Width") rect.width = value;
        else if (key == "  Height") rect.height = value;
    }
    return rect;
}

int KestrelProcess::Quit(unsigned long window)
{
    PressKey(window, "ctrl+q");
    return WaitForExit();
}

int KestrelProcess::WaitForExit(int timeoutMs)
{
    int status = -1;
    // With WNOHANG waitpid returns 0 while the child still runs, so the tests' own event loop
    // keeps turning between the polls.
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
    if (!ended)
        return -1;
    // The child is reaped and its id may be given to another process, so the destructor must not
    // signal it. After a timeout the id is kept, and the destructor ends the child.
    pid = -1;
    // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS: on Linux, exit code
    // 3 arrives as 768.
    return status;
}
