#include "instruction.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "diagnostics.h"
#include "driver.h"
#include "hexdigits.h"

InstructionType instruction;
std::uint64_t placedFields = kPlacedDefaults;

namespace {

constexpr int kShiftRight = 1;

// A field the statement left unset takes its default. Which fields a
// statement sets changes from one statement to the next, so this selects
// with a mask instead of a branch that would often be mispredicted.
int OrDefault(int value, int used, int defaultValue)
{
    const int keep = -static_cast<int>(used != 0);
    return (value & keep) | (defaultValue & ~keep);
}

// A shift is not a field of its own: it selects the shifting variant of the
// register-writing ALU destinations. Answers the destination to encode.
int ResolveShift(int aluDst)
{
    if (instruction.shiftDone == kNoShift)
        return aluDst;
    switch (aluDst) {
    case 10:
    case 11:
        return instruction.shiftDone == kShiftRight ? 13 : 15;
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
    return aluDst;
}

// Places the low `width` bits of value at bit `low` of the control word.
std::uint64_t Place(int value, int width, int low)
{
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    return (static_cast<std::uint64_t>(static_cast<unsigned>(value)) & mask) << low;
}

// The record completed: the placed fields (with the defaults of those left
// unset), defaults for the other fields left unset, one select
// given applying to both ports (none meaning both ports take the register
// numbers), and the shift resolved. The record itself is left as it is.
std::uint64_t ControlWord()
{
    const InstructionType& i = instruction;
    const int rasA = OrDefault(i.rasA, i.rasAUsed, OrDefault(i.rasB, i.rasBUsed, 0));
    const int rasB = OrDefault(i.rasB, i.rasBUsed, OrDefault(i.rasA, i.rasAUsed, 0));
    const int aluDst = ResolveShift(OrDefault(i.aluDst, i.aluDstUsed, 9));
    return placedFields | Place(OrDefault(i.breakpoint, i.breakpointUsed, 0), 1, 47)
        | Place(aluDst, 4, 20) | Place(rasA + 2 * rasB, 2, 12);
}

unsigned Low16(int value)
{
    return static_cast<unsigned>(value) & 0xFFFFu;
}

// "AAAA WWWWWWWWWWWWCCCC\n", formatted straight into the file's buffer; the
// 48-bit word and the 16-bit constant make up one 64-bit number.
void WriteLine(unsigned address, std::uint64_t word, unsigned constant)
{
    constexpr std::size_t kLineLength = 22;
    char* out = f.Reserve(kLineLength);
    PutHex(out, address, 2);
    out[4] = ' ';
    PutHex(out + 5, word << 16 | constant, 8);
    out[21] = '\n';
    f.Commit(kLineLength);
}

}  // namespace

InstructionType clearedInstruction = [] {
    InstructionType cleared{};
    cleared.shiftDone = kNoShift;
    return cleared;
}();

void ReportFieldConflict(const char* fieldName)
{
    const std::string text = std::string("El campo \"") + fieldName + "\" ya ha sido utilizado";
    ShowError(text.c_str());
}

EncodedInstruction WriteInstruction()
{
    const EncodedInstruction encoded{Low16(dir), ControlWord(), Low16(instruction.cte)};
    WriteLine(encoded.address, encoded.word, encoded.constant);
    ClearInstruction();
    return encoded;
}
