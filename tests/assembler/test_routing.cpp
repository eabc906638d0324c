// Routing of ALU operands: which combinations each destination accepts,
// which source pair carries them, and which messages come out in what order.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "driver.h"
#include "instruction.h"
#include "routing.h"

namespace {

// Operation code for "-". The tables use it because it is the one operation whose ALU function
// depends on which side each operand took, so a wrong exchange becomes visible.
constexpr int kMinus = 1;

const OperandType kQ{kOperandQ, 0};
const OperandType kMem{kOperandMem, 0};
const OperandType kUflag{kOperandUflag, 0};
const OperandType kMflag{kOperandMflag, 0};

OperandType Reg(int n) { return {kOperandRegister, n}; }
// An IR field operand carries 16 times its index as its register number: irb3 has 48 and irb2 has
// 32.
OperandType IrA(int k) { return {kOperandIrA, 16 * k}; }
OperandType IrB(int k) { return {kOperandIrB, 16 * k}; }
OperandType Num(int n) { return {kOperandNumber, n}; }

// SetUp sets line to 1, so that number is fixed here.
std::string ErrorLine(const std::string& message) { return "error:1:" + message + "\n"; }
std::string Conflict(const std::string& field) { return ErrorLine("El campo \"" + field + "\" ya ha sido utilizado"); }

// The state ClearInstruction leaves: all zero except shiftDone, where 0 would already mean a left
// shift.
InstructionType Cleared()
{
    InstructionType cleared{};
    cleared.shiftDone = 2;
    return cleared;
}

// Byte comparison covers values and used marks alike, which is how the tests show that a rejected
// operation touched nothing.
bool SameRecord(const InstructionType& a, const InstructionType& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The routing functions write through the setters into the global instruction record, so a test
// that did not begin with a cleared one would report conflicts from the test before it.
class RoutingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearInstruction();
        line = 1;
    }

    template <typename Call>
    std::string Errors(Call call)
    {
        // Captures stderr for the length of one call. Captures cannot be nested, so the callable
        // must not start one itself.
        testing::internal::CaptureStderr();
        call();
        return testing::internal::GetCapturedStderr();
    }
};

// ---------------------------------------------------------------------------
// Combination tables. Row = op1, column = op2. A cell is the source pair,
// with "s" when the written order was exchanged, or a message: X1 "Operando
// destino incompatible con fuentes", X2 "Operandos fuente incompatibles",
// X3 "Combinación de operandos no válida", X4 "Combinación incorrecta de
// operandos", X5 "Operando destino incorrecto"; "F" before a pair: routed,
// but the status register needed on the bus conflicts with the flag load;
// "L" before a pair: routed, but the IR-B operand beside the zero sits on
// port B, where the destination register then goes: the data path keeps
// the destination there, as its tables say.

struct Operand {
    std::string label;
    OperandType value;
};

// The operand a table label stands for; "flag" stands for both registers.
std::vector<Operand> Expand(const std::string& label, bool isColumn)
{
    // "rd" and "irbd" are the very operands the tables use as destination, Reg(5) and IrB(2). "r"
    // and "num" differ between row and column (6 and 7, 42 and 0x1234), so an operand routed to
    // the wrong side is noticed.
    if (label == "Q") return {{label, kQ}};
    if (label == "ira") return {{label, IrA(1)}};
    if (label == "irb") return {{label, IrB(3)}};
    if (label == "irbd") return {{label, IrB(2)}};
    if (label == "rd") return {{label, Reg(5)}};
    if (label == "r") return {{label, Reg(isColumn ? 7 : 6)}};
    if (label == "mem") return {{label, kMem}};
    if (label == "num") return {{label, Num(isColumn ? 0x1234 : 42)}};
    if (label == "zero") return {{label, Num(0)}};
    if (label == "flag") return {{"uflag", kUflag}, {"mflag", kMflag}};
    // A mistyped label fails the test; the empty list alone would silently drop its cells.
    ADD_FAILURE() << "unknown label " << label;
    return {};
}

