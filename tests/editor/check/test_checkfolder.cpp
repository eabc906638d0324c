// The check folders in the temporary folder: those of Kestrels that no
// longer run go, those of running ones and anything Kestrel did not make
// stay, and a folder that cannot be made says why.
#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "check/checkfolder.h"
#include "check/checkrunner.h"
#include "guitest.h"
#include "kestrelprocess.h"

extern char** environ;

namespace {

class CheckFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = wxFileName::CreateTempFileName("kestrel-parent");
        wxRemoveFile(parent);
        wxMkdir(parent, 0700);
        if (const char* old = getenv("TMPDIR"))
            oldTmp = old;
        setenv("TMPDIR", parent.fn_str(), 1);
    }
    void TearDown() override
    {
        if (oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTmp.c_str(), 1);
        wxFileName::Rmdir(parent, wxPATH_RMDIR_RECURSIVE);
    }

    // A folder laid out as Kestrel lays out its own, with a text in it.
    wxString Made(const wxString& name, bool withLock = true)
    {
        const wxString path = parent + "/" + name;
        mkdir(path.fn_str(), 0700);
        if (withLock)
            WriteBytes(path + "/lock", "");
        WriteBytes(path + "/check.src", std::string(100000, 'x'));
        return path;
    }

    wxString parent;
    std::string oldTmp;
};

} // namespace

TEST_F(CheckFolderTest, RemovesOnlyFoldersNoRunningKestrelHolds)
{
    const wxString abandoned = Made("kestrel-check-gone01");
    // Held by a process of its own, as a running Kestrel holds its folder.
    const wxString held = Made("kestrel-check-held01");
    const std::string heldLock = (held + "/lock").ToStdString();
    // It waits for the lock: the probe below holds it for a moment too.
    const char* holderArgs[] = {"flock", heldLock.c_str(), "sleep", "30", nullptr};
    posix_spawnattr_t ownGroup;
    posix_spawnattr_init(&ownGroup);
    posix_spawnattr_setpgroup(&ownGroup, 0);
    posix_spawnattr_setflags(&ownGroup, POSIX_SPAWN_SETPGROUP);
    pid_t holder = 0;
    ASSERT_EQ(posix_spawnp(&holder, "flock", nullptr, &ownGroup, const_cast<char**>(holderArgs),
                           environ), 0);
    posix_spawnattr_destroy(&ownGroup);
    // What Kestrel did not make, or not this way, is not its to remove.
    const wxString noLock = Made("kestrel-check-nolock", false);
    const wxString otherName = Made("other-check-gone01");
    const wxString otherUser = Made("kestrel-check-other1");
    ASSERT_EQ(chown(otherUser.fn_str(), 65534, 65534), 0);
    const wxString open = Made("kestrel-check-open01");
    chmod(open.fn_str(), 0755);
    const wxString target = Made("linked-target");
    ASSERT_EQ(symlink(target.fn_str(), (parent + "/kestrel-check-link01").fn_str()), 0);
    const wxString fileNotFolder = parent + "/kestrel-check-file01";
    WriteBytes(fileNotFolder, "x");
    // The folder of this Kestrel, locked while it runs.
    auto own = std::make_unique<CheckFolder>();
    wxString reason;
    ASSERT_TRUE(own->Make(reason)) << reason;
    const wxString ownPath = own->GetPath();
    EXPECT_TRUE(ownPath.StartsWith(parent + "/kestrel-check-"));
    // Give the holder time to take its lock.
    ASSERT_TRUE(WaitFor([&] { return system(("flock -n " + held + "/lock true").c_str()) != 0; }));

    EXPECT_EQ(CheckFolder::RemoveAbandoned(parent), 1);
    EXPECT_FALSE(wxDirExists(abandoned));
    for (const wxString& kept : {held, noLock, otherName, otherUser, open, target, ownPath})
        EXPECT_TRUE(wxFileExists(kept + "/check.src") || wxFileExists(kept + "/lock")) << kept;
    struct stat link;
    EXPECT_TRUE(lstat((parent + "/kestrel-check-link01").fn_str(), &link) == 0 && S_ISLNK(link.st_mode));
    EXPECT_TRUE(wxFileExists(fileNotFolder));

    // Its owner gone, the held folder is abandoned too.
    kill(-holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    // The lock goes when the last process of the group has ended.
    EXPECT_TRUE(WaitFor([&] {
        CheckFolder::RemoveAbandoned(parent);
        return !wxDirExists(held);
    }));

    // A clean end removes the own folder.
    own.reset();
    EXPECT_FALSE(wxDirExists(ownPath));
}

TEST_F(CheckFolderTest, AKilledKestrelsFolderGoesAtTheNextStart)
{
    const wxString source = parent + "/program.src";
    WriteBytes(source, "program p\nnop\nend\n");
    const wxString home = parent + "/home";
    wxMkdir(home);
    wxString left;
    {
        KestrelProcess kestrel(home.ToStdString(), {source.ToStdString()});
        ASSERT_NE(kestrel.WaitForMainWindow(), 0u);
        // The opened file is checked at once, in a folder of its own.
        ASSERT_TRUE(WaitFor([&] {
            left = wxFindFirstFile(parent + "/kestrel-check-*", wxDIR);
            return !left.empty() && wxFileExists(left + "/check.src");
        }, 10000));
        CheckFolder::RemoveAbandoned(parent);
        EXPECT_TRUE(wxDirExists(left)) << "the running Kestrel's folder stays";
    }  // killed with SIGKILL: no clean end
    ASSERT_TRUE(wxDirExists(left));
    // A check started just before the kill can leave its child between fork
    // and exec for a moment, holding the lock until it runs tarnic; the next
    // start comes after every process of the killed one has let go.
    EXPECT_TRUE(WaitFor([&] {
        const int lock = open((left + "/lock").fn_str(), O_RDONLY | O_CLOEXEC);
        const bool free = lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) == 0;
        if (lock >= 0)
            close(lock);
        return free;
    }, 10000));
    CheckRunner next([] { return std::string(); }, [](const CheckRunner::Result&) {});
    EXPECT_FALSE(wxDirExists(left));
}

TEST_F(CheckFolderTest, SaysWhichFolderCouldNotBeMadeAndWhy)
{
    const wxString missing = parent + "/no-such-folder";
    setenv("TMPDIR", missing.fn_str(), 1);
    CheckFolder folder;
    wxString reason;
    EXPECT_FALSE(folder.Make(reason));
    EXPECT_EQ(reason, "cannot make a folder in " + missing + ": No such file or directory");
}
