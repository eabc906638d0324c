/* Grammar of microprogram sources and the actions of both passes. The
   first pass defines constants and labels and counts addresses; the second
   fills the microinstruction record micro-operation by micro-operation and
   writes one line per instruction statement. */
%code requires {
/* A register or an operand. The scanner always writes a whole value, so
   that the parser's 8-byte copies of it never wait on narrower stores. */
struct RegType {
    int intval;  /* number, or 16*k for a field of the instruction register */
    int reg;     /* kind: 0 rq, 1 ira, 2 irb, 3 rN (and the operand kinds) */
};

/* Eight bytes: a name travels as its symbol number, never as its text. */
union TokenValue {
    int intval;
    RegType regType;
    int symbol;
    int assignType;
};

/* Where a token or a construct lies: the source lines of its first and its
   last token. Tokens never span lines, so a token's two lines are equal. */
struct SourceLines {
    int first;
    int last;
};
}

%code {
/* Lines only: a construct runs from its first symbol's first line to its
   last symbol's last line. */
#define YYLLOC_DEFAULT(Current, Rhs, N)                                  \
    do {                                                                 \
        if (N) {                                                         \
            (Current).first = YYRHSLOC(Rhs, 1).first;                    \
            (Current).last = YYRHSLOC(Rhs, N).last;                      \
        } else {                                                         \
            (Current).first = (Current).last = YYRHSLOC(Rhs, 0).last;    \
        }                                                                \
    } while (0)

#include "diagnostics.h"
#include "driver.h"
#include "instruction.h"
#include "listing.h"
#include "routing.h"
#include "scanner.h"
#include "symbols.h"

namespace {
RegType Field(int kind, int digit);
OperandType Operand(const RegType& value);
OperandType Operand(int kind, int value);
void EndInstruction(const SourceLines& lines);
void DefineConstant(int name, const RegType& value);
void DefineLabel(int name);
void SetOrigin(int address);
int ResolveTarget(int name);
void Sequence(int ccen, int seq);
void SequenceTo(int ccen, int seq, int target);
void SequenceIf(int condition, int seq, int target);
void Shift(int direction, int control);
void UnaryOperand(const RegType& operand);
int MoveSource(const RegType& source);
void MoveDestination(const RegType& destination, int bus);
int StoreSource(const RegType& source);
void StoreDestination(int destination, int source);
void Dyadic(OperandType destination, const RegType& op1, int function, const RegType& op2);
void Compare(const RegType& op1, const RegType& op2);
}
}

%define api.value.type {union TokenValue}
%define api.location.type {struct SourceLines}
%locations
%define api.pure full
%define api.token.prefix {TOK_}
%define parse.error simple
%expect 0

%token PROGRAM END
%token <intval> NUMBER
%token <regType> REGISTER
%token <symbol> IDENTIFIER
%token EQU ORG NOP HALT JMPZ JMAP LDCOUNT LOOP RET CALL JUMP ASR ASL LSR LSL
%token LDUFLAG LDMFLAG UFLAG MFLAG LDIR LDMAR MEM COMP INCR DECR NOT NEG
%token AND OR NOTRS XOR XNOR
%token IRA0 IRA1 IRA2 IRA3 IRB0 IRB1 IRB2 IRB3 RQ
%token UZ NUZ MZ NMZ UV NUV MV NMV UN NUN MN NMN UC NUC MC NMC
%token USG USGE MSG MSGE USS USSE MSS MSSE UUG UUGE MUG MUGE UUS UUSE MUS MUSE

%type <regType> constant_register
%type <regType> ir_a_field ir_b_field q_or_ir_field alu_operand
%type <intval> status_register dyadic_function condition target move_source store_source

%start microprogram

%%

microprogram
    : PROGRAM IDENTIFIER statement_list END
    | PROGRAM statement_list END
    ;

statement_list
    : statement
    | statement_list ';' statement
    ;

/* Statements and micro-operations list their forms directly instead of
   through one nonterminal per group: every level of unit rules would cost
   a reduction per statement or micro-operation. */
statement
    : label micro_op_list                                       { EndInstruction(@$); }
    | micro_op_list                                             { EndInstruction(@$); }
    | EQU IDENTIFIER constant_register                          { DefineConstant($2, $3); }
    | ORG NUMBER                                                { SetOrigin($2); }
    ;

constant_register
    : REGISTER    { $$ = $1; }
    | ir_a_field  { $$ = RegType{$1.intval / 16, kOperandIrA}; }
    | ir_b_field  { $$ = RegType{$1.intval / 16, kOperandIrB}; }
    | RQ          { $$ = RegType{0, kOperandQ}; }
    ;

