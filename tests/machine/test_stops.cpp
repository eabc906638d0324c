// How a run ends: the halt bit, breakpoint addresses, the cycle limit and a
// stop asked from another thread; and what a trace is told of each step.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "microword.h"

namespace {

// 0: r1 = r1 + 1; 1: halt, r1 = r1 + 1; 2: jump(0).
ControlStore CountingLoop()
{
    // r1 feeds the ALU, carry adds the 1 and the result goes back to r1. The fields not set keep
    // MicroWord's defaults, which go on to the next address.
    MicroWord increment;
    increment.aluSrc = 4;
    increment.carry = 1;
    increment.rega = 1;
    increment.regb = 1;
    increment.aluDst = 11;
    // Copied from increment so that the halting word also does work: r1 then shows whether it was
    // carried out before the stop.
    MicroWord halting = increment;
    halting.breakpoint = 1;
    MicroWord jump;
    jump.seq = 3;
    ControlStore store;
    store.Set(0, increment.Encode(), 0);
    store.Set(1, halting.Encode(), 0);
    store.Set(2, jump.Encode(), 0);
    return store;
}

// Copies each record as it arrives, so the trace can be compared once the steps are over.
class Recorder : public StepObserver {
public:
    void OnStep(const StepRecord& record) override { records.push_back(record); }
    std::vector<StepRecord> records;
};

}  // namespace

TEST(Stops, HaltStopsAfterItsMicroinstructionAndRunningGoesOn)
{
    Machine machine(CountingLoop());
    // Executes 0 and 1. The halt is reported at its own address, 1, with its increment done and pc
    // already at 2.
    Stop stop = machine.Run({});
    EXPECT_EQ(stop.kind, StopKind::halt);
    EXPECT_EQ(stop.address, 1);
    EXPECT_EQ(machine.State().pc, 2);
    EXPECT_EQ(machine.State().registers[1], 2);
    // Goes on through 2, 0 and 1: three more cycles and two more increments.
    stop = machine.Run({});
    EXPECT_EQ(stop.kind, StopKind::halt);
    EXPECT_EQ(machine.State().registers[1], 4);
    EXPECT_EQ(machine.Cycles(), 5u);
}

TEST(Stops, BreakpointStopsBeforeItsAddressAndContinuingPassesIt)
{
    Machine machine(CountingLoop());
    machine.SetBreakpoint(2, true);
    machine.Run({});  // the halt at 1
    Stop stop = machine.Run({});
    EXPECT_EQ(stop.kind, StopKind::breakpoint);  // before 2, where this run began
    EXPECT_EQ(stop.address, 2);
    EXPECT_EQ(machine.Cycles(), 2u);
    // passBreakpointAtStart lets a run leave the address it stands on, but breakpoints met later
    // still hold. The first such run does 2, 0 and 1; the next does 2 and 0, raising r1 to 5, and
    // stops before 1.
    RunLimits going;
    going.passBreakpointAtStart = true;
    stop = machine.Run(going);
    EXPECT_EQ(stop.kind, StopKind::halt);
    machine.SetBreakpoint(1, true);
    stop = machine.Run(going);
    EXPECT_EQ(stop.kind, StopKind::breakpoint);
    EXPECT_EQ(stop.address, 1);
    EXPECT_EQ(machine.State().pc, 1);
    EXPECT_EQ(machine.State().registers[1], 5);
    EXPECT_TRUE(machine.HasBreakpoint(1));
    machine.ClearBreakpoints();
    EXPECT_FALSE(machine.HasBreakpoint(1));
    // pc is still 1, so with the breakpoints gone the halting word there runs next.
    EXPECT_EQ(machine.Run({}).kind, StopKind::halt);
}

// Step executes the word at pc even with a breakpoint set on it. It returns no value for an
// ordinary step and a Stop when the word halts, here the second one, at address 1.
TEST(Stops, StepIgnoresBreakpoints)
{
    Machine machine(CountingLoop());
    machine.SetBreakpoint(0, true);
    EXPECT_FALSE(machine.Step().has_value());
    const std::optional<Stop> stop = machine.Step();
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->kind, StopKind::halt);
}

TEST(Stops, CycleLimitNamesTheNextAddress)
{
    MicroWord jump;
    jump.seq = 3;
    ControlStore store;
    store.Set(0, MicroWord{}.Encode(), 0);
    store.Set(1, jump.Encode(), 0);
    Machine machine(store);
    // The program alternates between 0 and 1, so the seventh cycle executes 0 and the stop names
    // 1, the address that would come next.
    const Stop stop = machine.Run(RunLimits{7, nullptr});
    EXPECT_EQ(stop.kind, StopKind::cycleLimit);
    EXPECT_EQ(machine.Cycles(), 7u);
    EXPECT_EQ(stop.address, 1);
    EXPECT_EQ(machine.State().pc, 1);
    // A limit of 0 ends the run before its first microinstruction, so the count below stays at 7.
    EXPECT_EQ(machine.Run(RunLimits{0, nullptr}).kind, StopKind::cycleLimit);
    EXPECT_EQ(machine.Cycles(), 7u);
}

TEST(Stops, StopRequestedFromAnotherThread)
{
    MicroWord jump;
    jump.seq = 3;
    ControlStore store;
    // The word jumps to itself, so the program has no end of its own.
    store.Set(0, jump.Encode(), 0);
    Machine machine(store);
    std::atomic<bool> request{false};
    std::thread asker([&] {
        // Leaves Run time to start: were the flag already set, the run could end with no cycles
        // and the check on Cycles would fail.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        request = true;
    });
    // The largest 64-bit limit, so that in practice only the flag can end this run.
    const Stop stop = machine.Run(RunLimits{~std::uint64_t{0}, &request});
    // Joined before the function can be left: destroying a thread that is still joinable ends the
    // whole program, and this one refers to the local flag.
    asker.join();
    EXPECT_EQ(stop.kind, StopKind::interrupted);
    EXPECT_EQ(stop.address, 0);
    EXPECT_GT(machine.Cycles(), 0u);
    EXPECT_STREQ(StopKindName(stop.kind), "interrupted");
}

