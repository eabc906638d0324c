// A microinstruction taken apart once, when the machine is built, into what
// the run loop needs. Choices between values are masks (all ones or all
// zeros) rather than codes, so that a step combines values with and/or
// instead of branching on each field: only the sequencer branches.
#ifndef VESSA_DECODED_H
#define VESSA_DECODED_H

#include <cstdint>

#include "controlstore.h"
#include "machine.h"
#include "stop.h"

struct Machine::Decoded {
    // Reasons to leave the fast path before the microinstruction runs.
    enum Slow : std::uint8_t { kEmpty = 1, kNotSimulated = 2, kBreakpoint = 4 };
    enum Sequence : std::uint8_t { kContinue, kJump, kCall, kReturn, kLoop, kLoadCount, kMap, kToZero };

    // ALU inputs: R is A or D (or 0), S is Q, B or A (or 0), D is memory,
    // the constant or a status register (or 0).
    std::uint16_t rFromA, rFromD;
    std::uint16_t sFromQ, sFromB, sFromA;
    std::uint16_t dFromMemory, dFromConstant, dFromUflag, dFromMflag;
    // The adder adds R ^ rInvert, S ^ sInvert and the carry; the logic
    // functions are truth tables over (R, S) = 00, 01, 10, 11.
    std::uint16_t rInvert, sInvert, carry, arithmetic;
    std::uint16_t logic00, logic01, logic10, logic11;
    // Port B's register gets F, F shifted right (bit 15 from signKeep & F),
    // F shifted left, or keeps its value.
    std::uint16_t writeF, writeRight, writeLeft, signKeep;
    std::uint16_t writeQ;
    // Bus transfers.
    std::uint16_t loadIr, loadMar, storeF, storeConstant;
    // Status registers from the ALU's flags or from the bus (F or constant).
    std::uint16_t uflagFromAlu, uflagFromBus, mflagFromAlu, mflagFromBus;
    std::uint16_t busFromF, busFromConstant;

    std::uint16_t conditionMask;  // bit f set: the condition holds with flags f
    std::uint16_t constant;
    std::uint16_t next;           // the address after this one (4096 after the last)
    std::uint16_t faultValue;
    std::uint8_t slow;
    std::uint8_t halt;
    std::uint8_t regA;            // the register number, or its high bits when from the IR
    std::uint8_t regB;
    std::uint8_t irMaskA;         // 0xF when port A's low bits come from the IR's A field
    std::uint8_t irMaskB;
    std::uint8_t conditionOnM;    // 1: the condition tests mflag
    std::uint8_t sequence;        // Sequence
    std::uint8_t faultField;      // Fault::Field of a value never assembled

    // The control word at address taken apart; an absent entry is empty.
    static Decoded From(const ControlStore::Entry& entry, unsigned address);
};

#endif
