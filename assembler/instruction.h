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

// Every value and used mark to 0, shiftDone to 2 (no shift requested).
inline void ClearInstruction()
{
    instruction = clearedInstruction;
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

inline void SetCcen(int value) { SetSetOnceField(instruction.ccen, instruction.ccenUsed, "CondEnable", value); }
inline void SetSeq(int value) { SetSetOnceField(instruction.seq, instruction.seqUsed, "Sequencer", value); }
inline void SetY(int value) { SetSetOnceField(instruction.y, instruction.yUsed, "YBusCtrl", value); }
inline void SetShift(int value) { SetSetOnceField(instruction.shift, instruction.shiftUsed, "ShiftCtrl", value); }
inline void SetCc(int value) { SetSetOnceField(instruction.cc, instruction.ccUsed, "CondCode", value); }
inline void SetFlag(int value) { SetSetOnceField(instruction.flag, instruction.flagUsed, "FlagInstr", value); }
inline void SetCarry(int value) { SetSetOnceField(instruction.carry, instruction.carryUsed, "CarryIn", value); }
inline void SetAluDst(int value) { SetSetOnceField(instruction.aluDst, instruction.aluDstUsed, "AluDest", value); }
inline void SetAluFun(int value) { SetSetOnceField(instruction.aluFun, instruction.aluFunUsed, "AluFunction", value); }
inline void SetAluSrc(int value) { SetSetOnceField(instruction.aluSrc, instruction.aluSrcUsed, "AluSource", value); }
inline void SetRasA(int value) { SetSetOnceField(instruction.rasA, instruction.rasAUsed, "RegSelect", value); }
inline void SetRasB(int value) { SetSetOnceField(instruction.rasB, instruction.rasBUsed, "RegSelect", value); }
inline void SetRegB(int value) { SetSetOnceField(instruction.regb, instruction.regbUsed, "RegB", value); }
inline void SetRegA(int value) { SetSetOnceField(instruction.rega, instruction.regaUsed, "RegA", value); }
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
