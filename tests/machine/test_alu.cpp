// The datapath of one microinstruction: the ALU's functions and status,
// the operand pairs it reads, where its result goes (shifted or not), and
// how the register ports are addressed.
#include <gtest/gtest.h>

#include "microword.h"

namespace {

struct AluCase {
    unsigned function, carry, r, s, result, z, n, v, c;
};

// R in r1 (port A), S in r2 (port B); the result back into r2 and the
// ALU's status into uflag. Worked out from the function table: 1 is
// S + not R + Cin, 2 is R + not S + Cin; V is the adder's two's-complement
// overflow; the logic functions leave C and V at 0.
const AluCase kAluCases[] = {
    {0, 0, 0x0005, 0x0003, 0x0008, 0, 0, 0, 0},
    {0, 0, 0x7FFF, 0x0001, 0x8000, 0, 1, 1, 0},
    {0, 0, 0x8000, 0xFFFF, 0x7FFF, 0, 0, 1, 1},
    {0, 0, 0x0000, 0x0000, 0x0000, 1, 0, 0, 0},
    {0, 1, 0x0005, 0x0003, 0x0009, 0, 0, 0, 0},
    {0, 1, 0x7FFF, 0x0001, 0x8001, 0, 1, 1, 0},
    {0, 1, 0x8000, 0xFFFF, 0x8000, 0, 1, 0, 1},
    {0, 1, 0x0000, 0x0000, 0x0001, 0, 0, 0, 0},
    {1, 0, 0x0005, 0x0003, 0xFFFD, 0, 1, 0, 0},
    {1, 0, 0x7FFF, 0x0001, 0x8001, 0, 1, 0, 0},
    {1, 0, 0x8000, 0xFFFF, 0x7FFE, 0, 0, 0, 1},
    {1, 0, 0x0000, 0x0000, 0xFFFF, 0, 1, 0, 0},
    {1, 1, 0x0005, 0x0003, 0xFFFE, 0, 1, 0, 0},
    {1, 1, 0x7FFF, 0x0001, 0x8002, 0, 1, 0, 0},
    {1, 1, 0x8000, 0xFFFF, 0x7FFF, 0, 0, 0, 1},
    {1, 1, 0x0000, 0x0000, 0x0000, 1, 0, 0, 1},
    {2, 0, 0x0005, 0x0003, 0x0001, 0, 0, 0, 1},
    {2, 0, 0x7FFF, 0x0001, 0x7FFD, 0, 0, 0, 1},
    {2, 0, 0x8000, 0xFFFF, 0x8000, 0, 1, 0, 0},
    {2, 0, 0x0000, 0x0000, 0xFFFF, 0, 1, 0, 0},
    {2, 1, 0x0005, 0x0003, 0x0002, 0, 0, 0, 1},
    {2, 1, 0x7FFF, 0x0001, 0x7FFE, 0, 0, 0, 1},
    {2, 1, 0x8000, 0xFFFF, 0x8001, 0, 1, 0, 0},
    {2, 1, 0x0000, 0x0000, 0x0000, 1, 0, 0, 1},
    {3, 0, 0x0005, 0x0003, 0x0007, 0, 0, 0, 0},
    {3, 0, 0x7FFF, 0x0001, 0x7FFF, 0, 0, 0, 0},
    {3, 0, 0x8000, 0xFFFF, 0xFFFF, 0, 1, 0, 0},
    {3, 0, 0x0000, 0x0000, 0x0000, 1, 0, 0, 0},
    {3, 1, 0x0005, 0x0003, 0x0007, 0, 0, 0, 0},
    {3, 1, 0x7FFF, 0x0001, 0x7FFF, 0, 0, 0, 0},
    {3, 1, 0x8000, 0xFFFF, 0xFFFF, 0, 1, 0, 0},
    {3, 1, 0x0000, 0x0000, 0x0000, 1, 0, 0, 0},
    {4, 0, 0x0005, 0x0003, 0x0001, 0, 0, 0, 0},
    {4, 0, 0x7FFF, 0x0001, 0x0001, 0, 0, 0, 0},
    {4, 0, 0x8000, 0xFFFF, 0x8000, 0, 1, 0, 0},
    {4, 0, 0x0000, 0x0000, 0x0000, 1, 0, 0, 0},
    {4, 1, 0x0005, 0x0003, 0x0001, 0, 0, 0, 0},
    {4, 1, 0x7FFF, 0x0001, 0x0001, 0, 0, 0, 0},
    {4, 1, 0x8000, 0xFFFF, 0x8000, 0, 1, 0, 0},
    {4, 1, 0x0000, 0x0000, 0x0000, 1, 0, 0, 0},
    {5, 0, 0x0005, 0x0003, 0x0002, 0, 0, 0, 0},
    {5, 0, 0x7FFF, 0x0001, 0x0000, 1, 0, 0, 0},
    {5, 0, 0x8000, 0xFFFF, 0x7FFF, 0, 0, 0, 0},
    {5, 0, 0x0000, 0x0000, 0x0000, 1, 0, 0, 0},
    {5, 1, 0x0005, 0x0003, 0x0002, 0, 0, 0, 0},
    {5, 1, 0x7FFF, 0x0001, 0x0000, 1, 0, 0, 0},
    {5, 1, 0x8000, 0xFFFF, 0x7FFF, 0, 0, 0, 0},
    {5, 1, 0x0000, 0x0000, 0x0000, 1, 0, 0, 0},
    {6, 0, 0x0005, 0x0003, 0x0006, 0, 0, 0, 0},
    {6, 0, 0x7FFF, 0x0001, 0x7FFE, 0, 0, 0, 0},
    {6, 0, 0x8000, 0xFFFF, 0x7FFF, 0, 0, 0, 0},
    {6, 0, 0x0000, 0x0000, 0x0000, 1, 0, 0, 0},
    {6, 1, 0x0005, 0x0003, 0x0006, 0, 0, 0, 0},
    {6, 1, 0x7FFF, 0x0001, 0x7FFE, 0, 0, 0, 0},
    {6, 1, 0x8000, 0xFFFF, 0x7FFF, 0, 0, 0, 0},
    {6, 1, 0x0000, 0x0000, 0x0000, 1, 0, 0, 0},
    {7, 0, 0x0005, 0x0003, 0xFFF9, 0, 1, 0, 0},
    {7, 0, 0x7FFF, 0x0001, 0x8001, 0, 1, 0, 0},
    {7, 0, 0x8000, 0xFFFF, 0x8000, 0, 1, 0, 0},
    {7, 0, 0x0000, 0x0000, 0xFFFF, 0, 1, 0, 0},
    {7, 1, 0x0005, 0x0003, 0xFFF9, 0, 1, 0, 0},
    {7, 1, 0x7FFF, 0x0001, 0x8001, 0, 1, 0, 0},
    {7, 1, 0x8000, 0xFFFF, 0x8000, 0, 1, 0, 0},
    {7, 1, 0x0000, 0x0000, 0xFFFF, 0, 1, 0, 0},
};

}  // namespace

