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
}

%code {
#include "diagnostics.h"
#include "driver.h"
#include "instruction.h"
#include "listing.h"
#include "routing.h"
#include "scanner.h"
#include "symbols.h"

namespace {
OperandType Operand(const RegType& value);
RegType FieldConstant(const RegType& field);
void EndInstruction();
void DefineConstant(int name, const RegType& value);
void DefineLabel(int name);
void SetOrigin(int address);
int ResolveTarget(int name);
void Sequence(int ccen, int seq);
void SequenceTo(int ccen, int seq, int target);
void ReturnIf(int condition);
void SequenceIf(int condition, int seq, int target);
void Shift(int direction, int control);
void UnaryFunction(int function);
void UnaryOperand(const RegType& operand);
int MoveSource(const RegType& source);
void MoveDestination(const RegType& destination, int bus);
void Move(const RegType& destination, const RegType& source);
int StoreSource(const RegType& source);
void StoreDestination(int destination, int source);
bool Store(const RegType& destination, const RegType& source);
void Dyadic(OperandType destination, const RegType& op1, int function, const RegType& op2);
void Compare(const RegType& op1, const RegType& op2);
}
}

%define api.value.type {union TokenValue}
%define api.pure full
%define api.token.prefix {TOK_}
/* The scanner returns bison's own symbol numbers, so that no token needs
   translating; punctuation therefore has token names too. */
%define api.token.raw
%define parse.error simple
%expect 0

%token PROGRAM END
%token SEMICOLON ";" COMMA "," COLON ":" EQUALS "=" LPAREN "(" RPAREN ")"
%token <symbol> IDENTIFIER
%token EQU ORG NOP HALT JMPZ JMAP LDCOUNT LOOP RET CALL JUMP ASR ASL LSR LSL
%token LDUFLAG LDMFLAG LDIR LDMAR COMP
/* Operands. Each carries its operand, kind and number, as its value: a
   number's kind is kOperandNumber, and field k of the instruction
   register has the number 16*k. */
%token <intval> NUMBER
%token <regType> REGISTER RQ MEM
%token <regType> IRA IRB STATUS_REGISTER  /* ira0-ira3, irb0-irb3, uflag and mflag */
/* The keywords of a group the grammar treats alike share one token, and
   its value tells them apart, so that no rule has to map each keyword to
   its number: */
%token <intval> UNARY_FUNCTION         /* incr decr not neg: 0 to 3 */
%token <intval> DYADIC_FUNCTION        /* + - or and notrs xor xnor: their ALU code */
%token <intval> CONDITION              /* uz ... muse: their condition code */
/* A destination and its "=", or a keyword and its "(", scanned as one token
   (see the scanner); their values are those of the destination or keyword. */
%token <regType> REGISTER_EQ IRA_EQ IRB_EQ RQ_EQ MEM_EQ STATUS_EQ
%token LDCOUNT_LP LOOP_LP RET_LP CALL_LP JUMP_LP COMP_LP
%token <intval> UNARY_FUNCTION_LP
/* Right after a destination's "=", an operator or "comp(" every kind of
   operand is valid, and the scanner hands any of them out as this one
   token (see yylex): a token of its own per kind would cost the parser a
   reduction per operand. */
%token <regType> OPERAND

%type <regType> constant_register constant_register_eq alu_operand
%type <regType> register_eq ira_eq irb_eq rq_eq mem_eq status_eq
%type <intval> target

%start microprogram

%%

/* After a program name the first statement starts at the next token. */
microprogram
    : PROGRAM IDENTIFIER { StatementStartsAtLatestToken(); } statement_list END
    | PROGRAM statement_list END
    ;

/* Statements and micro-operations list their forms directly instead of
   through one nonterminal per group: every level of unit rules would cost
   a reduction per statement or micro-operation. An instruction statement
   ends when the list takes it in. */
statement_list
    : micro_op                                 { EndInstruction(); }
    | instruction                              { EndInstruction(); }
    | label micro_op                           { EndInstruction(); }
    | label instruction                        { EndInstruction(); }
    | declaration
    | statement_list ";" micro_op              { EndInstruction(); }
    | statement_list ";" instruction           { EndInstruction(); }
    | statement_list ";" label micro_op        { EndInstruction(); }
    | statement_list ";" label instruction     { EndInstruction(); }
    | statement_list ";" declaration
    ;

declaration
    : EQU IDENTIFIER constant_register  { DefineConstant($2, $3); }
    | ORG NUMBER                        { SetOrigin($2); }
    /* "equ c r1 =": the scanner took the "=" with the register. The "=" is
       the syntax error, found once the constant is defined. */
    | EQU IDENTIFIER constant_register_eq  { DefineConstant($2, $3); yyerror(""); YYABORT; }
    ;

