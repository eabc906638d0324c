/*
 * Splits a 48-bit control word into its bit fields and says in words what each one does. A single
 * table, Layout, gives the order, the bit ranges and the meanings, and Decode makes one row for
 * each of its fields. The condition, the shift and the two register numbers depend on other fields
 * too, which are read by name through ValueOf. The constant is no part of the word, so its row is
 * added at the end.
 */
#include "check/microworddecoder.h"

#include <cstring>
#include <utility>

#include <wx/intl.h>

namespace {

struct Meaning {
    // The field's value moved down to bit 0: 14 for the sequencer, not 14 shifted up to bit 40.
    unsigned value;
    const char* text;
};

// The layout of the control word and what each value of a field does. A
// field without meanings here is read from its value and the other fields.
struct FieldEntry {
    MicroWordDecoder::Field field;
    std::vector<Meaning> meanings;
};

// Built on the first call and shared from then on. The texts are only marked for translation here
// and translated when looked up; translating them here would fix the language of the first call.
// Rows run from bit 47 down to bit 0; bits 45, 44 and 39 belong to no field and get no row.
const std::vector<FieldEntry>& Layout()
{
    static const std::vector<FieldEntry> layout = {
        {{"Breakpoint", 47, 47},
         {{0, wxTRANSLATE("no breakpoint")},
          {1, wxTRANSLATE("breakpoint: the machine stops here (halt)")}}},
        {{"CondEnable", 46, 46},
         {{0, wxTRANSLATE("conditional: the sequencer tests the condition")},
          {1, wxTRANSLATE("unconditional")}}},
        {{"Sequencer", 43, 40},
         {{0, wxTRANSLATE("jmpz: jump to microaddress zero")},
          {1, wxTRANSLATE("call: call the subroutine at the target")},
          {2, wxTRANSLATE("jmap: jump through the instruction map")},
          {3, wxTRANSLATE("jump: jump to the target")},
          {8, wxTRANSLATE("loop: back to the target until the counter runs out")},
          {10, wxTRANSLATE("ret: return from the subroutine")},
          {12, wxTRANSLATE("ldcount: load the counter with the constant")},
          {14, wxTRANSLATE("continue with the next microinstruction")}}},
        {{"YBusCtrl", 38, 35},
         {{0, wxTRANSLATE("no bus transfer")},
          {1, wxTRANSLATE("memory data onto the ALU's D input")},
          {2, wxTRANSLATE("ldir: load the instruction register")},
          {4, wxTRANSLATE("ALU result written to memory")},
          {5, wxTRANSLATE("ldmar: load the memory address register")},
          {6, wxTRANSLATE("ALU result into the status register")},
          {7, wxTRANSLATE("constant onto the ALU's D input")},
          {8, wxTRANSLATE("constant written to memory")},
          {9, wxTRANSLATE("constant into the status register")},
          {10, wxTRANSLATE("status register onto the ALU's D input")}}},
        {{"ShiftCtrl", 34, 33},
         {{0, wxTRANSLATE("zeros shifted in (lsl, lsr, asl)")},
          {2, wxTRANSLATE("sign kept (asr)")}}},
        {{"CondCode", 32, 28}, {}},
        {{"FlagInstr", 27, 25},
         {{0, wxTRANSLATE("no status register operation")},
          {2, wxTRANSLATE("micro status register onto the bus")},
          {3, wxTRANSLATE("macro status register onto the bus")},
          {4, wxTRANSLATE("load the micro status register from the ALU status")},
          {5, wxTRANSLATE("load the macro status register from the ALU status")},
          {6, wxTRANSLATE("load the micro status register from the bus")},
          {7, wxTRANSLATE("load the macro status register from the bus")}}},
        {{"CarryIn", 24, 24},
         {{0, wxTRANSLATE("carry in 0")},
          {1, wxTRANSLATE("carry in 1")}}},
        {{"AluDest", 23, 20},
         {{5, wxTRANSLATE("register at port B loaded from the bus")},
          {7, wxTRANSLATE("Q register loaded from the bus")},
          {8, wxTRANSLATE("Q register loaded from the ALU result")},
          {9, wxTRANSLATE("no register written")},
          {10, wxTRANSLATE("register at port B loaded from the ALU result")},
          {11, wxTRANSLATE("register at port B loaded from the ALU result")},
          {13, wxTRANSLATE("register at port B loaded from the ALU result shifted right")},
          {15, wxTRANSLATE("register at port B loaded from the ALU result shifted left")}}},
        {{"AluFunction", 19, 17},
         {{0, wxTRANSLATE("R plus S")},
          {1, wxTRANSLATE("S minus R")},
          {2, wxTRANSLATE("R minus S")},
          {3, wxTRANSLATE("R or S")},
          {4, wxTRANSLATE("R and S")},
          {5, wxTRANSLATE("(not R) and S")},
          {6, wxTRANSLATE("R xor S")},
          {7, wxTRANSLATE("R xnor S")}}},
        {{"AluSource", 16, 14},
         {{0, wxTRANSLATE("R = A, S = Q")},
          {1, wxTRANSLATE("R = A, S = B")},
          {2, wxTRANSLATE("R = 0, S = Q")},
          {3, wxTRANSLATE("R = 0, S = B")},
          {4, wxTRANSLATE("R = 0, S = A")},
          {5, wxTRANSLATE("R = D, S = A")},
          {6, wxTRANSLATE("R = D, S = Q")},
          {7, wxTRANSLATE("R = D, S = 0")}}},
        {{"RegSelect", 13, 12},
         {{0, wxTRANSLATE("A and B addressed by RegA and RegB")},
          {1, wxTRANSLATE("A from the instruction register, B by RegB")},
          {2, wxTRANSLATE("A by RegA, B from the instruction register")},
          {3, wxTRANSLATE("A and B from the instruction register")}}},
        {{"RegB", 11, 6}, {}},
        {{"RegA", 5, 0}, {}},
    };
    return layout;
}

// Indexed by the 5-bit code: bit 4 negates, bit 3 picks a relation instead
// of a flag, bit 2 the macro status register instead of the micro one.
const char* const kConditionNames[32] = {
    "uz",  "un",  "uv",  "uc",  "mz",  "mn",  "mv",  "mc",
    "usg", "uss", "uug", "uus", "msg", "mss", "mug", "mus",
    "nuz", "nun", "nuv", "nuc", "nmz", "nmn", "nmv", "nmc",
    "usse", "usge", "uuse", "uuge", "msse", "msge", "muse", "muge"};

// Eight tests, then their opposites in the same order, 8 places on: signed greater is 4, signed
// smaller or equal 12. Both status registers share the texts, so bit 2 of the code has no part in
// the index.
const char* const kConditionTests[16] = {
    wxTRANSLATE("zero"), wxTRANSLATE("negative"), wxTRANSLATE("overflow"), wxTRANSLATE("carry"),
    wxTRANSLATE("signed greater"), wxTRANSLATE("signed smaller"),
    wxTRANSLATE("unsigned greater"), wxTRANSLATE("unsigned smaller"),
    wxTRANSLATE("not zero"), wxTRANSLATE("not negative"), wxTRANSLATE("no overflow"),
    wxTRANSLATE("no carry"),
    wxTRANSLATE("signed smaller or equal"), wxTRANSLATE("signed greater or equal"),
    wxTRANSLATE("unsigned smaller or equal"), wxTRANSLATE("unsigned greater or equal")};

// These repeat codes from the Sequencer, YBusCtrl and AluDest rows of Layout and must change with
// them.
const unsigned kSeqCall = 1, kSeqJump = 3, kSeqLoop = 8, kSeqLdcount = 12;
const unsigned kYConstantToD = 7, kYConstantToMemory = 8, kYConstantToStatus = 9;
const unsigned kDstShiftRight = 13, kDstShiftLeft = 15;

// The name has to match a row of Layout letter for letter: an unknown one gives 0, which looks
// just like a field that holds 0.
unsigned ValueOf(std::uint64_t word, const char* name)
{
    for (const FieldEntry& entry : Layout())
        if (std::strcmp(entry.field.name, name) == 0)
            return MicroWordDecoder::FieldValue(word, entry.field);
    return 0;
}

wxString BitsText(int high, int low)
{
    return high == low ? wxString::Format("%d", high) : wxString::Format("%d-%d", high, low);
}

wxString UnusedCode()
{
    return _("code not used by the assembler");
}

// The lists have gaps, so the value is searched for and not used as an index: sequencer code 8 is
// the fifth entry.
wxString TableMeaning(const FieldEntry& entry, unsigned value)
{
    for (const Meaning& meaning : entry.meanings)
        if (meaning.value == value)
            return wxGetTranslation(meaning.text);
    return UnusedCode();
}

// The code must be below 32, as a 5-bit field ensures. 29 is binary 11101: negated, relation and
// the low two bits are each 1, so the test is 8 + 4 + 1 = 13; bit 2 is set too, which gives "msge:
// signed greater or equal, macro status register".
wxString ConditionMeaning(std::uint64_t word, unsigned code)
{
    if (ValueOf(word, "CondEnable") == 1)
        return _("not tested: the sequencer operation is unconditional");
    const unsigned negated = (code >> 4) & 1, relation = (code >> 3) & 1;
    const wxString test = wxGetTranslation(kConditionTests[negated * 8 + relation * 4 + (code & 3)]);
    const wxString where = (code & 4) ? _("macro status register") : _("micro status register");
    return wxString::Format("%s: %s, %s", kConditionNames[code], test, where);
}

// With its select bit set, a port takes its address from a field of the
// instruction register, and the field holds 16 times that field's digit.
wxString RegisterMeaning(unsigned address, bool fromInstruction, char port)
{
    if (!fromInstruction)
        return wxString::Format(_("register r%u"), address);
    // For port b, 32 gives irb2, while 33 is no multiple of 16 and is shown as a plain value.
    if (address % 16 == 0 && address / 16 < 4)
        return wxString::Format(_("instruction register field ir%c%u"), port, address / 16);
    return wxString::Format(_("instruction register field, value %u"), address);
}

// The first use that fits wins, the sequencer before the bus: in a jump the constant reads as the
// target address even when YBusCtrl puts it on the bus as well.
wxString ConstantMeaning(std::uint64_t word, unsigned constant)
{
    const unsigned seq = ValueOf(word, "Sequencer");
    if (seq == kSeqCall || seq == kSeqJump || seq == kSeqLoop)
        return wxString::Format(_("target address %04X"), constant);
    if (seq == kSeqLdcount)
        return wxString::Format(_("counter value %u"), constant);
    const unsigned y = ValueOf(word, "YBusCtrl");
    if (y == kYConstantToD || y == kYConstantToMemory || y == kYConstantToStatus)
        return wxString::Format(_("value %u on the bus"), constant);
    return constant == 0 ? _("not used") : wxString::Format(_("value %u, not used"), constant);
}

// The result shifts only with two of the AluDest values. Without them 0 is called no shift, since
// the table's text for 0 would speak of zeros shifted in; other values get the table's text either
// way.
wxString ShiftMeaning(const FieldEntry& entry, std::uint64_t word, unsigned value)
{
    const unsigned dst = ValueOf(word, "AluDest");
    if (dst != kDstShiftRight && dst != kDstShiftLeft)
        return value == 0 ? _("no shift") : TableMeaning(entry, value);
    return TableMeaning(entry, value);
}

} // namespace

