// The toolkit's own settings: kept by the desktop's service when a session
// bus can be reached, in memory otherwise, so that the file chooser prints
// no warnings where there is no bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>

#include "guitest.h"
#include "kestrelprocess.h"
#include "toolkitsettings.h"

namespace {

wxString MakeTempFolder(const char* prefix)
{
    const wxString folder = wxFileName::CreateTempFileName(prefix);
    wxRemoveFile(folder);
    wxMkdir(folder);
    return folder;
}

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
    kestrel.PressKey(window, "ctrl+q");
    EXPECT_TRUE(WIFEXITED(kestrel.WaitForExit()));

    EXPECT_EQ("", ReadBytes(errors));
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
}
