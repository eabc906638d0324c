/*
 * Carries the machine forward and back and keeps the history that makes both possible. Launch
 * hands a piece of work to the worker thread; its result comes back through CallAfter to Finished
 * on the window's thread, which joins the worker and tells the owner. The worker stays joinable
 * until then, so IsRunning also covers the gap between the end of the work and its report. Two
 * marks describe the history: starts holds the cycles RunBack returns to, latest the furthest
 * cycle GoTo may replay to.
 */
#include "debug/runsession.h"

#include <algorithm>

// The machine is made from the session's own copies, so store and setup have to stay declared
// before it in the class.
RunSession::RunSession(const ControlStore& program, const Setup& runSetup,
                       std::function<void(const Result&)> onFinished)
    : store(program), setup(runSetup), machine(std::make_unique<Machine>(store, setup.settings)),
      finished(std::move(onFinished))
{
    machine->SetMap(setup.map);
    // Every way back is undone from the journal, so it is switched on before the first command.
    machine->EnableJournal(true);
    LoadStart();
}

RunSession::~RunSession()
{
    // The request has to come before the join, or a long run would be waited for to its end. The
    // worker uses members of this object, so it must be gone before they are.
    stopRequest = true;
    if (worker.joinable())
        worker.join();
}

void RunSession::LoadStart()
{
    // The values go in last, so that they stand over what the reset and the memory image left. Of
    // two values for one field the later wins.
    machine->Reset();
    machine->LoadMemory(setup.memory);
    for (const StartValue& start : setup.values)
        start.field.Set(machine->EditState(), start.value);
    starts.clear();
    latest = 0;
}

void RunSession::Restart()
{
    LoadStart();
}

void RunSession::Launch(std::function<Result()> work, bool replay)
{
    // A command given during a run is dropped without a call of finished.
    if (IsRunning())
        return;
    starts.push_back(machine->Cycles());
    // A new command makes its own future.
    if (!replay)
        latest = machine->Cycles();
    // Cleared before the thread starts: a pause asked for while nothing ran would otherwise end
    // this run at once.
    stopRequest = false;
    worker = std::thread([this, work = std::move(work)] {
        const Result result = work();
        // The window's thread takes the result; the thread is joined there.
        CallAfter([this, result] { Finished(result); });
    });
}

void RunSession::Finished(const Result& result)
{
    // Joined before finished is called, so that IsRunning is false there and the owner may launch
    // the next command from it.
    if (worker.joinable())
        worker.join();
    // After a replay that ended early, latest keeps the old end: replaying to 80 of 120 leaves
    // 120.
    latest = std::max(latest, machine->Cycles());
    if (finished)
        finished(result);
}

void RunSession::Continue(bool passBreakpointHere)
{
    Launch([this, passBreakpointHere] {
        RunLimits limits;
        limits.maxCycles = setup.maxCycles;
        limits.stopRequest = &stopRequest;
        limits.passBreakpointAtStart = passBreakpointHere;
        Result result;
        result.stop = machine->Run(limits);
        return result;
    });
}

RunSession::Result RunSession::StepUntil(const std::function<bool(const MachineState&)>& done)
{
    Result result;
    for (std::uint64_t count = 0;; ++count) {
        // The checks come before the step, so each of these stops names a microinstruction not yet
        // carried out.
        const std::uint16_t pc = machine->State().pc;
        // Looked at now and then, as the machine's own run loop does.
        if ((count & 0xFFF) == 0 && stopRequest.load(std::memory_order_relaxed)) {
            result.stop.kind = StopKind::interrupted;
            result.stop.address = pc;
            return result;
        }
        if (count >= setup.maxCycles) {
            result.stop.kind = StopKind::cycleLimit;
            result.stop.address = pc;
            return result;
        }
        // The address the loop starts on is not checked, so StepOut can leave a breakpoint the
        // machine stands on.
        if (count > 0 && machine->HasBreakpoint(pc)) {
            result.stop.kind = StopKind::breakpoint;
            result.stop.address = pc;
            return result;
        }
        if (const std::optional<Stop> stop = machine->Step()) {
            result.stop = *stop;
            return result;
        }
        // Asked only after a step, and a stop from that step goes first.
        if (done(machine->State())) {
            result.reached = true;
            return result;
        }
    }
}

void RunSession::StepOver()
{
    Launch([this] {
        const unsigned depth = machine->State().stackDepth;
        Result result;
        if (const std::optional<Stop> stop = machine->Step()) {
            result.stop = *stop;
            return result;
        }
        // Anything but a call taken is a single step.
        if (machine->State().stackDepth <= depth) {
            result.reached = true;
            return result;
        }
        return StepUntil([depth](const MachineState& state) { return state.stackDepth <= depth; });
    });
}

