// The toolkit's own settings: kept by the desktop's service when a session
// bus can be reached, in memory otherwise, so that the file chooser prints
// no warnings where there is no bus; and the accessibility bridge, started
// only where it can find its bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>

#include "guitest.h"
#include "kestrelprocess.h"
#include "app/toolkitsettings.h"

namespace {

// A listening socket at path, as the user's session bus has.
int ListenAt(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 1) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void WriteFile(const std::string& path, mode_t mode)
{
    WriteBytes(path, "#!/bin/sh\n");
    chmod(path.c_str(), mode);
}

// Sets (or, given null, removes) variables of this process's environment
// for a while, putting back what was there.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = getenv(name);
            saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
            if (value != nullptr)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        for (const Saved& s : saved) {
            if (s.wasSet)
                setenv(s.name.c_str(), s.value.c_str(), 1);
            else
                unsetenv(s.name.c_str());
        }
    }

private:
    struct Saved {
        std::string name;
        bool wasSet;
        std::string value;
    };
    std::vector<Saved> saved;
};

std::string Variable(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr ? value : "(unset)";
}

} // namespace

TEST(ToolkitSettingsTest, ASessionBusIsFoundWhereGLibWouldFindOne)
{
    const std::string root = MakeTempFolder("kestrel-bus").ToStdString();
    const std::string withSocket = root + "/run", withFile = root + "/run-file";
    mkdir(withSocket.c_str(), 0700);
    mkdir(withFile.c_str(), 0700);
    const int bus = ListenAt(withSocket + "/bus");
    ASSERT_GE(bus, 0);
    WriteFile(withFile + "/bus", 0600);

    const std::string launcher = root + "/bin", notRunnable = root + "/bin-plain",
                      folderNamed = root + "/bin-folder";
    mkdir(launcher.c_str(), 0700);
    mkdir(notRunnable.c_str(), 0700);
    mkdir(folderNamed.c_str(), 0700);
    WriteFile(launcher + "/dbus-launch", 0700);
    WriteFile(notRunnable + "/dbus-launch", 0600);
    mkdir((folderNamed + "/dbus-launch").c_str(), 0700);

    const std::string elsewhere = "/nonexistent:" + launcher;
    const struct {
        const char* address;
        const char* runtimeDir;
        const char* path;
        bool reachable;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", nullptr, nullptr, true},
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},
        {nullptr, withSocket.c_str(), nullptr, true},
        {nullptr, withFile.c_str(), nullptr, false},     // not a socket
        {nullptr, root.c_str(), nullptr, false},         // no bus there
        {nullptr, nullptr, launcher.c_str(), true},      // dbus-launch starts one
        {nullptr, nullptr, elsewhere.c_str(), true},
        {nullptr, nullptr, notRunnable.c_str(), false},
        {nullptr, nullptr, folderNamed.c_str(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reachable, ToolkitSettings::SessionBusReachable(c.address, c.runtimeDir, c.path))
            << (c.address ? c.address : "(unset)") << " | " << (c.runtimeDir ? c.runtimeDir : "(unset)")
            << " | " << (c.path ? c.path : "(unset)");
    }
    close(bus);
    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
}