// The exact spelling counts: a breakpoint is reported as "break", and the cycle limit has a
// hyphen.
TEST(Stops, KindNamesAreTheReportedOnes)
{
    EXPECT_STREQ(StopKindName(StopKind::halt), "halt");
    EXPECT_STREQ(StopKindName(StopKind::breakpoint), "break");
    EXPECT_STREQ(StopKindName(StopKind::cycleLimit), "cycle-limit");
    EXPECT_STREQ(StopKindName(StopKind::fault), "fault");
}

TEST(Trace, EachStepListsWhatItChanged)
{
    // Each microinstruction changes a different part of the state.
    MicroWord load;  // r5 = memory[MAR] (0x0030 there), uflag from the ALU
    load.y = 1;
    load.aluSrc = 7;
    load.regb = 5;
    load.aluDst = 11;
    load.flag = 4;
    MicroWord store;  // memory[MAR] = constant, counter untouched
    store.y = 8;
    MicroWord call;  // call 5 with ldmar of r5
    call.seq = 1;
    call.aluSrc = 4;
    call.rega = 5;
    call.y = 5;
    MicroWord ret;
    ret.seq = 10;
    MicroWord same;  // r5 = r5: a write of the value there is no change
    same.aluSrc = 4;
    same.rega = 5;
    same.regb = 5;
    same.aluDst = 11;
    ControlStore store_;
    // Listed in the order they run: the call at 2 goes to 5, and the ret there comes back to 3.
    store_.Set(0, load.Encode(), 0);
    store_.Set(1, store.Encode(), 0x00AA);
    store_.Set(2, call.Encode(), 5);
    store_.Set(5, ret.Encode(), 0);
    store_.Set(3, same.Encode(), 0);
    Machine machine(store_);
    // The word placed at 0x0010 has its top bit set, so the load changes uflag to 2 as well as
    // filling r5.
    machine.EditState().mar = 0x0010;
    machine.EditState().memory[0x0010] = 0x8030;
    Recorder recorder;
    for (int i = 0; i < 5; ++i)
        machine.Step(&recorder);
    ASSERT_EQ(recorder.records.size(), 5u);
    using P = StateChange::Part;
    // A change is given as part, index, old and new value. For push and pop the index is the stack
    // depth after the step: the call pushes return address 3 and leaves depth 1, the ret takes 3
    // off and leaves 0. Where a step changes two parts, their order is checked as well.
    const struct {
        unsigned address, next;
        std::vector<StateChange> changes;
    } expected[] = {
        {0, 1, {{P::reg, 5, 0, 0x8030}, {P::uflag, 0, 0, 2}}},
        {1, 2, {{P::memory, 0x10, 0x8030, 0x00AA}}},
        {2, 5, {{P::mar, 0, 0x10, 0x8030}, {P::push, 1, 0, 3}}},
        {5, 3, {{P::pop, 0, 3, 0}}},
        {3, 4, {}},
    };
    for (std::size_t i = 0; i < recorder.records.size(); ++i) {
        const StepRecord& record = recorder.records[i];
        EXPECT_EQ(record.cycle, i + 1);
        EXPECT_EQ(record.address, expected[i].address);
        EXPECT_EQ(record.next, expected[i].next);
        // Fatal, because the loop below uses record.count to index the expected changes.
        ASSERT_EQ(record.count, static_cast<int>(expected[i].changes.size())) << "step " << i;
        for (int k = 0; k < record.count; ++k) {
            const StateChange& want = expected[i].changes[k];
            EXPECT_EQ(record.changes[k].part, want.part) << "step " << i;
            EXPECT_EQ(record.changes[k].index, want.index) << "step " << i;
            EXPECT_EQ(record.changes[k].before, want.before) << "step " << i;
            EXPECT_EQ(record.changes[k].after, want.after) << "step " << i;
        }
    }
}

TEST(Stops, HaltBeforeAnEmptyAddressThenTheFault)
{
    MicroWord halt;
    halt.breakpoint = 1;
    ControlStore store;
    store.Set(0, halt.Encode(), 0);
    Machine machine(store);
    // The halt ends this run before address 1 is fetched, so the empty address only shows when the
    // next run begins there.
    EXPECT_EQ(machine.Run({}).kind, StopKind::halt);
    const Stop stop = machine.Run({});
    EXPECT_EQ(stop.kind, StopKind::fault);
    EXPECT_EQ(stop.fault.kind, Fault::Kind::emptyAddress);
    EXPECT_EQ(stop.address, 1);
}

TEST(Stops, APcBeyondTheStoreFaultsBeforeAnythingRuns)
{
    ControlStore store;
    store.Set(0, MicroWord{}.Encode(), 0);
    Machine machine(store);
    machine.EditState().pc = 5000;
    // 5000 is past 4095, so it is reported as out of range rather than empty, with pc itself as
    // the target.
    const Stop stop = machine.Run({});
    EXPECT_EQ(stop.kind, StopKind::fault);
    EXPECT_EQ(stop.fault.kind, Fault::Kind::addressOutOfRange);
    EXPECT_EQ(stop.fault.target, 5000u);
    EXPECT_EQ(machine.Cycles(), 0u);
}