constant_register
    : REGISTER    { $$ = $1; }
    | IRA         { $$ = FieldConstant($1); }
    | IRB         { $$ = FieldConstant($1); }
    | RQ          { $$ = $1; }
    ;

constant_register_eq
    : REGISTER_EQ  { $$ = $1; }
    | IRA_EQ       { $$ = FieldConstant($1); }
    | IRB_EQ       { $$ = FieldConstant($1); }
    | RQ_EQ        { $$ = $1; }
    ;

label
    : IDENTIFIER ":"  { DefineLabel($1); }
    ;

/* Two micro-operations or more: the list takes a single one directly. */
instruction
    : micro_op "," micro_op
    | instruction "," micro_op
    ;

micro_op
    : NOP
    | HALT  { if (!primeraPasada) { instruction.breakpoint = 1; instruction.breakpointUsed = 1; } }

    /* sequencer */
    | JMPZ                                  { Sequence(1, 0); }
    | JMAP                                  { if (!primeraPasada) SetSeq(2); }
    | LDCOUNT_LP NUMBER ")"                 { SequenceTo(-1, 12, $2); }
    | LOOP_LP target ")"                    { SequenceTo(-1, 8, $2); }
    | RET                                   { Sequence(1, 10); }
    | RET_LP CONDITION ")"                  { ReturnIf($2); }
    | CALL_LP target ")"                    { SequenceTo(1, 1, $2); }
    | CALL_LP target "," CONDITION ")"      { SequenceIf($4, 1, $2); }
    | JUMP_LP target ")"                    { SequenceTo(1, 3, $2); }
    | JUMP_LP target "," CONDITION ")"      { SequenceIf($4, 3, $2); }

    /* shifts */
    | ASR  { Shift(1, 2); }
    | ASL  { Shift(0, 0); }
    | LSR  { Shift(1, 0); }
    | LSL  { Shift(0, 0); }

    /* status register loads */
    | LDUFLAG  { if (!primeraPasada) SetFlag(4); }
    | LDMFLAG  { if (!primeraPasada) SetFlag(5); }

    /* ALU operations */
    | unary_function REGISTER ")"                          { UnaryOperand($2); }
    | unary_function IRB ")"                               { UnaryOperand($2); }
    | unary_function RQ ")"                                { UnaryOperand($2); }
    | COMP_LP OPERAND "," alu_operand ")"                  { Compare($2, $4); }
    | RQ_EQ OPERAND DYADIC_FUNCTION OPERAND                { Dyadic(Operand($1), $2, $3, $4); }
    | IRA_EQ OPERAND DYADIC_FUNCTION OPERAND               { Dyadic(Operand($1), $2, $3, $4); }

    /* register loads */
    | LDIR   { if (!primeraPasada) SetY(2); }
    | LDMAR  { if (!primeraPasada) SetY(5); }

    /* transfers (Store checks the source of a store) */
    | REGISTER_EQ OPERAND                                  { Move($1, $2); }
    | REGISTER_EQ OPERAND DYADIC_FUNCTION OPERAND          { Dyadic(Operand($1), $2, $3, $4); }
    | MEM_EQ OPERAND                                       { if (!Store($1, $2)) YYABORT; }
    | RQ_EQ OPERAND                                        { Move($1, $2); }
    | MEM_EQ OPERAND DYADIC_FUNCTION OPERAND               { Dyadic(Operand($1), $2, $3, $4); }
    | IRB_EQ OPERAND                                       { Move($1, $2); }
    | IRB_EQ OPERAND DYADIC_FUNCTION OPERAND               { Dyadic(Operand($1), $2, $3, $4); }
    | STATUS_EQ OPERAND                                    { if (!Store($1, $2)) YYABORT; }
    | STATUS_EQ OPERAND DYADIC_FUNCTION OPERAND            { Dyadic(Operand($1), $2, $3, $4); }

    /* The same forms with the keyword and its "(", or the destination and
       its "=", apart (see the rules below). They are listed again rather
       than taking every form through one more rule, which would cost a
       reduction per micro-operation on the usual, joined forms. */
    | ldcount_open NUMBER ")"                              { SequenceTo(-1, 12, $2); }
    | loop_open target ")"                                 { SequenceTo(-1, 8, $2); }
    | ret_open CONDITION ")"                               { ReturnIf($2); }
    | call_open target ")"                                 { SequenceTo(1, 1, $2); }
    | call_open target "," CONDITION ")"                   { SequenceIf($4, 1, $2); }
    | jump_open target ")"                                 { SequenceTo(1, 3, $2); }
    | jump_open target "," CONDITION ")"                   { SequenceIf($4, 3, $2); }
    | comp_open alu_operand "," alu_operand ")"            { Compare($2, $4); }
    | rq_eq OPERAND DYADIC_FUNCTION OPERAND                { Dyadic(Operand($1), $2, $3, $4); }
    | ira_eq OPERAND DYADIC_FUNCTION OPERAND               { Dyadic(Operand($1), $2, $3, $4); }
    | register_eq OPERAND                                  { Move($1, $2); }
    | register_eq OPERAND DYADIC_FUNCTION OPERAND          { Dyadic(Operand($1), $2, $3, $4); }
    | mem_eq OPERAND                                       { if (!Store($1, $2)) YYABORT; }
    | rq_eq OPERAND                                        { Move($1, $2); }
    | mem_eq OPERAND DYADIC_FUNCTION OPERAND               { Dyadic(Operand($1), $2, $3, $4); }
    | irb_eq OPERAND                                       { Move($1, $2); }
    | irb_eq OPERAND DYADIC_FUNCTION OPERAND               { Dyadic(Operand($1), $2, $3, $4); }
    | status_eq OPERAND                                    { if (!Store($1, $2)) YYABORT; }
    | status_eq OPERAND DYADIC_FUNCTION OPERAND            { Dyadic(Operand($1), $2, $3, $4); }
    ;

