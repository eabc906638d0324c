// tarnic's files beyond the ordinary case: outputs whose writing fails, and
// sources that cannot be rewound for the second pass.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "driver.h"
#include "tarnicrun.h"

namespace {

const std::string kCannotWrite = "Error al escribir el fichero de salida\n";

// count statements "nop", with a fault on line 2 and an unrecognised
// character, so that every stream has something to compare.
std::string Program(int count)
{
    std::string source = "program\njump(nowhere) #;\n";
    for (int i = 0; i < count; ++i)
        source += "nop;\n";
    return source + "halt\nend\n";
}

bool Exists(const TarnicRun& run, const std::string& name)
{
    return access(run.Path(name).c_str(), F_OK) == 0;
}

// Writes into the FIFO at path from another thread: head, fillerBytes bytes
// of filler repeated, then tail. Stops early when the reader goes away.
std::thread FeedFifo(const std::string& path, std::string head, std::string filler, std::size_t fillerBytes,
                     std::string tail)
{
    // A reader that goes away must fail the write, not end the tests.
    signal(SIGPIPE, SIG_IGN);
    return std::thread([=] {
        const int fifo = open(path.c_str(), O_WRONLY);
        auto send = [fifo](const char* bytes, std::size_t size) {
            for (std::size_t sent = 0; sent < size;) {
                const ssize_t n = write(fifo, bytes + sent, size - sent);
                if (n <= 0)
                    return false;
                sent += static_cast<std::size_t>(n);
            }
            return true;
        };
        bool open = fifo >= 0 && send(head.data(), head.size());
        for (std::size_t left = fillerBytes; open && left > 0;) {
            const std::size_t size = std::min(left, filler.size());
            open = send(filler.data(), size);
            left -= size;
        }
        if (open)
            send(tail.data(), tail.size());
        close(fifo);
    });
}

bool IsLinkTo(const TarnicRun& run, const std::string& name, const std::string& target)
{
    char text[256];
    const ssize_t length = readlink(run.Path(name).c_str(), text, sizeof text);
    return length > 0 && std::string(text, static_cast<std::size_t>(length)) == target;
}

TEST(TarnicWriteFailure, FullDeviceFailsTheRunAndStaysADevice)
{
    TarnicRun run;
    run.WriteFile("prog.src", Program(3));
    ASSERT_EQ(symlink("/dev/full", run.Path("prog.mic").c_str()), 0);
    const TarnicResult result = run.Run({"prog.src"});
    EXPECT_EQ(result.exitCode, 3);
    // The error lines already printed stay; the failure comes last.
    EXPECT_EQ(result.err, "error:2:Identificador desconocido\n");
    EXPECT_EQ(result.out, "Unrecognized character: (35) #\nUnrecognized character: (35) #\n" + kCannotWrite);
    // Only a regular file written is removed: neither the link nor the device.
    EXPECT_TRUE(IsLinkTo(run, "prog.mic", "/dev/full"));
    struct stat device {};
    EXPECT_TRUE(stat("/dev/full", &device) == 0 && S_ISCHR(device.st_mode));
}

TEST(TarnicWriteFailure, WriteThatFailsPartWayRemovesTheOutputs)
{
    // 10,000 statements make a .mic of about 220 KB and a listing of about
    // 420 KB; each limit cuts one of them off in the middle.
    const struct {
        const char* what;
        long limit;
        bool listing;
    } cases[] = {
        {"mic cut short", 100000, false},
        {"mic cut short, with listing", 100000, true},
        {"listing cut short", 300000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TarnicRun run;
        run.WriteFile("prog.src", Program(10000));
        run.LimitFileSize(c.limit);
        const TarnicResult result = run.Run(c.listing ? std::vector<std::string>{"-l", "prog.src"}
                                                      : std::vector<std::string>{"prog.src"});
        // Not killed by SIGXFSZ: the failed write is reported.
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.err, "error:2:Identificador desconocido\n");
        EXPECT_EQ(result.out.substr(result.out.size() - kCannotWrite.size()), kCannotWrite);
        EXPECT_FALSE(Exists(run, "prog.mic"));
        EXPECT_FALSE(Exists(run, "prog.lst"));
    }
}

TEST(TarnicWriteFailure, ThroughALinkRemovesTheTargetAndKeepsTheLink)
{
    // The listing is cut short; it is written through a link into another
    // folder, whose target did not exist yet or held an older listing.
    for (const bool targetExisted : {false, true}) {
        SCOPED_TRACE(targetExisted ? "target existed" : "dangling link");
        TarnicRun run;
        run.WriteFile("prog.src", Program(10000));
        ASSERT_EQ(mkdir(run.Path("disk").c_str(), 0700), 0);
        if (targetExisted)
            run.WriteFile("disk/prog.lst", "old listing\n");
        ASSERT_EQ(symlink("disk/prog.lst", run.Path("prog.lst").c_str()), 0);
        run.LimitFileSize(300000);
        const TarnicResult result = run.Run({"-l", "prog.src"});
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_FALSE(Exists(run, "disk/prog.lst"));
        EXPECT_TRUE(IsLinkTo(run, "prog.lst", "disk/prog.lst"));
        EXPECT_FALSE(Exists(run, "prog.mic"));
    }
}

TEST(TarnicWriteFailure, ClosedStandardOutputLosesOnlyTheMessages)
{
    // Every line prints an unrecognised character, so standard output is
    // written to all through the first pass.
    std::string source = "program\n";
    for (int i = 0; i < 10000; ++i)
        source += "nop #;\n";
    source += "halt end\n";
    TarnicRun run;
    const TarnicResult expected = run.Assemble(source, true);
    run.CloseStandardOutput();
    const TarnicResult result = run.Assemble(source, true);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 0);
    // Compared as a whole; printed, the outputs would drown the failure.
    EXPECT_TRUE(result.mic == expected.mic) << result.mic.size() << " bytes, not " << expected.mic.size();
    EXPECT_TRUE(result.lst == expected.lst) << result.lst.size() << " bytes, not " << expected.lst.size();
}