std::vector<std::string> Words(const std::string& text)
{
    // Splitting on blanks lets the tables be aligned with any number of spaces.
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// One table entry made concrete: the two operands in written order and the code that says what
// should happen.
struct Cell {
    Operand op1, op2;
    std::string code;
};

std::vector<Cell> Cells(const char* columns, const std::vector<const char*>& rows)
{
    // Expands a text table into cells. A "flag" label stands for two operands, so a single entry
    // where flag meets flag yields four cells.
    const std::vector<std::string> columnLabels = Words(columns);
    std::vector<Cell> cells;
    for (const char* row : rows) {
        std::vector<std::string> words = Words(row);
        // The first word of a row is its label, hence one more word than there are columns. The
        // loop below checks both lengths too, so a malformed row fails here without reading past
        // the column labels.
        EXPECT_EQ(words.size(), columnLabels.size() + 1) << row;
        for (size_t c = 1; c < words.size() && c <= columnLabels.size(); ++c)
            for (const Operand& op1 : Expand(words[0], false))
                for (const Operand& op2 : Expand(columnLabels[c - 1], true))
                    cells.push_back({op1, op2, words[c]});
    }
    return cells;
}

// A cell is read as row minus column. Row ira under Q is "0": port A and Q in written order. Row Q
// under ira is "0s": the same pair with the operands exchanged.
const char* const kQColumns = "Q ira irb r mem num flag zero";
const std::vector<const char*> kQRows = {
    "Q     X2 0s X3 0s 6s 6s 6s 2s",
    "ira   0  X3 1  1  5s 5s 5s 4s",
    "irb   X3 X4 X2 X4 X3 X3 X3 3s",
    "r     0  X4 1  1  5s 5s 5s 4s",
    "mem   6  5  X3 5  X1 X1 X1 7",
    "num   6  5  X3 5  X1 X1 X1 7",
    "flag  6  5  X3 5  X1 X1 X1 7",
    "zero  2  4  3  4  7s 7s 7s X3",
};

// The destination register takes port B, so a second general register is accepted as a source just
// when it is the destination itself. r6 - r5 into r5 is "1", with 6 on port A and 5 on port B,
// while r6 - r7 into r5 is X1.
const char* const kRegisterColumns = "Q ira irb rd r mem num flag zero";
const std::vector<const char*> kRegisterRows = {
    "Q     X2 0s X3 0s 0s 6s 6s 6s 2s",
    "ira   0  X1 X1 1  X1 5s 5s 5s 4s",
    "irb   X3 X1 X1 X4 X1 X3 X3 X3 L3s",
    "rd    0  1s X3 1s 1s 5s 5s 5s 4s",
    "r     0  X1 X1 1  X1 5s 5s 5s 4s",
    "mem   6  5  X3 5  5  X1 X1 X1 7",
    "num   6  5  X3 5  5  X1 X1 X1 7",
    "flag  6  5  X3 5  5  X1 X1 X1 7",
    "zero  2  4  L3 4  4  7s 7s 7s X3",
};

// Here the destination is an IR-B field, and "irbd", the same field, takes the part that "rd" has
// in the register table. Another IR-B field finds port B taken: "ira" with "irbd" is pair 1, with
// "irb" X1.
const char* const kIrBColumns = "Q ira irbd irb r mem num flag zero";
const std::vector<const char*> kIrBRows = {
    "Q     X2 0s X3 X3 0s 6s 6s 6s 2s",
    "ira   0  X1 1  X1 X1 5s 5s 5s 4s",
    "irbd  X3 1s X2 X2 1s X3 X3 X3 3s",
    "irb   X3 X1 X2 X1 X1 X3 X3 X3 L3s",
    "r     0  X1 1  X1 X1 5s 5s 5s 4s",
    "mem   6  5  X3 X3 5  X1 X1 X1 7",
    "num   6  5  X3 X3 5  X1 X1 X1 7",
    "flag  6  5  X3 X3 5  X1 X1 X1 7",
    "zero  2  4  3  L3 4  7s 7s 7s X3",
};

// A compare has no destination to fit, so its refusals are X3. It loads the flags itself, which is
// why a routed status register operand brings a conflict (F). Zero against zero can be routed
// here, unlike in the other tables.
const std::vector<const char*> kCompRows = {
    "Q     X3 0s X3 0s 6s 6s F6s 2s",
    "ira   0  X3 1  1  5s 5s F5s 4s",
    "irb   X3 1s X3 1s X3 X3 X3  3s",
    "r     0  X3 1  1  5s 5s F5s 4s",
    "mem   6  5  X3 5  X3 X3 X3  7",
    "num   6  5  X3 5  X3 X3 X3  7",
    "flag  F6 F5 X3 F5 X3 X3 X3  F7",
    "zero  2  4  3  4  7s 7s F7s 7s",
};

// Operands that need the Y bus. A number other than zero travels over it from the constant field;
// zero does not, because the ALU has a zero input of its own.
bool IsBusOperand(const OperandType& o)
{
    return o.type == kOperandMem || o.type == kOperandUflag || o.type == kOperandMflag
        || (o.type == kOperandNumber && o.intval != 0);
}

// The messages a table code stands for ("" for a routed pair).
std::string ExpectedErrors(const std::string& code)
{
    // The X codes are compared whole; after them the first letter is enough to find F. An "L" cell
    // falls through to the empty string, since it is routed without a message.
    if (code == "X1") return ErrorLine(msg::kDestIncompatible);
    if (code == "X2") return ErrorLine(msg::kSourcesIncompatible);
    if (code == "X3") return ErrorLine(msg::kInvalidCombination);
    if (code == "X4") return ErrorLine(msg::kWrongCombination);
    if (code == "X5") return ErrorLine(msg::kDestWrong);
    if (code[0] == 'F') return Conflict("FlagInstr");
    return "";
}

bool IsRouted(const std::string& code) { return code[0] != 'X'; }

// Messages of the checks that run before anything is set.
bool IsPrecondition(const std::string& code) { return code == "X1" || code == "X2" || code == "X5"; }

// F and L stand in front of the pair digit, so Pair has to skip one character: "F6s" and "6s" are
// both pair 6, exchanged.
bool HasPrefix(const std::string& code) { return code[0] == 'F' || code[0] == 'L'; }
int Pair(const std::string& code) { return code[HasPrefix(code) ? 1 : 0] - '0'; }
bool Swapped(const std::string& code) { return code.back() == 's'; }

// Checks that an operand really reaches the ALU input that the chosen pair
// reads: this is what makes a routed pair correct, whatever the row.
void ExpectOnInput(char input, const OperandType& o)
{
    // Input letters are the two ALU ports A and B, the Q register, zero (Z) and the bus (D). For a
    // port both the register number and the select must match, since an IR field and a register
    // with the same number differ in the select alone.
    const InstructionType& i = instruction;
    switch (input) {
    case 'A':
        EXPECT_TRUE(o.type == kOperandRegister || o.type == kOperandIrA) << "type " << o.type << " on A";
        EXPECT_EQ(i.rega, o.intval);
        EXPECT_EQ(i.rasA, o.type == kOperandIrA ? 1 : 0);
        break;
    case 'B':
        EXPECT_TRUE(o.type == kOperandRegister || o.type == kOperandIrB) << "type " << o.type << " on B";
        EXPECT_EQ(i.regb, o.intval);
        EXPECT_EQ(i.rasB, o.type == kOperandIrB ? 1 : 0);
        break;
    case 'Q':
        EXPECT_EQ(o.type, kOperandQ);
        break;
    case 'Z':
        EXPECT_TRUE(o.type == kOperandNumber && o.intval == 0) << "type " << o.type << " on zero";
        break;
    case 'D':
        if (o.type == kOperandMem) {
            EXPECT_EQ(i.y, 1);
        } else if (o.type == kOperandNumber) {
            // A constant needs two fields to agree: bus code 7 and the value itself in the
            // constant field, marked as used.
            EXPECT_EQ(i.y, 7);
            EXPECT_EQ(i.cte, o.intval);
            EXPECT_EQ(i.cteUsed, 1);
        } else {
            EXPECT_TRUE(o.type == kOperandUflag || o.type == kOperandMflag) << "type " << o.type << " on D";
            EXPECT_EQ(i.y, 10);
        }
        break;
    }
}

void ExpectRoutedAsPair(const Cell& cell)
{
    // Indexed by the source pair code; the first letter is the ALU's first input, the second its
    // other one. Pair 5, "DA", reads the bus and port A.
    static const char* const kInputs[] = {"AQ", "AB", "ZQ", "ZB", "ZA", "DA", "DQ", "DZ"};
    const int pair = Pair(cell.code);
    EXPECT_EQ(instruction.aluSrc, pair);
    // An exchanged pair puts op2 on the first input. For "5s" with ira as op1 and mem as op2, mem
    // must be on the bus and ira on port A.
    const OperandType& r = Swapped(cell.code) ? cell.op2.value : cell.op1.value;
    const OperandType& s = Swapped(cell.code) ? cell.op1.value : cell.op2.value;
    ExpectOnInput(kInputs[pair][0], r);
    // In an L cell port B holds the destination's number, so comparing it with the operand would
    // fail: irb3 minus zero into r5 leaves 5 there, not 48.
    if (cell.code[0] != 'L')
        ExpectOnInput(kInputs[pair][1], s);
    // "-" is op1 - op2 whichever side each one took.
    EXPECT_EQ(instruction.aluFun, Swapped(cell.code) ? 1 : 2);
    // Subtraction is done as one operand plus the complement of the other plus 1, and this carry
    // is the 1.
    EXPECT_EQ(instruction.carry, 1);
}

// What the destination step leaves, checked on every cell that gets past
// the preconditions.
using DestinationCheck = void (*)(const OperandType& op1, const OperandType& op2);

// Runs "op1 - op2" through one destination's table. The record is cleared for each cell, then
// messages, destination fields and routing are checked in turn.
void RunDiadicoTable(const OperandType& dst, const std::vector<Cell>& cells, DestinationCheck checkDestination)
{
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.op1.label + " - " + cell.op2.label + " -> " + cell.code);
        ClearInstruction();
        testing::internal::CaptureStderr();
        TratarDiadico(dst, cell.op1.value, kMinus, cell.op2.value);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ExpectedErrors(cell.code));
        // These codes come from checks made ahead of any setter, so the record must be untouched
        // and there is no destination to check. X3 and X4 go on instead: the destination is
        // written even though the sources could not be paired.
        if (IsPrecondition(cell.code)) {
            EXPECT_TRUE(SameRecord(instruction, Cleared())) << "a rejected operation set fields";
            continue;
        }
        checkDestination(cell.op1.value, cell.op2.value);
        // Both port selects are marked even when the operands use neither port, which is why a
        // later micro-operation on the line can meet "RegSelect".
        EXPECT_EQ(instruction.rasAUsed, 1);
        EXPECT_EQ(instruction.rasBUsed, 1);
        if (IsRouted(cell.code)) {
            ExpectRoutedAsPair(cell);
            for (const OperandType& o : {cell.op1.value, cell.op2.value}) {
                if (o.type == kOperandUflag || o.type == kOperandMflag) {
                    // Putting a status register on the bus takes the flag field as well: 2 for
                    // uflag, 3 for mflag.
                    EXPECT_EQ(instruction.flag, o.type == kOperandUflag ? 2 : 3);
                }
            }
        }
    }
}

