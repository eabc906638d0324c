// Saving replaces the file whole or not at all, through the real window:
// a failed write leaves the old file, links stay links, the mode, owner,
// attributes and access list stay, a writable file in a closed folder still
// saves, hard links all see the text, and nothing but a plain file is ever
// replaced.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dir.h>

#include "documenttest.h"
#include "files/inplacebackup.h"
#include "kestrelprocess.h"
#include "logcapture.h"
#include "files/safefilewriter.h"
#include "files/temporaryname.h"

namespace {

class SafeSave : public DocumentTest {
protected:
    // Opens name with old as its text and types an addition, unsaved.
    wxString OpenAndEdit(const wxString& name, const std::string& old)
    {
        const wxString path = Write(name, old);
        OpenFile(path);
        editor->DocumentEnd();
        Type("mas;");
        return path;
    }

    wxArrayString FolderEntries() const
    {
        wxArrayString names;
        wxDir::GetAllFiles(dir, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
        return names;
    }

    static struct stat Stat(const wxString& path)
    {
        struct stat info {};
        stat(path.fn_str(), &info);
        return info;
    }
};

// The file-size limit fails a write the way a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous);
    }

private:
    rlimit saved {};
    sighandler_t previous;
};

} // namespace

TEST_F(SafeSave, AFailedWriteKeepsTheOldFileWholeAndTheDocumentModified)
{
    const std::string old(100, 'a');
    const wxString path = OpenAndEdit("prog.src", old);
    LogCapture log;
    {
        FileSizeLimit full(50);
        Press('s', wxMOD_CONTROL);
    }
    EXPECT_EQ(old, ReadBytes(path));
    EXPECT_TRUE(Modified());
    ASSERT_EQ(1u, log.errors.size());
    EXPECT_TRUE(log.errors[0].Contains("prog.src")) << log.errors[0];
    EXPECT_TRUE(log.errors[0].Contains("large")) << log.errors[0];
    // No half-written temporary file is left behind.
    EXPECT_EQ(1u, FolderEntries().size());

    Press('s', wxMOD_CONTROL);
    EXPECT_EQ(old + "mas;", ReadBytes(path));
    EXPECT_FALSE(Modified());
    EXPECT_EQ(1u, FolderEntries().size());
}

TEST_F(SafeSave, ALinkStaysALinkAndTheTargetGetsTheText)
{
    const wxString target = Write("real.src", "nop;");
    const wxString link = PathOf("link.src");
    ASSERT_EQ(0, symlink("real.src", link.fn_str()));
    OpenFile(link);
    editor->DocumentEnd();
    Type("fin;");
    Press('s', wxMOD_CONTROL);

    struct stat info {};
    ASSERT_EQ(0, lstat(link.fn_str(), &info));
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ("nop;fin;", ReadBytes(target));
}

TEST_F(SafeSave, ModeOwnerAndGroupStay)
{
    const wxString path = Write("prog.src", "nop;");
    ASSERT_EQ(0, chmod(path.fn_str(), 0640));
    const bool privileged = geteuid() == 0;
    if (privileged) {
        ASSERT_EQ(0, chown(path.fn_str(), 65534, 65534));
    }
    OpenFile(path);
    Type("x");
    Press('s', wxMOD_CONTROL);
    ASSERT_FALSE(Modified());

    const struct stat info = Stat(path);
    EXPECT_EQ(0640u, info.st_mode & 07777);
    if (privileged) {
        EXPECT_EQ(65534u, info.st_uid);
        EXPECT_EQ(65534u, info.st_gid);
    }
}

TEST_F(SafeSave, ANewFileGetsTheUsualMode)
{
    const mode_t mask = umask(022);
    wxString error;
    EXPECT_TRUE(SafeFileWriter::Write(PathOf("new.src"), "nop;", error)) << error;
    umask(mask);
    EXPECT_EQ(0644u, Stat(PathOf("new.src")).st_mode & 07777);
}

