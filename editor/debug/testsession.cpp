/*
 * Runs the cases one after another on a worker thread and hands control back to the window's
 * thread when they end. Start launches RunAll, which fills results; a call queued with CallAfter
 * then joins the worker and calls finished. The worker writes results and stopped without a lock,
 * so they may be read only after that join, while stopRequest is atomic because both threads use
 * it.
 */
#include "debug/testsession.h"

#include "caserunner.h"

TestSession::TestSession(const ControlStore& program, const RunSession::Setup& runSetup,
                         std::vector<TestCase> testCases, std::function<void()> onFinished)
    : store(program), setup(runSetup), cases(std::move(testCases)), finished(std::move(onFinished))
{
    start.values = setup.values;
    start.start = setup.settings.startAddress;
    start.stackDepth = setup.settings.stackCapacity;
    start.maxCycles = setup.maxCycles;
}

TestSession::~TestSession()
{
    // The request comes before the join, which would otherwise wait for all the remaining cases.
    // The worker uses this object's members, so it must end before they go.
    stopRequest = true;
    if (worker.joinable())
        worker.join();
}

void TestSession::Start()
{
    if (IsRunning())
        return;
    // Reset before the thread exists, so a stop asked of the last run cannot end this one.
    stopRequest = false;
    stopped = false;
    results.clear();
    worker = std::thread([this] {
        RunAll();
        // The window's thread takes the results; the thread is joined there.
        CallAfter([this] {
            // Joining first makes IsRunning false, so finished may read the results or call Start
            // again.
            if (worker.joinable())
                worker.join();
            if (finished)
                finished();
        });
    });
}

void TestSession::RunAll()
{
    const MachineSetup machines(store, start, setup.memory, setup.map);
    const CaseRunner runner(machines);
    results.reserve(cases.size());
    for (const TestCase& testCase : cases) {
        CaseResult result;
        runner.Run(testCase, &stopRequest, nullptr, result);
        // Both conditions are needed: an interrupted result without a stop request is kept like
        // any other. The case cut short by Stop is dropped, so results holds completed cases only.
        if (result.stop.kind == StopKind::interrupted && stopRequest) {
            stopped = true;
            return;
        }
        results.push_back(std::move(result));
    }
}

RunSession::Setup TestSession::CaseSetup(const RunSession::Setup& base, const TestCase& testCase)
{
    RunSession::Setup setup = base;
    if (testCase.start)
        setup.settings.startAddress = static_cast<std::uint16_t>(*testCase.start);
    for (const auto& [code, address] : testCase.map)
        setup.map.Set(code, address);
    // Words go to consecutive addresses: three words at 0x0100 fill 0x0100 to 0x0102.
    for (const MemoryWords& words : testCase.memory)
        for (std::size_t i = 0; i < words.words.size(); ++i)
            setup.memory.Set(words.address + static_cast<unsigned>(i), static_cast<std::uint16_t>(words.words[i]));
    // The case's values go behind those of base, which stay in the list.
    setup.values.insert(setup.values.end(), testCase.values.begin(), testCase.values.end());
    if (testCase.maxCycles)
        setup.maxCycles = *testCase.maxCycles;
    return setup;
}