label
    : IDENTIFIER ':'  { DefineLabel($1); }
    ;

micro_op_list
    : micro_op
    | micro_op_list ',' micro_op
    ;

micro_op
    : NOP
    | HALT  { if (!primeraPasada) { instruction.breakpoint = 1; instruction.breakpointUsed = 1; } }

    /* sequencer */
    | JMPZ                                  { Sequence(1, 0); }
    | JMAP                                  { if (!primeraPasada) SetSeq(2); }
    | LDCOUNT '(' NUMBER ')'                { SequenceTo(-1, 12, $3); }
    | LOOP '(' target ')'                   { SequenceTo(-1, 8, $3); }
    | RET                                   { Sequence(1, 10); }
    | RET '(' condition ')'                 { if (!primeraPasada) { SetCcen(0); SetSeq(10); SetCc($3); } }
    | CALL '(' target ')'                   { SequenceTo(1, 1, $3); }
    | CALL '(' target ',' condition ')'     { SequenceIf($5, 1, $3); }
    | JUMP '(' target ')'                   { SequenceTo(1, 3, $3); }
    | JUMP '(' target ',' condition ')'     { SequenceIf($5, 3, $3); }

    /* shifts */
    | ASR  { Shift(1, 2); }
    | ASL  { Shift(0, 0); }
    | LSR  { Shift(1, 0); }
    | LSL  { Shift(0, 0); }

    /* status register loads */
    | LDUFLAG  { if (!primeraPasada) SetFlag(4); }
    | LDMFLAG  { if (!primeraPasada) SetFlag(5); }

    /* ALU operations */
    | unary_function '(' REGISTER ')'                           { UnaryOperand($3); }
    | unary_function '(' ir_b_field ')'                         { UnaryOperand($3); }
    | unary_function '(' RQ ')'                                 { UnaryOperand(RegType{0, kOperandQ}); }
    | COMP '(' alu_operand ',' alu_operand ')'                  { Compare($3, $5); }
    | RQ '=' alu_operand dyadic_function alu_operand            { Dyadic(Operand(kOperandQ, 0), $3, $4, $5); }
    | ir_a_field '=' alu_operand dyadic_function alu_operand    { Dyadic(Operand($1), $3, $4, $5); }

    /* register loads */
    | LDIR   { if (!primeraPasada) SetY(2); }
    | LDMAR  { if (!primeraPasada) SetY(5); }

    /* transfers */
    | REGISTER '=' move_source                                  { MoveDestination($1, $3); }
    | REGISTER '=' alu_operand dyadic_function alu_operand      { Dyadic(Operand($1), $3, $4, $5); }
    | MEM '=' store_source                                      { StoreDestination(kOperandMem, $3); }
    | RQ '=' move_source                                        { MoveDestination(RegType{0, kOperandQ}, $3); }
    | MEM '=' alu_operand dyadic_function alu_operand           { Dyadic(Operand(kOperandMem, 0), $3, $4, $5); }
    | ir_b_field '=' move_source                                { MoveDestination($1, $3); }
    | ir_b_field '=' alu_operand dyadic_function alu_operand    { Dyadic(Operand($1), $3, $4, $5); }
    | status_register '=' store_source                          { StoreDestination($1, $3); }
    | status_register '=' alu_operand dyadic_function alu_operand { Dyadic(Operand($1, 0), $3, $4, $5); }
    ;

store_source
    : q_or_ir_field  { $$ = StoreSource($1); }
    | REGISTER       { $$ = StoreSource($1); }
    | NUMBER         { $$ = StoreSource(RegType{$1, kOperandNumber}); }
    ;

move_source
    : REGISTER         { $$ = MoveSource($1); }
    | ir_a_field       { $$ = MoveSource($1); }
    | ir_b_field       { $$ = MoveSource($1); }
    | MEM              { $$ = MoveSource(RegType{0, kOperandMem}); }
    | status_register  { $$ = MoveSource(RegType{0, $1}); }
    | NUMBER           { $$ = MoveSource(RegType{$1, kOperandNumber}); }
    | RQ               { $$ = MoveSource(RegType{0, kOperandQ}); }
    ;

alu_operand
    : q_or_ir_field    { $$ = $1; }
    | REGISTER         { $$ = $1; }
    | status_register  { $$ = RegType{0, $1}; }
    | MEM              { $$ = RegType{0, kOperandMem}; }
    | NUMBER           { $$ = RegType{$1, kOperandNumber}; }
    ;