// Copied out of Layout once, in its order. The constant, which Decode adds by itself, is not among
// them.
const std::vector<MicroWordDecoder::Field>& MicroWordDecoder::Fields()
{
    static const std::vector<Field> fields = [] {
        std::vector<Field> list;
        for (const FieldEntry& entry : Layout())
            list.push_back(entry.field);
        return list;
    }();
    return fields;
}

// Moves the field down to bit 0 and masks off what lies above it. For bits 43-40 the width is 4
// and the mask 15, so the word 0E0000000000 gives 14. The field's high bit must not be below its
// low one.
unsigned MicroWordDecoder::FieldValue(std::uint64_t word, const Field& field)
{
    const int width = field.high - field.low + 1;
    return static_cast<unsigned>((word >> field.low) & ((std::uint64_t{1} << width) - 1));
}

// The mask keeps the index within the 32 names: 33 gives the name of code 1.
const char* MicroWordDecoder::ConditionName(unsigned code)
{
    return kConditionNames[code & 31];
}

// The number of rows is the same for every word, 14 fields and the constant; MicroinstructionPanel
// relies on it for its full height.
std::vector<MicroWordDecoder::DecodedField> MicroWordDecoder::Decode(std::uint64_t word,
                                                                     unsigned constant)
{
    std::vector<DecodedField> decoded;
    // Read ahead of the loop for the RegA and RegB rows: bit 0 takes port A from the instruction
    // register, bit 1 port B. With 2, RegA is a plain register number and RegB an instruction
    // register field.
    const unsigned select = ValueOf(word, "RegSelect");
    for (const FieldEntry& entry : Layout()) {
        const Field& field = entry.field;
        const unsigned value = FieldValue(word, field);
        // As a std::string, so that the comparisons below look at the letters and not at pointers.
        const std::string name = field.name;
        wxString meaning;
        if (name == "CondCode")
            meaning = ConditionMeaning(word, value);
        else if (name == "ShiftCtrl")
            meaning = ShiftMeaning(entry, word, value);
        else if (name == "RegA")
            meaning = RegisterMeaning(value, select & 1, 'a');
        else if (name == "RegB")
            meaning = RegisterMeaning(value, select & 2, 'b');
        else
            meaning = TableMeaning(entry, value);
        decoded.push_back({field.name, BitsText(field.high, field.low), value, meaning});
    }
    // Only 16 bits are shown and explained: 12345 in hexadecimal becomes 2345.
    constant &= 0xFFFF;
    decoded.push_back({"Const", BitsText(15, 0), constant, ConstantMeaning(word, constant)});
    return decoded;
}