TEST(Alu, EveryFunctionWithAndWithoutCarry)
{
    for (const AluCase& c : kAluCases) {
        MicroWord word;
        word.aluFun = c.function;
        word.carry = c.carry;
        word.aluSrc = 1;
        word.rega = 1;
        word.regb = 2;
        word.aluDst = 11;
        word.flag = 4;
        MachineState state;
        state.registers[1] = static_cast<std::uint16_t>(c.r);
        state.registers[2] = static_cast<std::uint16_t>(c.s);
        ASSERT_FALSE(StepOnce(word, 0, state).has_value());
        SCOPED_TRACE("function " + std::to_string(c.function) + " carry " + std::to_string(c.carry) + " r "
                     + std::to_string(c.r) + " s " + std::to_string(c.s));
        EXPECT_EQ(state.registers[2], c.result);
        EXPECT_EQ(state.uflag, c.z | c.n << 1 | c.v << 2 | c.c << 3);
        EXPECT_EQ(state.registers[1], c.r);
    }
}

TEST(Alu, SourcePairsFeedRAndS)
{
    // A = 0x0001 (r1), B = 0x0010 (r2), Q = 0x0100, D = 0x1000 (the
    // constant): R + S names the pair, R - S its order.
    const struct {
        unsigned source, sum, difference;
    } cases[] = {
        {0, 0x0101, 0xFF01}, {1, 0x0011, 0xFFF1}, {2, 0x0100, 0xFF00}, {3, 0x0010, 0xFFF0},
        {4, 0x0001, 0xFFFF}, {5, 0x1001, 0x0FFF}, {6, 0x1100, 0x0F00}, {7, 0x1000, 0x1000},
    };
    for (const auto& c : cases) {
        for (unsigned function : {0u, 2u}) {
            MicroWord word;
            word.aluSrc = c.source;
            word.aluFun = function;
            word.carry = function == 2;
            word.y = 7;
            word.rega = 1;
            word.regb = 2;
            word.aluDst = 8;
            MachineState state;
            state.registers[1] = 0x0001;
            state.registers[2] = 0x0010;
            state.q = 0x0100;
            ASSERT_FALSE(StepOnce(word, 0x1000, state).has_value());
            EXPECT_EQ(state.q, function == 0 ? c.sum : c.difference) << "source " << c.source;
        }
    }
}