/* An operand the scanner does not hand out as OPERAND: comp's second
   one, and the first after "comp" and a "(" scanned apart. */
alu_operand
    : RQ               { $$ = $1; }
    | IRA              { $$ = $1; }
    | IRB              { $$ = $1; }
    | REGISTER         { $$ = $1; }
    | STATUS_REGISTER  { $$ = $1; }
    | MEM              { $$ = $1; }
    | NUMBER           { $$ = RegType{$1, kOperandNumber}; }
    ;

/* Rules of their own, so that the function's fields are set before the
   operand is scanned (and, split across lines, before the "(" is), and a
   conflict is reported before a wrong operand. */
unary_function
    : UNARY_FUNCTION_LP         { UnaryFunction($1); }
    | unary_function_name "("
    ;

unary_function_name
    : UNARY_FUNCTION  { UnaryFunction($1); }
    ;

/* A keyword and its "(", or a destination and its "=", as two tokens: a
   line end, a comment or more than one blank stands between them. */
register_eq : REGISTER "=" ;
ira_eq      : IRA "=" ;
irb_eq      : IRB "=" ;
rq_eq       : RQ "=" ;
mem_eq      : MEM "=" ;
status_eq   : STATUS_REGISTER "=" ;
ldcount_open : LDCOUNT "(" ;
loop_open    : LOOP "(" ;
ret_open     : RET "(" ;
call_open    : CALL "(" ;
jump_open    : JUMP "(" ;
comp_open    : COMP "(" ;

target
    : IDENTIFIER  { $$ = ResolveTarget($1); }
    | NUMBER      { $$ = $1; }
    ;

%%

namespace {

/* The value a target gets when its label is unknown: the error is reported,
   and 0 keeps the constant field clean. */
const int kUnknownTargetValue = 0;

/* A constant naming a field of the instruction register keeps the field's
   digit; the token carries 16 times it. */
RegType FieldConstant(const RegType& field)
{
    return RegType{field.intval / 16, field.reg};
}

OperandType Operand(const RegType& value)
{
    return OperandType{value.reg, value.intval};
}

/* The token after the statement has been scanned already: the statement
   ends on the line of the token before it. */
void EndInstruction()
{
    if (!primeraPasada) {
        const EncodedInstruction encoded = WriteInstruction();
        if (listing.IsOpen())
            ListInstruction(StatementFirstLine(), PreviousTokenLine(), encoded);
    }
    // Counting past the largest address wraps like the machine's counter
    // instead of overflowing.
    dir = static_cast<int>(static_cast<unsigned>(dir) + 1u);
}

void DefineConstant(int name, const RegType& value)
{
    if (!InsertIdentifier(name, value.reg, value.intval))
        ShowFirstPassError(msg::kDuplicateConstant);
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

/* Conditional return. */
void ReturnIf(int condition)
{
    if (primeraPasada)
        return;
    SetCcen(0);
    SetSeq(10);
    SetCc(condition);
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

/* incr, decr, not, neg */
void UnaryFunction(int function)
{
    if (primeraPasada)
        return;
    switch (function) {
    case 0:
        SetCarry(1);
        SetAluFun(0);
        break;
    case 1:
        SetAluFun(1);
        break;
    case 2:
        SetAluFun(2);
        break;
    default:
        SetAluFun(2);
        SetCarry(1);
        break;
    }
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

void Move(const RegType& destination, const RegType& source)
{
    MoveDestination(destination, MoveSource(source));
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

/* mem and the status registers take any operand but mem and a status
   register, which is a syntax error: false then, and the pass ends. */
bool Store(const RegType& destination, const RegType& source)
{
    if (source.reg == kOperandMem || source.reg == kOperandUflag || source.reg == kOperandMflag) {
        yyerror("");
        return false;
    }
    StoreDestination(destination.reg, StoreSource(source));
    return true;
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
