// The files a run reads: sources assembled by tarnic, .mic files, memory
// images and maps, good, malformed and hostile.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "vessarunprocess.h"

namespace {

// Runs vessa-run on files written into a working folder and judges it from outside, by exit code,
// standard output and standard error. Input that cannot be used must give exit code 2 and a
// message naming the file, with the line where there is one; a usable program gives 0 even when
// notes are printed. The table tests make a new VessaRunProcess for each case, so the files of one
// case do not meet those of the next.
TEST(Files, SourceErrorsAreTarnicsMessagesWithTheFileAndExitCode2)
{
    VessaRunProcess run;
    run.WriteFile("bad.src", "program bad\nstart: nop;\nstart: jump(nowhere)\nend\n");
    const RunResult result = run.Run({"bad.src"});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.out, "");
    // tarnic's Latin-1 is shown in the locale's characters (ASCII here).
    EXPECT_NE(result.err.find("bad.src:3: Identificador declarado dos veces\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("bad.src:3: Identificador desconocido\n"), std::string::npos) << result.err;
    // Assembled on a copy elsewhere: nothing written beside the source.
    EXPECT_EQ(run.Names(), std::vector<std::string>{"bad.src"});
}

// Notes are shown, and the program still runs.
TEST(Files, NotesOfTarnicAndOfAddressesGivenTwice)
{
    // note is looked for anywhere in the error output, while summary must equal the whole first
    // line of standard output.
    struct Case {
        const char* file;
        const char* text;
        const char* note;
        const char* summary;
    };
    // In o.src the halt takes the place of the nop at address 1, so the run does the nop at 0 and
    // then halts at 1. In d.mic the second line for 0000 wins in the same way, and its count reads
    // "1 cycle", without an s.
    const Case cases[] = {
        {"n.src", "program p\nnop @;\nhalt\nend\n", "n.src: Unrecognized character: (64) @\n",
         "halt at 0001 (n.src:3) after 2 cycles"},
        {"o.src", "program p\norg 1;\nnop;\norg 0;\nnop;\nhalt\nend\n",
         "o.src:6: note: address 0001 is given again", "halt at 0001 (o.src:6) after 2 cycles"},
        {"d.mic", "0000 4E00009040000000\n0000 CE00009040000000\n", "d.mic:2: note: address 0000 given again, replacing line 1",
         "halt at 0000 after 1 cycle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VessaRunProcess run;
        run.WriteFile(c.file, c.text);
        const RunResult result = run.Run({c.file});
        // d.mic has no d.mem beside it: an absent default memory image is no error, unlike an
        // absent file named with --mem.
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_NE(result.err.find(c.note), std::string::npos) << result.err;
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.summary);
    }
}

TEST(Files, TarnicIsFoundBesideTheProgramFirstThenOnPath)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    // A copy of the program in a folder of its own has no tarnic beside it, which leaves PATH as
    // the only other place to look.
    ASSERT_EQ(mkdir(run.Path("alone").c_str(), 0700), 0);
    ASSERT_EQ(std::system(("cp '" + std::string(VESSA_RUN_PATH) + "' '" + run.Path("alone/vessa-run") + "'").c_str()), 0);
    run.UseProgram(run.Path("alone/vessa-run"));
    run.SetEnvironment("PATH=/nonexistent");
    const RunResult missing = run.Run({"multiply.src"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("tarnic was found neither beside vessa-run nor on PATH"), std::string::npos)
        << missing.err;
    const std::string tarnic = TARNIC_PATH;
    // Cuts off the file name, since PATH takes folders.
    run.SetEnvironment("PATH=/nonexistent:" + tarnic.substr(0, tarnic.rfind('/')));
    EXPECT_EQ(run.Run({"multiply.src"}).exitCode, 0);
    // One beside it wins over the one on PATH.
    run.WriteFile("alone/tarnic", "#!/bin/sh\necho 'error:1:from beside' >&2\n");
    // The script can only be started with its execute bit set. It ends with status 0 itself, yet
    // vessa-run must exit with 2 and put the source's name in place of the "error" prefix.
    chmod(run.Path("alone/tarnic").c_str(), 0700);
    const RunResult beside = run.Run({"multiply.src"});
    EXPECT_EQ(beside.exitCode, 2);
    EXPECT_NE(beside.err.find("multiply.src:1: from beside"), std::string::npos) << beside.err;
}

TEST(Files, MalformedLinesAreNamedByFileAndLine)
{
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        std::vector<std::string> args;
        const char* message;
    };
    // Line numbers count comments and blank lines, hence 3 for the image and the first map.
    // Address 1000 is hexadecimal, 4096, one past the last; 10000 needs 17 bits and does not fit a
    // 16-bit word. The last case names no image: h.mem is read because it lies beside h.mic under
    // the same base name.
    const Case cases[] = {
        {"mic: short line", "p.mic", "0000 CE00009040000000\n0001 CE0000904\n", {"p.mic"}, "p.mic:2: malformed line"},
        {"mic: address", "p.mic", "1000 CE00009040000000\n", {"p.mic"}, "p.mic:1: address 1000 out of range"},
        {"memory image", "w.mem", "; words\n0000: 0001\n0010 0002\n", {"--mem", "w.mem", "h.mic"}, "w.mem:3: malformed line"},
        {"memory word", "w.mem", "0000: 10000\n", {"--mem", "w.mem", "h.mic"}, "w.mem:1: "},
        {"map", "m.map", "04 40\n\n04\n", {"--map", "m.map", "h.mic"}, "m.map:3: malformed line"},
        {"map address", "m.map", "04 1000\n", {"--map", "m.map", "h.mic"}, "m.map:1: "},
        {"default memory", "h.mem", "zz\n", {"h.mic"}, "h.mem:1: malformed line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VessaRunProcess run;
        // A good program, so that the bad file is the only reason to fail. The cases that run
        // p.mic do not use it.
        run.WriteFile("h.mic", "0000 CE00009040000000\n");
        run.WriteFile(c.file, c.text);
        const RunResult result = run.Run(c.args);
        EXPECT_EQ(result.exitCode, 2);
        // Empty output means that not even a summary line was printed.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

TEST(Files, MissingFilesAreExitCode2)
{
    // The missing names all begin with "none.", so one search serves every case.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"none.src"}, {"none.mic"},
                                                 {"--mem", "none.mem", "h.mic"}, {"--map", "none.map", "h.mic"},
                                                 {"--test", "none.test", "h.mic"}}) {
        VessaRunProcess run;
        run.WriteFile("h.mic", "0000 CE00009040000000\n");
        const RunResult result = run.Run(args);
        SCOPED_TRACE(args.front());
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find("none."), std::string::npos);
        EXPECT_NE(result.err.find("cannot be opened: No such file or directory"), std::string::npos) << result.err;
    }
}

// FIFOs, folders, devices and files too large are refused at once, as
// program, memory image, map or test file.
TEST(Files, HostileFilesAreRefusedWithoutWaiting)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so the
    // kind of file has to be known before its contents are read. huge.src is 65 MiB, over both
    // limits: 64 MiB for a source and 16 MiB for a test file.
    const Case cases[] = {
        {"FIFO source", {"fifo.src"}, "fifo.src: not a regular file"},
        {"FIFO .mic", {"fifo.mic"}, "fifo.mic: not a regular file"},
        {"FIFO memory", {"--mem", "fifo.src", "h.mic"}, "fifo.src: not a regular file"},
        {"FIFO map", {"--map", "fifo.src", "h.mic"}, "fifo.src: not a regular file"},
        {"FIFO test file", {"--test", "fifo.src", "h.mic"}, "fifo.src: not a regular file"},
        {"default memory a FIFO", {"h.mic"}, "h.mem: not a regular file"},
        {"folder", {"folder.src"}, "folder.src: not a regular file"},
        {"device", {"--test", "/dev/zero", "h.mic"}, "/dev/zero: not a regular file"},
        {"huge source", {"huge.src"}, "huge.src: larger than 67108864 bytes"},
        {"huge test file", {"--test", "huge.src", "h.mic"}, "huge.src: larger than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VessaRunProcess run;
        run.WriteFile("h.mic", "0000 CE00009040000000\n");
        ASSERT_EQ(mkfifo(run.Path("fifo.src").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo(run.Path("fifo.mic").c_str(), 0600), 0);
        // Made only for its own case, since in others h.mem could be read along with h.mic and
        // reported in place of the file under test. The name is turned into a std::string because
        // comparing two char pointers would compare addresses.
        if (std::string(c.name) == "default memory a FIFO") {
            ASSERT_EQ(mkfifo(run.Path("h.mem").c_str(), 0600), 0);
        }
        ASSERT_EQ(mkdir(run.Path("folder.src").c_str(), 0700), 0);
        // Sparse: large without taking the disk.
        ASSERT_EQ(truncate((run.WriteFile("huge.src", ""), run.Path("huge.src")).c_str(), 65ll << 20), 0);
        // The steady clock is not moved by changes to the system time, so the difference is real
        // elapsed time.
        const auto started = std::chrono::steady_clock::now();
        const RunResult result = run.Run(c.args);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