// Bus destinations accept what Q accepts, except any pair with a bus operand.
std::vector<Cell> BusDestinationCells()
{
    // The destination uses the bus itself, so a bus operand on either side turns the cell into X1,
    // whatever the Q table says. A zero is not a bus operand, so its cells stay as they are.
    std::vector<Cell> cells = Cells(kQColumns, kQRows);
    for (Cell& cell : cells) {
        if (IsBusOperand(cell.op1.value) || IsBusOperand(cell.op2.value))
            cell.code = "X1";
    }
    return cells;
}

TEST_F(RoutingTest, DestinationQ)
{
    // Q needs no port, so two different registers can be subtracted here, and destination code 8
    // is the one field to check.
    RunDiadicoTable(kQ, Cells(kQColumns, kQRows), [](const OperandType&, const OperandType&) {
        EXPECT_EQ(instruction.aluDst, 8);
    });
}

TEST_F(RoutingTest, DestinationMemAndStatusRegisters)
{
    const std::vector<Cell> cells = BusDestinationCells();
    // A memory destination is a matter of the bus code alone, 4, so the ALU destination and the
    // flag field stay free for others.
    RunDiadicoTable(kMem, cells, [](const OperandType&, const OperandType&) {
        EXPECT_EQ(instruction.y, 4);
        EXPECT_EQ(instruction.aluDstUsed, 0);
        EXPECT_EQ(instruction.flagUsed, 0);
    });
    // Both status registers share bus code 6 and are told apart by the flag field: 4 loads uflag,
    // 5 loads mflag.
    RunDiadicoTable(kUflag, cells, [](const OperandType&, const OperandType&) {
        EXPECT_EQ(instruction.y, 6);
        EXPECT_EQ(instruction.flag, 4);
        EXPECT_EQ(instruction.aluDstUsed, 0);
    });
    RunDiadicoTable(kMflag, cells, [](const OperandType&, const OperandType&) {
        EXPECT_EQ(instruction.y, 6);
        EXPECT_EQ(instruction.flag, 5);
        EXPECT_EQ(instruction.aluDstUsed, 0);
    });
}

