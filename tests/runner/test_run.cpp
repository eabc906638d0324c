// One run of a program: the worked checks, the summary, the JSON object,
// the exit codes and every option that shapes a run.
#include <gtest/gtest.h>

#include "vessarunprocess.h"

namespace {

// The names are in alphabetical order because TopKeys takes them from a sorted map and the vectors
// are compared element by element. A new member of the JSON object has to be added at its sorted
// place. A run that faults also has "fault", which is not listed here.
const std::vector<std::string> kJsonKeys = {"address", "counter", "cycles", "ir", "line", "mar", "memory",
                                            "mflag", "pc", "q", "registers", "stack", "stop", "uflag"};

// Cuts each path at its first slash and keeps one copy of each name: "registers/#", "registers/0"
// and "registers/1" give "registers" once. Comparing with the last name kept is enough, because
// the map's order puts paths with the same start next to each other. A path that is "#" alone is a
// count and not a member, so it is left out.
std::vector<std::string> TopKeys(const std::map<std::string, std::string>& json)
{
    std::vector<std::string> keys;
    for (const auto& [path, value] : json) {
        const std::string key = path.substr(0, path.find('/'));
        if (key != "#" && (keys.empty() || keys.back() != key))
            keys.push_back(key);
    }
    return keys;
}

TEST(Run, MultiplyWorkedCheckAsJson)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    const RunResult result = run.Run({"--json", "--set", "r1=7", "--set", "r2=6", "multiply.src"});
    // ASSERT stops the test here with the error text; after a failed run the lookups below would
    // throw on missing keys and hide the cause.
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto json = FlattenJson(result.out);
    EXPECT_EQ(TopKeys(json), kJsonKeys);
    EXPECT_EQ(json.at("stop"), "\"halt\"");
    EXPECT_EQ(json.at("address"), "7");
    EXPECT_EQ(json.at("line"), "18");
    // The counts for this program in these tests fit 82 cycles plus one for each 1 bit in r2: 6 is
    // binary 110, which gives 84, while r2 = 2 gives 83 and r2 = 0 gives 82.
    EXPECT_EQ(json.at("cycles"), "84");
    // The halt is at address 7 and pc already points to the next one.
    EXPECT_EQ(json.at("pc"), "8");
    EXPECT_EQ(json.at("registers/#"), "64");
    EXPECT_EQ(json.at("registers/3"), "42");
    EXPECT_EQ(json.at("registers/1"), "0");
    EXPECT_EQ(json.at("registers/2"), "0");
    EXPECT_EQ(json.at("uflag"), "1");
    EXPECT_EQ(json.at("stack/#"), "0");
    // Memory lists the words that are not 0, and this program leaves none.
    EXPECT_EQ(json.at("memory/#"), "0");
    EXPECT_EQ(result.err, "");
}

TEST(Run, FetchWorkedCheckAsJson)
{
    VessaRunProcess run;
    run.CopyExample("fetch.src");
    run.WriteFile("word.mem", "0000: 0412 ; ADD r2 = r2 + r1\n");
    run.WriteFile("add.map", "04 40\n");
    // The program fetches one instruction after another, so the limit of 4 cycles stops it just
    // when the first one is done and the address is back at 0.
    const RunResult result = run.Run({"--json", "--mem", "word.mem", "--map", "add.map", "--set", "r1=5",
                                      "--set", "r2=9", "--max-cycles", "4", "fetch.src"});
    ASSERT_EQ(result.exitCode, 4) << result.err;
    const auto json = FlattenJson(result.out);
    EXPECT_EQ(TopKeys(json), kJsonKeys);
    EXPECT_EQ(json.at("stop"), "\"cycle-limit\"");
    EXPECT_EQ(json.at("address"), "0");
    EXPECT_EQ(json.at("pc"), "0");
    EXPECT_EQ(json.at("cycles"), "4");
    // 1042 is 0x0412, the word from the memory file; JSON gives registers in decimal.
    EXPECT_EQ(json.at("ir"), "1042");
    // 9 + 5 = 14, the sum the instruction leaves in r2.
    EXPECT_EQ(json.at("registers/2"), "14");
    EXPECT_EQ(json.at("registers/15"), "1");
    EXPECT_EQ(json.at("mar"), "0");
    EXPECT_EQ(json.at("memory/#"), "1");
    // The address in the key is four hexadecimal digits, but the value is decimal.
    EXPECT_EQ(json.at("memory/0000"), "1042");
}