TEST_F(SafeSave, AWritableFileInAClosedFolderIsWrittenInPlace)
{
    // Root may create files anywhere, so the writer runs in a child that
    // has given up its privileges; the folder stays root's and closed.
    const wxString closed = PathOf("closed");
    ASSERT_TRUE(wxMkdir(closed, 0755));
    const wxString path = closed + "/prog.src";
    WriteBytes(path, "old text that is longer;");
    ASSERT_EQ(0, chmod(path.fn_str(), 0666));
    ASSERT_EQ(0, chmod(dir.fn_str(), 0755));
    const ino_t inode = Stat(path).st_ino;
    // The copy of the old text goes to the writer's own cache folder.
    const wxString cache = PathOf("cache");
    ASSERT_TRUE(wxMkdir(cache, 0700));
    if (geteuid() == 0) {
        ASSERT_EQ(0, chown(cache.fn_str(), 65534, 65534));
    }

    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        setenv("XDG_CACHE_HOME", cache.fn_str(), 1);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        wxString error;
        const bool written = SafeFileWriter::Write(path, "new;", error);
        // The closed folder must not have been a way around the fallback.
        _exit(written ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_EQ("new;", ReadBytes(path));
    EXPECT_EQ(inode, Stat(path).st_ino);
    wxArrayString names;
    wxDir::GetAllFiles(closed, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(1u, names.size());
}

struct NotPlainCase {
    const char* what;
    wxString path;
    const char* kind;
};

TEST_F(SafeSave, NothingButAPlainFileIsReplaced)
{
    std::vector<NotPlainCase> cases = {
        {"FIFO", PathOf("pipe"), "a FIFO"},
        {"link to a FIFO", PathOf("pipe-link"), "a FIFO"},
    };
    ASSERT_EQ(0, mkfifo(PathOf("pipe").fn_str(), 0600));
    ASSERT_EQ(0, symlink("pipe", PathOf("pipe-link").fn_str()));
    // Only root may make device nodes; this one is /dev/zero's.
    if (mknod(PathOf("zero").fn_str(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        cases.push_back({"character device", PathOf("zero"), "a character device"});
    for (const NotPlainCase& c : cases) {
        SCOPED_TRACE(c.what);
        struct stat before {};
        ASSERT_EQ(0, lstat(c.path.fn_str(), &before));
        wxString error;
        EXPECT_FALSE(SafeFileWriter::Write(c.path, "nop;", error));
        EXPECT_TRUE(error.Contains(c.kind)) << error;
        struct stat after {};
        ASSERT_EQ(0, lstat(c.path.fn_str(), &after));
        EXPECT_EQ(before.st_mode, after.st_mode);
        EXPECT_EQ(before.st_ino, after.st_ino);
    }
}

TEST_F(SafeSave, EveryHardLinkSeesTheSavedText)
{
    const wxString path = OpenAndEdit("prog.src", "nop;");
    const wxString other = PathOf("other.src");
    ASSERT_EQ(0, link(path.fn_str(), other.fn_str()));
    const ino_t inode = Stat(path).st_ino;
    Press('s', wxMOD_CONTROL);
    EXPECT_FALSE(Modified());
    EXPECT_EQ("nop;mas;", ReadBytes(other));
    EXPECT_EQ(inode, Stat(path).st_ino);
    // The copy of the old text is gone once the write has ended.
    EXPECT_TRUE(InPlaceBackup::FindLeftovers().empty());
}

TEST_F(SafeSave, ExtendedAttributesAndTheAccessListStay)
{
    const wxString path = Write("prog.src", "nop;");
    const std::string name(path.fn_str());
    if (setxattr(name.c_str(), "user.x", "valor", 5, 0) != 0)
        GTEST_SKIP() << "no user attributes on this file system: " << strerror(errno);
    // An access list giving user 65534 read and write, in the kernel's
    // binary form: header, then (tag, permissions, id) sorted by tag.
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    const uint32_t header = 2;
    const Entry entries[] = {{0x01, 6, ~0u}, {0x02, 6, 65534}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 4, ~0u}};
    std::string acl(reinterpret_cast<const char*>(&header), sizeof header);
    acl.append(reinterpret_cast<const char*>(entries), sizeof entries);
    const bool withAcl = setxattr(name.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;

    OpenFile(path);
    Type("x");
    Press('s', wxMOD_CONTROL);
    ASSERT_FALSE(Modified());
    char value[64] = {};
    EXPECT_EQ(5, getxattr(name.c_str(), "user.x", value, sizeof value));
    EXPECT_STREQ("valor", value);
    if (withAcl) {
        std::string stored(acl.size() + 16, '\0');
        const ssize_t size = getxattr(name.c_str(), "system.posix_acl_access", &stored[0], stored.size());
        ASSERT_GT(size, 0);
        stored.resize(static_cast<std::size_t>(size));
        EXPECT_EQ(acl, stored);
    }
}

// A save written in place that dies half way (here through the file-size
// limit's signal) leaves its copy, offered back at the next start.
TEST_F(SafeSave, AnInterruptedInPlaceSaveIsOfferedBack)
{
    const std::string old(100, 'a');
    const wxString path = Write("prog.src", old);
    ASSERT_EQ(0, link(path.fn_str(), PathOf("other.src").fn_str()));
    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        const rlimit limit = {500, 500};
        setrlimit(RLIMIT_FSIZE, &limit);
        signal(SIGXFSZ, SIG_DFL);
        wxString error;
        SafeFileWriter::Write(path, std::string(1000, 'b'), error);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not cut short";

    const std::vector<InPlaceBackup::Leftover> leftovers = InPlaceBackup::FindLeftovers();
    ASSERT_EQ(1u, leftovers.size());
    EXPECT_EQ(path, leftovers[0].original);
    WriteBytes(path, std::string(300, 'b'));

    // The program asks as soon as its window is up.
    {
        KestrelProcess kestrel(std::string(PathOf("config").fn_str()));
        ASSERT_NE(0u, kestrel.WaitForMainWindow());
        EXPECT_TRUE(WaitFor([&] { return kestrel.ShowsWindow("^Kestrel$"); }, 5000)) << "no question";
    }
    // Asked later: nothing changes yet.
    wxTEST_DIALOG(InPlaceBackup::OfferRestore(frame), wxExpectModal<wxMessageDialog>(wxID_CANCEL));
    EXPECT_EQ(std::string(300, 'b'), ReadBytes(path));
    wxTEST_DIALOG(InPlaceBackup::OfferRestore(frame), wxExpectModal<wxMessageDialog>(wxID_YES));
    EXPECT_EQ(old, ReadBytes(path));
    EXPECT_EQ(old, ReadBytes(PathOf("other.src")));
    EXPECT_TRUE(InPlaceBackup::FindLeftovers().empty());
}

namespace {

// Runs a save in a child process that the file-size limit kills once it has
// written limit bytes; returns the child's process id.
pid_t SaveKilledMidway(const wxString& path, rlim_t limit, std::size_t size)
{
    const pid_t child = fork();
    if (child == 0) {
        const rlimit bound = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &bound);
        signal(SIGXFSZ, SIG_DFL);
        wxString error;
        SafeFileWriter::Write(path, std::string(size, 'b'), error);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the save was not cut short";
    return child;
}

std::string KestrelTemporary(const std::string& lead, long uid, long pid, const std::string& suffix)
{
    return lead + ".kestrel-" + std::to_string(uid) + "-" + std::to_string(pid) + "-a1B2c3" + suffix;
}

} // namespace

// A save killed while it writes its temporary file leaves a file that says
// whose it is; the next save in that folder removes it, and only it: another
// program's hidden files, another user's or a running Kestrel's temporary
// files, and a link stay.
TEST_F(SafeSave, WhatAKilledSaveLeftIsRemovedByTheNextSaveAndNothingElse)
{
    const wxString path = OpenAndEdit("prog.src", "program p\nend\n");
    const pid_t killed = SaveKilledMidway(path, 500, 100000);
    wxArrayString left = FolderEntries();
    ASSERT_EQ(2u, left.size()) << wxJoin(left, ' ');
    left.Remove(path);
    const wxString leftover = left[0];
    const std::string leftName(wxFileName(leftover).GetFullName().fn_str());
    long pid = 0;
    EXPECT_TRUE(TemporaryName::Parse(leftName, "", pid)) << leftName;
    EXPECT_EQ(killed, pid);
    EXPECT_EQ(0u, leftName.find(".prog.src.kestrel-" + std::to_string(geteuid()) + "-")) << leftName;

    const std::vector<std::string> kept = {
        ".prog.src.swp", ".prog.src.a1B2c3",
        KestrelTemporary(".prog.src", geteuid() + 1, killed, ""),
        KestrelTemporary(".prog.src", geteuid(), getpid(), ""),
    };
    for (const std::string& name : kept)
        Write(name, "another's");
    const std::string linkName = KestrelTemporary(".other.src", geteuid(), killed, "");
    ASSERT_EQ(0, symlink("prog.src", PathOf(linkName).fn_str()));

    Press('s', wxMOD_CONTROL);
    EXPECT_EQ("program p\nend\nmas;", ReadBytes(path));
    EXPECT_FALSE(wxFileName::Exists(leftover)) << "left over";
    for (const std::string& name : kept)
        EXPECT_TRUE(wxFileName::FileExists(PathOf(name))) << name;
    EXPECT_TRUE(wxFileName::Exists(PathOf(linkName), wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
}

// The copy of a save in place that is killed while the copy is made holds
// no whole content: the next start removes it without asking, as does the
// next save in place.
TEST_F(SafeSave, AnUnfinishedCopyOfAKilledInPlaceSaveIsRemoved)
{
    const wxString path = Write("prog.src", std::string(2000, 'a'));
    ASSERT_EQ(0, link(path.fn_str(), PathOf("other.src").fn_str()));
    const wxString cache = InPlaceBackup::Folder();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "at the start" : "at a save");
        const pid_t killed = SaveKilledMidway(path, 1000, 3000);
        wxArrayString copies;
        wxDir::GetAllFiles(cache, &copies, "*.partial", wxDIR_FILES | wxDIR_HIDDEN);
        ASSERT_EQ(1u, copies.size());
        long pid = 0;
        EXPECT_TRUE(TemporaryName::Parse(std::string(wxFileName(copies[0]).GetFullName().fn_str()), ".partial",
                                         pid));
        EXPECT_EQ(killed, pid);
        const std::string running = KestrelTemporary("copy", geteuid(), getpid(), ".partial");
        WriteBytes(cache + "/" + running, "in use");
        if (round == 0) {
            UnexpectedDialogGuard noQuestion;
            InPlaceBackup::OfferRestore(frame);
        } else {
            wxString error;
            EXPECT_TRUE(SafeFileWriter::Write(path, std::string(500, 'c'), error)) << error;
        }
        EXPECT_FALSE(wxFileName::Exists(copies[0]));
        EXPECT_TRUE(wxFileName::Exists(cache + "/" + running));
        wxRemoveFile(cache + "/" + running);
    }
    EXPECT_EQ(std::string(500, 'c'), ReadBytes(PathOf("other.src")));
}
