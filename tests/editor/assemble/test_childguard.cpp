// The programs Kestrel starts end with it, however it ends: killed with -9
// while a check runs, the check's tarnic, what tarnic started in its group
// and what it started in a session of its own all end; and tarnic inherits
// none of Kestrel's descriptors.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filename.h>

#include "assemble/childguard.h"
#include "guitest.h"
#include "kestrelprocess.h"
#include "processprobe.h"

namespace {

// The program with a stand-in tarnic beside it, since it runs the tarnic
// beside itself; the guard comes along.
class KestrelBesideFakeTarnic {
public:
    explicit KestrelBesideFakeTarnic(const std::string& tarnicBody)
        : folder(MakeTempFolder("kestrel-guarded"))
    {
        Copy(KESTREL_PATH, "Kestrel");
        Copy(ChildGuard::GuardProgram(), "kestrel-child-guard");
        WriteBytes(folder + "/tarnic", "#!/bin/sh\n" + tarnicBody);
        chmod((folder + "/tarnic").fn_str(), 0700);
    }
    ~KestrelBesideFakeTarnic() { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }

    std::string Path(const char* name) const { return std::string((folder + "/" + name).fn_str()); }
    wxString folder;

private:
    void Copy(const std::string& from, const char* name)
    {
        ASSERT_TRUE(wxCopyFile(from, folder + "/" + name));
        chmod((folder + "/" + name).fn_str(), 0700);
    }
};

} // namespace

TEST(ChildGuard, TarnicAndAllItStartedEndWhenKestrelIsKilled)
{
    ASSERT_FALSE(ChildGuard::GuardProgram().empty()) << "the guard is built beside the programs";
    // The check's run notes its own descriptors and its id, leaves one
    // process in its group and one in a session of its own, and hangs.
    KestrelBesideFakeTarnic kestrel(
        "ls -l /proc/self/fd > \"${0%/*}/fds\"\n"
        "dir=$(dirname \"$0\")\n"
        "setsid sleep 60 & echo $! > \"$dir/escaped\"\n"
        "sleep 60 & echo $! > \"$dir/grandchild\"\n"
        "echo $$ > \"$dir/tarnic.pid\"\n"
        "exec sleep 60\n");
    WriteBytes(kestrel.folder + "/prog.src", "program p\nnop\nend\n");
    pid_t kestrelPid = 0;
    {
        const std::string program = kestrel.Path("Kestrel");
        const std::string config = kestrel.Path("config");
        pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            execl(program.c_str(), program.c_str(), kestrel.Path("prog.src").c_str(), nullptr);
            _exit(127);
        }
        kestrelPid = child;
    }
    pid_t tarnic = 0;
    const bool started = WaitFor([&] { return (tarnic = PidFromFile(kestrel.Path("tarnic.pid"))) > 0; }, 20000);
    // Still standing by itself.
    PumpEvents(200);
    EXPECT_TRUE(ProcessRuns(tarnic));
    const pid_t grandchild = PidFromFile(kestrel.Path("grandchild"));
    const pid_t escaped = PidFromFile(kestrel.Path("escaped"));
    kill(kestrelPid, SIGKILL);
    waitpid(kestrelPid, nullptr, 0);
    ASSERT_TRUE(started) << "the check did not start";
    for (pid_t pid : {tarnic, grandchild, escaped}) {
        EXPECT_TRUE(WaitFor([&] { return !ProcessRuns(pid); }, 3000)) << pid << " outlived Kestrel";
        kill(pid, SIGKILL);
    }

    // Standard input, output and error, the file ls writes to and the
    // folder it lists, and nothing that came through Kestrel.
    std::istringstream fds(ReadBytes(kestrel.folder + "/fds"));
    std::string line;
    while (std::getline(fds, line)) {
        const std::string::size_type arrow = line.find(" -> ");
        if (arrow == std::string::npos)
            continue;
        const std::string name = line.substr(line.rfind(' ', arrow - 1) + 1, arrow - line.rfind(' ', arrow - 1) - 1);
        if (name != "0" && name != "1" && name != "2") {
            EXPECT_NE(std::string::npos, line.find("/proc/")) << "inherited: " << line;
        }
    }
}
