// A microinstruction taken apart once, when the machine is built, into what
// the run loop needs: which values feed the ALU, what is written where and
// how the sequencer goes on, each as a small index or mask, so that a step
// looks nothing up in the control word.
#ifndef VESSA_DECODED_H
#define VESSA_DECODED_H

#include <cstdint>

#include "controlstore.h"
#include "machine.h"
#include "stop.h"

struct Machine::Decoded {
    // Reasons to leave the fast path before the microinstruction runs.
    enum Slow : std::uint8_t { kEmpty = 1, kNotSimulated = 2, kBreakpoint = 4 };
    // Operand selectors: indexes into {0, A, B, Q, D}.
    enum Operand : std::uint8_t { kZero, kPortA, kPortB, kQ, kD };
    // What D carries: indexes into {0, memory[MAR], constant, uflag, mflag}.
    enum Bus : std::uint8_t { kBusZero, kBusMemory, kBusConstant, kBusUflag, kBusMflag };
    enum RegisterWrite : std::uint8_t { kNoWrite, kWriteF, kWriteRightLogical, kWriteRightArithmetic, kWriteLeft };
    enum Transfer : std::uint8_t { kNoTransfer, kLoadIr, kStoreF, kLoadMar, kStoreConstant };
    enum StatusSource : std::uint8_t { kStatusNone, kStatusAlu, kStatusBus };
    enum BusToStatus : std::uint8_t { kFromZero, kFromF, kFromConstant };
    enum Sequence : std::uint8_t { kContinue, kJump, kCall, kReturn, kLoop, kLoadCount, kMap, kToZero };

    std::uint8_t slow;
    std::uint8_t halt;
    std::uint8_t regA;       // the register number, or its high bits when from the IR
    std::uint8_t regB;
    std::uint8_t irMaskA;    // 0xF when port A's low bits come from the IR's A field
    std::uint8_t irMaskB;
    std::uint8_t r;          // Operand
    std::uint8_t s;          // Operand
    std::uint8_t d;          // Bus
    std::uint8_t function;   // 0-7
    std::uint8_t carry;
    std::uint8_t regWrite;   // RegisterWrite
    std::uint8_t qWrite;     // 1: Q <- F
    std::uint8_t transfer;   // Transfer
    std::uint8_t uflagFrom;  // StatusSource
    std::uint8_t mflagFrom;  // StatusSource
    std::uint8_t busToStatus;  // BusToStatus
    std::uint8_t conditionOnM; // 1: the condition tests mflag
    std::uint8_t sequence;   // Sequence
    std::uint8_t faultField; // Fault::Field of a value never assembled
    std::uint16_t faultValue;
    std::uint16_t conditionMask;  // bit f set: the condition holds with flags f
    std::uint16_t constant;
    std::uint16_t next;      // the address after this one (4096 after the last)

    // The control word at address taken apart; an absent entry is empty.
    static Decoded From(const ControlStore::Entry& entry, unsigned address);
};

#endif