TEST(Run, SummaryTellsWhereAndWhyWithTheNonZeroState)
{
    VessaRunProcess run;
    run.CopyExample("conditions.src");
    const RunResult result = run.Run({"--set", "r5=10", "--set", "r6=0x3", "conditions.src"});
    EXPECT_EQ(result.exitCode, 5);
    // r5 goes down from 10 to r6 = 3, and r4 ends with the 7 steps between them, which is also the
    // word in memory. Registers that are 0 are left out of the list, while q, mar, ir and counter
    // are shown even at 0. The flags 9 are Z, worth 1, plus C, worth 8.
    EXPECT_EQ(result.out,
              "fault at 0006 after 32 cycles: there is no microinstruction at this address\n"
              "next address 0006\n"
              "r4   0007   r5   0003   r6   0003\n"
              "q    0000   mar  0000   ir   0000   counter 0000\n"
              "uflag 9 (Z C)   mflag 0 (-)\n"
              "stack empty\n"
              "memory (words that are not 0):\n"
              "  0000: 0007\n");
}

// Each way a run ends, with its exit code and the start of the summary.
TEST(Run, ExitCodeTellsHowTheRunEnded)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* summary;
    };
    // A breakpoint stops the run before the microinstruction there is executed: 0000 and 0001 run,
    // so --break 4 ends after 2 cycles. A microinstruction that faults is not counted either, so a
    // start at 4 gives 1 cycle for the fault at 5. In the second breakpoint case the run reaches 2
    // after 0000, 0001, 0004 and 0005, and never comes to 9, so a repeated --break has to count as
    // well.
    const Case cases[] = {
        {"halt", {"subroutine.src", "--set", "r3=1"}, 0, "halt at 0003 (subroutine.src:12) after 42 cycles"},
        {"cycle limit", {"subroutine.src", "--max-cycles", "5"}, 4, "cycle-limit at 0001 (subroutine.src:10) after 5 cycles"},
        {"fault", {"subroutine.src", "--stack", "0"}, 5,
         "fault at 0001 (subroutine.src:10) after 1 cycle: call with the subroutine stack full"},
        {"breakpoint", {"subroutine.src", "--break", "4"}, 7, "break at 0004 (subroutine.src:14) after 2 cycles"},
        {"second breakpoint", {"subroutine.src", "--break", "9", "--break", "2"}, 7,
         "break at 0002 (subroutine.src:11) after 4 cycles"},
        {"start address", {"subroutine.src", "--start", "4"}, 5,
         "fault at 0005 (subroutine.src:15) after 1 cycle: return with the subroutine stack empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VessaRunProcess run;
        run.CopyExample("subroutine.src");
        const RunResult result = run.Run(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        // The first line is enough here; the state below it has its own test.
        EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.summary);
    }
}

TEST(Run, TraceShowsEachMicroinstructionWithItsChanges)
{
    VessaRunProcess run;
    run.CopyExample("subroutine.src");
    const RunResult result = run.Run({"--trace", "--set", "r3=5", "--max-cycles", "4", "subroutine.src"});
    EXPECT_EQ(result.exitCode, 4);
    // Without --json the trace and the summary share standard output, so the text is cut where the
    // summary starts.
    const std::string trace = result.out.substr(0, result.out.find("cycle-limit"));
    // The columns are the cycle, the address, the source line and what changed. The call at 0001
    // pushes 0002, the address after it, and goes to 0004; the return at 0005 pops that 0002 and
    // goes on there.
    EXPECT_EQ(trace,
              "       1 0000     9  counter=0009\n"
              "       2 0001    10  push 0002 -> 0004\n"
              "       3 0004    14  r2=0005\n"
              "       4 0005    15  pop 0002 -> 0002\n");
}

TEST(Run, TraceGoesToStandardErrorBesideJson)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    const RunResult result = run.Run({"--trace", "--json", "--max-cycles", "2", "multiply.src"});
    EXPECT_EQ(result.exitCode, 4);
    // A single trace line on standard output would break the JSON for whatever program reads it.
    EXPECT_NO_THROW(FlattenJson(result.out));
    EXPECT_EQ(result.err,
              "       1 0000    11  counter=000F\n"
              "       2 0001    12  uflag=1\n");
}