unary_function
    : INCR  { if (!primeraPasada) { SetCarry(1); SetAluFun(0); } }
    | DECR  { if (!primeraPasada) SetAluFun(1); }
    | NOT   { if (!primeraPasada) SetAluFun(2); }
    | NEG   { if (!primeraPasada) { SetAluFun(2); SetCarry(1); } }
    ;

dyadic_function
    : '+'    { $$ = 0; }
    | '-'    { $$ = 1; }
    | AND    { $$ = 3; }
    | OR     { $$ = 2; }
    | NOTRS  { $$ = 4; }
    | XOR    { $$ = 5; }
    | XNOR   { $$ = 6; }
    ;

target
    : IDENTIFIER  { $$ = ResolveTarget($1); }
    | NUMBER      { $$ = $1; }
    ;

ir_a_field
    : IRA0  { $$ = Field(kOperandIrA, 0); }
    | IRA1  { $$ = Field(kOperandIrA, 1); }
    | IRA2  { $$ = Field(kOperandIrA, 2); }
    | IRA3  { $$ = Field(kOperandIrA, 3); }
    ;

ir_b_field
    : IRB0  { $$ = Field(kOperandIrB, 0); }
    | IRB1  { $$ = Field(kOperandIrB, 1); }
    | IRB2  { $$ = Field(kOperandIrB, 2); }
    | IRB3  { $$ = Field(kOperandIrB, 3); }
    ;

q_or_ir_field
    : RQ          { $$ = RegType{0, kOperandQ}; }
    | ir_a_field  { $$ = $1; }
    | ir_b_field  { $$ = $1; }
    ;

status_register
    : UFLAG  { $$ = kOperandUflag; }
    | MFLAG  { $$ = kOperandMflag; }
    ;

/* Bit 4 negates, bit 3 selects a relation, bit 2 the macro status
   register, bits 1-0 the flag or relation. */
condition
    : UZ { $$ = 0; }    | NUZ { $$ = 16; }  | MZ { $$ = 4; }    | NMZ { $$ = 20; }
    | UN { $$ = 1; }    | NUN { $$ = 17; }  | MN { $$ = 5; }    | NMN { $$ = 21; }
    | UV { $$ = 2; }    | NUV { $$ = 18; }  | MV { $$ = 6; }    | NMV { $$ = 22; }
    | UC { $$ = 3; }    | NUC { $$ = 19; }  | MC { $$ = 7; }    | NMC { $$ = 23; }
    | USG { $$ = 8; }   | USSE { $$ = 24; } | MSG { $$ = 12; }  | MSSE { $$ = 28; }
    | USS { $$ = 9; }   | USGE { $$ = 25; } | MSS { $$ = 13; }  | MSGE { $$ = 29; }
    | UUG { $$ = 10; }  | UUSE { $$ = 26; } | MUG { $$ = 14; }  | MUSE { $$ = 30; }
    | UUS { $$ = 11; }  | UUGE { $$ = 27; } | MUS { $$ = 15; }  | MUGE { $$ = 31; }
    ;

%%