// Makes folder refuse, or allow again, the deletion of the files in it.
// Root may delete in any folder whatever its permissions, but not in one
// that is append-only. False when the file system cannot do it.
bool ForbidDeletion(const std::string& folder, bool forbid)
{
    if (geteuid() != 0)
        return chmod(folder.c_str(), forbid ? 0555 : 0755) == 0;
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool done = descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = forbid ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    if (descriptor >= 0)
        close(descriptor);
    return done;
}

TEST(TarnicWriteFailure, OutputThatCannotBeRemovedIsEmptied)
{
    // A second hard link keeps the file when its name goes; a folder that
    // forbids deletion keeps the name too. Either way, what the failed run
    // wrote must not stay behind, cut off in the middle of a line.
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "folder forbids deletion" : "second hard link");
        TarnicRun run;
        ASSERT_EQ(mkdir(run.Path("out").c_str(), 0755), 0);
        run.WriteFile("out/prog.src", Program(10000));
        run.WriteFile("out/prog.mic", "old\n");
        ASSERT_EQ(link(run.Path("out/prog.mic").c_str(), run.Path("other.mic").c_str()), 0);
        // The hard link has been tried by then.
        if (locked && !ForbidDeletion(run.Path("out"), true))
            GTEST_SKIP() << "this file system cannot forbid deletion here";
        run.LimitFileSize(100000);
        const TarnicResult result = run.Run({"out/prog.src"});
        if (locked) {
            ASSERT_TRUE(ForbidDeletion(run.Path("out"), false));
        }
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.out.substr(result.out.size() - kCannotWrite.size()), kCannotWrite);
        EXPECT_EQ(run.ReadFile("other.mic"), "");
        EXPECT_EQ(Exists(run, "out/prog.mic"), locked);
    }
}

