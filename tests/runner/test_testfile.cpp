// Test files: cases that pass, fail and leave things unchecked, malformed
// files named by line, and the JSON and JUnit reports.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "vessarunprocess.h"

namespace {

const char kCases[] =
    "# two cases for multiply.src\n"
    "case seven times six\n"
    "    set r1 = 7, r2 = 6   # the operands\n"
    "    expect stop = halt, address = 7, r3 = 42\n"
    "    expect cycles <= 84, cycles >= 84\n"
    "\n"
    "case a wrong product\n"
    "    set r1 = 2, r2 = 0x3\n"
    "    expect r3 = 7, uflag = 1\n"
    "    expect cycles = 10, mem[0x10] = 0 5\n"
    "    expect stop = fault\n";

TEST(TestFile, FailingCasesShowExpectedAgainstActualAndWhereTheyStopped)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    run.WriteFile("multiply.test", kCases);
    const RunResult result = run.Run({"--test", "multiply.test", "multiply.src"});
    EXPECT_EQ(result.exitCode, 6) << result.err;
    // The case that passes shows up in the count alone. 2 times 3 is 6, not 7. The two words after
    // mem[0x10] belong to addresses 0x10 and 0x11, so the wrong 5 is reported at 0011.
    EXPECT_EQ(result.out,
              "FAIL a wrong product (line 7)\n"
              "  r3: expected 0x0007 (7), got 0x0006 (6)\n"
              "  cycles: expected 10, got 84\n"
              "  mem[0011]: expected 0x0005 (5), got 0x0000 (0)\n"
              "  stop: expected fault, got halt\n"
              "  stopped: halt at 0007 (multiply.src:18) after 84 cycles\n"
              "1 passed, 1 failed\n");
    EXPECT_EQ(result.err, "");
}

TEST(TestFile, EveryExampleProgramPassesItsTestFile)
{
    for (const char* name : {"multiply", "subroutine", "conditions", "fetch"}) {
        SCOPED_TRACE(name);
        VessaRunProcess run;
        for (const char* extension : {".src", ".test", ".mem", ".map"}) {
            // CopyExample throws when there is no such example file. A missing .src or .test is
            // passed over here as well, and then shows as a failed run below.
            try {
                run.CopyExample(std::string(name) + extension);
            } catch (const std::exception&) {
                // Not every example has a memory image and a map.
            }
        }
        const RunResult result = run.Run({"--test", std::string(name) + ".test", std::string(name) + ".src"});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        // The number of cases is left open, so an example can gain cases without a change here.
        // The comma before the 0 keeps "10 failed" from matching.
        EXPECT_NE(result.out.find(" passed, 0 failed\n"), std::string::npos) << result.out;
    }
}

TEST(TestFile, WhatACaseDoesNotNameIsNotChecked)
{
    VessaRunProcess run;
    run.CopyExample("conditions.src");
    // The run faults and changes r4, r5 and memory; the case names only r4.
    run.WriteFile("t.test", "case only the count\n  set r5 = 4, r6 = 1\n  expect r4 = 3\n");
    const RunResult result = run.Run({"--test", "t.test", "conditions.src"});
    // 4 - 1 = 3 is the count in r4, and that is all the case asks. The fault does not fail it,
    // because stop is not named.
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(result.out, "1 passed, 0 failed\n");
}

