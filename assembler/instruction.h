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
    int ar, arUsed;
    int regb, regbUsed;
    int rega, regaUsed;
    int cte, cteUsed;
    int shiftDone;  // 2 none, 1 right, 0 left
};

extern InstructionType instruction;

// Every value and used mark to 0, shiftDone to 2 (no shift requested).
void ClearInstruction();

// Set-once setters: a second setting within one statement reports
// "El campo \"X\" ya ha sido utilizado" and stores the later value.
void SetCcen(int value);
void SetSeq(int value);
void SetY(int value);
void SetShift(int value);
void SetCc(int value);
void SetFlag(int value);
void SetCarry(int value);
void SetAluDst(int value);
void SetAluFun(int value);
void SetAluSrc(int value);
void SetRasA(int value);
void SetRasB(int value);
void SetRegB(int value);
void SetRegA(int value);
void SetCte(int value);
void SetShiftDone(int value);

// Reports "El campo \"<fieldName>\" ya ha sido utilizado"; for checks that
// test a used mark themselves before writing the field directly.
void ReportFieldConflict(const char* fieldName);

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
