#include "routing.h"

#include <initializer_list>

#include "diagnostics.h"
#include "instruction.h"

namespace {

// ALU source pairs (R, S).
enum AluSource {
    kSrcAQ = 0,
    kSrcAB = 1,
    kSrcZeroQ = 2,
    kSrcZeroB = 3,
    kSrcZeroA = 4,
    kSrcDA = 5,
    kSrcDQ = 6,
    kSrcDZero = 7
};

constexpr int kFunSubtract = 1;

bool IsQ(const OperandType& o) { return o.type == kOperandQ; }
bool IsIrA(const OperandType& o) { return o.type == kOperandIrA; }
bool IsIrB(const OperandType& o) { return o.type == kOperandIrB; }
bool IsRegister(const OperandType& o) { return o.type == kOperandRegister; }
bool IsNumber(const OperandType& o) { return o.type == kOperandNumber; }
bool IsZero(const OperandType& o) { return o.type == kOperandZero; }
bool IsStatus(const OperandType& o) { return o.type == kOperandUflag || o.type == kOperandMflag; }

bool IsSameRegister(const OperandType& o1, const OperandType& o2)
{
    return o1.type == o2.type && o1.intval == o2.intval;
}

// Register-file operands: they need a port.
bool IsBRReg(const OperandType& o) { return IsRegister(o) || IsIrA(o) || IsIrB(o); }

// Operands that reach the ALU only over the bus, through D.
bool IsDOp(const OperandType& o)
{
    return IsNumber(o) || o.type == kOperandMem || IsStatus(o);
}

// Operands that port A can address, and those that port B can address.
bool IsPortA(const OperandType& o) { return IsRegister(o) || IsIrA(o); }
bool IsPortB(const OperandType& o) { return IsRegister(o) || IsIrB(o); }

// Destinations written through port B.
bool IsRegisterDestination(const OperandType& o) { return IsRegister(o) || IsIrB(o); }

// A constant 0 needs neither the bus nor the constant field: the ALU has a
// zero input of its own.
void ApplyZeroRule(OperandType& o)
{
    if (IsNumber(o) && o.intval == 0)
        o = OperandType{kOperandZero, 0};
}

int OperandBusCode(const OperandType& o)
{
    if (IsStatus(o))
        return 10;
    if (o.type == kOperandMem)
        return 1;
    if (IsNumber(o))
        return 7;
    return 0;
}

int DestinationBusCode(const OperandType& dst)
{
    if (dst.type == kOperandMem)
        return 4;
    if (IsStatus(dst))
        return 6;
    return 0;
}

void ReportInvalidCombination() { ShowError(msg::kInvalidCombination); }

// What a bus operand needs besides the bus code: the constant field or the
// status register that drives the bus.
void BringOntoD(const OperandType& o)
{
    if (IsNumber(o))
        SetCte(o.intval);
    else if (o.type == kOperandUflag)
        SetFlag(2);
    else if (o.type == kOperandMflag)
        SetFlag(3);
}

void BringOntoBus(const OperandType& o)
{
    SetY(OperandBusCode(o));
    BringOntoD(o);
}

// Source routes shared by the compare and the two-operand operations.

void RouteAWithQ(const OperandType& a)
{
    SetRasA(IsIrA(a));
    SetRegA(a.intval);
    SetAluSrc(kSrcAQ);
}

void RouteAWithB(const OperandType& a, const OperandType& b)
{
    SetRasA(IsIrA(a));
    SetRegA(a.intval);
    SetRasB(IsIrB(b));
    SetRegB(b.intval);
    SetAluSrc(kSrcAB);
}

void RouteZeroWith(const OperandType& o)
{
    if (IsQ(o)) {
        SetAluSrc(kSrcZeroQ);
    } else if (IsPortA(o)) {
        SetAluSrc(kSrcZeroA);
        SetRegA(o.intval);
        SetRasA(IsIrA(o));
    } else if (IsIrB(o)) {
        SetAluSrc(kSrcZeroB);
        SetRegB(o.intval);
        SetRasB(1);
    } else {
        ReportInvalidCombination();
    }
}

// ---- Compare ----

void RouteCompBusWith(const OperandType& bus, const OperandType& other)
{
    if (IsPortA(other)) {
        SetAluSrc(kSrcDA);
        SetRegA(other.intval);
        SetRasA(IsIrA(other));
    } else if (IsQ(other)) {
        SetAluSrc(kSrcDQ);
    } else {
        SetAluSrc(kSrcDZero);
    }
    BringOntoBus(bus);
}

void RouteCompZeroWithZero()
{
    SetAluSrc(kSrcDZero);
    SetY(7);
    SetCte(0);
}

// Q and port B can only be S, D only R: when the written order does not
// fit, the compare takes the operands the other way round and computes S - R.
bool CompNeedsSwap(const OperandType& op1, const OperandType& op2)
{
    return IsIrB(op1) || IsQ(op1) || IsDOp(op2) || (IsZero(op2) && !IsDOp(op1));
}

void RouteCompSources(const OperandType& first, const OperandType& second)
{
    if (IsPortA(first) && IsQ(second))
        RouteAWithQ(first);
    else if (IsPortA(first) && IsPortB(second))
        RouteAWithB(first, second);
    else if (IsZero(first) && (IsQ(second) || IsBRReg(second)))
        RouteZeroWith(second);
    else if (IsDOp(first) && (IsPortA(second) || IsQ(second) || IsZero(second)))
        RouteCompBusWith(first, second);
    else if (IsZero(first) && IsZero(second))
        RouteCompZeroWithZero();
    else
        ReportInvalidCombination();
}

// ---- Two-operand operations ----

struct Diadico {
    OperandType dst, op1, op2;
    int busUsers;
    int busCode;  // the code of the single bus user, 0 when none
};

Diadico MakeDiadico(const OperandType& dst, const OperandType& op1, const OperandType& op2)
{
    Diadico d{dst, op1, op2, 0, 0};
    for (int code : {OperandBusCode(op1), OperandBusCode(op2), DestinationBusCode(dst)}) {
        if (code != 0) {
            ++d.busUsers;
            d.busCode = code;
        }
    }
    return d;
}

// A register destination must be one of the operands, since both ports are
// taken when both operands are registers.
bool DestinationNotAnOperand(const Diadico& d)
{
    return IsRegisterDestination(d.dst) && !IsSameRegister(d.dst, d.op1) && !IsSameRegister(d.dst, d.op2)
        && IsBRReg(d.op1) && IsBRReg(d.op2);
}

// Checked in this order; the first failure is reported and rejects the
// operation untouched. (Plain tests rather than a table of function
// pointers: this runs for every two-operand statement.)
bool PreconditionsHold(const Diadico& d)
{
    if (d.busUsers > 1 || DestinationNotAnOperand(d)) {
        ShowError(msg::kDestIncompatible);
    } else if (IsIrA(d.dst)) {
        ShowError(msg::kDestWrong);
    } else if (d.busUsers > 0 && instruction.yUsed != 0) {
        ReportFieldConflict("YBusCtrl");
    } else if (IsRegisterDestination(d.dst) && instruction.regbUsed != 0) {
        ReportFieldConflict("RegB");
    } else if ((IsIrB(d.op1) && IsIrB(d.op2)) || (IsQ(d.op1) && IsQ(d.op2))) {
        ShowError(msg::kSourcesIncompatible);
    } else if ((IsNumber(d.op1) || IsNumber(d.op2)) && instruction.cteUsed != 0) {
        ShowError(msg::kConstFieldUsed);
    } else {
        return true;
    }
    return false;
}

// The bus check above has made sure that y is still free, so SetY never
// reports here.
void ClaimBus(const Diadico& d)
{
    if (d.busUsers > 0)
        SetY(d.busCode);
}

// op1 is the destination register: it goes to port B, where it will be
// written, and op2 to port A.
void RouteDestinationOnB(const Diadico& d)
{
    SetRasB(0);
    SetRegB(d.op1.intval);
    if (IsIrB(d.op2)) {
        ReportInvalidCombination();
    } else {
        SetRasA(0);
        SetRegA(d.op2.intval);
    }
    SetAluSrc(kSrcAB);
}

// The same for an IR-B destination, or for an op2 that only port A takes.
void RouteDestinationOnBFirst(const Diadico& d)
{
    SetRegB(d.op1.intval);
    SetRasB(IsIrB(d.op1));
    SetRegA(d.op2.intval);
    SetRasA(IsIrA(d.op2));
    SetAluSrc(kSrcAB);
}

// op1 can only use port B but is not the destination, which needs it.
void RejectFirstOnB(const Diadico&)
{
    ShowError(msg::kWrongCombination);
    SetAluSrc(kSrcAB);
}

// The bus code is already claimed; D can only be R.
void RouteBusWith(const OperandType& bus, const OperandType& other)
{
    BringOntoD(bus);
    if (IsPortA(other)) {
        SetRasA(IsIrA(other));
        SetRegA(other.intval);
        SetAluSrc(kSrcDA);
    } else if (IsQ(other)) {
        SetAluSrc(kSrcDQ);
    } else if (IsZero(other)) {
        SetAluSrc(kSrcDZero);
    } else {
        ReportInvalidCombination();
    }
}

// First matching case wins; the order also decides which setter reports a
// conflict first. Answers whether the operands were exchanged.
bool RouteSources(const Diadico& d)
{
    const OperandType& op1 = d.op1;
    const OperandType& op2 = d.op2;
    if (IsPortA(op1) && IsQ(op2)) {
        RouteAWithQ(op1);
        return false;
    }
    if (IsQ(op1) && IsPortA(op2)) {
        RouteAWithQ(op2);
        return true;
    }
    if (IsPortA(op1) && IsPortB(op2)) {
        if (IsSameRegister(op1, d.dst)) {
            RouteDestinationOnB(d);
            return true;
        }
        RouteAWithB(op1, op2);
        return false;
    }
    if (IsPortB(op1) && IsPortA(op2)) {
        if (IsSameRegister(op1, d.dst)) {
            RouteDestinationOnBFirst(d);
            return true;
        }
        RejectFirstOnB(d);
        return false;
    }
    if (IsDOp(op1)) {
        RouteBusWith(op1, op2);
        return false;
    }
    if (IsDOp(op2)) {
        RouteBusWith(op2, op1);
        return true;
    }
    if (IsZero(op1)) {
        RouteZeroWith(op2);
        return false;
    }
    if (IsZero(op2)) {
        RouteZeroWith(op1);
        return true;
    }
    ReportInvalidCombination();
    return false;
}

void RouteDestination(const OperandType& dst, int regbUsedAtEntry, int rasBUsedAtEntry)
{
    // The source routing may have put the destination register on port B
    // already (when op1 is the destination); the marks go back to what earlier
    // micro-operations left, so that only their port-B use reports.
    auto placeOnPortB = [&](int select) {
        instruction.regbUsed = regbUsedAtEntry;
        instruction.rasBUsed = rasBUsedAtEntry;
        SetRegB(dst.intval);
        SetRasB(select);
        SetAluDst(11);
    };
    switch (dst.type) {
    case kOperandIrB: placeOnPortB(1); break;
    case kOperandRegister: placeOnPortB(0); break;
    case kOperandQ: SetAluDst(8); break;
    case kOperandUflag: SetFlag(4); break;
    case kOperandMflag: SetFlag(5); break;
    default: break;  // "mem": the bus code already sends the result there
    }
}

void DefaultSelects()
{
    if (!instruction.rasBUsed)
        SetRasB(0);
    if (!instruction.rasAUsed)
        SetRasA(0);
}

// "-" always means op1 - op2, so it depends on the order the routing chose;
// the other functions apply to R and S as routed.
void SetFunction(int fun, bool swapped)
{
    static const int kAluFunctions[] = {0, 2, 3, 4, 5, 6, 7};
    if (fun == kFunSubtract) {
        SetAluFun(swapped ? 1 : 2);
        SetCarry(1);
    } else if (fun >= 0 && fun < static_cast<int>(sizeof kAluFunctions / sizeof kAluFunctions[0])) {
        SetAluFun(kAluFunctions[fun]);
    }
}

}  // namespace

void TratarComp(OperandType op1, OperandType op2)
{
    ApplyZeroRule(op1);
    ApplyZeroRule(op2);
    const bool swapped = CompNeedsSwap(op1, op2);
    if (swapped)
        RouteCompSources(op2, op1);
    else
        RouteCompSources(op1, op2);
    // Computed even after a rejection: the ALU always does op1 - op2 into
    // the micro status register here.
    SetAluFun(swapped ? 1 : 2);
    SetFlag(4);
    SetCarry(1);
}

void TratarDiadico(OperandType dst, OperandType op1, int fun, OperandType op2)
{
    const int regbUsedAtEntry = instruction.regbUsed;
    const int rasBUsedAtEntry = instruction.rasBUsed;
    ApplyZeroRule(op1);
    ApplyZeroRule(op2);
    const Diadico d = MakeDiadico(dst, op1, op2);
    if (!PreconditionsHold(d))
        return;
    ClaimBus(d);
    const bool swapped = RouteSources(d);
    RouteDestination(dst, regbUsedAtEntry, rasBUsedAtEntry);
    DefaultSelects();
    SetFunction(fun, swapped);
}