TEST(TestFile, EachCaseStartsFromAFreshMachineOnTopOfTheCommandLine)
{
    VessaRunProcess run;
    run.CopyExample("fetch.src");
    run.WriteFile("fetch.map", "04 40\n");
    // The first case adds r1 = 5 to the 7 from the command line and gets 12. The second must find
    // r2 at 7 again and r1, ir and mem[0] at 0, which fails if anything of the first is left. The
    // third starts elsewhere and reads the 0x99 it put at 0x21. There is no fetch.mem in the
    // folder, so memory starts at 0 in each case.
    run.WriteFile("t.test",
                  "case writes r2\n  set mem[0] = 0x0412, r1 = 5\n  expect r2 = 12\n"
                  "case sees none of it\n  set max-cycles = 3\n  expect r2 = 7, r1 = 0, ir = 0, mem[0] = 0\n"
                  "case its own start\n  set start = 80, r16 = 0x21\n"
                  "  set mem[0x21] = 0x99, max-cycles = 2\n  expect r0 = 0x99, q = 0x21, stop = cycle-limit, pc = 0\n");
    const RunResult result = run.Run({"--test", "t.test", "--set", "r2=7", "fetch.src"});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
}

TEST(TestFile, ReportsAsJson)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    run.WriteFile("multiply.test", kCases);
    const RunResult result = run.Run({"--json", "--test", "multiply.test", "multiply.src"});
    EXPECT_EQ(result.exitCode, 6);
    const auto json = FlattenJson(result.out);
    // At the top level "passed" is a count, while inside a case it is true or false.
    EXPECT_EQ(json.at("passed"), "1");
    EXPECT_EQ(json.at("failed"), "1");
    EXPECT_EQ(json.at("cases/#"), "2");
    EXPECT_EQ(json.at("cases/0/name"), "\"seven times six\"");
    EXPECT_EQ(json.at("cases/0/passed"), "true");
    EXPECT_EQ(json.at("cases/0/failures/#"), "0");
    // testLine is the case's line in the test file; "line" below is the place in the source where
    // the run stopped.
    EXPECT_EQ(json.at("cases/1/testLine"), "7");
    EXPECT_EQ(json.at("cases/1/stop"), "\"halt\"");
    EXPECT_EQ(json.at("cases/1/address"), "7");
    EXPECT_EQ(json.at("cases/1/line"), "18");
    EXPECT_EQ(json.at("cases/1/cycles"), "84");
    EXPECT_EQ(json.at("cases/1/failures/#"), "4");
    EXPECT_EQ(json.at("cases/1/failures/0/what"), "\"r3\"");
    EXPECT_EQ(json.at("cases/1/failures/0/expected"), "7");
    EXPECT_EQ(json.at("cases/1/failures/0/actual"), "6");
    EXPECT_EQ(json.at("cases/1/failures/0/line"), "9");
    // Numbers are written plain, but stop names are strings, so the quotes are part of the
    // expected value. Index 3 is the last of the four mismatches, in the order the test file names
    // them.
    EXPECT_EQ(json.at("cases/1/failures/3/expected"), "\"fault\"");
    EXPECT_EQ(json.at("cases/1/failures/3/actual"), "\"halt\"");
}

TEST(TestFile, WritesAJUnitReportWhole)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    run.WriteFile("multiply.test", kCases);
    const RunResult result = run.Run({"--test", "multiply.test", "--junit", "report.xml", "multiply.src"});
    EXPECT_EQ(result.exitCode, 6);
    const std::string xml = run.ReadFile("report.xml");
    EXPECT_EQ(xml.compare(0, 38, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), 0) << xml;
    // failures counts cases, not mismatches: the one case with four mismatches gives 1. The
    // searched text ends before the tag does, so other attributes may follow.
    EXPECT_NE(xml.find("<testsuite name=\"multiply.test\" tests=\"2\" failures=\"1\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<testcase name=\"seven times six\" classname=\"multiply\""), std::string::npos);
    // The message holds the r3 mismatch, the first one of the case.
    EXPECT_NE(xml.find("<failure message=\"r3: expected 0x0007 (7), got 0x0006 (6)\" type=\"mismatch\">"),
              std::string::npos);
    EXPECT_NE(xml.find("stopped: halt at 0007 (multiply.src:18) after 84 cycles"), std::string::npos);
    // A well-formed document, as any JUnit reader wants it.
    EXPECT_EQ(XmlProblem(xml), "");
    // No temporary file is left beside it.
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"multiply.src", "multiply.test", "report.xml"}));
}

