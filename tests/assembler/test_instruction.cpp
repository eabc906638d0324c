// The microinstruction record: set-once setters and the encoder that writes
// one line of the .mic file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "driver.h"
#include "instruction.h"

namespace {

std::string ErrorLine(int lineNumber, const std::string& message)
{
    return "error:" + std::to_string(lineNumber) + ":" + message + "\n";
}

std::string Conflict(const std::string& fieldName)
{
    return ErrorLine(1, "El campo \"" + fieldName + "\" ya ha sido utilizado");
}

// Compares whole records byte by byte, so a leftover used mark fails the check just as a leftover
// value does. shiftDone needs a non-zero cleared value because 0 and 1 are the left and right
// directions; 2 stands for no shift requested.
bool IsCleared(const InstructionType& record)
{
    InstructionType cleared{};
    cleared.shiftDone = 2;
    return std::memcmp(&record, &cleared, sizeof cleared) == 0;
}

// The setters and the encoder work on globals (instruction, line, dir and f) that outlive a single
// test, so SetUp puts them back to a known state before each one.
class InstructionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearInstruction();
        line = 1;
        dir = 0;
        // mkstemp writes the final name over the Xs, so it needs an array it may modify, not a
        // pointer to a literal.
        char name[] = "/tmp/tarnic-instruction-XXXXXX";
        const int made = mkstemp(name);
        ASSERT_GE(made, 0);
        // Just the unique name is wanted here; StartOutput opens the file again by its path.
        close(made);
        path = name;
        StartOutput();
    }

    void TearDown() override
    {
        f.Remove();
    }

    // An empty .mic file.
    void StartOutput()
    {
        // The table tests call this again before each case, so that Written then returns that
        // case's line alone.
        ASSERT_TRUE(f.Create(path));
    }

    // Everything WriteInstruction has written to the .mic file so far.
    std::string Written()
    {
        // The file is read back through a second, independent stream, which cannot see text still
        // buffered in f; hence the flush first.
        EXPECT_TRUE(f.Flush());
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string path;

    // Writes the record at address `at`; answers the line and the errors.
    std::pair<std::string, std::string> WriteAt(int at)
    {
        // WriteInstruction takes its address from the global dir. Stderr is captured around the
        // write alone, so conflicts reported by setters beforehand are not in the answer. The
        // first half of the pair is the whole file so far, not just the newest line.
        dir = at;
        testing::internal::CaptureStderr();
        WriteInstruction();
        std::string errors = testing::internal::GetCapturedStderr();
        return {Written(), errors};
    }
};

// Member pointers tie a setter to the value it stores, the mark it leaves and the name its
// conflict prints, so one loop can test them all.
struct SetterCase {
    void (*set)(int);
    int InstructionType::*value;
    int InstructionType::*used;
    const char* fieldName;
};

// SetShiftDone is left to a test of its own, because its conflict is printed under "ShiftCtrl",
// the name that belongs to SetShift here.
const SetterCase kSetters[] = {
    {SetCcen, &InstructionType::ccen, &InstructionType::ccenUsed, "CondEnable"},
    {SetSeq, &InstructionType::seq, &InstructionType::seqUsed, "Sequencer"},
    {SetY, &InstructionType::y, &InstructionType::yUsed, "YBusCtrl"},
    {SetShift, &InstructionType::shift, &InstructionType::shiftUsed, "ShiftCtrl"},
    {SetCc, &InstructionType::cc, &InstructionType::ccUsed, "CondCode"},
    {SetFlag, &InstructionType::flag, &InstructionType::flagUsed, "FlagInstr"},
    {SetCarry, &InstructionType::carry, &InstructionType::carryUsed, "CarryIn"},
    {SetAluDst, &InstructionType::aluDst, &InstructionType::aluDstUsed, "AluDest"},
    {SetAluFun, &InstructionType::aluFun, &InstructionType::aluFunUsed, "AluFunction"},
    {SetAluSrc, &InstructionType::aluSrc, &InstructionType::aluSrcUsed, "AluSource"},
    {SetRasA, &InstructionType::rasA, &InstructionType::rasAUsed, "RegSelect"},
    {SetRasB, &InstructionType::rasB, &InstructionType::rasBUsed, "RegSelect"},
    {SetRegB, &InstructionType::regb, &InstructionType::regbUsed, "RegB"},
    {SetRegA, &InstructionType::rega, &InstructionType::regaUsed, "RegA"},
    {SetCte, &InstructionType::cte, &InstructionType::cteUsed, "ConstantAddr"},
};

