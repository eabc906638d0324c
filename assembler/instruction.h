// The microinstruction under construction: one global record with a value
// and a "used" mark per field, filled through set-once setters while a
// statement is parsed, then completed with defaults and written as one line
// of the .mic file.
#ifndef TARNIC_INSTRUCTION_H
#define TARNIC_INSTRUCTION_H

#include <cstdint>

struct InstructionType {
    int breakpoint, breakpointUsed;
    int ccen, ccenUsed;
    int seq, seqUsed;
    int y, yUsed;
    int shift, shiftUsed;
    int cc, ccUsed;
    int flag, flagUsed;
    int carry, carryUsed;
    int aluDst, aluDstUsed;
    int aluFun, aluFunUsed;
    int aluSrc, aluSrcUsed;
    int rasA, rasAUsed;
    int rasB, rasBUsed;
    int ar, arUsed;  // not stored: derived from rasA and rasB as the line is written
    int regb, regbUsed;
    int rega, regaUsed;
    int cte, cteUsed;
    int shiftDone;  // 2 none, 1 right, 0 left
};

extern InstructionType instruction;

// shiftDone's value while no shift is requested.
constexpr int kNoShift = 2;

// Reports "El campo \"<fieldName>\" ya ha sido utilizado"; for checks that
// test a used mark themselves before writing the field directly.
[[gnu::cold]] void ReportFieldConflict(const char* fieldName);

// What ClearInstruction copies: every value and used mark 0, shiftDone 2.
// Not const, so that the compiler copies it with plain moves instead of
// zeroing with a slow string instruction.
extern InstructionType clearedInstruction;

// The setters and the clear run several times per statement from the
// parser: they are defined here so that the parser inlines them, with only
// the rare conflict report out of line.

// The fields below that their setters also place at their bits of the
// control word as they are set, over the defaults of those left unset, so
// that writing a line does not assemble them one by one again: the record
// keeps each value and mark for the checks, this word their encoding.
extern std::uint64_t placedFields;

// CondEnable 1, Sequencer 14 (continue) and AluSource 1 until set.
constexpr std::uint64_t kPlacedDefaults = std::uint64_t{1} << 46 | std::uint64_t{14} << 40 | std::uint64_t{1} << 14;

// Every value and used mark to 0, shiftDone to 2 (no shift requested).
inline void ClearInstruction()
{
    instruction = clearedInstruction;
    placedFields = kPlacedDefaults;
}

// A set-once field: the second setting within one statement is reported
// "El campo \"X\" ya ha sido utilizado", and the later value wins so that
// assembly can go on.
inline void SetSetOnceField(int& value, int& used, const char* fieldName, int newValue)
{
    if (__builtin_expect(used != 0, 0))
        ReportFieldConflict(fieldName);
    value = newValue;
    used = 1;
}

// A set-once field that is also placed in placedFields: its low kWidth
// bits at bit kLow, replacing what was there (a default, or the earlier
// value after a conflict).
template <int kWidth, int kLow>
inline void SetPlacedField(int& value, int& used, const char* fieldName, int newValue)
{
    SetSetOnceField(value, used, fieldName, newValue);
    constexpr std::uint64_t kMask = ((std::uint64_t{1} << kWidth) - 1) << kLow;
    placedFields = (placedFields & ~kMask) | (static_cast<std::uint64_t>(static_cast<unsigned>(newValue)) << kLow & kMask);
}

inline void SetCcen(int value) { SetPlacedField<1, 46>(instruction.ccen, instruction.ccenUsed, "CondEnable", value); }
inline void SetSeq(int value) { SetPlacedField<4, 40>(instruction.seq, instruction.seqUsed, "Sequencer", value); }
inline void SetY(int value) { SetPlacedField<4, 35>(instruction.y, instruction.yUsed, "YBusCtrl", value); }
inline void SetShift(int value) { SetPlacedField<2, 33>(instruction.shift, instruction.shiftUsed, "ShiftCtrl", value); }
inline void SetCc(int value) { SetPlacedField<5, 28>(instruction.cc, instruction.ccUsed, "CondCode", value); }
inline void SetFlag(int value) { SetPlacedField<3, 25>(instruction.flag, instruction.flagUsed, "FlagInstr", value); }
inline void SetCarry(int value) { SetPlacedField<1, 24>(instruction.carry, instruction.carryUsed, "CarryIn", value); }
// The destination depends on the shift, and the selects on each other:
// they are placed when the line is written.
inline void SetAluDst(int value) { SetSetOnceField(instruction.aluDst, instruction.aluDstUsed, "AluDest", value); }
inline void SetAluFun(int value) { SetPlacedField<3, 17>(instruction.aluFun, instruction.aluFunUsed, "AluFunction", value); }
inline void SetAluSrc(int value) { SetPlacedField<3, 14>(instruction.aluSrc, instruction.aluSrcUsed, "AluSource", value); }
inline void SetRasA(int value) { SetSetOnceField(instruction.rasA, instruction.rasAUsed, "RegSelect", value); }
inline void SetRasB(int value) { SetSetOnceField(instruction.rasB, instruction.rasBUsed, "RegSelect", value); }
inline void SetRegB(int value) { SetPlacedField<6, 6>(instruction.regb, instruction.regbUsed, "RegB", value); }
inline void SetRegA(int value) { SetPlacedField<6, 0>(instruction.rega, instruction.regaUsed, "RegA", value); }
inline void SetCte(int value) { SetSetOnceField(instruction.cte, instruction.cteUsed, "ConstantAddr", value); }

// The direction has no used mark: "no shift requested" is its own value.
inline void SetShiftDone(int value)
{
    if (__builtin_expect(instruction.shiftDone != kNoShift, 0))
        ReportFieldConflict("ShiftCtrl");
    instruction.shiftDone = value;
}

// One line of the .mic file as numbers.
struct EncodedInstruction {
    unsigned address;    // low 16 bits of dir
    std::uint64_t word;  // the 48-bit control word
    unsigned constant;   // low 16 bits of the constant field
};

// Completes the record with defaults, resolves the shift, writes the line
// for address dir to the output stream f and clears the record; answers
// what it wrote.
EncodedInstruction WriteInstruction();

#endif
