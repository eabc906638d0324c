// The results of a test file for their readers: for people, each failing
// case with what it expected against what the run left and where it
// stopped, then "N passed, M failed"; for programs one JSON object; for
// graders and CI systems a JUnit XML document.
#ifndef VESSA_RUN_TESTREPORT_H
#define VESSA_RUN_TESTREPORT_H

#include <string>
#include <vector>

#include "loadedprogram.h"
#include "testrunner.h"

class TestReport {
public:
    TestReport(const std::vector<CaseResult>& results, const LoadedProgram& program)
        : results_(results), program_(program) {}

    // One failing case, as the text report and the JUnit failure show it.
    std::string Failure(const CaseResult& result) const;
    std::string SummaryLine() const;
    std::string Text() const;
    // {"passed": N, "failed": M, "cases": [{"name", "testLine" (its line in the test file), "passed", the
    // stop's members, "pc", "failures": [{"what", "relation", "expected",
    // "actual", "line"}]}]}, with more members after "cases" when given
    // (", \"key\": value").
    std::string Json(const std::string& moreMembers = "") const;
    // suiteName: the test file; className: the program.
    std::string Junit(const std::string& suiteName, const std::string& className) const;

    int Passed() const;
    int Failed() const { return static_cast<int>(results_.size()) - Passed(); }

private:
    const std::vector<CaseResult>& results_;
    const LoadedProgram& program_;
};

#endif
