// Runs a case of a test file from a fresh machine and compares what it
// names with what the run left: a case passes when every one of its
// expectations holds.
#ifndef VESSA_CASERUNNER_H
#define VESSA_CASERUNNER_H

#include <atomic>
#include <memory>

#include "caseresult.h"
#include "machinesetup.h"
#include "steprecord.h"

class CaseRunner {
public:
    explicit CaseRunner(const MachineSetup& setup) : setup_(setup) {}

    // The run ends at the case's stop, at its cycle limit, or interrupted
    // when stopRequest is set; observer (may be null) sees every step.
    // Answers the machine as the run left it; an interrupted run is not
    // compared.
    std::unique_ptr<Machine> Run(const TestCase& testCase, const std::atomic<bool>* stopRequest,
                                 StepObserver* observer, CaseResult& result) const;
    // Fills result's mismatches with the expectations that do not hold.
    static void Compare(const TestCase& testCase, const Machine& machine, const Stop& stop, CaseResult& result);

private:
    static void Compare(const Expectation& expectation, const Machine& machine, const Stop& stop,
                        CaseResult& result);

    const MachineSetup& setup_;
};

#endif