void RunSession::StepOut()
{
    Launch([this] {
        const unsigned depth = machine->State().stackDepth;
        // Outside any subroutine the depth is 0 and nothing is below it, so the run ends only at a
        // stop, the limit or a pause.
        return StepUntil([depth](const MachineState& state) { return state.stackDepth < depth; });
    });
}

void RunSession::RunTo(unsigned address)
{
    Launch([this, address] {
        // A breakpoint of the run's own, on top of the user's.
        const bool had = machine->HasBreakpoint(address);
        machine->SetBreakpoint(address, true);
        RunLimits limits;
        limits.maxCycles = setup.maxCycles;
        limits.stopRequest = &stopRequest;
        limits.passBreakpointAtStart = true;
        Result result;
        result.stop = machine->Run(limits);
        // Put back as it was however the run ended, so a user's breakpoint here survives and the
        // run's own does not.
        machine->SetBreakpoint(address, had);
        if (result.stop.kind == StopKind::breakpoint && result.stop.address == address)
            result.reached = true;
        return result;
    });
}

RunSession::Result RunSession::Step()
{
    Result result;
    if (IsRunning())
        return result;
    starts.push_back(machine->Cycles());
    if (const std::optional<Stop> stop = machine->Step())
        result.stop = *stop;
    else
        result.reached = true;
    // The step makes a new future, so cycles that lay ahead after going back are given up.
    latest = machine->Cycles();
    return result;
}

bool RunSession::CanStepBack() const
{
    return !IsRunning() && machine->JournalDepth() > 0;
}

bool RunSession::StepBack()
{
    if (!CanStepBack())
        return false;
    machine->StepBack(1);
    // Stops now ahead of the machine are no longer behind it.
    while (!starts.empty() && starts.back() >= machine->Cycles())
        starts.pop_back();
    return true;
}

bool RunSession::RunBack()
{
    if (!CanStepBack())
        return false;
    const std::uint64_t now = machine->Cycles();
    // A start at the present cycle would make the way back zero long, so the one before it is
    // looked for. With starts 0, 5, 9 at cycle 9 the target is 5, four cycles back.
    while (!starts.empty() && starts.back() >= now)
        starts.pop_back();
    const std::uint64_t target = starts.empty() ? 0 : starts.back();
    // The journal may hold less than the whole way back.
    machine->StepBack(static_cast<std::size_t>(now - target));
    // The start just reached is used up, and the next call goes to the one before. If the journal
    // ended short of it, it stays.
    if (!starts.empty() && starts.back() >= machine->Cycles())
        starts.pop_back();
    return true;
}

std::uint64_t RunSession::EarliestCycle() const
{
    // Counts one journal entry for a cycle: at cycle 5000 with 1000 entries the earliest is 4000.
    return machine->Cycles() - machine->JournalDepth();
}

void RunSession::DropForward()
{
    latest = machine->Cycles();
}

bool RunSession::GoTo(std::uint64_t cycle)
{
    if (IsRunning() || cycle < EarliestCycle() || cycle > latest)
        return false;
    const std::uint64_t now = machine->Cycles();
    if (cycle <= now) {
        machine->StepBack(static_cast<std::size_t>(now - cycle));
        while (!starts.empty() && starts.back() >= machine->Cycles())
            starts.pop_back();
        return true;
    }
    Launch([this, cycle] {
        // The way it went before: breakpoints were passed by later commands
        // and play no part; a halt bit is gone past as Continue did.
        std::vector<unsigned> breakpoints;
        for (unsigned address = 0; address < ControlStore::kSize; ++address)
            if (machine->HasBreakpoint(address))
                breakpoints.push_back(address);
        machine->ClearBreakpoints();
        Result result;
        result.reached = true;
        while (machine->Cycles() < cycle) {
            RunLimits limits;
            // Only the cycles still missing: from 100 to 120 the limit is 20, and after a halt at
            // 110 it is 10. Reaching this limit is the expected end, not a stop to report.
            limits.maxCycles = cycle - machine->Cycles();
            limits.stopRequest = &stopRequest;
            const Stop stop = machine->Run(limits);
            if (stop.kind != StopKind::halt && stop.kind != StopKind::cycleLimit) {
                result.reached = false;
                result.stop = stop;
                break;
            }
        }
        for (unsigned address : breakpoints)
            machine->SetBreakpoint(address, true);
        return result;
    }, true);
    return true;
}
