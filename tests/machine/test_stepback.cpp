// Stepping back: on random programs from random states, any number of
// steps forward and as many back give the starting state exactly; a
// journal that is full drops its oldest steps.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "journal.h"
#include "microword.h"

namespace {

// Checks that the journal undoes microinstructions exactly, mainly by running random programs.
// RandomProgram fills a ControlStore, RandomStart a Machine's state and map; the machine is then
// run or stepped with its journal on, and earlier states are regained with StepBack or by applying
// Journal::Undo to a copy. The seeded generator is shared by these helpers, so a draw added or
// moved changes the programs that follow. RandomStart has to come before the steps to be undone,
// as editing the state empties the history.
constexpr unsigned kProgramSize = 64;

// The array's length is deduced into N, and the distribution includes both ends, hence N - 1. A
// value listed more than once is drawn that much more often.
template <std::size_t N>
unsigned Pick(std::mt19937& random, const unsigned (&values)[N])
{
    return values[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// Every field from the values the assembler writes; targets mostly inside
// the program, now and then beyond it (an empty address or one past 4095).
ControlStore RandomProgram(std::mt19937& random)
{
    // Of the 13 entries three are 14, which just continues, and 1, 3 and 10 come twice, so calls,
    // jumps and returns are met more often than the other operations.
    static const unsigned kSeq[] = {0, 1, 2, 3, 8, 10, 12, 14, 14, 14, 3, 1, 10};
    static const unsigned kY[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
    static const unsigned kFlag[] = {0, 2, 3, 4, 5, 6, 7};
    static const unsigned kAluDst[] = {5, 7, 8, 9, 11, 13, 15};
    // width must stay below 32, since shifting a 32-bit 1 by 32 is undefined. bits(5) gives 0 to
    // 31.
    auto bits = [&](unsigned width) { return static_cast<unsigned>(random()) & ((1u << width) - 1); };
    ControlStore store;
    for (unsigned address = 0; address < kProgramSize; ++address) {
        MicroWord word;
        // About one word in 32 halts.
        word.breakpoint = bits(5) == 0;
        word.ccen = bits(1);
        word.seq = Pick(random, kSeq);
        word.y = Pick(random, kY);
        // Gives 0 or 2 only; shifts 1 and 3 are refused as not simulated and would end the run
        // early.
        word.shift = bits(1) * 2;
        word.cc = bits(5);
        word.flag = Pick(random, kFlag);
        word.carry = bits(1);
        word.aluDst = Pick(random, kAluDst);
        word.aluFun = bits(3);
        word.aluSrc = bits(3);
        word.ar = bits(2);
        word.regb = bits(6);
        word.rega = bits(6);
        // bits(6) gives 0 to 63, just the addresses this loop fills. About one constant in 64 is
        // drawn from 16 bits instead, and only one in 16 of those is 4095 or less.
        const unsigned constant = bits(6) == 0 ? bits(16) : bits(6);
        store.Set(address, word.Encode(), constant);
    }
    return store;
}

void RandomStart(std::mt19937& random, Machine& machine)
{
    MachineState& state = machine.EditState();
    for (auto& reg : state.registers)
        reg = static_cast<std::uint16_t>(random());
    state.q = static_cast<std::uint16_t>(random());
    state.mar = static_cast<std::uint16_t>(random() & 7);  // stores and loads meet
    // Keeps the high byte within 0 to 3, the four codes that the map below gets, so a jmap on this
    // starting ir finds an entry.
    state.ir = static_cast<std::uint16_t>(random() & 0x03FF);
    state.uflag = static_cast<std::uint8_t>(random() & 0xF);
    state.mflag = static_cast<std::uint8_t>(random() & 0xF);
    state.counter = static_cast<std::uint16_t>(random() & 7);
    state.pc = static_cast<std::uint16_t>(random() % kProgramSize);
    // A depth of 0 to 2 leaves room for calls under the default capacity of 5, and lets an early
    // return meet an empty stack.
    state.stackDepth = static_cast<std::uint16_t>(random() % 3);
    for (unsigned i = 0; i < state.stackDepth; ++i)
        state.stack[i] = static_cast<std::uint16_t>(random() % kProgramSize);
    // The eight words that the starting MAR, 0 to 7, can point to.
    for (unsigned i = 0; i < 8; ++i)
        state.memory[i] = static_cast<std::uint16_t>(random());
    InstructionMap map;
    for (unsigned code = 0; code < 4; ++code)
        map.Set(code, random() % kProgramSize);
    machine.SetMap(map);
}

// Runs up to steps microinstructions, going on after halts and
// breakpoints; answers how many ran before the end or a fault.
std::uint64_t RunFor(Machine& machine, std::uint64_t steps, StepObserver* observer = nullptr)
{
    const std::uint64_t start = machine.Cycles();
    RunLimits limits;
    // Needed for progress: a breakpoint at the present pc would otherwise end each Run with no
    // cycle done, and the loop would never finish.
    limits.passBreakpointAtStart = true;
    while (machine.Cycles() - start < steps) {
        // The limit counts from the start of each Run, so only the remainder is passed: with 10
        // steps asked and a halt after 4, the next Run gets 6.
        limits.maxCycles = steps - (machine.Cycles() - start);
        if (machine.Run(limits, observer).kind == StopKind::fault)
            break;
    }
    return machine.Cycles() - start;
}

// Does nothing with the records; it lets every second trial go through Run with an observer and
// the others without.
class Ignore : public StepObserver {
public:
    void OnStep(const StepRecord&) override {}
};

}  // namespace

TEST(StepBack, ForwardThenBackGivesTheStartExactly)
{
    std::mt19937 random(20270103);
    std::uint64_t total = 0;
    for (int trial = 0; trial < 1000; ++trial) {
        const ControlStore store = RandomProgram(random);
        Machine machine(store);
        // 2000 is above the 999 steps a trial can ask for, so nothing is dropped and the journal
        // depth must equal the cycles run.
        machine.EnableJournal(true, 2000);
        RandomStart(random, machine);
        machine.SetBreakpoint(random() % kProgramSize, true);
        const MachineState start = machine.State();
        Ignore observer;
        const std::uint64_t ran = RunFor(machine, random() % 1000, trial % 2 ? &observer : nullptr);
        total += ran;
        ASSERT_EQ(machine.JournalDepth(), ran);
        // Asking for 5 more than there are shows that StepBack ends at the start and returns the
        // number really undone.
        EXPECT_EQ(machine.StepBack(ran + 5), ran);
        EXPECT_EQ(machine.Cycles(), 0u);
        ASSERT_TRUE(machine.State() == start) << "trial " << trial << " after " << ran << " steps";
    }
    // The programs must run a good while, or the test proves little.
    EXPECT_GT(total, 1000u * 20);
}

TEST(StepBack, BackThenForwardAgainRetracesTheSameStates)
{
    std::mt19937 random(7);
    for (int trial = 0; trial < 100; ++trial) {
        const ControlStore store = RandomProgram(random);
        Machine machine(store);
        machine.EnableJournal(true);
        RandomStart(random, machine);
        std::vector<MachineState> states{machine.State()};
        // Step gives no value when nothing stopped it, and Stop{} is then compared instead, so
        // only a real fault ends the loop early. A halt is a completed step and its state is kept.
        // states[i] is the state after i steps, with i at most 39.
        while (states.size() < 40 && machine.Step().value_or(Stop{}).kind != StopKind::fault)
            states.push_back(machine.State());
        const std::size_t ran = states.size() - 1;
        // A run of 39 goes back 19 to states[20]; 19 steps forward must then reach states[39]
        // again.
        const std::size_t back = ran / 2;
        ASSERT_EQ(machine.StepBack(back), back);
        ASSERT_TRUE(machine.State() == states[ran - back]) << "trial " << trial;
        for (std::size_t i = ran - back; i < ran; ++i)
            machine.Step();
        ASSERT_TRUE(machine.State() == states[ran]) << "trial " << trial;
    }
}

TEST(StepBack, TheJournalReadWithoutUndoingLeadsBackThroughTheSameStates)
{
    // A journal smaller than the run, so that reading it goes round its end.
    std::mt19937 random(11);
    for (int trial = 0; trial < 100; ++trial) {
        const ControlStore store = RandomProgram(random);
        Machine machine(store);
        machine.EnableJournal(true, 17);
        RandomStart(random, machine);
        std::vector<MachineState> states{machine.State()};
        while (states.size() < 40 && machine.Step().value_or(Stop{}).kind != StopKind::fault)
            states.push_back(machine.State());
        const std::size_t ran = states.size() - 1;
        const Journal& journal = *machine.GetJournal();
        // After 39 steps a journal of 17 holds only steps 23 to 39.
        ASSERT_EQ(journal.Depth(), std::min<std::size_t>(ran, 17));
        MachineState state = machine.State();
        for (std::size_t back = 0; back < journal.Depth(); ++back) {
            // Undo works on the copy, newest step first, because a record leads only from the
            // state just after its step to the one before it. With 39 steps the first undo gives
            // states[38] and the last states[22].
            Journal::Undo(journal.FromNewest(back), state);
            ASSERT_TRUE(state == states[ran - back - 1]) << "trial " << trial << ", " << back + 1 << " back";
        }
        EXPECT_TRUE(machine.State() == states[ran]) << "reading leaves the machine as it was";
    }
}

TEST(StepBack, AFullJournalDropsTheOldestSteps)
{
    MicroWord increment;  // r1 = r1 + 1, memory[r1's old value] = r1 + 1
    increment.aluSrc = 4;
    increment.carry = 1;
    increment.rega = 1;
    increment.regb = 1;
    increment.aluDst = 11;
    // With the constant 0 the word jumps to itself, so one address is enough for 80 steps.
    increment.seq = 3;
    ControlStore store;
    store.Set(0, increment.Encode(), 0);
    Machine machine(store);
    machine.EnableJournal(true, 50);
    EXPECT_EQ(machine.Run(RunLimits{80, nullptr}).kind, StopKind::cycleLimit);
    EXPECT_EQ(machine.JournalDepth(), 50u);
    // Of 80 steps the last 50 are kept, so r1 and the cycle count go back to 30, not 0, and
    // nothing is left to undo.
    EXPECT_EQ(machine.StepBack(100), 50u);
    EXPECT_EQ(machine.State().registers[1], 30);
    EXPECT_EQ(machine.Cycles(), 30u);
    EXPECT_EQ(machine.StepBack(), 0u);
}

TEST(StepBack, EditingTheStateEndsTheHistory)
{
    ControlStore store;
    store.Set(0, MicroWord{}.Encode(), 0);
    store.Set(1, MicroWord{}.Encode(), 0);
    Machine machine(store);
    EXPECT_EQ(machine.StepBack(), 0u);  // no journal
    machine.EnableJournal(true);
    machine.Step();
    EXPECT_EQ(machine.JournalDepth(), 1u);
    // Calling EditState is what drops the history, since the write through its reference goes
    // unseen. The edit has no record, so undoing across it could not give back the earlier states.
    machine.EditState().registers[3] = 1;
    EXPECT_EQ(machine.JournalDepth(), 0u);
    machine.Step();
    machine.Reset();
    EXPECT_EQ(machine.JournalDepth(), 0u);
    machine.EnableJournal(false);
    EXPECT_FALSE(machine.JournalEnabled());
}