TEST_F(InstructionTest, FirstSettingIsSilentSecondReportsAndKeepsLaterValue)
{
    for (const SetterCase& setter : kSetters) {
        SCOPED_TRACE(setter.fieldName);
        // A fresh record for each setter keeps marks left by the previous row out of the silence
        // check below.
        ClearInstruction();
        testing::internal::CaptureStderr();
        setter.set(3);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(instruction.*setter.value, 3);
        EXPECT_EQ(instruction.*setter.used, 1);

        // The same value again is still a conflict.
        testing::internal::CaptureStderr();
        setter.set(3);
        // Two calls on a marked field give two messages, yet the value is still stored: 3, then 3
        // again, then 5 leaves 5.
        setter.set(5);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), Conflict(setter.fieldName) + Conflict(setter.fieldName));
        EXPECT_EQ(instruction.*setter.value, 5);
    }
}

// Each port select has its own used mark, so setting one after the other is silent. Both print
// "RegSelect", so the message alone does not tell which port was set twice.
TEST_F(InstructionTest, RegisterSelectsShareOneNameButNotOneMark)
{
    testing::internal::CaptureStderr();
    SetRasA(1);
    SetRasB(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    SetRasB(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), Conflict("RegSelect"));
}

TEST_F(InstructionTest, ShiftDirectionConflictsWhenAlreadyRequested)
{
    testing::internal::CaptureStderr();
    SetShiftDone(1);
    SetShift(2);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // "asr, lsl": direction first, then shift control, both reported.
    testing::internal::CaptureStderr();
    // Both calls print the same name, so two identical messages are expected. The later values win
    // here too: direction 1 becomes 0 and shift 2 becomes 0.
    SetShiftDone(0);
    SetShift(0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), Conflict("ShiftCtrl") + Conflict("ShiftCtrl"));
    EXPECT_EQ(instruction.shiftDone, 0);
    EXPECT_EQ(instruction.shift, 0);
}

TEST_F(InstructionTest, SecondSequencerOperationReportsEachFieldInCallOrder)
{
    // jump(5) followed by call(9) in one statement.
    SetCcen(1);
    SetSeq(3);
    SetCte(5);
    testing::internal::CaptureStderr();
    SetCcen(1);
    SetSeq(1);
    SetCte(9);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              Conflict("CondEnable") + Conflict("Sequencer") + Conflict("ConstantAddr"));
    // The line holds the later operation: its control word starts with 41 for sequencer code 1,
    // where jump's code 3 would give 43, and the constant is 9, not 5. The two adjacent literals
    // join into one string.
    EXPECT_EQ(WriteAt(0).first, "0000 410000904000" "0009\n");
}

TEST_F(InstructionTest, ConflictCarriesCurrentLine)
{
    line = 12;
    // Storing 0 still marks the field as used, so the mark and not the value decides whether the
    // next call conflicts.
    SetSeq(0);
    testing::internal::CaptureStderr();
    SetSeq(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              ErrorLine(12, "El campo \"Sequencer\" ya ha sido utilizado"));
}

TEST_F(InstructionTest, WorkedExamplesEncodeByteExact)
{
    struct Example {
        const char* statement;
        int address;
        void (*fill)();
        const char* expected;
    };
    // An expected line is four hex digits of address, a space, twelve of control word and four of
    // constant. For "r3 = r1" the last twelve bits of the control word are 0C1: six bits for
    // register 3 on port B, then six for register 1 on port A. Adding asr turns the destination
    // digit B into D and puts shift code 2 in as 04. Address 291 prints as 0123.
    const Example examples[] = {
        {"nop", 0, [] {}, "0000 4E00009040000000\n"},
        {"jump(5)", 1, [] { SetCcen(1); SetSeq(3); SetCte(5); }, "0001 4300009040000005\n"},
        {"r3 = r1", 2,
         [] { SetRegA(1); SetAluFun(0); SetAluSrc(4); SetRasA(0); SetRegB(3); SetRasB(0); SetAluDst(11); },
         "0002 4E0000B100C10000\n"},
        {"r3 = r1, asr", 2,
         [] {
             SetRegA(1); SetAluFun(0); SetAluSrc(4); SetRasA(0); SetRegB(3); SetRasB(0); SetAluDst(11);
             SetShiftDone(1); SetShift(2);
         },
         "0002 4E0400D100C10000\n"},
        {"halt", 291, [] { instruction.breakpoint = 1; instruction.breakpointUsed = 1; },
         "0123 CE00009040000000\n"},
        // Every field at once, to place each one's bits: ret(nmc), lduflag-style
        // flag 5, carry, xnor, irb3 onto port B, r63 onto port A, ldmar.
        {"all fields", 0xABCD,
         [] {
             SetCcen(0); SetSeq(10); SetCc(23); SetY(5); SetFlag(5); SetCarry(1); SetAluDst(7);
             SetAluFun(7); SetAluSrc(6); SetRasA(0); SetRasB(1); SetRegB(48); SetRegA(63); SetCte(0xBEEF);
         },
         "ABCD 0A297B7FAC3FBEEF\n"},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.statement);
        StartOutput();
        ClearInstruction();
        example.fill();
        auto [text, errors] = WriteAt(example.address);
        EXPECT_EQ(text, example.expected);
        EXPECT_EQ(errors, "");
        // Writing also empties the record, which is what lets the next statement begin without
        // conflicts.
        EXPECT_TRUE(IsCleared(instruction));
    }
}

