// Runs the cases of a test file, each from a fresh machine, and compares
// what each names with what the run left: a case passes when every one of
// its expectations holds.
#ifndef VESSA_RUN_TESTRUNNER_H
#define VESSA_RUN_TESTRUNNER_H

#include <cstdint>
#include <string>
#include <vector>

#include "machinesetup.h"
#include "testcase.h"
#include "tracewriter.h"

// One expectation that did not hold. The texts are for people; the JSON
// values for programs.
struct Mismatch {
    std::string what;      // "r3", "mem[0010]", "stop", "cycles", "stack"
    std::string relation;  // "=", "<=" or ">="
    std::string expected;
    std::string actual;
    std::string expectedJson;
    std::string actualJson;
    int line = 0;          // the expect line
};

struct CaseResult {
    const TestCase* testCase = nullptr;
    Stop stop;
    std::uint64_t cycles = 0;
    std::uint16_t pc = 0;
    double seconds = 0;
    std::vector<Mismatch> mismatches;

    bool Passed() const { return mismatches.empty(); }
};

class TestRunner {
public:
    TestRunner(const MachineSetup& setup, TraceWriter* trace) : setup_(setup), trace_(trace) {}

    // Answers false when the run was interrupted before the case ended.
    bool Run(const TestCase& testCase, CaseResult& result) const;

private:
    static void Compare(const Expectation& expectation, const Machine& machine, const Stop& stop,
                        CaseResult& result);

    const MachineSetup& setup_;
    TraceWriter* trace_;
};

#endif
