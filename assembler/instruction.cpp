#include "instruction.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "diagnostics.h"
#include "driver.h"

InstructionType instruction;

namespace {

constexpr int kNoShift = 2;
constexpr int kShiftRight = 1;

// A set-once field: the second setting within one statement is reported,
// and the later value wins so that assembly can go on.
void SetField(int& value, int& used, const char* fieldName, int newValue)
{
    if (used)
        ReportFieldConflict(fieldName);
    value = newValue;
    used = 1;
}

void DefaultIfUnset(int& value, int& used, int defaultValue)
{
    if (!used) {
        value = defaultValue;
        used = 1;
    }
}

void ApplyDefaults()
{
    DefaultIfUnset(instruction.breakpoint, instruction.breakpointUsed, 0);
    DefaultIfUnset(instruction.ccen, instruction.ccenUsed, 1);
    DefaultIfUnset(instruction.seq, instruction.seqUsed, 14);
    DefaultIfUnset(instruction.aluDst, instruction.aluDstUsed, 9);
    DefaultIfUnset(instruction.aluSrc, instruction.aluSrcUsed, 1);
}

// One select given applies to both ports; none means both ports take the
// register numbers. The used marks stay as the statement left them.
void ResolveRegisterSelects()
{
    if (!instruction.rasAUsed)
        instruction.rasA = instruction.rasBUsed ? instruction.rasB : 0;
    if (!instruction.rasBUsed)
        instruction.rasB = instruction.rasAUsed ? instruction.rasA : 0;
}

// A shift is not a field of its own: it selects the shifting variant of the
// register-writing ALU destinations.
void ResolveShift()
{
    if (instruction.shiftDone == kNoShift)
        return;
    switch (instruction.aluDst) {
    case 10:
    case 11:
        instruction.aluDst = instruction.shiftDone == kShiftRight ? 13 : 15;
        break;
    case 9:
        ShowError(msg::kNothingToShift);
        break;
    case 4:
    case 6:
    case 12:
    case 13:
    case 14:
    case 15:
        ShowError(msg::kAlreadyShifting);
        break;
    default:
        ShowError(msg::kCannotShift);
        break;
    }
}

// Places the low `width` bits of value at bit `low` of the control word.
std::uint64_t Place(int value, int width, int low)
{
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    return (static_cast<std::uint64_t>(static_cast<unsigned>(value)) & mask) << low;
}

std::uint64_t ControlWord()
{
    const InstructionType& i = instruction;
    return Place(i.breakpoint, 1, 47) | Place(i.ccen, 1, 46) | Place(i.seq, 4, 40)
        | Place(i.y, 4, 35) | Place(i.shift, 2, 33) | Place(i.cc, 5, 28)
        | Place(i.flag, 3, 25) | Place(i.carry, 1, 24) | Place(i.aluDst, 4, 20)
        | Place(i.aluFun, 3, 17) | Place(i.aluSrc, 3, 14) | Place(i.ar, 2, 12)
        | Place(i.regb, 6, 6) | Place(i.rega, 6, 0);
}

unsigned Low16(int value)
{
    return static_cast<unsigned>(value) & 0xFFFFu;
}

// Writes the low digits*4 bits of value as upper-case hexadecimal; the
// encoder runs once per statement, so it avoids printf's format parsing.
void PutHex(char* out, std::uint64_t value, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = kDigits[value & 0xFu];
        value >>= 4;
    }
}

// "AAAA WWWWWWWWWWWWCCCC\n", formatted straight into the file's buffer.
void WriteLine(unsigned address, std::uint64_t word, unsigned constant)
{
    constexpr std::size_t kLineLength = 22;
    char* out = f.Reserve(kLineLength);
    PutHex(out, address, 4);
    out[4] = ' ';
    PutHex(out + 5, word, 12);
    PutHex(out + 17, constant, 4);
    out[21] = '\n';
    f.Commit(kLineLength);
}

// What ClearInstruction copies. Not const, so that the compiler copies it
// with plain moves instead of zeroing with a slow string instruction.
InstructionType clearedInstruction = [] {
    InstructionType cleared{};
    cleared.shiftDone = kNoShift;
    return cleared;
}();

}  // namespace

void ReportFieldConflict(const char* fieldName)
{
    const std::string text = std::string("El campo \"") + fieldName + "\" ya ha sido utilizado";
    ShowError(text.c_str());
}

void ClearInstruction()
{
    instruction = clearedInstruction;
}

void SetCcen(int value) { SetField(instruction.ccen, instruction.ccenUsed, "CondEnable", value); }
void SetSeq(int value) { SetField(instruction.seq, instruction.seqUsed, "Sequencer", value); }
void SetY(int value) { SetField(instruction.y, instruction.yUsed, "YBusCtrl", value); }
void SetShift(int value) { SetField(instruction.shift, instruction.shiftUsed, "ShiftCtrl", value); }
void SetCc(int value) { SetField(instruction.cc, instruction.ccUsed, "CondCode", value); }
void SetFlag(int value) { SetField(instruction.flag, instruction.flagUsed, "FlagInstr", value); }
void SetCarry(int value) { SetField(instruction.carry, instruction.carryUsed, "CarryIn", value); }
void SetAluDst(int value) { SetField(instruction.aluDst, instruction.aluDstUsed, "AluDest", value); }
void SetAluFun(int value) { SetField(instruction.aluFun, instruction.aluFunUsed, "AluFunction", value); }
void SetAluSrc(int value) { SetField(instruction.aluSrc, instruction.aluSrcUsed, "AluSource", value); }
void SetRasA(int value) { SetField(instruction.rasA, instruction.rasAUsed, "RegSelect", value); }
void SetRasB(int value) { SetField(instruction.rasB, instruction.rasBUsed, "RegSelect", value); }
void SetRegB(int value) { SetField(instruction.regb, instruction.regbUsed, "RegB", value); }
void SetRegA(int value) { SetField(instruction.rega, instruction.regaUsed, "RegA", value); }
void SetCte(int value) { SetField(instruction.cte, instruction.cteUsed, "ConstantAddr", value); }

// The direction has no used mark: "no shift requested" is its own value.
void SetShiftDone(int value)
{
    if (instruction.shiftDone != kNoShift)
        ReportFieldConflict("ShiftCtrl");
    instruction.shiftDone = value;
}

EncodedInstruction WriteInstruction()
{
    ApplyDefaults();
    ResolveRegisterSelects();
    ResolveShift();
    instruction.ar = instruction.rasA + 2 * instruction.rasB;
    const EncodedInstruction encoded{Low16(dir), ControlWord(), Low16(instruction.cte)};
    WriteLine(encoded.address, encoded.word, encoded.constant);
    ClearInstruction();
    return encoded;
}
