// Ctrl+C: the run stops cleanly, says where, and leaves nothing behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>

#include "vessarunprocess.h"

namespace {

// The jump goes to its own address, so the run is at address 0 whenever the signal comes, and the
// tests can name the address.
const char kLoop[] = "0000 4300009040000000\n";  // jump(0), for ever

TEST(Interrupt, ARunStopsPrintsTheStateAndExits130)
{
    VessaRunProcess run;
    run.WriteFile("loop.mic", kLoop);
    // SignalAfter is armed before Run, which does not return until the program has ended. The huge
    // cycle limit keeps the run from ending by itself first, which would give cycle-limit and exit
    // code 4.
    run.SignalAfter(SIGINT, 300);
    const RunResult result = run.Run({"--max-cycles", "4000000000000", "--set", "r7=0x77", "loop.mic"});
    // 130 is 128 + 2, the shell's convention for a program ended by SIGINT.
    EXPECT_EQ(result.exitCode, 130);
    EXPECT_EQ(result.out.compare(0, 18, "interrupted at 000"), 0) << result.out;
    EXPECT_NE(result.out.find("r7   0077"), std::string::npos) << result.out;
}

TEST(Interrupt, AsJsonTheStopIsInterrupted)
{
    VessaRunProcess run;
    run.WriteFile("loop.mic", kLoop);
    run.SignalAfter(SIGINT, 300);
    const RunResult result = run.Run({"--json", "--max-cycles", "4000000000000", "loop.mic"});
    EXPECT_EQ(result.exitCode, 130);
    const auto json = FlattenJson(result.out);
    EXPECT_EQ(json.at("stop"), "\"interrupted\"");
    EXPECT_EQ(json.at("address"), "0");
    // The count depends on how far the loop got before the signal, so no exact number can be
    // expected.
    EXPECT_NE(json.at("cycles"), "0");
}

TEST(Interrupt, ATestRunReportsTheCasesDoneAndWritesNoJUnitReport)
{
    VessaRunProcess run;
    run.WriteFile("loop.mic", kLoop);
    // The loop ends the quick case after 10 cycles, as that case expects. The second case is still
    // looping when the signal comes, so one finished case and one open case are certain.
    run.WriteFile("t.test", "case quick\n  set max-cycles = 10\n  expect stop = cycle-limit\n"
                            "case endless\n  set max-cycles = 4000000000000\n");
    run.SignalAfter(SIGINT, 300);
    const RunResult result = run.Run({"--test", "t.test", "--junit", "r.xml", "loop.mic"});
    EXPECT_EQ(result.exitCode, 130);
    // The interrupted case counts neither as passed nor as failed.
    EXPECT_NE(result.out.find("1 passed, 0 failed\ninterrupted in case endless: interrupted at 0000"),
              std::string::npos) << result.out;
    EXPECT_FALSE(run.Exists("r.xml"));
}

TEST(Interrupt, ATestRunAsJsonNamesTheCaseItWasRunning)
{
    VessaRunProcess run;
    run.WriteFile("loop.mic", kLoop);
    run.WriteFile("t.test", "case quick\n  set max-cycles = 10\ncase endless\n  set max-cycles = 4000000000000\n");
    run.SignalAfter(SIGINT, 300);
    const RunResult result = run.Run({"--json", "--test", "t.test", "loop.mic"});
    EXPECT_EQ(result.exitCode, 130);
    const auto json = FlattenJson(result.out);
    EXPECT_EQ(json.at("passed"), "1");
    // The list holds the finished case; the one cut short stands apart under "interrupted".
    EXPECT_EQ(json.at("cases/#"), "1");
    EXPECT_EQ(json.at("interrupted/name"), "\"endless\"");
    EXPECT_EQ(json.at("interrupted/stop"), "\"interrupted\"");
}

// While tarnic runs: it is ended, and the temporary folder goes.
TEST(Interrupt, WhileAssemblingTarnicIsEndedAndTheTemporaryFolderRemoved)
{
    VessaRunProcess run;
    run.WriteFile("p.src", "program p nop end\n");
    ASSERT_EQ(mkdir(run.Path("bin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(run.Path("tmp").c_str(), 0700), 0);
    // The program is copied into the same folder as the tarnic script, so that the run picks up
    // this script and not the real assembler.
    ASSERT_EQ(std::system(("cp '" + std::string(VESSA_RUN_PATH) + "' '" + run.Path("bin/vessa-run") + "'").c_str()), 0);
    // A tarnic that takes its time, and says when it has been ended.
    run.WriteFile("bin/tarnic", "#!/bin/sh\ntrap 'echo ended > \"$0.ended\"; exit 1' TERM\nsleep 30 & wait\n");
    // The script sleeps in the background and waits, because a shell holds a trap back until a
    // foreground command ends, while wait returns at once.
    chmod(run.Path("bin/tarnic").c_str(), 0700);
    run.UseProgram(run.Path("bin/vessa-run"));
    run.SetEnvironment("TMPDIR=" + run.Path("tmp"));
    run.SignalAfter(SIGINT, 500);
    const RunResult result = run.Run({"p.src"});
    EXPECT_EQ(result.exitCode, 130);
    // The script writes this file from its TERM trap, so its presence shows that SIGTERM reached
    // it.
    EXPECT_EQ(run.ReadFile("bin/tarnic.ended"), "ended\n");
    // ls -A also lists hidden names, so a leftover of any name makes the test fail.
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + run.Path("tmp") + "')\"").c_str()), 0);
}

TEST(Interrupt, AnAssembledRunLeavesNoTemporaryFolder)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    ASSERT_EQ(mkdir(run.Path("tmp").c_str(), 0700), 0);
    run.SetEnvironment("TMPDIR=" + run.Path("tmp"));
    EXPECT_EQ(run.Run({"multiply.src"}).exitCode, 0);
    // The folder must go after a failed assembly too, not just after a good run.
    run.WriteFile("bad.src", "program bad jump(x) end\n");
    EXPECT_EQ(run.Run({"bad.src"}).exitCode, 2);
    EXPECT_EQ(std::system(("test -z \"$(ls -A '" + run.Path("tmp") + "')\"").c_str()), 0);
}

}  // namespace
