// Runs the cases of a test file, each from a fresh machine, with the trace
// when there is one, and compares what each names with what the run left.
#ifndef VESSA_RUN_TESTRUNNER_H
#define VESSA_RUN_TESTRUNNER_H

#include "caseresult.h"
#include "machinesetup.h"
#include "testcase.h"
#include "tracewriter.h"

class TestRunner {
public:
    TestRunner(const MachineSetup& setup, TraceWriter* trace) : setup_(setup), trace_(trace) {}

    // Answers false when the run was interrupted before the case ended.
    bool Run(const TestCase& testCase, CaseResult& result) const;

private:
    const MachineSetup& setup_;
    TraceWriter* trace_;
};

#endif
