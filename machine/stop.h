// Why a run stopped and where, as data. The stop kinds' names ("halt",
// "break", "cycle-limit", "fault", "interrupted") and the field names of a
// fault ("seq", "aluDst", ...) are fixed identifiers, never translated:
// reports that programs read use them as they are.
//
// address is the microinstruction the stop is about: the one whose halt
// bit stopped the run, the breakpoint's (not carried out), the faulting one
// (not carried out: the state is as before it; for an empty address, that
// address), or for the cycle limit and an interruption the next one.
#ifndef VESSA_STOP_H
#define VESSA_STOP_H

#include <cstdint>

enum class StopKind { halt, breakpoint, cycleLimit, fault, interrupted };

struct Fault {
    enum class Kind {
        none,
        emptyAddress,       // the microinstruction to run is at an empty address
        addressOutOfRange,  // the next address would lie beyond 4095 (target)
        stackFull,          // a call with the stack full
        stackEmpty,         // a return with the stack empty
        noMapEntry,         // jmap on an operation code the map has no entry for (code)
        notSimulated,       // a field value the assembler never writes (field, value)
    };

    enum class Field { none, seq, y, shift, flag, aluDst };

    Kind kind = Kind::none;
    Field field = Field::none;
    unsigned value = 0;   // the field's value for notSimulated
    unsigned target = 0;  // the address beyond 4095 for addressOutOfRange
    unsigned code = 0;    // the operation code for noMapEntry
};

struct Stop {
    StopKind kind = StopKind::halt;
    std::uint16_t address = 0;
    Fault fault;  // kind none unless kind is fault
};

// "halt", "break", "cycle-limit", "fault", "interrupted".
const char* StopKindName(StopKind kind);
// "seq", "y", "shift", "flag", "aluDst"; "" for none.
const char* FaultFieldName(Fault::Field field);
// "empty-address", "address-out-of-range", "stack-full", "stack-empty",
// "no-map-entry", "not-simulated"; "" for none.
const char* FaultKindName(Fault::Kind kind);

#endif
