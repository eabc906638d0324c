// The word decoder against words whose fields are known: the worked
// examples of the word layout, checked field by field, and the readings that
// depend on other fields (condition, registers, constant).
#include <gtest/gtest.h>

#include <string>

#include "check/microworddecoder.h"

namespace {

using Decoded = std::vector<MicroWordDecoder::DecodedField>;

// Decode must give its fields in this order, and each fields row below is written in the same
// order. A field added to the layout needs an entry here, in both tables, in the array size and in
// the count of 15 the first test asserts.
const char* const kFieldOrder[] = {"Breakpoint", "CondEnable", "Sequencer", "YBusCtrl",
                                   "ShiftCtrl", "CondCode", "FlagInstr", "CarryIn", "AluDest",
                                   "AluFunction", "AluSource", "RegSelect", "RegB", "RegA",
                                   "Const"};

// The answer refers into decoded. Where Decode is called inside the EXPECT_EQ itself, the
// temporary lives only to the end of that statement, so the reference must not be kept longer.
const MicroWordDecoder::DecodedField& FieldOf(const Decoded& decoded, const char* name)
{
    for (const auto& field : decoded)
        if (field.name == name)
            return field;
    // Static, because the caller gets a reference that must outlive this call. A missing name
    // marks the test failed and the caller then compares against this empty field instead of
    // crashing.
    static const MicroWordDecoder::DecodedField none{};
    ADD_FAILURE() << "no field " << name;
    return none;
}

// One line of a .mic file cut in two: its first twelve hex digits are the word, its last four the
// constant. "4300009040000005" gives word 0x430000904000 and constant 0x0005.
struct WorkedExample {
    // Only labels the failures; the statement is not assembled here.
    const char* statement;
    std::uint64_t word;
    // Repeated as the last entry of fields, since Decode lists the constant as its fifteenth
    // field.
    unsigned constant;
    // In the order of kFieldOrder.
    unsigned fields[15];
};

// The .mic lines "4E00009040000000", "4300009040000005", "4E0000B100C10000",
// "4E0400D100C10000" and "CE00009040000000".
const WorkedExample kWorked[] = {
    {"nop", 0x4E0000904000, 0x0000, {0, 1, 14, 0, 0, 0, 0, 0, 9, 0, 1, 0, 0, 0, 0}},
    {"jump(5)", 0x430000904000, 0x0005, {0, 1, 3, 0, 0, 0, 0, 0, 9, 0, 1, 0, 0, 0, 5}},
    {"r3 = r1", 0x4E0000B100C1, 0x0000, {0, 1, 14, 0, 0, 0, 0, 0, 11, 0, 4, 0, 3, 1, 0}},
    {"r3 = r1, asr", 0x4E0400D100C1, 0x0000, {0, 1, 14, 0, 2, 0, 0, 0, 13, 0, 4, 0, 3, 1, 0}},
    {"halt", 0xCE0000904000, 0x0000, {1, 1, 14, 0, 0, 0, 0, 0, 9, 0, 1, 0, 0, 0, 0}},
};

// The statements of examples/multiply.src with the words tarnic writes for
// them, each field read off the statement by hand.
const WorkedExample kMultiply[] = {
    {"prod = prod xor prod, ldcount(15)", 0x4C0000BC40C3, 0x000F,
     {0, 1, 12, 0, 0, 0, 0, 0, 11, 6, 1, 0, 3, 3, 15}},
    {"rq = mplier and 1, lduflag", 0x4E3808894002, 0x0001,
     {0, 1, 14, 7, 0, 0, 4, 0, 8, 4, 5, 0, 0, 2, 1}},
    {"jump(noadd, uz)", 0x030000904000, 0x0004, {0, 0, 3, 0, 0, 0, 0, 0, 9, 0, 1, 0, 0, 0, 4}},
    {"prod = prod + mcand", 0x4E0000B040C1, 0x0000, {0, 1, 14, 0, 0, 0, 0, 0, 11, 0, 1, 0, 3, 1, 0}},
    {"mplier = mplier + 0, lsr", 0x4E0000D10082, 0x0000,
     {0, 1, 14, 0, 0, 0, 0, 0, 13, 0, 4, 0, 2, 2, 0}},
    {"loop(step)", 0x480000904000, 0x0001, {0, 1, 8, 0, 0, 0, 0, 0, 9, 0, 1, 0, 0, 0, 1}},
};

} // namespace