TEST_F(RoutingTest, DestinationGeneralRegister)
{
    RunDiadicoTable(Reg(5), Cells(kRegisterColumns, kRegisterRows), [](const OperandType&, const OperandType&) {
        EXPECT_EQ(instruction.aluDst, 11);
        // Port B belongs to the destination in each cell that reaches this check, including those
        // whose sources were refused with X3 or X4.
        EXPECT_EQ(instruction.regb, 5);
        EXPECT_EQ(instruction.rasB, 0);
    });
}

TEST_F(RoutingTest, DestinationIrBField)
{
    RunDiadicoTable(IrB(2), Cells(kIrBColumns, kIrBRows), [](const OperandType&, const OperandType&) {
        EXPECT_EQ(instruction.aluDst, 11);
        // irb2 carries 16 * 2 = 32, and the select of 1 marks that number as an IR field and not
        // register 32.
        EXPECT_EQ(instruction.regb, 32);
        EXPECT_EQ(instruction.rasB, 1);
    });
}

TEST_F(RoutingTest, DestinationIrAFieldIsAlwaysRejected)
{
    std::vector<Cell> cells = Cells(kQColumns, kQRows);
    // Two bus operands are reported first, as X1; otherwise the destination itself is refused with
    // X5. So the check on the sources comes before the check on the destination.
    for (Cell& cell : cells)
        cell.code = IsBusOperand(cell.op1.value) && IsBusOperand(cell.op2.value) ? "X1" : "X5";
    // All cells are now X1 or X5, which the runner treats as refused before anything is set, so
    // this empty check is not reached.
    RunDiadicoTable(IrA(1), cells, [](const OperandType&, const OperandType&) {});
}

