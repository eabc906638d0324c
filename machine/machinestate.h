// Everything a microprogram can change: the register file, Q, the status
// registers, the microprogram counter, the sequencer's counter and stack,
// the memory address and instruction registers, and the memory. Plain data:
// set what a run starts from, read what it ended with.
//
// uflag and mflag hold bit 0 Z, bit 1 N, bit 2 V, bit 3 C. The stack holds
// stackDepth return addresses, stack[0] the oldest; the entries above are
// not part of the state.
#ifndef VESSA_MACHINESTATE_H
#define VESSA_MACHINESTATE_H

#include <array>
#include <cstdint>

struct MachineState {
    static constexpr unsigned kRegisters = 64;
    static constexpr unsigned kMemoryWords = 65536;
    static constexpr unsigned kMaxStackDepth = 1024;

    std::array<std::uint16_t, kRegisters> registers{};
    std::uint16_t q = 0;
    std::uint16_t mar = 0;
    std::uint16_t ir = 0;
    std::uint8_t uflag = 0;   // low 4 bits
    std::uint8_t mflag = 0;   // low 4 bits
    std::uint16_t pc = 0;     // the next microinstruction's address, 0-4095
    std::uint16_t counter = 0;
    std::uint16_t stackDepth = 0;
    std::array<std::uint16_t, kMaxStackDepth> stack{};
    std::array<std::uint16_t, kMemoryWords> memory{};

    // Equal in everything that is state: the stack's live entries only.
    bool operator==(const MachineState& other) const;
    bool operator!=(const MachineState& other) const { return !(*this == other); }
};

#endif