TEST(TestFile, JUnitReportEscapesWhatCaseNamesHold)
{
    // The checker itself refuses what it must.
    ASSERT_NE(XmlProblem("<a>&</a>"), "");
    // A bare < in an attribute value is as wrong in XML as a bare &, and so is an element left
    // open. If the checker let these through, its verdict on the report below would prove nothing.
    ASSERT_NE(XmlProblem("<a b=\"<\"/>"), "");
    ASSERT_NE(XmlProblem("<a><b></a>"), "");
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    // A case name runs to the end of its line, so it can hold all five characters that XML
    // escapes. r3 = 1 is wrong, since no operands are set, so the case fails and its failure is in
    // the report too.
    run.WriteFile("t.test", "case less < & more \"quoted\" 'too'\n  expect r3 = 1\n");
    const RunResult result = run.Run({"--test", "t.test", "--junit", "r.xml", "multiply.src"});
    EXPECT_EQ(result.exitCode, 6);
    const std::string xml = run.ReadFile("r.xml");
    EXPECT_EQ(XmlProblem(xml), "") << xml;
    EXPECT_NE(xml.find("name=\"less &lt; &amp; more &quot;quoted&quot; &apos;too&apos;\""), std::string::npos) << xml;
}

// A test file saved in Latin-1 gives case names that are no UTF-8; the
// report declares UTF-8, so a reader would refuse the whole document.
TEST(TestFile, JUnitReportHoldsOnlyUtf8)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    run.WriteFile("t.test", "case multiplicaci\xf3n \xe2\x82\xac \xc3\n  expect r3 = 1\n");
    const RunResult result = run.Run({"--test", "t.test", "--junit", "r.xml", "multiply.src"});
    EXPECT_EQ(result.exitCode, 6);
    const std::string xml = run.ReadFile("r.xml");
    // The lone f3 and the c3 cut off by the end of the line each become ef bf bd, the replacement
    // character U+FFFD. The three bytes between them are a valid euro sign and stay as they were.
    EXPECT_NE(xml.find("name=\"multiplicaci\xef\xbf\xbdn \xe2\x82\xac \xef\xbf\xbd\""), std::string::npos) << xml;
}

TEST(TestFile, AJUnitReportThatCannotBeWrittenIsExitCode3)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    run.WriteFile("multiply.test", "case passes\n  expect stop = halt\n");
    // Mode 0500 lets the folder be entered and listed, but nothing can be created in it.
    ASSERT_EQ(mkdir(run.Path("locked").c_str(), 0500), 0);
    // Opening a FIFO for writing can block until a reader comes, and none ever does here, so the
    // run must give up with an error and not hang.
    ASSERT_EQ(mkfifo(run.Path("fifo.xml").c_str(), 0600), 0);
    for (const std::string target : {"locked/report.xml", "fifo.xml", "missing/report.xml"}) {
        SCOPED_TRACE(target);
        // The superuser may write anywhere.
        if (target == "locked/report.xml" && geteuid() == 0)
            continue;
        const RunResult result = run.Run({"--test", "multiply.test", "--junit", target, "multiply.src"});
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_NE(result.err.find(target), std::string::npos) << result.err;
    }
    // After all the failures the FIFO is still there and no half-written or temporary file has
    // been left beside it.
    EXPECT_EQ(run.Names(), (std::vector<std::string>{"fifo.xml", "locked", "multiply.src", "multiply.test"}));
}