// The bridge finds its bus through an address in the environment, one left
// on the X root window by the bus's launcher, or the session bus.
TEST(ToolkitSettingsTest, TheAccessibilityBusIsFoundWhereTheBridgeWouldFindIt)
{
    const char* display = getenv("DISPLAY");
    ASSERT_NE(nullptr, display);
    const struct {
        bool sessionBus;
        const char* address;
        const char* display;
        const char* waylandDisplay;
        bool announced;
        bool reachable;
    } cases[] = {
        {true, nullptr, display, nullptr, false, true},
        {false, "unix:path=/run/user/1000/at-spi/bus", display, nullptr, false, true},
        {false, nullptr, display, nullptr, false, false},
        {false, nullptr, display, nullptr, true, true},
        {false, "", display, nullptr, true, true},
        // Under Wayland the bridge reads nothing from the X display.
        {false, nullptr, display, "wayland-0", true, false},
        {false, nullptr, nullptr, nullptr, true, false},
        {false, nullptr, ":4711", nullptr, true, false},  // no such display
    };
    for (const auto& c : cases) {
        const std::string xprop = c.announced
            ? "xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS unix:path=/tmp/kestrel-a11y"
            : "xprop -root -remove AT_SPI_BUS";
        ASSERT_EQ(0, std::system(xprop.c_str()));
        EXPECT_EQ(c.reachable, ToolkitSettings::AccessibilityBusReachable(
                                   c.sessionBus, c.address, c.display, c.waylandDisplay))
            << c.sessionBus << " | " << (c.address ? c.address : "(unset)") << " | "
            << (c.display ? c.display : "(unset)") << " | "
            << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " | " << c.announced;
    }
    EXPECT_EQ(0, std::system("xprop -root -remove AT_SPI_BUS"));
}

// What the toolkit is told follows from the buses there are; what the user
// set stands.
TEST(ToolkitSettingsTest, TheToolkitIsToldWhatItWillFind)
{
    ASSERT_EQ(0, std::system("xprop -root -remove AT_SPI_BUS"));
    const struct {
        const char* busAddress;
        const char* backend;
        const char* noBridge;
        const char* expectedBackend;
        const char* expectedNoBridge;
    } cases[] = {
        {nullptr, nullptr, nullptr, "memory", "1"},
        {"unix:path=/run/user/1000/bus", nullptr, nullptr, "(unset)", "(unset)"},
        {nullptr, "dconf", "0", "dconf", "0"},
    };
    for (const auto& c : cases) {
        ScopedEnvironment environment({{"DBUS_SESSION_BUS_ADDRESS", c.busAddress},
                                       {"XDG_RUNTIME_DIR", "/nonexistent"},
                                       {"PATH", "/nonexistent"},
                                       {"AT_SPI_BUS_ADDRESS", nullptr},
                                       {"WAYLAND_DISPLAY", nullptr},
                                       {"GSETTINGS_BACKEND", c.backend},
                                       {"NO_AT_BRIDGE", c.noBridge}});
        ToolkitSettings::Choose();
        EXPECT_EQ(c.expectedBackend, Variable("GSETTINGS_BACKEND")) << Variable("DBUS_SESSION_BUS_ADDRESS");
        EXPECT_EQ(c.expectedNoBridge, Variable("NO_AT_BRIDGE")) << Variable("DBUS_SESSION_BUS_ADDRESS");
    }
}

// Without a bus, the file chooser's settings went to a service it could not
// reach, with a warning for each of them.
TEST(ToolkitSettingsProcess, TheFileChooserWarnsOfNothingWithoutASessionBus)
{
    const wxString home = MakeTempFolder("kestrel-nobus");
    const std::string runtime = (home + "/run").ToStdString();
    mkdir(runtime.c_str(), 0700);
    const std::string errors = (home + "/stderr.txt").ToStdString();
    KestrelProcess kestrel(home.ToStdString(), {},
                           {"DBUS_SESSION_BUS_ADDRESS", "GSETTINGS_BACKEND", "XDG_RUNTIME_DIR=" + runtime,
                            "PATH=" + runtime},
                           errors);
    const unsigned long window = kestrel.WaitForMainWindow();
    ASSERT_NE(0u, window);
    kestrel.PressKey(window, "ctrl+o");
    ASSERT_TRUE(WaitFor([&] { return kestrel.ShowsWindow("^Open$"); }, 10000));
    PumpEvents(500);
    // Typed into the chooser, which has the focus.
    ASSERT_EQ(0, std::system("xdotool key Escape"));
    ASSERT_TRUE(WaitFor([&] { return !kestrel.ShowsWindow("^Open$"); }, 10000));
    EXPECT_TRUE(WIFEXITED(kestrel.Quit(window)));

    EXPECT_EQ("", ReadBytes(errors));
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}
