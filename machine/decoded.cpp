/*
 * Translates a control store entry into the masks and small numbers of a Decoded. From cuts the
 * word into bit fields, checks them for values that are not simulated, and turns each field into
 * masks that select or suppress a value. Conditions are worked out in advance for all 16 flag
 * combinations, so that testing one later takes a single bit lookup. Everything here depends on
 * the entry and its address alone, not on machine state.
 */
#include "decoded.h"

namespace {

using D = Machine::Decoded;

constexpr std::uint16_t kAll = 0xFFFF;

std::uint16_t When(bool condition)
{
    return condition ? kAll : 0;
}

// Both ends are included: Bits(w, 43, 40) shifts by 40 and masks with 15. The field must be
// narrower than 32 bits.
unsigned Bits(std::uint64_t word, int high, int low)
{
    return static_cast<unsigned>(word >> low) & ((1u << (high - low + 1)) - 1);
}

// Whether condition code cc holds with the status flags f (bit 0 Z, 1 N,
// 2 V, 3 C).
bool Holds(unsigned cc, unsigned f)
{
    const bool z = f & 1, n = f & 2, v = f & 4, c = f & 8;
    bool holds;
    // With bit 3 of cc clear, the low two bits pick a single flag: 0 Z, 1 N, 2 V, 3 C. With it
    // set, they pick a comparison that combines flags.
    if ((cc & 8) == 0) {
        holds = (f >> (cc & 3)) & 1;
    } else {
        switch (cc & 3) {
        case 0: holds = !z && n == v; break;  // signed greater
        case 1: holds = n != v; break;        // signed smaller
        case 2: holds = c && !z; break;       // unsigned greater
        default: holds = !c; break;           // unsigned smaller
        }
    }
    // Bit 4 inverts the test: 0 holds when Z is set, 16 when it is clear. Bit 2 plays no part
    // here; From uses it to choose the status register.
    return (cc & 16) ? !holds : holds;
}

std::uint16_t ConditionMask(unsigned ccen, unsigned cc)
{
    // A nonzero ccen makes the condition hold whatever the flags are.
    if (ccen)
        return 0xFFFF;
    std::uint16_t mask = 0;
    // Bit f answers for flag value f. With cc 0, which tests Z, the odd values hold and the mask
    // is 0xAAAA; with cc 16 it is 0x5555.
    for (unsigned f = 0; f < 16; ++f)
        if (Holds(cc, f))
            mask |= static_cast<std::uint16_t>(1u << f);
    return mask;
}

// The first field, in a fixed order, whose value the assembler never writes.
bool NotSimulated(unsigned seq, unsigned aluDst, unsigned shift, unsigned flag, unsigned y, D& out)
{
    // Bit v of each mask is set when value v is accepted; 0x7F7 for y thus leaves out 3 and
    // everything above 10.
    constexpr unsigned kSeq = 1u << 0 | 1u << 1 | 1u << 2 | 1u << 3 | 1u << 8 | 1u << 10 | 1u << 12 | 1u << 14;
    constexpr unsigned kAluDst = 1u << 5 | 1u << 7 | 1u << 8 | 1u << 9 | 1u << 11 | 1u << 13 | 1u << 15;
    constexpr unsigned kShift = 1u << 0 | 1u << 2;
    constexpr unsigned kFlag = 1u << 0 | 1u << 2 | 1u << 3 | 1u << 4 | 1u << 5 | 1u << 6 | 1u << 7;
    constexpr unsigned kY = 0x7F7;  // 0-2, 4-10
    const struct {
        unsigned value, valid;
        Fault::Field field;
    } checks[] = {{seq, kSeq, Fault::Field::seq},
                  {aluDst, kAluDst, Fault::Field::aluDst},
                  {shift, kShift, Fault::Field::shift},
                  {flag, kFlag, Fault::Field::flag},
                  {y, kY, Fault::Field::y}};
    for (const auto& check : checks)
        if (((check.valid >> check.value) & 1) == 0) {
            out.faultField = static_cast<std::uint8_t>(check.field);
            out.faultValue = static_cast<std::uint16_t>(check.value);
            return true;
        }
    return false;
}

std::uint8_t ToSequence(unsigned seq)
{
    switch (seq) {
    case 0: return D::kToZero;
    case 1: return D::kCall;
    case 2: return D::kMap;
    case 3: return D::kJump;
    case 8: return D::kLoop;
    case 10: return D::kReturn;
    case 12: return D::kLoadCount;
    // Takes 14 and also the values NotSimulated rejects; those entries are already marked slow.
    default: return D::kContinue;
    }
}

}  // namespace

