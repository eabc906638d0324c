// The cases of a test file run against the program as it was assembled, on
// a worker thread so that the window never waits, each from a fresh machine
// as vessa-run --test runs them; the results come back on the window's
// thread. A case that never halts ends at its cycle limit.
#ifndef KESTREL_TESTSESSION_H
#define KESTREL_TESTSESSION_H

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <wx/event.h>

#include "caseresult.h"
#include "controlstore.h"
#include "debug/runsession.h"
#include "machinesetup.h"
#include "testcase.h"

class TestSession : public wxEvtHandler {
public:
    // setup: what every run of the program starts from in the window.
    TestSession(const ControlStore& store, const RunSession::Setup& setup, std::vector<TestCase> cases,
                std::function<void()> finished);
    // Asks the run to stop and waits for it: a matter of microseconds.
    ~TestSession() override;
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    void Start();
    // The case running now ends where it is; the cases after it are not run.
    void Stop() { stopRequest = true; }
    bool IsRunning() const { return worker.joinable(); }
    // Whether Stop ended the run before every case was run.
    bool WasStopped() const { return stopped; }

    const ControlStore& GetStore() const { return store; }
    const RunSession::Setup& GetSetup() const { return setup; }
    const std::vector<TestCase>& Cases() const { return cases; }
    // One for each case run, in the file's order; only while no run goes on.
    const std::vector<CaseResult>& Results() const { return results; }

    // What a run of testCase starts from in the window: setup with the
    // case's start, map, memory words, values and cycle limit on top, as the
    // worker's runs have it. The case's breakpoints are the caller's to set.
    static RunSession::Setup CaseSetup(const RunSession::Setup& setup, const TestCase& testCase);

private:
    void RunAll();

    ControlStore store;
    RunSession::Setup setup;
    RunStart start;
    std::vector<TestCase> cases;
    std::vector<CaseResult> results;
    std::function<void()> finished;
    std::thread worker;
    std::atomic<bool> stopRequest{false};
    bool stopped = false;
};

#endif