TEST(TestFile, WithStandardOutputClosedTheJUnitReportHoldsOnlyXml)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    run.WriteFile("multiply.test", "case passes\n  expect stop = halt\n");
    // The >&- starts the program with descriptor 1 closed. The next file opened takes the lowest
    // free descriptor, so the report could get number 1 and then receive the text meant for
    // standard output.
    run.WriteFile("wrap.sh", "exec \"$@\" >&-\n");
    run.UseProgram("/bin/sh");
    const RunResult result =
        run.Run({"wrap.sh", VESSA_RUN_PATH, "--test", "multiply.test", "--junit", "r.xml", "multiply.src"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // "passed" belongs to the summary line, so finding it in the report would mean that the two
    // got mixed.
    EXPECT_EQ(run.ReadFile("r.xml").find("passed"), std::string::npos);
    EXPECT_EQ(XmlProblem(run.ReadFile("r.xml")), "");
}

TEST(TestFile, AJUnitReportNeverReplacesAFileItReads)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    const std::string cases = "case passes\n  expect stop = halt\n";
    run.WriteFile("multiply.test", cases);
    for (const char* target : {"multiply.test", "multiply.src"}) {
        SCOPED_TRACE(target);
        // The target is refused as a usage error, with exit code 1. Both rounds use the same
        // folder, so the second also needs the test file to have come through the first.
        const RunResult result = run.Run({"--test", "multiply.test", "--junit", target, "multiply.src"});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("would replace one of the files read"), std::string::npos) << result.err;
    }
    EXPECT_EQ(run.ReadFile("multiply.test"), cases);
}

// Files written by other systems' editors: CR LF line ends, a byte order
// mark, names in UTF-8.
TEST(TestFile, WindowsLineEndsAndAByteOrderMarkAreRead)
{
    VessaRunProcess run;
    run.CopyExample("multiply.src");
    // The first line is a comment only if the byte order mark before the # is skipped. 3 times 4
    // is 12, so expecting 13 fails on purpose and puts the actual value into the report.
    run.WriteFile("t.test", "\xEF\xBB\xBF# casos\r\ncase multiplicaci\xC3\xB3n\r\n  set r1 = 3, r2 = 4\r\n"
                            "  expect r3 = 13\r\n");
    const RunResult result = run.Run({"--json", "--test", "t.test", "multiply.src"});
    EXPECT_EQ(result.exitCode, 6) << result.err;
    const auto json = FlattenJson(result.out);
    // The name ends at the n: a carriage return left over from the line end would show here.
    EXPECT_EQ(json.at("cases/0/name"), "\"multiplicaci\xC3\xB3n\"");
    EXPECT_EQ(json.at("cases/0/failures/0/actual"), "12");
}