// Each word is taken apart by Decode and compared with numbers worked out by hand. For "rq =
// mplier and 1, lduflag" the digits 4E38 hold CondEnable 1 (bit 46), Sequencer 14 (bits 43-40) and
// YBusCtrl 7 (bits 38-35).
TEST(MicroWordDecoderTest, WorkedExamplesDecodeFieldByField)
{
    std::vector<WorkedExample> examples(std::begin(kWorked), std::end(kWorked));
    examples.insert(examples.end(), std::begin(kMultiply), std::end(kMultiply));
    for (const WorkedExample& example : examples) {
        SCOPED_TRACE(example.statement);
        const Decoded decoded = MicroWordDecoder::Decode(example.word, example.constant);
        // Fatal on purpose: the loop runs to decoded.size() and indexes two arrays of 15, so a
        // longer result would read past their ends.
        ASSERT_EQ(decoded.size(), 15u);
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            EXPECT_EQ(decoded[i].name, kFieldOrder[i]);
            EXPECT_EQ(decoded[i].value, example.fields[i]) << kFieldOrder[i];
            // A field that plays no part in the word still needs a text, such as "not used" for
            // the constant.
            EXPECT_FALSE(decoded[i].meaning.empty()) << kFieldOrder[i];
        }
    }
}

// Collects the bits the fields claim into one mask. The constant is handed to Decode apart from
// the word, so it has no share in these 48 bits.
TEST(MicroWordDecoderTest, LayoutCoversEveryBitButTheThreeAlwaysZero)
{
    std::uint64_t covered = 0;
    for (const auto& field : MicroWordDecoder::Fields()) {
        for (int bit = field.low; bit <= field.high; ++bit) {
            // A bit already in the mask belongs to two fields. The 1 is 64 bits wide because
            // shifting a plain int by up to 47 would be undefined.
            EXPECT_FALSE(covered & (std::uint64_t{1} << bit)) << field.name << " overlaps at " << bit;
            covered |= std::uint64_t{1} << bit;
        }
    }
    // Bits 45 and 44 lie between CondEnable and Sequencer, bit 39 between Sequencer and YBusCtrl.
    const std::uint64_t alwaysZero = (std::uint64_t{1} << 45) | (std::uint64_t{1} << 44)
        | (std::uint64_t{1} << 39);
    // A gap anywhere else leaves a zero here. A field reaching into one of the three bits would go
    // unseen, which is why the next check is needed too.
    EXPECT_EQ(covered | alwaysZero, 0xFFFFFFFFFFFFull);
    EXPECT_FALSE(covered & alwaysZero);
    // Each field read alone gives all-ones from an all-ones word.
    for (const auto& field : MicroWordDecoder::Fields())
        EXPECT_EQ(MicroWordDecoder::FieldValue(0xFFFFFFFFFFFFull, field),
                  (1u << (field.high - field.low + 1)) - 1) << field.name;
}

// The texts depend on more than the field's own number: the constant reads as unused, as an
// address or as a bus value according to Sequencer and YBusCtrl, and the condition counts only
// while CondEnable is 0.
TEST(MicroWordDecoderTest, MeaningsOfTheWorkedExamples)
{
    const Decoded nop = MicroWordDecoder::Decode(0x4E0000904000, 0);
    EXPECT_EQ(FieldOf(nop, "Sequencer").meaning, "continue with the next microinstruction");
    EXPECT_EQ(FieldOf(nop, "AluDest").meaning, "no register written");
    EXPECT_EQ(FieldOf(nop, "AluSource").meaning, "R = A, S = B");
    EXPECT_EQ(FieldOf(nop, "ShiftCtrl").meaning, "no shift");
    EXPECT_EQ(FieldOf(nop, "CondCode").meaning,
              "not tested: the sequencer operation is unconditional");
    // Sequencer 14 takes no target and YBusCtrl 0 does not ask for the constant, so nothing uses
    // it.
    EXPECT_EQ(FieldOf(nop, "Const").meaning, "not used");

    const Decoded jump = MicroWordDecoder::Decode(0x430000904000, 5);
    EXPECT_EQ(FieldOf(jump, "Sequencer").meaning, "jump: jump to the target");
    EXPECT_EQ(FieldOf(jump, "Const").meaning, "target address 0005");

    const Decoded move = MicroWordDecoder::Decode(0x4E0400D100C1, 0);
    EXPECT_EQ(FieldOf(move, "AluSource").meaning, "R = 0, S = A");
    EXPECT_EQ(FieldOf(move, "AluDest").meaning,
              "register at port B loaded from the ALU result shifted right");
    EXPECT_EQ(FieldOf(move, "ShiftCtrl").meaning, "sign kept (asr)");
    EXPECT_EQ(FieldOf(move, "RegA").meaning, "register r1");
    EXPECT_EQ(FieldOf(move, "RegB").meaning, "register r3");
    // A field of several bits is written high bit first, a field of one bit as a single number.
    EXPECT_EQ(FieldOf(move, "RegA").bits, "5-0");
    EXPECT_EQ(FieldOf(move, "CondEnable").bits, "46");

    // The nop word with bit 47 set as well: 0x4E becomes 0xCE.
    EXPECT_EQ(FieldOf(MicroWordDecoder::Decode(0xCE0000904000, 0), "Breakpoint").meaning,
              "breakpoint: the machine stops here (halt)");

    const Decoded test = MicroWordDecoder::Decode(0x4E3808894002, 1);
    EXPECT_EQ(FieldOf(test, "YBusCtrl").meaning, "constant onto the ALU's D input");
    EXPECT_EQ(FieldOf(test, "FlagInstr").meaning,
              "load the micro status register from the ALU status");
    EXPECT_EQ(FieldOf(test, "AluDest").meaning, "Q register loaded from the ALU result");
    EXPECT_EQ(FieldOf(test, "AluFunction").meaning, "R and S");
    EXPECT_EQ(FieldOf(test, "AluSource").meaning, "R = D, S = A");
    // The same field that was a target address in the jump is a bus value here, because YBusCtrl
    // is 7.
    EXPECT_EQ(FieldOf(test, "Const").meaning, "value 1 on the bus");
    EXPECT_EQ(FieldOf(MicroWordDecoder::Decode(0x030000904000, 4), "CondCode").meaning,
              "uz: zero, micro status register");
}