TEST_F(RoutingTest, Compare)
{
    // Uses the columns of the Q table, but none of its early refusals: flag, carry and function
    // are written even where the operands cannot be paired.
    for (const Cell& cell : Cells(kQColumns, kCompRows)) {
        SCOPED_TRACE("comp(" + cell.op1.label + ", " + cell.op2.label + ") -> " + cell.code);
        ClearInstruction();
        testing::internal::CaptureStderr();
        TratarComp(cell.op1.value, cell.op2.value);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ExpectedErrors(cell.code));
        // Set in every case, even after a rejection.
        EXPECT_EQ(instruction.flag, 4);
        EXPECT_EQ(instruction.carry, 1);
        EXPECT_EQ(instruction.aluFunUsed, 1);
        EXPECT_EQ(instruction.aluDstUsed, 0);
        if (IsRouted(cell.code))
            ExpectRoutedAsPair(cell);
    }
}

// One zero can use the ALU's zero input but two cannot, so the second goes over the bus as a
// constant. It is marked as used although its value is 0, which reserves the constant field.
// Function 1 shows that op2 took the first input.
TEST_F(RoutingTest, CompareZeroWithZeroPutsAZeroConstantOnTheBus)
{
    EXPECT_EQ(Errors([] { TratarComp(Num(0), Num(0)); }), "");
    EXPECT_EQ(instruction.aluSrc, 7);
    EXPECT_EQ(instruction.y, 7);
    EXPECT_EQ(instruction.cte, 0);
    EXPECT_EQ(instruction.cteUsed, 1);
    EXPECT_EQ(instruction.aluFun, 1);
}

