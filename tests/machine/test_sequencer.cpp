// The sequencer's operations and every fault a microinstruction can cause.
#include <gtest/gtest.h>

#include "microword.h"

namespace {

// Drives StepOnce and Machine through the sequencer operations, checking where control goes next
// and what a refused microinstruction leaves behind. Each table row is turned into a MicroWord and
// a MachineState and stepped once, and the program counter, loop counter and stack are compared
// with the row. The fault tests check that the returned Stop names the cause and, where a copy of
// the state was taken first, that nothing in it changed. Tests that need a program put encoded
// words into a ControlStore and let a Machine run them.
struct SequenceCase {
    const char* name;
    unsigned seq, ccen, zero;      // zero: uflag's Z, tested by "uz" when ccen is 0
    unsigned counter, depth;       // stack[0] = 0x345 when depth is 1
    unsigned pc, newCounter, newDepth, top;
};

// Every row starts at 0x010 with the constant 0x200, so the expected pc tells the paths apart:
// 0x011 is the next address, 0x200 the constant, 0x345 the return address, 0x040 the map's entry
// and 0 the jump to zero. A loop with counter 7 jumps and leaves 6, while at 0 it falls through
// and stays 0 rather than wrapping. ldcount puts the constant in the counter, and jmpz leaves the
// stack alone.
const SequenceCase kSequenceCases[] = {
    {"continue", 14, 1, 0, 7, 0, 0x011, 7, 0, 0},
    {"jump", 3, 1, 0, 7, 0, 0x200, 7, 0, 0},
    {"jump if, holds", 3, 0, 1, 7, 0, 0x200, 7, 0, 0},
    {"jump if, fails", 3, 0, 0, 7, 0, 0x011, 7, 0, 0},
    {"call", 1, 1, 0, 7, 0, 0x200, 7, 1, 0x011},
    {"call if, fails", 1, 0, 0, 7, 0, 0x011, 7, 0, 0},
    {"ret", 10, 1, 0, 7, 1, 0x345, 7, 0, 0},
    {"ret if, fails", 10, 0, 0, 7, 1, 0x011, 7, 1, 0x345},
    {"loop, counter not 0", 8, 1, 0, 7, 0, 0x200, 6, 0, 0},
    {"loop, counter 0", 8, 1, 0, 0, 0, 0x011, 0, 0, 0},
    {"ldcount", 12, 1, 0, 7, 0, 0x011, 0x200, 0, 0},
    {"jmap", 2, 1, 0, 7, 0, 0x040, 7, 0, 0},
    {"jmpz", 0, 1, 0, 7, 1, 0x000, 7, 1, 0x345},
};

// The stack slot is filled even at depth 0, where it must count as empty; only stackDepth says
// which slots are live. The high byte of ir, 0x04, is the code that jmap looks up.
MachineState SequenceStart(const SequenceCase& c)
{
    MachineState state;
    state.pc = 0x010;
    state.uflag = static_cast<std::uint8_t>(c.zero);
    state.counter = static_cast<std::uint16_t>(c.counter);
    state.stackDepth = static_cast<std::uint16_t>(c.depth);
    state.stack[0] = 0x345;
    state.ir = 0x0412;
    return state;
}

}  // namespace

TEST(Sequencer, EveryOperation)
{
    InstructionMap map;
    map.Set(0x04, 0x040);
    for (const SequenceCase& c : kSequenceCases) {
        MicroWord word;
        word.seq = c.seq;
        word.ccen = c.ccen;
        MachineState state = SequenceStart(c);
        ASSERT_FALSE(StepOnce(word, 0x200, state, map).has_value()) << c.name;
        EXPECT_EQ(state.pc, c.pc) << c.name;
        EXPECT_EQ(state.counter, c.newCounter) << c.name;
        // Fatal, because the depth checked here picks the stack slot read below.
        ASSERT_EQ(state.stackDepth, c.newDepth) << c.name;
        // At depth 0 there is no top, and newDepth - 1 would wrap round to a huge unsigned index.
        if (c.newDepth > 0) {
            EXPECT_EQ(state.stack[c.newDepth - 1], c.top) << c.name;
        }
    }
}