TEST(Run, SetTakesEveryNameInDecimalHexAndNegative)
{
    VessaRunProcess run;
    run.WriteFile("halt.mic", "0000 CE00009040000000\n");
    // Options may follow the program name, and --set=r10=10 has to be split at its first equals
    // sign. -1 is stored as the 16-bit value 65535. The other numbers sit at or near the top of
    // their ranges, such as 65535 for a register and 15 for the flags.
    const RunResult result = run.Run({"--json", "halt.mic", "--set", "r0=1", "--set", "r63=0xFFFF", "--set", "q=-1",
                                      "--set", "mar=0x10", "--set", "ir=0x0412", "--set", "uflag=15",
                                      "--set", "mflag=0x8", "--set", "counter=65535", "--set=r10=10"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto json = FlattenJson(result.out);
    EXPECT_EQ(json.at("registers/0"), "1");
    EXPECT_EQ(json.at("registers/63"), "65535");
    EXPECT_EQ(json.at("registers/10"), "10");
    EXPECT_EQ(json.at("q"), "65535");
    EXPECT_EQ(json.at("mar"), "16");
    EXPECT_EQ(json.at("ir"), "1042");
    EXPECT_EQ(json.at("uflag"), "15");
    EXPECT_EQ(json.at("mflag"), "8");
    EXPECT_EQ(json.at("counter"), "65535");
    // There is no listing beside halt.mic, so the address has no source line.
    EXPECT_EQ(json.at("line"), "null");
}

TEST(Run, DefaultMemoryAndMapBesideTheProgram)
{
    VessaRunProcess run;
    run.CopyExample("fetch.src");
    run.CopyExample("fetch.mem");
    run.CopyExample("fetch.map");
    // Neither --mem nor --map is given; the files are found by the program's name.
    const RunResult result = run.Run({"--json", "--set", "r1=5", "--set", "r2=9", "--set", "r17=0x20", "fetch.src"});
    EXPECT_EQ(result.exitCode, 5) << result.err;
    const auto json = FlattenJson(result.out);
    EXPECT_EQ(json.at("registers/2"), "14");
    // 4660 is 0x1234.
    EXPECT_EQ(json.at("registers/3"), "4660");
    // No cycle limit is given here: the run goes on until it meets a word whose operation code, 0,
    // is not in the map.
    EXPECT_EQ(json.at("fault/kind"), "\"no-map-entry\"");
    EXPECT_EQ(json.at("fault/code"), "0");
    EXPECT_EQ(json.at("address"), "2");
    // The files beside it are read, and nothing is written there.
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"fetch.map", "fetch.mem", "fetch.src"}));
}

TEST(Run, AMicFileRunsWithTheListingBesideIt)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    // The same folder is used for both programs: tarnic first writes multiply.mic and its listing
    // there, then the program under test is put back.
    run.UseProgram(TARNIC_PATH);
    ASSERT_EQ(run.Run({"-l", "multiply.src"}).exitCode, 0);
    run.UseProgram(VESSA_RUN_PATH);
    const RunResult listed = run.Run({"--set", "r1=2", "--set", "r2=3", "multiply.mic"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\n')), "halt at 0007 (line 18) after 84 cycles");
    // A listing that no longer fits the program gives no lines, and says so.
    run.WriteFile("multiply.lst", "      1       1  0000  000000000000  0000\n");
    // A bad listing is no reason to fail: the run still halts with exit code 0 and just loses its
    // line numbers. It takes 82 cycles and not 84 because r1 and r2 are not set this time.
    const RunResult stale = run.Run({"multiply.mic"});
    EXPECT_EQ(stale.exitCode, 0);
    EXPECT_EQ(stale.out.substr(0, stale.out.find('\n')), "halt at 0007 after 82 cycles");
    EXPECT_NE(stale.err.find("multiply.lst:1: "), std::string::npos) << stale.err;
}

TEST(Run, WrongCommandLinesAreUsageErrors)
{
    // No a.src is ever written, so the answer has to come without a program to read. Several
    // values lie just past a limit: r64 after r63, 65536 after 65535, uflag 16 after 15, address
    // 4096 after 4095. Others lack something: --mem has no value after it, and --junit comes
    // without --test.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"a.src", "b.src"},
        {"--frobnicate", "a.src"},
        {"--set", "r64=1", "a.src"},
        {"--set", "pc=1", "a.src"},
        {"--set", "r1", "a.src"},
        {"--set", "r1=65536", "a.src"},
        {"--set", "uflag=16", "a.src"},
        {"--start", "4096", "a.src"},
        {"--break", "x", "a.src"},
        {"--max-cycles", "-1", "a.src"},
        {"--stack", "1025", "a.src"},
        {"--junit", "r.xml", "a.src"},
        {"a.src", "--mem"},
        {"--json=yes", "a.src"},
    };
    for (const auto& args : cases) {
        VessaRunProcess run;
        const RunResult result = run.Run(args);
        // front() on an empty vector is undefined, so the first case needs a text of its own.
        SCOPED_TRACE(args.empty() ? "no arguments" : args.front());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err.compare(0, 11, "vessa-run: "), 0) << result.err;
    }
}

