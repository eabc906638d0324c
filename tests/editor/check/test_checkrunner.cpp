// The background runner with stand-in assemblers: what it hands over, where
// it writes, and how it stops runs that are overtaken, hang or cannot start.
#include <gtest/gtest.h>

#include <wx/dir.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utime.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "check/checkrunner.h"
#include "guitest.h"
#include "processprobe.h"

namespace {

class CheckRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = wxFileName::CreateTempFileName("kestrel-runner");
        wxRemoveFile(folder);
        wxMkdir(folder);
        runner = std::make_unique<CheckRunner>(
            [this] { return source; },
            [this](const CheckRunner::Result& r) { results.push_back(r); });
    }
    void TearDown() override
    {
        runner.reset();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    // A shell script that stands in for tarnic.
    wxString Script(const std::string& body)
    {
        const wxString path = folder + "/fake-tarnic";
        WriteBytes(path, "#!/bin/sh\n" + body);
        chmod(path.fn_str(), 0700);
        return path;
    }

    static bool Alive(pid_t pid) { return kill(pid, 0) == 0; }

    wxString folder;
    std::string source = "program p\nnop\nend\n";
    std::vector<CheckRunner::Result> results;
    std::unique_ptr<CheckRunner> runner;
};

} // namespace

TEST_F(CheckRunnerTest, HandsOverWhatTheAssemblerWroteAndKeepsToItsFolder)
{
    // Arguments as tarnic takes them: "-l" and the source; the listing goes
    // beside the source. The script also keeps a copy of what it read.
    runner->SetAssembler(Script(
        "[ \"$1\" = -l ] || exit 1\n"
        "cp \"$2\" \"$(dirname \"$0\")/assembled\"\n"
        "printf 'error:2:Identificador desconocido\\n' >&2\n"
        "printf 'Unrecognized character: (35) #\\n'\n"
        // What a text full of stray characters makes tarnic print.
        "head -c 30000000 /dev/zero\n"
        "printf '; header\\n      2       2  0000  4E0000904000  0000\\n' > \"${2%.src}.lst\"\n"));
    source = "program p\r\nnop # \xe1\nend\n";
    runner->RunNow();
    EXPECT_TRUE(runner->IsRunning());
    ASSERT_TRUE(WaitFor([&] { return !results.empty(); }, 5000));
    const CheckRunner::Result& result = results[0];
    EXPECT_EQ(result.status, CheckRunner::Result::Status::Done);
    EXPECT_EQ(result.errors, "error:2:Identificador desconocido\n");
    EXPECT_EQ(result.listing, "; header\n      2       2  0000  4E0000904000  0000\n");
    EXPECT_EQ(runner->GetSource(), source);
    EXPECT_EQ(ReadBytes(folder + "/assembled"), source) << "the bytes, byte for byte";

    // A private folder of its own, gone with the runner.
    const wxString work = runner->GetFolder();
    EXPECT_FALSE(work.StartsWith(folder));
    // Standard output is not kept, on disk or anywhere.
    wxArrayString kept;
    wxDir::GetAllFiles(work, &kept);
    wxULongLong keptBytes = 0;
    for (const wxString& file : kept)
        keptBytes += wxFileName::GetSize(file);
    EXPECT_LT(keptBytes, 1u << 20);
    struct stat info;
    ASSERT_EQ(stat(work.fn_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    runner.reset();
    EXPECT_FALSE(wxDirExists(work));
}

TEST_F(CheckRunnerTest, ANewerEditStopsTheRunningCheck)
{
    runner->SetAssembler(Script("exec sleep 30\n"));
    runner->SetDelay(50);
    runner->RunNow();
    ASSERT_TRUE(runner->IsRunning());
    const pid_t first = runner->GetChildPid();
    runner->Schedule();
    EXPECT_FALSE(runner->IsRunning());
    EXPECT_TRUE(WaitFor([&] { return !Alive(first); }, 3000)) << "stopped and reaped";
    EXPECT_TRUE(WaitFor([&] { return runner->IsRunning(); }, 3000));
    EXPECT_NE(runner->GetChildPid(), first);
    EXPECT_TRUE(results.empty()) << "a stopped run reports nothing";
    runner->Cancel();
    EXPECT_FALSE(runner->IsRunning());
    EXPECT_FALSE(runner->IsPending());
}

TEST_F(CheckRunnerTest, HangingAssemblerIsStoppedAfterTheTimeout)
{
    runner->SetAssembler(Script("exec sleep 30\n"));
    runner->SetTimeout(300);
    runner->RunNow();
    const pid_t pid = runner->GetChildPid();
    ASSERT_TRUE(WaitFor([&] { return !results.empty(); }, 5000));
    EXPECT_EQ(results[0].status, CheckRunner::Result::Status::TimedOut);
    EXPECT_TRUE(WaitFor([&] { return !Alive(pid); }, 3000));
}

TEST_F(CheckRunnerTest, MissingOrFailingAssemblerIsReported)
{
    runner->SetAssembler(folder + "/no-such-tarnic");
    runner->RunNow();
    ASSERT_EQ(results.size(), 1u) << "known at once, without waiting";
    EXPECT_EQ(results[0].status, CheckRunner::Result::Status::NotStarted);

    // An assembler that does not know "-l" answers with its usage text and 1.
    runner->SetAssembler(Script("echo usage; exit 1\n"));
    runner->RunNow();
    ASSERT_TRUE(WaitFor([&] { return results.size() == 2; }, 5000));
    EXPECT_EQ(results[1].status, CheckRunner::Result::Status::Failed);
}

TEST_F(CheckRunnerTest, WhatTheAssemblerStartedEndsWithItHoweverTheRunEnds)
{
    // A stand-in that leaves a process of its own running, as a wrapper
    // script might, and one in a session of its own, out of its group; it
    // writes their ids down first.
    const std::string leaveOne = "setsid sleep 30 & echo $! > \"$(dirname \"$0\")/escaped\"\n"
                                 "sleep 30 & echo $! > \"$(dirname \"$0\")/grandchild\"\n";
    struct Case {
        const char* how;
        std::string body;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"a newer edit", leaveOne + "exec sleep 30\n", [&] { runner->Schedule(); }},
        {"cancelled", leaveOne + "exec sleep 30\n", [&] { runner->Cancel(); }},
        {"the window closed", leaveOne + "exec sleep 30\n", [&] { runner.reset(); }},
        {"timed out", leaveOne + "exec sleep 30\n", [&] {
             runner->SetTimeout(200);
             WaitFor([&] { return !results.empty(); }, 5000);
         }},
        {"ended by itself", leaveOne + "exit 0\n", [&] {
             WaitFor([&] { return !results.empty(); }, 5000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::remove((folder + "/grandchild").fn_str());
        std::remove((folder + "/escaped").fn_str());
        results.clear();
        runner = std::make_unique<CheckRunner>([this] { return source; },
                                               [this](const CheckRunner::Result& r) { results.push_back(r); });
        runner->SetAssembler(Script(c.body));
        runner->RunNow();
        pid_t grandchild = 0;
        ASSERT_TRUE(WaitFor([&] { return (grandchild = PidFromFile((folder + "/grandchild").ToStdString())) > 0; }));
        const pid_t escaped = PidFromFile((folder + "/escaped").ToStdString());
        ASSERT_GT(escaped, 0);
        // One that ended by itself may have taken its group along already.
        if (c.body.find("exec sleep") != std::string::npos) {
            ASSERT_TRUE(ProcessRuns(grandchild));
            ASSERT_TRUE(ProcessRuns(escaped));
        }
        c.end();
        EXPECT_TRUE(WaitFor([&] { return !ProcessRuns(grandchild); }, 3000)) << "left running";
        EXPECT_TRUE(WaitFor([&] { return !ProcessRuns(escaped); }, 3000)) << "left running in its own session";
        kill(grandchild, SIGKILL);
        kill(escaped, SIGKILL);
    }
}

// A check whose standard error floods (tarnic on a text that errs on every
// token, or a broken one) hands over the first messages and keeps no more
// than it hands over, in memory or in its folder.
TEST_F(CheckRunnerTest, AFloodOnStandardErrorIsCutToWhatIsShown)
{
    runner->SetAssembler(Script("echo error:1:first >&2\n"
                                "head -c 50000000 /dev/zero | tr '\\0' 'e' >&2\n"
                                "exit 0\n"));
    runner->SetTimeout(20000);
    runner->RunNow();
    ASSERT_TRUE(WaitFor([&] { return !results.empty(); }, 20000));
    EXPECT_EQ(results[0].status, CheckRunner::Result::Status::Done);
    EXPECT_EQ(0u, results[0].errors.find("error:1:first\n"));
    EXPECT_LE(results[0].errors.size(), std::size_t(1) << 20);
    wxArrayString files;
    wxDir::GetAllFiles(runner->GetFolder(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    for (const wxString& file : files)
        EXPECT_LT(wxFileName::GetSize(file), wxULongLong(1 << 20)) << file;
}

TEST_F(CheckRunnerTest, WritesTheTextOnlyWhenItChanged)
{
    runner->SetAssembler(Script("exit 0\n"));
    auto run = [&] {
        results.clear();
        runner->RunNow();
        return WaitFor([&] { return !results.empty(); }, 5000);
    };
    ASSERT_TRUE(run());
    const wxString written = runner->GetFolder() + "/check.src";
    // Dated far back: a write dates it now.
    const utimbuf old{1000, 1000};
    ASSERT_EQ(utime(written.fn_str(), &old), 0);
    ASSERT_TRUE(run());
    EXPECT_EQ(wxFileName(written).GetModificationTime().GetTicks(), 1000) << "rewritten unchanged";
    source += "nop\n";
    ASSERT_TRUE(run());
    EXPECT_EQ(ReadBytes(written), source);
    // A file that lost its bytes meanwhile is written again.
    WriteBytes(written, "");
    ASSERT_TRUE(run());
    EXPECT_EQ(ReadBytes(written), source);
}

TEST_F(CheckRunnerTest, SaysWhichFolderFailedAndWhy)
{
    runner->SetAssembler(Script("exit 0\n"));
    // A full disk, as far as this process can tell: no file may grow
    // beyond a few bytes.
    rlimit limit, saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    limit = saved;
    limit.rlim_cur = 10;
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    runner->RunNow();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, CheckRunner::Result::Status::NotStarted);
    EXPECT_EQ(results[0].reason, "cannot write in " + runner->GetFolder() + ": File too large");

    // Once there is room again, the text is written whole.
    runner->RunNow();
    ASSERT_TRUE(WaitFor([&] { return results.size() == 2; }, 5000));
    EXPECT_EQ(results[1].status, CheckRunner::Result::Status::Done);
    EXPECT_EQ(ReadBytes(runner->GetFolder() + "/check.src"), source);
}