// A code is read bit by bit: 23 is 16 + 4 + 3, so negated, macro status and carry, which gives
// nmc; 25 is 16 + 8 + 1, the negated form of a signed relation, usge.
TEST(MicroWordDecoderTest, ConditionNamesFollowTheCodeBits)
{
    // Bit 4 negates, bit 3 picks a relation, bit 2 the macro status register.
    const std::pair<unsigned, const char*> names[] = {
        {0, "uz"},   {3, "uc"},    {5, "mn"},    {8, "usg"},   {11, "uus"},  {14, "mug"},
        {16, "nuz"}, {23, "nmc"},  {24, "usse"}, {25, "usge"}, {27, "uuge"}, {31, "muge"}};
    // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare addresses.
    for (const auto& name : names)
        EXPECT_STREQ(MicroWordDecoder::ConditionName(name.first), name.second) << name.first;

    // jump(x, nmc): condition enable 0, condition 23 (bit 32 and bits 31-28).
    const Decoded conditional = MicroWordDecoder::Decode(0x030170904000, 4);
    // The condition's five bits straddle two hex digits: 1 in bit 32 and 7 in bits 31-28 make 16 +
    // 7 = 23.
    EXPECT_EQ(FieldOf(conditional, "CondEnable").value, 0u);
    EXPECT_EQ(FieldOf(conditional, "CondCode").value, 23u);
    EXPECT_EQ(FieldOf(conditional, "CondCode").meaning, "nmc: no carry, macro status register");
    // Digits 1 and 9 in the same place make 16 + 9 = 25.
    const Decoded relation = MicroWordDecoder::Decode(0x030190904000, 4);
    EXPECT_EQ(FieldOf(relation, "CondCode").meaning,
              "usge: signed greater or equal, micro status register");
}

TEST(MicroWordDecoderTest, RegistersFromTheInstructionRegisterAndTheConstantsUses)
{
    // Both selects set: RegA 32 is ira2, RegB 16 is irb1.
    const std::uint64_t word = (std::uint64_t{1} << 46) | (std::uint64_t{14} << 40)
        | (11u << 20) | (4u << 14) | (3u << 12) | (16u << 6) | 32u;
    // The 3 shifted to bit 12 fills both bits of RegSelect, so neither register number names a
    // register directly. In the move word above RegSelect is 0 and RegA 1 reads as register r1.
    const Decoded fromIr = MicroWordDecoder::Decode(word, 0);
    EXPECT_EQ(FieldOf(fromIr, "RegSelect").value, 3u);
    EXPECT_EQ(FieldOf(fromIr, "RegA").meaning, "instruction register field ira2");
    EXPECT_EQ(FieldOf(fromIr, "RegB").meaning, "instruction register field irb1");

    // ldcount(15): sequencer 12 takes the constant as the count.
    EXPECT_EQ(FieldOf(MicroWordDecoder::Decode(0x4C0000904000, 15), "Const").meaning,
              "counter value 15");
    // A number operand puts the constant on the bus (YBusCtrl 7).
    EXPECT_EQ(FieldOf(MicroWordDecoder::Decode(0x4E3800B1C0C0, 1), "Const").meaning,
              "value 1 on the bus");
    // Codes the assembler never writes are named as such, not guessed.
    EXPECT_EQ(FieldOf(MicroWordDecoder::Decode(0x4F0000904000, 0), "Sequencer").meaning,
              "code not used by the assembler");
}