TEST(Run, HelpAndVersionAnswerOnStandardOutput)
{
    VessaRunProcess run;
    const RunResult help = run.Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.compare(0, 35, "Usage: vessa-run [options] PROGRAM\n"), 0);
    // The spaces around the name make the match a whole option as the help lists it, not a part of
    // a longer one or a mention in a sentence.
    for (const char* option : {"--mem", "--map", "--set", "--start", "--break", "--max-cycles", "--stack", "--trace",
                               "--json", "--test", "--junit"})
        EXPECT_NE(help.out.find(std::string("  ") + option + " "), std::string::npos) << option;
    const RunResult version = run.Run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "vessa-run (Kestrel) " VESSA_TEST_VERSION "\n");
}

TEST(Run, AnOutputThatCannotBeWrittenIsExitCode3)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    // On Linux, writing to /dev/full fails as if the disk were full. With exec the program takes
    // the shell's place, so its exit code is what Run sees.
    run.WriteFile("wrap.sh", "exec \"$@\" >/dev/full\n");
    run.UseProgram("/bin/sh");
    const RunResult result = run.Run({"wrap.sh", VESSA_RUN_PATH, "multiply.src"});
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find("standard output cannot be written"), std::string::npos) << result.err;
    run.WriteFile("loop.mic", "0000 4300009040000000\n");  // jump(0)
    // The trace fails with a message of its own, apart from the one for the summary. The limit
    // ends the loop even if the failure went unnoticed.
    const RunResult trace = run.Run({"wrap.sh", VESSA_RUN_PATH, "--trace", "--max-cycles", "1000000", "loop.mic"});
    EXPECT_EQ(trace.exitCode, 3);
    EXPECT_NE(trace.err.find("the trace cannot be written"), std::string::npos) << trace.err;
}

TEST(Run, AReaderThatGoesAwayEndsTheRunQuietly)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    run.CopyExample("multiply.test");
    run.WriteFile("loop.mic", "0000 4300009040000000\n");  // jump(0)
    // As a user pages a trace that never ends: head takes two lines and goes.
    run.WriteFile("head.sh", "{ \"$@\"; echo $? >status; } | head -n 2 >head.out\n");
    run.UseProgram("/bin/sh");
    const RunResult paged = run.Run({"head.sh", VESSA_RUN_PATH, "--trace", "loop.mic"});
    // A pipeline's exit status is that of its last command, head, so the script saves the
    // program's own status in a file. 141 is 128 + 13, the shell's convention for SIGPIPE.
    EXPECT_EQ(run.ReadFile("status"), "141\n");
    EXPECT_EQ(paged.err, "");
    EXPECT_EQ(run.ReadFile("head.out"), "       1 0000     -  -> 0000\n       2 0000     -  -> 0000\n");

    // Every output, whichever part of the run it comes from.
    run.UseProgram(VESSA_RUN_PATH);
    // The number is the descriptor whose reader is gone: 1 for standard output, 2 for standard
    // error, where the trace goes when --json is given.
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {1, {"multiply.src"}},
        {1, {"--json", "multiply.src"}},
        {1, {"--trace", "loop.mic"}},
        {2, {"--json", "--trace", "loop.mic"}},
        {1, {"--test", "multiply.test", "multiply.src"}},
        {1, {"--trace", "--test", "multiply.test", "multiply.src"}},
        {1, {"--help"}},
    };
    for (const auto& [descriptor, args] : cases) {
        SCOPED_TRACE(args.front() + " " + args.back());
        run.ReaderGone(descriptor);
        const RunResult result = run.Run(args);
        EXPECT_EQ(result.exitCode, 141);
        // A reader that leaves is not an error to report, unlike the full device above, which
        // gives a message and exit code 3.
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