TEST(Alu, DestinationsAndShifts)
{
    // F = 0x8001 (r1 + 0): bit 15 and bit 0 show what each shift does.
    const struct {
        unsigned dst, shift, r2, q;
    } cases[] = {
        {5, 0, 0x8001, 0x5555},  {11, 0, 0x8001, 0x5555}, {7, 0, 0x2222, 0x8001}, {8, 0, 0x2222, 0x8001},
        {9, 0, 0x2222, 0x5555},  {13, 0, 0x4000, 0x5555}, {13, 2, 0xC000, 0x5555}, {15, 0, 0x0002, 0x5555},
        {15, 2, 0x0002, 0x5555}, {11, 2, 0x8001, 0x5555}, {8, 2, 0x2222, 0x8001},
    };
    for (const auto& c : cases) {
        MicroWord word;
        word.aluSrc = 4;  // (0, A)
        word.rega = 1;
        word.regb = 2;
        word.aluDst = c.dst;
        word.shift = c.shift;
        word.flag = 4;
        MachineState state;
        state.registers[1] = 0x8001;
        state.registers[2] = 0x2222;
        state.q = 0x5555;
        ASSERT_FALSE(StepOnce(word, 0, state).has_value());
        EXPECT_EQ(state.registers[2], c.r2) << "aluDst " << c.dst << " shift " << c.shift;
        EXPECT_EQ(state.q, c.q) << "aluDst " << c.dst << " shift " << c.shift;
        // The status is the ALU's, before any shift: N set, nothing else.
        EXPECT_EQ(state.uflag, 2) << "aluDst " << c.dst;
    }
}

TEST(Alu, PortsAddressedFromTheInstructionRegister)
{
    // IR 0x0C35: A field 3, B field 5. The port's high bits come from the
    // register field (16 * k) when its select bit is set.
    const struct {
        unsigned ar, rega, regb, readA, written;
    } cases[] = {
        {0, 7, 9, 7, 9},      // both from the word
        {1, 0x10, 9, 19, 9},  // A from IR: 16 + 3
        {2, 7, 0x20, 7, 37},  // B from IR: 32 + 5 (irb2 with B field 5)
        {3, 0x30, 0x00, 51, 5},
    };
    for (const auto& c : cases) {
        MicroWord word;
        word.ar = c.ar;
        word.rega = c.rega;
        word.regb = c.regb;
        word.aluSrc = 4;  // (0, A)
        word.aluDst = 11;
        MachineState state;
        state.ir = 0x0C35;
        state.registers[c.readA] = 0x4242;
        ASSERT_FALSE(StepOnce(word, 0, state).has_value());
        EXPECT_EQ(state.registers[c.written], 0x4242) << "ar " << c.ar;
    }
}

TEST(Alu, InstructionRegisterLayoutIsASetting)
{
    // Operation code in bits 3-0, A field in 15-12, B field in 11-8.
    MachineSettings settings;
    settings.opcodeShift = 0;
    settings.opcodeBits = 4;
    settings.fieldAShift = 12;
    settings.fieldBShift = 8;
    MicroWord word;
    word.ar = 3;
    word.aluSrc = 4;
    word.aluDst = 11;
    word.seq = 2;
    InstructionMap map;
    map.Set(0x7, 0x123);
    MachineState state;
    state.ir = 0x6507;
    state.registers[6] = 0x0BAD;
    ASSERT_FALSE(StepOnce(word, 0, state, map, settings).has_value());
    EXPECT_EQ(state.registers[5], 0x0BAD);
    EXPECT_EQ(state.pc, 0x123);
}
