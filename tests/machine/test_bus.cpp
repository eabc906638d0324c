// The data bus (every y code) and the status registers (every flag code).
#include <gtest/gtest.h>

#include "microword.h"

namespace {

// MAR 0x0010 holding 0xBEEF, constant 0x1234, uflag 5, mflag 0xA, r1
// (port A) 0x0103; F = D + A goes to r2.
MachineState BusStart()
{
    MachineState state;
    state.mar = 0x0010;
    state.memory[0x0010] = 0xBEEF;
    state.uflag = 0x5;
    state.mflag = 0xA;
    state.registers[1] = 0x0103;
    return state;
}

}  // namespace

TEST(Bus, EveryBusCode)
{
    const struct {
        unsigned y, flag, r2, memory, mar, ir, uflag;
    } cases[] = {
        {0, 0, 0x0103, 0xBEEF, 0x0010, 0, 0x5},
        {1, 0, 0xBFF2, 0xBEEF, 0x0010, 0, 0x5},  // D = memory[MAR]
        {2, 0, 0x0103, 0xBEEF, 0x0010, 0xBEEF, 0x5},  // IR <- memory[MAR]
        {4, 0, 0x0103, 0x0103, 0x0010, 0, 0x5},  // memory[MAR] <- F
        {5, 0, 0x0103, 0xBEEF, 0x0103, 0, 0x5},  // MAR <- F
        {6, 6, 0x0103, 0xBEEF, 0x0010, 0, 0x3},  // uflag <- F's low bits
        {7, 0, 0x1337, 0xBEEF, 0x0010, 0, 0x5},  // D = constant
        {8, 0, 0x0103, 0x1234, 0x0010, 0, 0x5},  // memory[MAR] <- constant
        {9, 6, 0x0103, 0xBEEF, 0x0010, 0, 0x4},  // uflag <- constant's low bits
        {10, 2, 0x0108, 0xBEEF, 0x0010, 0, 0x5}, // D = uflag
        {10, 3, 0x010D, 0xBEEF, 0x0010, 0, 0x5}, // D = mflag
        {10, 0, 0x0103, 0xBEEF, 0x0010, 0, 0x5}, // no status register named: 0
    };
    for (const auto& c : cases) {
        MicroWord word;
        word.y = c.y;
        word.flag = c.flag;
        word.aluSrc = 5;  // (D, A)
        word.rega = 1;
        word.regb = 2;
        word.aluDst = 11;
        MachineState state = BusStart();
        ASSERT_FALSE(StepOnce(word, 0x1234, state).has_value()) << "y " << c.y;
        SCOPED_TRACE("y " + std::to_string(c.y) + " flag " + std::to_string(c.flag));
        EXPECT_EQ(state.registers[2], c.r2);
        EXPECT_EQ(state.memory[0x0010], c.memory);
        EXPECT_EQ(state.mar, c.mar);
        EXPECT_EQ(state.ir, c.ir);
        EXPECT_EQ(state.uflag, c.uflag);
        EXPECT_EQ(state.mflag, 0xA);
    }
}

TEST(Bus, ReadsSeeTheStateBeforeTheMicroinstruction)
{
    // MAR is loaded and memory written in the same microinstruction that
    // loads IR: IR gets the word at the old MAR, as it was.
    MicroWord load;
    load.y = 2;
    MachineState state = BusStart();
    state.memory[0x0103] = 0x7777;
    ASSERT_FALSE(StepOnce(load, 0, state).has_value());
    EXPECT_EQ(state.ir, 0xBEEF);

    // A store goes to the old MAR; r2 as the ALU's port B and destination
    // is read before it is written.
    MicroWord store;
    store.y = 4;
    store.aluSrc = 1;
    store.rega = 2;
    store.regb = 2;
    store.aluDst = 11;
    state = BusStart();
    state.registers[2] = 0x0021;
    ASSERT_FALSE(StepOnce(store, 0, state).has_value());
    EXPECT_EQ(state.memory[0x0010], 0x0042);
    EXPECT_EQ(state.registers[2], 0x0042);
}

TEST(Status, EveryStatusOperation)
{
    // F = r1 + r2 = 0x8000 + 0x8000: Z and V and C (0b1101 = 0xD). The
    // bus carries F (y 6, low bits 0), the constant 0x0006 (y 9), or
    // nothing (y 0).
    const struct {
        unsigned flag, y, uflag, mflag;
    } cases[] = {
        {0, 0, 0x5, 0xA}, {2, 0, 0x5, 0xA}, {3, 0, 0x5, 0xA}, {4, 0, 0xD, 0xA},
        {5, 0, 0x5, 0xD}, {6, 6, 0x0, 0xA}, {6, 9, 0x6, 0xA}, {6, 0, 0x0, 0xA},
        {7, 6, 0x5, 0x0}, {7, 9, 0x5, 0x6}, {7, 5, 0x5, 0x0},
    };
    for (const auto& c : cases) {
        MicroWord word;
        word.flag = c.flag;
        word.y = c.y;
        word.aluSrc = 1;
        word.rega = 1;
        word.regb = 2;
        MachineState state;
        state.registers[1] = 0x8000;
        state.registers[2] = 0x8000;
        state.uflag = 0x5;
        state.mflag = 0xA;
        ASSERT_FALSE(StepOnce(word, 0x0006, state).has_value());
        EXPECT_EQ(state.uflag, c.uflag) << "flag " << c.flag << " y " << c.y;
        EXPECT_EQ(state.mflag, c.mflag) << "flag " << c.flag << " y " << c.y;
    }
}