TEST(TestFile, MalformedLinesAreNamedByFileAndLine)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // The messages are looked up as parts of the output, so some give just the beginning. A file
    // without cases is named without a line, since no single line is at fault. Two words at
    // mem[0xFFFF] would need address 0x10000. cycles can take <= and >=, as kCases shows, but a
    // register takes = alone. For stack = 1 x the message names the bad word and not the whole
    // list.
    const Case cases[] = {
        {"set r1 = 1\n", "t.test:1: \"set\" before the first case"},
        {"# nothing\n\n", "t.test: no case in this file"},
        {"case a\ncase\n", "t.test:2: a case needs a name"},
        {"case a\ncase a\n", "t.test:2: a case named \"a\" is already on line 1"},
        {"case a\n  sett r1 = 1\n", "t.test:2: \"sett\" is not a line of a test file"},
        {"case a\n  set r64 = 1\n", "t.test:2: r64 cannot be set"},
        {"case a\n  set pc = 1\n", "t.test:2: pc cannot be set"},
        {"case a\n  set r1 = 70000\n", "t.test:2: r1 = 70000: a number from 0 to 65535 is needed"},
        {"case a\n  set uflag = 16\n", "t.test:2: uflag = 16: a number from 0 to 15"},
        {"case a\n  set r1 = 1, r1 = 2\n", "t.test:2: r1 is given twice in this case"},
        {"case a\n  set r1 1\n", "t.test:2: set needs NAME = VALUE: r1 1"},
        {"case a\n  set mem[0xFFFF] = 1 2\n", "t.test:2: mem[0xffff]: the words run past address FFFF"},
        {"case a\n  set map[256] = 1\n", "t.test:2: map[256]: the operation code must be"},
        {"case a\n  set start = 4096\n", "t.test:2: start = 4096"},
        {"case a\n  expect stop = crashed\n", "t.test:2: stop = crashed: halt, break, cycle-limit, fault"},
        {"case a\n  expect r3 <= 4\n", "t.test:2: r3 can only be compared with ="},
        {"case a\n  expect bogus = 4\n", "t.test:2: bogus cannot be expected"},
        {"case a\n  expect stack = 1 x\n", "t.test:2: stack = x"},
        {"case a\n  expect\n", "t.test:2: expect needs NAME = VALUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        VessaRunProcess run;
        // This program halts at once and is correct, so the exit code 2 has to come from the test
        // file.
        run.WriteFile("h.mic", "0000 CE00009040000000\n");
        run.WriteFile("t.test", c.text);
        const RunResult result = run.Run({"--test", "t.test", "h.mic"});
        EXPECT_EQ(result.exitCode, 2);
        // The file is checked whole before its cases are reported, so nothing is printed even when
        // a case stands above the wrong line.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

// A status register by number or by its flags' names, shown both ways.
TEST(TestFile, StatusRegistersByTheirFlags)
{
    VessaRunProcess run;
    run.CopyExample("conditions.src");
    // Flag names may come in either case, in any order, with or without spaces: "C Z" is 1 + 8 =
    // 9, and both "n v" and "NV" are 6. A dash means that no flag is set. The program leaves mflag
    // as the case set it, so the value can be compared after the run.
    run.WriteFile("t.test",
                  "case by name\n  set r5 = 1, mflag = n v\n  expect uflag = C Z, mflag = NV\n"
                  "case by number\n  set r5 = 1, mflag = 0x6\n  expect uflag = 9, mflag = 6\n"
                  "case none\n  set r5 = 1\n  expect mflag = -\n"
                  "case wrong\n  set r5 = 1\n  expect uflag = Z\n");
    const RunResult result = run.Run({"--test", "t.test", "conditions.src"});
    EXPECT_EQ(result.exitCode, 6);
    // The report is cut before the line with the stopping place, since the two ways of showing the
    // flags are what counts here.
    EXPECT_EQ(result.out.substr(0, result.out.find("  stopped")),
              "FAIL wrong (line 10)\n"
              "  uflag: expected 1 (Z), got 9 (Z C)\n");
    // Q is neither a flag nor a number, so this is an error in the test file, with exit code 2,
    // and not a failed case.
    run.WriteFile("t.test", "case a\n  expect uflag = Q\n");
    const RunResult bad = run.Run({"--test", "t.test", "conditions.src"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("t.test:2: uflag = Q: a number from 0 to 15"), std::string::npos) << bad.err;
}

TEST(TestFile, StackAndStopExpectations)
{
    VessaRunProcess run;
    run.CopyExample("subroutine.src");
    // By the break at 4, the microinstruction at 0 has set counter to 9 and the call at 1 has
    // pushed its return address 2. The stack is compared as a whole, so 2 2 does not match a
    // single 2. Once the program has halted, the call has returned and the stack is empty.
    run.WriteFile("t.test",
                  "case inside the subroutine\n  set break = 4\n"
                  "  expect stop = break, address = 4, stack = 2, counter = 9\n"
                  "case after it\n  expect stack = empty, stop = halt\n"
                  "case stack full\n  set break = 4\n  expect stack = 2 2\n");
    const RunResult result = run.Run({"--test", "t.test", "subroutine.src"});
    EXPECT_EQ(result.exitCode, 6);
    EXPECT_EQ(result.out,
              "FAIL stack full (line 6)\n"
              "  stack: expected 0002 0002, got 0002\n"
              "  stopped: break at 0004 (subroutine.src:14) after 2 cycles\n"
              "2 passed, 1 failed\n");
}

}  // namespace
