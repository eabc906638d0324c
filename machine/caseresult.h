// What a test case's run left, against what the case expected.
#ifndef VESSA_CASERESULT_H
#define VESSA_CASERESULT_H

#include <cstdint>
#include <string>
#include <vector>

#include "stop.h"
#include "testcase.h"

// One expectation that did not hold. The texts are for people (they are
// numbers and the file's own names, read alike in every language); the
// JSON values for programs.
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

#endif