// The loop word tests the counter before lowering it: with 15 loaded it jumps back for the
// counters 15 down to 1 and falls through at 0, which makes 16 passes.
TEST(Sequencer, CounterLoopRunsTheBodyOneMoreTimeThanItsCount)
{
    // ldcount(15); body; loop(body); halt: the body runs 16 times.
    ControlStore store;
    MicroWord ldcount, body, loop, halt;
    ldcount.seq = 12;
    body.aluSrc = 4;
    body.aluFun = 0;
    // The 1 that is added comes from the carry into the ALU; without it the word would copy r1 to
    // itself.
    body.carry = 1;
    body.rega = 1;
    body.regb = 1;
    body.aluDst = 11;  // r1 = r1 + 1
    loop.seq = 8;
    halt.breakpoint = 1;
    store.Set(0, ldcount.Encode(), 15);
    store.Set(1, body.Encode(), 0);
    store.Set(2, loop.Encode(), 1);
    store.Set(3, halt.Encode(), 0);
    Machine machine(store);
    EXPECT_EQ(machine.Run({}).kind, StopKind::halt);
    EXPECT_EQ(machine.State().registers[1], 16);
    // One ldcount, 16 passes of body and loop, and the halt, which is executed and counted too:
    // 34.
    EXPECT_EQ(machine.Cycles(), 1u + 16 * 2 + 1);
}

// The whole state is compared with a copy taken before the step, so the loop that faults must also
// leave its counter at 3.
TEST(Faults, SequencerFaultsWriteNothing)
{
    InstructionMap map;
    map.Set(0x04, 0x040);
    // Depth 5 is the default stack capacity. The loop row needs a counter other than 0, or its
    // jump out of range would not be taken. The call at 4095 has a good target, 0x10, but its
    // return address 4096 lies outside the store, and that is the address the fault reports.
    const struct {
        const char* name;
        unsigned seq, ccen, pc, constant, depth, counter, ir;
        Fault::Kind kind;
        unsigned target;
    } cases[] = {
        {"call, stack full", 1, 1, 0x10, 0x200, 5, 0, 0, Fault::Kind::stackFull, 0},
        {"ret, stack empty", 10, 1, 0x10, 0, 0, 0, 0, Fault::Kind::stackEmpty, 0},
        {"jmap, no entry", 2, 1, 0x10, 0, 0, 0, 0x0500, Fault::Kind::noMapEntry, 0},
        {"jump beyond 4095", 3, 1, 0x10, 0x1000, 0, 0, 0, Fault::Kind::addressOutOfRange, 0x1000},
        {"loop beyond 4095", 8, 1, 0x10, 0xFFFF, 0, 3, 0, Fault::Kind::addressOutOfRange, 0xFFFF},
        {"continue at 4095", 14, 1, 4095, 0, 0, 0, 0, Fault::Kind::addressOutOfRange, 4096},
        {"call at 4095", 1, 1, 4095, 0x10, 0, 0, 0, Fault::Kind::addressOutOfRange, 4096},
    };
    for (const auto& c : cases) {
        MicroWord word;
        word.seq = c.seq;
        word.ccen = c.ccen;
        // Had the word gone through, MAR would have taken r1's 0x8000 and uflag its sign, so a
        // write made before the fault is found shows up in the comparison.
        word.aluSrc = 4;
        word.rega = 1;
        word.regb = 1;
        word.aluDst = 11;
        word.y = 5;
        word.flag = 4;
        MachineState state;
        state.pc = static_cast<std::uint16_t>(c.pc);
        state.registers[1] = 0x8000;
        state.stackDepth = static_cast<std::uint16_t>(c.depth);
        state.counter = static_cast<std::uint16_t>(c.counter);
        state.ir = static_cast<std::uint16_t>(c.ir);
        const MachineState before = state;
        const std::optional<Stop> stop = StepOnce(word, c.constant, state, map);
        ASSERT_TRUE(stop.has_value()) << c.name;
        EXPECT_EQ(stop->kind, StopKind::fault) << c.name;
        EXPECT_EQ(stop->address, c.pc) << c.name;
        EXPECT_EQ(stop->fault.kind, c.kind) << c.name;
        EXPECT_EQ(stop->fault.target, c.target) << c.name;
        EXPECT_TRUE(state == before) << c.name;
    }
}

TEST(Faults, OnlyTheAddressTakenIsChecked)
{
    // A jump not taken to 0x5000, a ret not taken on an empty stack and a
    // call not taken on a full one carry on.
    const struct {
        unsigned seq, depth;
    } cases[] = {{3, 0}, {10, 0}, {1, 5}};
    for (const auto& c : cases) {
        MicroWord word;
        word.seq = c.seq;
        // With ccen 0 the operation depends on cc; as the condition fails, each word just goes on
        // from 0 to 1.
        word.ccen = 0;
        word.cc = 0;  // uz, and Z is 0
        MachineState state;
        state.stackDepth = static_cast<std::uint16_t>(c.depth);
        EXPECT_FALSE(StepOnce(word, 0x5000, state).has_value()) << "seq " << c.seq;
        EXPECT_EQ(state.pc, 1) << "seq " << c.seq;
    }
}

