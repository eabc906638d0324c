// The condition codes, against flag values worked out by hand, and the
// relations after a real comparison.
#include <gtest/gtest.h>

#include <cstdint>

#include "microword.h"

namespace {

// For each condition code, bit f set when the condition holds with the
// flags f (bit 0 Z, 1 N, 2 V, 3 C): Z 0xAAAA, N 0xCCCC, V 0xF0F0,
// C 0xFF00; signed greater (not Z and N = V) holds for 0, 6, 8, 14;
// signed smaller (N /= V) for 2-5 and 10-13; unsigned greater (C and
// not Z) for 8, 10, 12, 14; unsigned smaller (not C) for 0-7.
const std::uint16_t kHolds[8] = {0xAAAA, 0xCCCC, 0xF0F0, 0xFF00, 0x4141, 0x3C3C, 0x5500, 0x00FF};

bool Expected(unsigned cc, unsigned flags)
{
    const unsigned base = (cc & 3) | ((cc & 8) ? 4 : 0);
    const bool holds = (kHolds[base] >> flags) & 1;
    return (cc & 16) ? !holds : holds;
}

// Runs jump(0x100, cc) with the flags in the register the code names and
// their complement in the other; answers whether it jumped.
bool Jumps(unsigned ccen, unsigned cc, unsigned flags)
{
    MicroWord word;
    word.ccen = ccen;
    word.cc = cc;
    word.seq = 3;
    MachineState state;
    const bool macro = cc & 4;
    state.uflag = static_cast<std::uint8_t>(macro ? ~flags & 0xF : flags);
    state.mflag = static_cast<std::uint8_t>(macro ? flags : ~flags & 0xF);
    EXPECT_FALSE(StepOnce(word, 0x100, state).has_value());
    EXPECT_TRUE(state.pc == 0x100 || state.pc == 1);
    return state.pc == 0x100;
}

}  // namespace

TEST(Conditions, EveryCodeAgainstEveryFlagValue)
{
    for (unsigned cc = 0; cc < 32; ++cc)
        for (unsigned flags = 0; flags < 16; ++flags)
            EXPECT_EQ(Jumps(0, cc, flags), Expected(cc, flags)) << "cc " << cc << " flags " << flags;
}

TEST(Conditions, DisabledConditionAlwaysHolds)
{
    for (unsigned cc : {0u, 9u, 16u, 31u})
        for (unsigned flags : {0u, 15u})
            EXPECT_TRUE(Jumps(1, cc, flags)) << "cc " << cc << " flags " << flags;
}

TEST(Conditions, RelationsAfterAComparison)
{
    // comp(a, b): a - b into uflag; then each relation against C++'s own
    // comparison of the numbers, signed and unsigned.
    const std::uint16_t values[] = {0, 1, 2, 0x7FFE, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF};
    for (std::uint16_t a : values)
        for (std::uint16_t b : values) {
            const auto sa = static_cast<std::int16_t>(a), sb = static_cast<std::int16_t>(b);
            const struct {
                unsigned cc;
                bool holds;
            } relations[] = {{8, sa > sb}, {9, sa < sb}, {10, a > b}, {11, a < b},
                             {24, sa <= sb}, {25, sa >= sb}, {26, a <= b}, {27, a >= b}, {0, a == b}};
            for (const auto& relation : relations) {
                ControlStore store;
                MicroWord comp;
                comp.aluFun = 2;
                comp.carry = 1;
                comp.rega = 1;
                comp.regb = 2;
                comp.flag = 4;
                MicroWord jump;
                jump.ccen = 0;
                jump.cc = relation.cc;
                jump.seq = 3;
                store.Set(0, comp.Encode(), 0);
                store.Set(1, jump.Encode(), 0x100);
                Machine machine(store);
                machine.EditState().registers[1] = a;
                machine.EditState().registers[2] = b;
                machine.Step();
                machine.Step();
                EXPECT_EQ(machine.State().pc == 0x100, relation.holds)
                    << "cc " << relation.cc << " a " << a << " b " << b;
            }
        }
}
