// A microprogram loaded into the machine for running and debugging in the
// window: the commands that carry it forward (all of them but a single step
// on a worker thread, so that the window never waits), stepping back
// through the machine's journal, and the stops a run made on the way, for
// going back to the previous one.
//
// The window's thread owns the session. While a run goes on only the stop
// request crosses threads; the machine is read again once the run has
// stopped, when the finished function is called on the window's thread.
#ifndef KESTREL_RUNSESSION_H
#define KESTREL_RUNSESSION_H

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <wx/event.h>

#include "controlstore.h"
#include "instructionmap.h"
#include "machine.h"
#include "memoryimage.h"
#include "statefield.h"

class RunSession : public wxEvtHandler {
public:
    struct Setup {
        MachineSettings settings;
        InstructionMap map;
        MemoryImage memory;
        // Set after the memory is loaded, in order.
        std::vector<StartValue> values;
        std::uint64_t maxCycles = 10'000'000;
    };

    // How a command ended: at a stop of the machine's (halt bit, breakpoint,
    // cycle limit, fault, pause), or where it meant to (a step done, the
    // call stepped over returned, the cursor's address reached).
    struct Result {
        bool reached = false;
        Stop stop;  // when not reached
    };

    RunSession(const ControlStore& store, const Setup& setup,
               std::function<void(const Result&)> finished);
    // Asks a run to stop and waits for it: a matter of microseconds.
    ~RunSession() override;
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    bool IsRunning() const { return worker.joinable(); }
    // Only while no run goes on.
    const Machine& GetMachine() const { return *machine; }
    Machine& EditMachine() { return *machine; }
    const ControlStore& GetStore() const { return store; }
    const Setup& GetSetup() const { return setup; }
    std::uint64_t MaxCycles() const { return setup.maxCycles; }

    // The commands that go on a worker thread; each ends in finished.
    // A breakpoint at the address the machine stands on is passed, unless
    // the run is to stop there as a fresh run does.
    void Continue(bool passBreakpointHere = true);
    // A call runs until it returns; anything else is one step.
    void StepOver();
    // Runs until the subroutine the machine is in returns.
    void StepOut();
    // Runs until the microinstruction at address is next.
    void RunTo(unsigned address);
    // The pause: the run stops within a group of microinstructions.
    void Pause() { stopRequest = true; }

    // One microinstruction, at once.
    Result Step();
    // Undoes one microinstruction; false when there is nothing to undo.
    bool StepBack();
    // Back to where the last command started from (the previous stop).
    bool RunBack();
    bool CanStepBack() const;
    // The machine as it was before anything ran, the journal emptied.
    void Restart();

    // Going to a cycle of the history. Back is undone through the journal
    // at once; forward is carried out again on the worker thread, ending in
    // finished, which is the same run as long as nothing changed the
    // machine: the program, its setup and breakpoints aside, it depends on
    // the state alone. False when the cycle is outside the history.
    bool GoTo(std::uint64_t cycle);
    // The earliest cycle the journal still leads back to, and the latest a
    // command reached before the machine went back from it.
    std::uint64_t EarliestCycle() const;
    std::uint64_t LatestCycle() const { return latest; }
    // An edit of the state: what lay ahead of it is no longer where a run
    // goes.
    void DropForward();

private:
    // replay: the work goes again over cycles already in the history.
    void Launch(std::function<Result()> work, bool replay = false);
    // Step after step until done says so or the machine stops.
    Result StepUntil(const std::function<bool(const MachineState&)>& done);
    void Finished(const Result& result);
    void LoadStart();

    ControlStore store;
    Setup setup;
    std::unique_ptr<Machine> machine;
    std::function<void(const Result&)> finished;
    std::thread worker;
    std::atomic<bool> stopRequest{false};
    // The cycle counts the commands started from, oldest first.
    std::vector<std::uint64_t> starts;
    // The end of the history that lies ahead after going back.
    std::uint64_t latest = 0;
};

#endif