// ---------------------------------------------------------------------------
// Worked examples: every field each one is known to set.

struct Field {
    // A field and its expected value. Fields an example does not list are not checked.
    int InstructionType::*member;
    int value;
};

TEST_F(RoutingTest, WorkedExamples)
{
    using I = InstructionType;
    struct Example {
        const char* source;
        void (*run)();
        std::vector<Field> fields;
    };
    // In "r5 = r5 - r6" the destination holds port B, so r5 is read from there and r6 goes to port
    // A. That exchanges the operands, hence function 1; "r5 = r6 - r5" uses the same pair in
    // written order and gets 2. Adding 0 to r3 uses the zero input, so bus and constant field stay
    // unused.
    const Example examples[] = {
        {"r5 = r5 - r6", [] { TratarDiadico(Reg(5), Reg(5), kMinus, Reg(6)); },
         {{&I::rasB, 0}, {&I::regb, 5}, {&I::rasA, 0}, {&I::rega, 6}, {&I::aluSrc, 1}, {&I::aluDst, 11},
          {&I::aluFun, 1}, {&I::carry, 1}, {&I::yUsed, 0}}},
        {"r5 = r6 - r5", [] { TratarDiadico(Reg(5), Reg(6), kMinus, Reg(5)); },
         {{&I::rega, 6}, {&I::regb, 5}, {&I::aluSrc, 1}, {&I::aluDst, 11}, {&I::aluFun, 2}, {&I::carry, 1}}},
        {"rq = r1 + mem", [] { TratarDiadico(kQ, Reg(1), 0, kMem); },
         {{&I::y, 1}, {&I::rega, 1}, {&I::rasA, 0}, {&I::aluSrc, 5}, {&I::aluDst, 8}, {&I::aluFun, 0},
          {&I::carryUsed, 0}, {&I::regbUsed, 0}, {&I::rasB, 0}, {&I::rasBUsed, 1}}},
        {"mem = r1 and r2", [] { TratarDiadico(kMem, Reg(1), 3, Reg(2)); },
         {{&I::y, 4}, {&I::rega, 1}, {&I::regb, 2}, {&I::aluSrc, 1}, {&I::aluDstUsed, 0}, {&I::aluFun, 4}}},
        {"uflag = r1 - r2", [] { TratarDiadico(kUflag, Reg(1), kMinus, Reg(2)); },
         {{&I::y, 6}, {&I::flag, 4}, {&I::aluSrc, 1}, {&I::aluFun, 2}, {&I::carry, 1}}},
        {"r3 = r3 + 0", [] { TratarDiadico(Reg(3), Reg(3), 0, Num(0)); },
         {{&I::aluSrc, 4}, {&I::rega, 3}, {&I::regb, 3}, {&I::aluDst, 11}, {&I::aluFun, 0}, {&I::yUsed, 0},
          {&I::cteUsed, 0}}},
        {"comp(r1, 5)", [] { TratarComp(Reg(1), Num(5)); },
         {{&I::aluSrc, 5}, {&I::rega, 1}, {&I::y, 7}, {&I::cte, 5}, {&I::aluFun, 1}, {&I::flag, 4},
          {&I::carry, 1}, {&I::aluDstUsed, 0}}},
    };
    for (const Example& example : examples) {
        SCOPED_TRACE(example.source);
        ClearInstruction();
        EXPECT_EQ(Errors(example.run), "");
        for (const Field& field : example.fields)
            EXPECT_EQ(instruction.*field.member, field.value);
    }
}