TEST(TarnicInterrupted, EndingSignalRemovesTheOutputs)
{
    // 20,000 statements fill the outputs' buffers a few times over before
    // the errors after them fill standard error, a pipe read only at the
    // end: the run waits there with part of its outputs written.
    std::string source = "program\n";
    for (int i = 0; i < 20000; ++i)
        source += "nop;\n";
    for (int i = 0; i < 20000; ++i)
        source += "jump(nowhere);\n";
    source += "halt end\n";
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        TarnicRun run;
        run.WriteFile("prog.src", source);
        int errors[2];
        ASSERT_EQ(pipe(errors), 0);
        const pid_t child = fork();
        if (child == 0) {
            const int null = open("/dev/null", O_RDWR);
            if (null < 0 || chdir(run.Folder().c_str()) != 0)
                _exit(127);
            dup2(null, 0);
            dup2(null, 1);
            dup2(errors[1], 2);
            close(errors[0]);
            close(errors[1]);
            // A background job of a shell would start with SIGINT ignored.
            signal(number, SIG_DFL);
            execl(TARNIC_PATH, TARNIC_PATH, "-l", "prog.src", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(errors[1]);
        struct stat info {};
        for (int waited = 0; waited < 10000 && !(stat(run.Path("prog.lst").c_str(), &info) == 0 && info.st_size > 0);
             ++waited)
            usleep(1000);
        EXPECT_GT(info.st_size, 0) << "the run never wrote its listing";
        kill(child, number);
        char block[1 << 16];
        while (read(errors[0], block, sizeof block) > 0) {
        }
        close(errors[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
        EXPECT_FALSE(Exists(run, "prog.mic"));
        EXPECT_FALSE(Exists(run, "prog.lst"));
    }
}

TEST(TarnicWriteFailure, LimitAboveTheOutputsChangesNothing)
{
    TarnicRun run;
    run.LimitFileSize(1000000);
    const TarnicResult result = run.Assemble(Program(10000), true);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.mic.size(), 10002u * 22);
}

// What an output's name holds before a run.
enum class Before { Nothing, OldFile, Folder, Fifo };

void Prepare(const TarnicRun& run, const std::string& name, Before before)
{
    if (before == Before::OldFile) {
        run.WriteFile(name, "old " + name + "\n");
    } else if (before == Before::Folder) {
        ASSERT_EQ(mkdir(run.Path(name).c_str(), 0700), 0);
    } else if (before == Before::Fifo) {
        ASSERT_EQ(mkfifo(run.Path(name).c_str(), 0600), 0);
    }
}

TEST(TarnicUncreatableOutput, FailsAtOnceAndLeavesTheOtherOutputAsItWas)
{
    // A folder cannot be opened for writing, not even by root; a FIFO with
    // no reader would make the run wait for ever.
    const struct {
        Before mic;
        Before lst;
        const char* what;
    } cases[] = {
        {Before::Fifo, Before::Nothing, "mic is a FIFO"},
        {Before::OldFile, Before::Fifo, "lst is a FIFO"},
        {Before::OldFile, Before::Folder, "lst is a folder"},
        {Before::Nothing, Before::Folder, "lst is a folder, no mic before"},
        {Before::Folder, Before::OldFile, "mic is a folder"},
        {Before::Fifo, Before::OldFile, "mic is a FIFO, old listing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TarnicRun run;
        run.WriteFile("prog.src", Program(3));
        Prepare(run, "prog.mic", c.mic);
        Prepare(run, "prog.lst", c.lst);
        run.LimitTime(10);
        const TarnicResult result = run.Run({"-l", "prog.src"});
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.out, "Error al crear el fichero de salida\n");
        EXPECT_EQ(result.err, "");
        for (const auto& [name, before] : {std::pair{"prog.mic", c.mic}, std::pair{"prog.lst", c.lst}}) {
            if (before == Before::OldFile) {
                EXPECT_EQ(run.ReadFile(name), "old " + std::string(name) + "\n") << name;
            } else if (before == Before::Nothing) {
                EXPECT_FALSE(Exists(run, name)) << name;
            }
        }
    }
}

TEST(TarnicUncreatableOutput, NeverInTheSystemsDeviceFolders)
{
    // /dev/stdin.mic is no place for an output, whatever the user may write;
    // "dev/stdin" reaches /dev through a link to the folder.
    TarnicRun run;
    ASSERT_EQ(symlink("/dev", run.Path("dev").c_str()), 0);
    for (const char* source : {"/dev/stdin", "/proc/self/fd/0", "dev/stdin"}) {
        const TarnicResult result = run.Run({source}, "program nop end\n");
        EXPECT_EQ(result.exitCode, 3) << source;
        EXPECT_EQ(result.out, "Error al crear el fichero de salida\n") << source;
        EXPECT_FALSE(access("/dev/stdin.mic", F_OK) == 0) << source;
        std::remove("/dev/stdin.mic");  // left by a faulty build run as root
    }
}

struct SourceCase {
    const char* name;
    std::string source;
};

// Test lists and failures show the case as its name and source.
void PrintTo(const SourceCase& c, std::ostream* out)
{
    *out << DescribeCase(c.name, c.source);
}

const SourceCase kSourceCases[] = {
    {"small", Program(2)},
    {"larger_than_any_read_buffer", Program(30000)},
    {"syntax_error_stops_after_first_pass", "program\nnop;\nend\n"},
    {"empty", ""},
};

// The same bytes from a regular file, a pipe through /dev/stdin and a FIFO
// give the same results, byte for byte.
class TarnicUnseekableSource : public ::testing::TestWithParam<SourceCase> {
protected:
    static void ExpectSame(const TarnicResult& actual, const TarnicResult& expected, const TarnicRun& run,
                           const std::string& stem)
    {
        EXPECT_EQ(actual.exitCode, expected.exitCode);
        EXPECT_EQ(actual.out, expected.out);
        EXPECT_EQ(actual.err, expected.err);
        EXPECT_EQ(run.ReadFile(stem + ".mic"), expected.mic);
        EXPECT_EQ(run.ReadFile(stem + ".lst"), expected.lst);
    }
};

TEST_P(TarnicUnseekableSource, AssemblesLikeARegularFile)
{
    const std::string& source = GetParam().source;
    TarnicRun run;
    const TarnicResult expected = run.Assemble(source, true);
    ASSERT_TRUE(expected.micExists);

    ASSERT_EQ(symlink("/dev/stdin", run.Path("in.src").c_str()), 0);
    ExpectSame(run.Run({"-l", "in.src"}, source), expected, run, "in");

    ASSERT_EQ(mkfifo(run.Path("fifo.src").c_str(), 0600), 0);
    std::thread writer = FeedFifo(run.Path("fifo.src"), source, "", 0, "");
    const TarnicResult fromFifo = run.Run({"-l", "fifo.src"});
    writer.join();
    ExpectSame(fromFifo, expected, run, "fifo");
}

INSTANTIATE_TEST_SUITE_P(Sources, TarnicUnseekableSource, ::testing::ValuesIn(kSourceCases),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

TEST(TarnicUnseekableSource, LargerThanItsLimitIsReported)
{
    // One long comment: the copy grows while assembling it stays cheap.
    const std::string head = "program {";
    const std::string tail = "} nop end\n";
    const std::size_t fits = kMaxSourceCopy - head.size() - tail.size();
    const struct {
        const char* what;
        std::size_t fillerBytes;
        int exitCode;
        std::string err;
    } cases[] = {
        {"just fits", fits, 0, ""},
        {"one byte too many", fits + 1, 2, "Fichero fuente demasiado grande (m\xe1s de 64 MiB)\n"},
        {"endless", SIZE_MAX, 2, "Fichero fuente demasiado grande (m\xe1s de 64 MiB)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TarnicRun run;
        ASSERT_EQ(mkfifo(run.Path("fifo.src").c_str(), 0600), 0);
        std::thread writer = FeedFifo(run.Path("fifo.src"), head, std::string(1 << 16, 'x'), c.fillerBytes, tail);
        run.LimitTime(60);
        const TarnicResult result = run.Run({"-l", "fifo.src"});
        writer.join();
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
}

TEST(TarnicUnseekableSource, MemoryRunningOutIsReported)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    TarnicRun run;
    ASSERT_EQ(mkfifo(run.Path("fifo.src").c_str(), 0600), 0);
    std::thread writer = FeedFifo(run.Path("fifo.src"), "program {", std::string(1 << 16, 'x'), SIZE_MAX, "");
    // Well below what the copy of the source may grow to.
    run.LimitMemory(40L << 20);
    run.LimitTime(60);
    const TarnicResult result = run.Run({"fifo.src"});
    writer.join();
    EXPECT_EQ(result.exitCode, 2);
    // The message reaches standard error although it is buffered there.
    EXPECT_EQ(result.err, "Memoria insuficiente\n");
}

TEST(TarnicFolderAsSource, IsNotFoundAndLeavesTheOutputsAsTheyWere)
{
    TarnicRun run;
    ASSERT_EQ(mkdir(run.Path("folder.src").c_str(), 0700), 0);
    run.WriteFile("folder.mic", "old mic\n");
    run.WriteFile("folder.lst", "old listing\n");
    const TarnicResult result = run.Run({"-l", "folder.src"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "Fichero no encontrado: folder.src\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(run.ReadFile("folder.mic"), "old mic\n");
    EXPECT_EQ(run.ReadFile("folder.lst"), "old listing\n");
}

TEST(TarnicClosedDescriptors, OutputsHoldOnlyTheirOwnText)
{
    // More text on both streams than their buffers hold, so that it is
    // written while the outputs are open; with the listing, either output
    // could take the number of a closed stream.
    std::string source = "program\n";
    for (int i = 0; i < 4000; ++i)
        source += "jump(nowhere) #;\n";
    source += "halt end\n";
    TarnicRun run;
    const TarnicResult expected = run.Assemble(source, true);
    ASSERT_FALSE(expected.err.empty());
    ASSERT_FALSE(expected.out.empty());
    const std::vector<int> cases[] = {{1, 2}, {0, 1, 2}, {1}, {2}, {0}};
    for (const std::vector<int>& closed : cases) {
        SCOPED_TRACE(::testing::PrintToString(closed));
        run.CloseDescriptors(closed);
        const TarnicResult result = run.Assemble(source, true);
        EXPECT_EQ(result.exitCode, 0);
        // Compared as a whole; printed, the outputs would drown the failure.
        EXPECT_TRUE(result.mic == expected.mic) << result.mic.size() << " bytes, not " << expected.mic.size();
        EXPECT_TRUE(result.lst == expected.lst) << result.lst.size() << " bytes, not " << expected.lst.size();
    }
}

}  // namespace