namespace {

/* The value a target gets when its label is unknown: the error is reported,
   and 0 keeps the constant field clean. */
const int kUnknownTargetValue = 0;

RegType Field(int kind, int digit)
{
    return RegType{16 * digit, kind};
}

OperandType Operand(const RegType& value)
{
    return OperandType{value.reg, value.intval};
}

OperandType Operand(int kind, int value)
{
    return OperandType{kind, value};
}

void EndInstruction(const SourceLines& lines)
{
    if (!primeraPasada) {
        const EncodedInstruction encoded = WriteInstruction();
        if (listing.IsOpen())
            ListInstruction(lines.first, lines.last, encoded);
    }
    // Counting past the largest address wraps like the machine's counter
    // instead of overflowing.
    dir = static_cast<int>(static_cast<unsigned>(dir) + 1u);
}

void DefineConstant(int name, const RegType& value)
{
    if (!InsertIdentifier(name, value.reg, value.intval))
        ShowError(msg::kDuplicateConstant);
}

void DefineLabel(int name)
{
    if (primeraPasada && !InsertLabel(name, dir))
        ShowError(msg::kDuplicateLabel);
}

void SetOrigin(int address)
{
    dir = address;
    if (!primeraPasada && dir > 4095)
        ShowError(msg::kAddressRange);
}

int ResolveTarget(int name)
{
    if (primeraPasada)
        return 0;
    const int address = TranslateLabel(name);
    if (address < 0) {
        ShowError(msg::kUnknownName);
        return kUnknownTargetValue;
    }
    return address;
}

/* Sequencer operations without a constant: jmpz, ret. */
void Sequence(int ccen, int seq)
{
    if (primeraPasada)
        return;
    SetCcen(ccen);
    SetSeq(seq);
}

/* Unconditional operations with a constant; ccen -1 leaves it unset
   (ldcount, loop). */
void SequenceTo(int ccen, int seq, int target)
{
    if (primeraPasada)
        return;
    if (ccen >= 0)
        SetCcen(ccen);
    SetSeq(seq);
    SetCte(target);
}

/* Conditional call and jump. */
void SequenceIf(int condition, int seq, int target)
{
    if (primeraPasada)
        return;
    SetCcen(0);
    SetCc(condition);
    SetSeq(seq);
    SetCte(target);
}

void Shift(int direction, int control)
{
    if (primeraPasada)
        return;
    SetShiftDone(direction);
    SetShift(control);
}

void UnaryOperand(const RegType& operand)
{
    if (primeraPasada)
        return;
    if (operand.reg == kOperandQ) {
        SetAluSrc(2);
        SetRasB(0);
        SetAluDst(8);
        return;
    }
    SetRegB(operand.intval);
    SetAluSrc(3);
    SetRasB(operand.reg == kOperandIrB ? 1 : 0);
    SetAluDst(11);
}

/* The source of a move; answers 1 when it comes over the bus. */
int MoveSource(const RegType& source)
{
    if (primeraPasada)
        return 0;
    switch (source.reg) {
    case kOperandRegister:
        if (source.intval < 0 || source.intval > 63)
            ShowError(msg::kBadRegister);
        SetRegA(source.intval);
        SetAluFun(0);
        SetAluSrc(4);
        SetRasA(0);
        return 0;
    case kOperandIrA:
        SetRegA(source.intval);
        SetAluFun(0);
        SetAluSrc(4);
        SetRasA(1);
        return 0;
    case kOperandIrB:
        SetRegB(source.intval);
        SetAluFun(0);
        SetAluSrc(3);
        SetRasB(1);
        return 0;
    case kOperandMem:
        SetY(1);
        SetAluSrc(7);
        SetAluFun(0);
        return 1;
    case kOperandUflag:
    case kOperandMflag:
        SetY(10);
        SetFlag(source.reg == kOperandUflag ? 2 : 3);
        SetAluFun(0);
        SetAluSrc(7);
        return 0;
    case kOperandNumber:
        SetCte(source.intval);
        SetAluFun(0);
        SetAluSrc(7);
        SetY(7);
        return 1;
    default:  /* rq */
        SetAluSrc(2);
        SetAluFun(0);
        return 0;
    }
}

void MoveDestination(const RegType& destination, int bus)
{
    if (primeraPasada)
        return;
    if (destination.reg == kOperandQ) {
        SetAluDst(bus ? 7 : 8);
        return;
    }
    SetRegB(destination.intval);
    SetRasB(destination.reg == kOperandIrB ? 1 : 0);
    SetAluDst(bus ? 5 : 11);
}

/* The source of a store: 5 for a constant, 6 for a register. */
int StoreSource(const RegType& source)
{
    if (primeraPasada)
        return source.reg == kOperandNumber ? 5 : 6;
    switch (source.reg) {
    case kOperandQ:
        SetAluSrc(2);
        SetRasA(0);
        SetAluFun(0);
        return 6;
    case kOperandIrA:
        SetAluSrc(4);
        SetRegA(source.intval);
        SetRasA(1);
        SetAluFun(0);
        return 6;
    case kOperandIrB:
        SetAluSrc(3);
        SetRegB(source.intval);
        SetRasB(1);
        SetAluFun(0);
        return 6;
    case kOperandNumber:
        SetCte(source.intval);
        SetAluFun(0);
        return 5;
    default:  /* rN */
        SetRegA(source.intval);
        SetRasA(0);
        SetAluFun(0);
        SetAluSrc(4);
        return 6;
    }
}

void StoreDestination(int destination, int source)
{
    if (primeraPasada)
        return;
    const bool constant = source == 5;
    if (destination == kOperandMem) {
        SetY(constant ? 8 : 4);
        return;
    }
    SetY(constant ? 9 : 6);
    SetFlag(destination == kOperandUflag ? 6 : 7);
}

void Dyadic(OperandType destination, const RegType& op1, int function, const RegType& op2)
{
    if (!primeraPasada)
        TratarDiadico(destination, Operand(op1), function, Operand(op2));
}

void Compare(const RegType& op1, const RegType& op2)
{
    if (!primeraPasada)
        TratarComp(Operand(op1), Operand(op2));
}

}  // namespace