TEST_F(RoutingTest, FunctionCodes)
{
    // r1 = r1 f r2 is routed swapped (r1 on port B), r1 = r2 f r1 is not.
    const int swappedCodes[] = {0, 1, 3, 4, 5, 6, 7};
    // The two lists differ at index 1 alone, the minus: 1 when exchanged, 2 when not. The other
    // operations have a single code, so exchanging their operands needs no correction.
    const int straightCodes[] = {0, 2, 3, 4, 5, 6, 7};
    for (int fun = 0; fun <= 6; ++fun) {
        SCOPED_TRACE(fun);
        ClearInstruction();
        TratarDiadico(Reg(1), Reg(1), fun, Reg(2));
        EXPECT_EQ(instruction.aluFun, swappedCodes[fun]);
        // Minus alone touches the carry field, so the other operations leave it to the rest of the
        // line.
        EXPECT_EQ(instruction.carryUsed, fun == kMinus ? 1 : 0);
        ClearInstruction();
        TratarDiadico(Reg(1), Reg(2), fun, Reg(1));
        EXPECT_EQ(instruction.aluFun, straightCodes[fun]);
    }
}

// ---------------------------------------------------------------------------
// Interplay with the micro-operations before it on the same line.

TEST_F(RoutingTest, BusUsedByEarlierMicroOperation)
{
    SetY(2);  // ldir
    const InstructionType afterLdir = instruction;
    // The bus is checked before anything is set. A plain setter would have reported the same
    // conflict but stored the new code over ldir's 2.
    EXPECT_EQ(Errors([] { TratarDiadico(Reg(1), Reg(1), 0, kMem); }), Conflict("YBusCtrl"));
    EXPECT_TRUE(SameRecord(instruction, afterLdir));

    // Without a bus user the bus stays with ldir.
    EXPECT_EQ(Errors([] { TratarDiadico(Reg(1), Reg(1), 0, Reg(2)); }), "");
    EXPECT_EQ(instruction.y, 2);
}

TEST_F(RoutingTest, ConstantFieldUsedByEarlierMicroOperation)
{
    // jump(x), r1 = r1 + 5
    SetCcen(1);
    SetSeq(3);
    SetCte(9);
    const InstructionType afterJump = instruction;
    // The message is one of its own, not the "ConstantAddr" conflict a setter would print, and the
    // jump target 9 is kept.
    EXPECT_EQ(Errors([] { TratarDiadico(Reg(1), Reg(1), 0, Num(5)); }), ErrorLine(msg::kConstFieldUsed));
    EXPECT_TRUE(SameRecord(instruction, afterJump));

    // A zero needs no constant, so it still routes.
    EXPECT_EQ(Errors([] { TratarDiadico(Reg(1), Reg(1), 0, Num(0)); }), "");
    EXPECT_EQ(instruction.cte, 9);
}

TEST_F(RoutingTest, PortBUsedByEarlierMicroOperation)
{
    // incr(r2), r1 = r1 + r3: the destination needs port B; rejected untouched.
    SetCarry(1);
    SetAluFun(0);
    SetRegB(2);
    SetAluSrc(3);
    SetRasB(0);
    SetAluDst(11);
    // The fields as incr(r2) leaves them, with port B holding 2. The snapshot shows that the
    // refused addition changed none of them, and a single message appears where the setters would
    // have printed several.
    const InstructionType afterIncr = instruction;
    EXPECT_EQ(Errors([] { TratarDiadico(Reg(1), Reg(1), 0, Reg(3)); }), Conflict("RegB"));
    EXPECT_TRUE(SameRecord(instruction, afterIncr));
}

