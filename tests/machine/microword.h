// Control words for the tests, written field by field as the assembler
// lays them out; every field starts at the value a bare "nop" has.
#ifndef VESSA_TEST_MICROWORD_H
#define VESSA_TEST_MICROWORD_H

#include <cstdint>
#include <optional>

#include "machine.h"

struct MicroWord {
    unsigned breakpoint = 0, ccen = 1, seq = 14, y = 0, shift = 0, cc = 0, flag = 0, carry = 0, aluDst = 9,
             aluFun = 0, aluSrc = 1, ar = 0, regb = 0, rega = 0;

    std::uint64_t Encode() const
    {
        auto place = [](unsigned value, int width, int low) {
            return (static_cast<std::uint64_t>(value) & ((1u << width) - 1)) << low;
        };
        return place(breakpoint, 1, 47) | place(ccen, 1, 46) | place(seq, 4, 40) | place(y, 4, 35)
            | place(shift, 2, 33) | place(cc, 5, 28) | place(flag, 3, 25) | place(carry, 1, 24)
            | place(aluDst, 4, 20) | place(aluFun, 3, 17) | place(aluSrc, 3, 14) | place(ar, 2, 12)
            | place(regb, 6, 6) | place(rega, 6, 0);
    }
};

// Carries out word (with its constant) once at state's pc, from state, and
// leaves the state it ends in there; answers the stop it caused.
inline std::optional<Stop> StepOnce(const MicroWord& word, unsigned constant, MachineState& state,
                                    const InstructionMap& map = {}, const MachineSettings& settings = {})
{
    ControlStore store;
    store.Set(state.pc, word.Encode(), constant);
    Machine machine(store, settings);
    machine.SetMap(map);
    machine.EditState() = state;
    const std::optional<Stop> stop = machine.Step();
    state = machine.State();
    return stop;
}

#endif