TEST(Faults, TheMapFaultNamesTheOperationCode)
{
    MicroWord word;
    word.seq = 2;
    MachineState state;
    state.ir = 0xAB12;
    // No map is given, so no code has an entry. The fault carries the high byte of ir, 0xAB, and
    // not the 0x12 below it.
    const std::optional<Stop> stop = StepOnce(word, 0, state);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->fault.kind, Fault::Kind::noMapEntry);
    EXPECT_EQ(stop->fault.code, 0xABu);
}

// The call sits at 0x10 and targets 0x10, so it pushes 0x11 and is ready to run again. Two calls
// fill a stack of 2; the third must fail without touching the depth or the slots.
TEST(Faults, StackCapacityIsASetting)
{
    MachineSettings settings;
    settings.stackCapacity = 2;
    MicroWord call;
    call.seq = 1;
    MachineState state;
    state.pc = 0x10;
    ASSERT_FALSE(StepOnce(call, 0x10, state, {}, settings).has_value());
    ASSERT_FALSE(StepOnce(call, 0x10, state, {}, settings).has_value());
    const std::optional<Stop> third = StepOnce(call, 0x10, state, {}, settings);
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->fault.kind, Fault::Kind::stackFull);
    EXPECT_EQ(state.stackDepth, 2);
    EXPECT_EQ(state.stack[0], 0x11);
    EXPECT_EQ(state.stack[1], 0x11);
}

// A jump to an address that holds nothing succeeds as a step: it counts one cycle and moves pc to
// 0x777. The fault comes on the next fetch and names 0x777, unlike a target past 4095, which is
// charged to the jumping word itself.
TEST(Faults, EmptyAddress)
{
    ControlStore store;
    MicroWord jump;
    jump.seq = 3;
    store.Set(0, jump.Encode(), 0x777);
    Machine machine(store);
    const Stop stop = machine.Run({});
    EXPECT_EQ(stop.kind, StopKind::fault);
    EXPECT_EQ(stop.fault.kind, Fault::Kind::emptyAddress);
    EXPECT_EQ(stop.address, 0x777);
    EXPECT_EQ(machine.State().pc, 0x777);
    EXPECT_EQ(machine.Cycles(), 1u);
}

TEST(Faults, FieldValuesNeverAssembledAreNotSimulated)
{
    // These values and the ones listed in RandomProgram of test_stepback.cpp together make up the
    // whole range of each field: for shift, 1 and 3 here, 0 and 2 there. A value that becomes
    // supported has to leave this table.
    const struct {
        Fault::Field field;
        unsigned MicroWord::*member;
        std::vector<unsigned> values;
    } fields[] = {
        {Fault::Field::seq, &MicroWord::seq, {4, 5, 6, 7, 9, 11, 13, 15}},
        {Fault::Field::aluDst, &MicroWord::aluDst, {0, 1, 2, 3, 4, 6, 10, 12, 14}},
        {Fault::Field::shift, &MicroWord::shift, {1, 3}},
        {Fault::Field::flag, &MicroWord::flag, {1}},
        {Fault::Field::y, &MicroWord::y, {3, 11, 12, 13, 14, 15}},
    };
    for (const auto& field : fields)
        for (unsigned value : field.values) {
            MicroWord word;
            // The bad value goes in through a pointer to member. The fields set after it are not
            // in the table, so they cannot overwrite it.
            word.*field.member = value;
            word.aluSrc = 4;
            word.rega = 1;
            word.regb = 1;
            MachineState state;
            state.registers[1] = 0x1234;
            const MachineState before = state;
            const std::optional<Stop> stop = StepOnce(word, 0, state);
            ASSERT_TRUE(stop.has_value()) << FaultFieldName(field.field) << " " << value;
            EXPECT_EQ(stop->fault.kind, Fault::Kind::notSimulated);
            EXPECT_EQ(stop->fault.field, field.field);
            EXPECT_EQ(stop->fault.value, value);
            EXPECT_TRUE(state == before) << FaultFieldName(field.field) << " " << value;
        }
}

// All three fields hold refused values. seq is reported although it was assigned last, so the
// order is that of the check, not of the assignments.
TEST(Faults, TheFirstFieldInOrderIsNamed)
{
    MicroWord word;
    word.y = 3;
    word.flag = 1;
    word.seq = 9;
    MachineState state;
    const std::optional<Stop> stop = StepOnce(word, 0, state);
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->fault.field, Fault::Field::seq);
    EXPECT_STREQ(FaultFieldName(stop->fault.field), "seq");
}