// The setters report in the order the routing calls them, which is what a
// user sees for a line that reuses fields.
TEST_F(RoutingTest, ConflictsFollowTheCallOrder)
{
    // Setter calls of earlier micro-operations on the same line.
    const auto incrR2 = [] { SetCarry(1); SetAluFun(0); SetRegB(2); SetAluSrc(3); SetRasB(0); SetAluDst(11); };
    // Marks port A, its select, source, function and destination, but leaves port B free, so an
    // operation that writes a register gets past the early check and reaches the setters.
    const auto moveR7IntoQ = [] { SetRegA(7); SetAluFun(0); SetAluSrc(4); SetRasA(0); SetAluDst(8); };
    const auto incrQ = [] { SetAluFun(0); SetAluSrc(2); SetRasB(0); SetAluDst(8); };
    // An earlier micro-operation, the one under test, and the field names expected in the order
    // their conflicts are printed.
    struct Case {
        const char* line;
        void (*before)();
        void (*operation)();
        std::vector<const char*> fields;
    };
    // In the first case incr(r2) has marked port B, its select, source, destination, function and
    // carry; r1 - r3 sets them all again and gives six conflicts. RegA is missing because incr did
    // not use port A. Q as destination needs no port B, so the line is not refused early.
    const Case cases[] = {
        {"incr(r2), rq = r1 - r3", incrR2, [] { TratarDiadico(kQ, Reg(1), kMinus, Reg(3)); },
         {"RegSelect", "RegB", "AluSource", "AluDest", "AluFunction", "CarryIn"}},
        {"rq = r7, r1 = mem + r1", moveR7IntoQ, [] { TratarDiadico(Reg(1), kMem, 0, Reg(1)); },
         {"RegSelect", "RegA", "AluSource", "AluDest", "AluFunction"}},
        {"rq = r7, rq = 0 + r3", moveR7IntoQ, [] { TratarDiadico(kQ, Num(0), 0, Reg(3)); },
         {"AluSource", "RegA", "RegSelect", "AluDest", "AluFunction"}},
        {"rq = r7, irb1 = irb1 + r3", moveR7IntoQ, [] { TratarDiadico(IrB(1), IrB(1), 0, Reg(3)); },
         {"RegA", "RegSelect", "AluSource", "AluDest", "AluFunction"}},
        // The reset before the destination restores the mark incr(rq) left.
        {"incr(rq), r1 = r1 + r3", incrQ, [] { TratarDiadico(Reg(1), Reg(1), 0, Reg(3)); },
         {"RegSelect", "AluSource", "RegSelect", "AluDest", "AluFunction"}},
        {"rq = r7, comp(r1, mem)", moveR7IntoQ, [] { TratarComp(Reg(1), kMem); },
         {"AluSource", "RegA", "RegSelect", "AluFunction"}},
        {"rq = r7, comp(r1, r2)", moveR7IntoQ, [] { TratarComp(Reg(1), Reg(2)); },
         {"RegSelect", "RegA", "AluSource", "AluFunction"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ClearInstruction();
        // Runs outside the capture, so the expected text covers the second operation's messages
        // alone.
        c.before();
        std::string expected;
        for (const char* field : c.fields)
            expected += Conflict(field);
        EXPECT_EQ(Errors(c.operation), expected);
    }
}

TEST_F(RoutingTest, RoutingMessageStillWritesDestinationAndFunction)
{
    // r1 = r1 + irb0: both need port B.
    EXPECT_EQ(Errors([] { TratarDiadico(Reg(1), Reg(1), 0, IrB(0)); }), ErrorLine(msg::kInvalidCombination));
    // The destination took port B first, so irb0 had no port left. Destination and function are
    // set all the same, while port A stays unused because no source pair was chosen.
    EXPECT_EQ(instruction.regb, 1);
    EXPECT_EQ(instruction.rasB, 0);
    EXPECT_EQ(instruction.aluDst, 11);
    EXPECT_EQ(instruction.aluFunUsed, 1);
    EXPECT_EQ(instruction.regaUsed, 0);
}

TEST_F(RoutingTest, CompareWithEarlierFlagLoad)
{
    // lduflag, comp(r1, r2): the compare loads the micro status register itself.
    SetFlag(4);
    // Both want flag value 4, but setting the same value twice is still a conflict. The operands
    // are routed regardless, as pair 1.
    EXPECT_EQ(Errors([] { TratarComp(Reg(1), Reg(2)); }), Conflict("FlagInstr"));
    EXPECT_EQ(instruction.aluSrc, 1);
}

}  // namespace
