// tarnic's files beyond the ordinary case: outputs whose writing fails, and
// sources that cannot be rewound for the second pass.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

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

TEST(TarnicWriteFailure, FullDeviceFailsTheRunAndLeavesNoMic)
{
    TarnicRun run;
    run.WriteFile("prog.src", Program(3));
    ASSERT_EQ(symlink("/dev/full", run.Path("prog.mic").c_str()), 0);
    const TarnicResult result = run.Run({"prog.src"});
    EXPECT_EQ(result.exitCode, 3);
    // The error lines already printed stay; the failure comes last.
    EXPECT_EQ(result.err, "error:2:Identificador desconocido\n");
    EXPECT_EQ(result.out, "Unrecognized character: (35) #\nUnrecognized character: (35) #\n" + kCannotWrite);
    EXPECT_FALSE(Exists(run, "prog.mic"));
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
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.err, "error:2:Identificador desconocido\n");
        EXPECT_EQ(result.out.substr(result.out.size() - kCannotWrite.size()), kCannotWrite);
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
    std::thread writer([&] {
        const int fifo = open(run.Path("fifo.src").c_str(), O_WRONLY);
        for (std::size_t sent = 0; fifo >= 0 && sent < source.size();) {
            const ssize_t n = write(fifo, source.data() + sent, source.size() - sent);
            if (n <= 0)
                break;
            sent += static_cast<std::size_t>(n);
        }
        close(fifo);
    });
    const TarnicResult fromFifo = run.Run({"-l", "fifo.src"});
    writer.join();
    ExpectSame(fromFifo, expected, run, "fifo");
}

INSTANTIATE_TEST_SUITE_P(Sources, TarnicUnseekableSource, ::testing::ValuesIn(kSourceCases),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

TEST(TarnicUnreadableSource, IsReportedNotAssembled)
{
    TarnicRun run;
    ASSERT_EQ(mkdir(run.Path("folder.src").c_str(), 0700), 0);
    const TarnicResult result = run.Run({"folder.src"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "input in flex scanner failed\n");
    EXPECT_EQ(run.ReadFile("folder.mic"), "");
}

}  // namespace