TEST_F(InstructionTest, EncoderEdgeCases)
{
    struct Case {
        const char* what;
        int address;
        void (*fill)();
        const char* expectedLine;
        const char* expectedMessage;  // nullptr: none
    };
    // Destinations 10 and 11 both become F for a left shift and D for a right one. Where a shift
    // is refused, the destination digit stays as set (8, 5 or 4), a message is printed and the
    // line is still written. Oversized values are cut rather than reported: 65540 is 0x10004 and
    // prints as 0004, and register 69 becomes 5.
    const Case cases[] = {
        {"only rasB = 1 selects both ports from IR", 0, [] { SetRasB(1); }, "0000 4E0000907000" "0000\n", nullptr},
        {"only rasA = 1 selects both ports from IR", 0, [] { SetRasA(1); }, "0000 4E0000907000" "0000\n", nullptr},
        {"rasA 1, rasB 0", 0, [] { SetRasA(1); SetRasB(0); }, "0000 4E0000905000" "0000\n", nullptr},
        {"left shift of aluDst 11", 0, [] { SetAluDst(11); SetShiftDone(0); SetShift(0); },
         "0000 4E0000F04000" "0000\n", nullptr},
        {"left shift of aluDst 10", 0, [] { SetAluDst(10); SetShiftDone(0); SetShift(0); },
         "0000 4E0000F04000" "0000\n", nullptr},
        {"right shift of aluDst 10", 0, [] { SetAluDst(10); SetShiftDone(1); SetShift(0); },
         "0000 4E0000D04000" "0000\n", nullptr},
        {"asr alone", 0, [] { SetShiftDone(1); SetShift(2); }, "0000 4E0400904000" "0000\n",
         msg::kNothingToShift},
        {"shift into Q", 0, [] { SetAluDst(8); SetShiftDone(0); SetShift(0); }, "0000 4E0000804000" "0000\n",
         msg::kCannotShift},
        {"shift onto bus load", 0, [] { SetAluDst(5); SetShiftDone(1); SetShift(0); },
         "0000 4E0000504000" "0000\n", msg::kCannotShift},
        {"shift of a shifting destination", 0, [] { SetAluDst(4); SetShiftDone(1); SetShift(2); },
         "0000 4E0400404000" "0000\n", msg::kAlreadyShifting},
        {"constant keeps its low 16 bits", 4, [] { SetCcen(1); SetSeq(3); SetCte(0x12345); },
         "0004 430000904000" "2345\n", nullptr},
        {"address keeps its low 16 bits", 65540, [] {}, "0004 4E0000904000" "0000\n", nullptr},
        {"register numbers keep their low 6 bits", 0, [] { SetRegA(64 + 5); SetRegB(64 + 6); },
         "0000 4E0000904185" "0000\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartOutput();
        ClearInstruction();
        c.fill();
        auto [text, errors] = WriteAt(c.address);
        EXPECT_EQ(text, c.expectedLine);
        // Setters ran before WriteAt began capturing, so what is compared here comes from the
        // encoder alone.
        EXPECT_EQ(errors, c.expectedMessage ? ErrorLine(1, c.expectedMessage) : "");
    }
}

TEST_F(InstructionTest, EachStatementStartsFromAnEmptyRecord)
{
    // Fills fields that would change the second line if they survived: condition enable 0, a
    // condition code, a constant, and a destination that can be shifted.
    SetCcen(0);
    SetSeq(3);
    SetCc(1);
    SetCte(7);
    SetShiftDone(1);
    SetAluDst(11);
    WriteAt(0);
    EXPECT_TRUE(IsCleared(instruction));

    // WriteAt cannot be used here: it starts its own capture, and googletest allows one stderr
    // capture at a time. The setters are inside this capture too, so a surviving mark would show
    // up as a conflict.
    dir = 1;
    testing::internal::CaptureStderr();
    SetSeq(1);
    SetShiftDone(0);
    WriteInstruction();
    // With destination 11 gone there is nothing to shift; had it survived, the left shift would
    // have been accepted silently.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ErrorLine(1, msg::kNothingToShift));
    EXPECT_EQ(Written(), "0000 030010D040000007\n"
                         "0001 410000904000" "0000\n");
}

}  // namespace