Machine::Decoded Machine::Decoded::From(const ControlStore::Entry& entry, unsigned address)
{
    // Zeroed, so an absent entry selects nothing and has no fault.
    Decoded d{};
    d.next = static_cast<std::uint16_t>(address + 1);
    if (!entry.present) {
        d.slow = kEmpty;
        return d;
    }
    const std::uint64_t w = entry.word;
    const unsigned seq = Bits(w, 43, 40), y = Bits(w, 38, 35), shift = Bits(w, 34, 33), cc = Bits(w, 32, 28),
                   flag = Bits(w, 27, 25), aluDst = Bits(w, 23, 20), ar = Bits(w, 13, 12),
                   regb = Bits(w, 11, 6), rega = Bits(w, 5, 0);
    if (NotSimulated(seq, aluDst, shift, flag, y, d))
        d.slow = kNotSimulated;
    d.halt = static_cast<std::uint8_t>(Bits(w, 47, 47));
    const bool irA = ar & 1, irB = ar & 2;
    // When the IR supplies the low four bits, only the top two of the six are kept: 0x2B becomes
    // 0x20, and irMaskA lets the IR's field fill in the rest.
    d.regA = static_cast<std::uint8_t>(irA ? rega & 0x30 : rega);
    d.regB = static_cast<std::uint8_t>(irB ? regb & 0x30 : regb);
    d.irMaskA = irA ? 0xF : 0;
    d.irMaskB = irB ? 0xF : 0;

    // Sources (R, S): 0 (A, Q), 1 (A, B), 2 (0, Q), 3 (0, B), 4 (0, A),
    // 5 (D, A), 6 (D, Q), 7 (D, 0).
    const unsigned source = Bits(w, 16, 14);
    // An input with no mask set is 0: source 2 sets neither R mask, which gives (0, Q).
    d.rFromA = When(source <= 1);
    d.rFromD = When(source >= 5);
    d.sFromQ = When(source == 0 || source == 2 || source == 6);
    d.sFromB = When(source == 1 || source == 3);
    d.sFromA = When(source == 4 || source == 5);
    d.dFromMemory = When(y == 1);
    d.dFromConstant = When(y == 7);
    // y 10 puts a status register on D, and the flag field says which one.
    d.dFromUflag = When(y == 10 && flag == 2);
    d.dFromMflag = When(y == 10 && flag == 3);

    const unsigned function = Bits(w, 19, 17);
    d.arithmetic = When(function <= 2);
    // Inverting one input with the carry set subtracts in two's complement: function 2 with R 5
    // and S 3 adds 5, 0xFFFC and 1, which leaves 2 in 16 bits.
    d.rInvert = When(function == 1);
    d.sInvert = When(function == 2);
    d.carry = static_cast<std::uint16_t>(Bits(w, 24, 24));
    // Each mask is the result for one pair of input bits: xor sets logic01 and logic10 only.
    d.logic00 = When(function == 7);                                     // xnor
    d.logic01 = When(function == 3 || function == 5 || function == 6);   // or, (not R) and S, xor
    d.logic10 = When(function == 3 || function == 6);                    // or, xor
    d.logic11 = When(function == 3 || function == 4 || function == 7);   // or, and, xnor

    d.writeF = When(aluDst == 5 || aluDst == 11);
    d.writeRight = When(aluDst == 13);
    // Shift 2 keeps the sign on a right shift: 0x8004 becomes 0xC002, where shift 0 gives 0x4002.
    d.signKeep = When(aluDst == 13 && shift == 2) & 0x8000;
    d.writeLeft = When(aluDst == 15);
    d.writeQ = When(aluDst == 7 || aluDst == 8);

    d.loadIr = When(y == 2);
    d.storeF = When(y == 4);
    d.loadMar = When(y == 5);
    d.storeConstant = When(y == 8);

    // Cut to four bits because a status register holds just Z, N, V and C.
    d.uflagFromAlu = When(flag == 4) & 0xF;
    d.mflagFromAlu = When(flag == 5) & 0xF;
    d.uflagFromBus = When(flag == 6) & 0xF;
    d.mflagFromBus = When(flag == 7) & 0xF;
    // Used with flag 6 or 7: y 6 offers F and y 9 the constant, so flag 6 with y 9 loads uflag
    // from the constant's low four bits.
    d.busFromF = When(y == 6) & 0xF;
    d.busFromConstant = When(y == 9) & 0xF;

    d.conditionOnM = (cc >> 2) & 1;
    d.conditionMask = ConditionMask(Bits(w, 46, 46), cc);
    d.sequence = ToSequence(seq);
    d.constant = static_cast<std::uint16_t>(entry.constant);
    return d;
}
