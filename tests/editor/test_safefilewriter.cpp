// Saving replaces the file whole or not at all, through the real window:
// a failed write leaves the old file, links stay links, the mode and owner
// stay, and a writable file in a closed folder still saves.
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/dir.h>

#include "documenttest.h"
#include "logcapture.h"
#include "safefilewriter.h"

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

    const pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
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
